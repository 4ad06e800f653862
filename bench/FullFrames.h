// Two full-frame (1920x1080) memory DCs on a fresh display of a chosen kind, filled with
// noise: the picture and the target of the frame-sized benchmarks.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"

#include <random>
#include <vector>

namespace bench {

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;

struct FullFrames {
    explicit FullFrames(plt::gdi::DisplayKind kind = plt::gdi::DisplayKind::TrueColor)
    {
        plt::gdi::DisplayConfig config;
        config.kind = kind;
        config.width = kFrameWidth;
        config.height = kFrameHeight;
        plt::gdi::resetGdi(config);
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        std::vector<BYTE> noise(std::size_t(kFrameWidth) * kFrameHeight * 4);
        for (int i = 0; i < 2; ++i) {
            dc[i] = CreateCompatibleDC(screen);
            bitmap[i] = CreateCompatibleBitmap(screen, kFrameWidth, kFrameHeight);
            SelectObject(dc[i], bitmap[i]);
            std::mt19937 rng(unsigned(i + 1));
            for (auto& b : noise)
                b = BYTE(rng());
            SetBitmapBits(bitmap[i], DWORD(noise.size()), noise.data());
        }
        DeleteDC(screen);
    }

    // One full-frame copy from the picture to the target.
    void copy() const { BitBlt(dc[1], 0, 0, kFrameWidth, kFrameHeight, dc[0], 0, 0, SRCCOPY); }

    HDC dc[2] = {};
    HBITMAP bitmap[2] = {};
};

} // namespace bench
