// The demo's main window on a fresh headless display of a chosen size, with the program's
// resources, its files in a fresh directory (an empty slide list unless the test writes
// another PELTRANO.INI before open()), and a way to run its message loop for a while.
#pragma once

#include "demo/MainWindow.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/GdiState.h"
#include "platform/user/Backend.h"
#include "platform/user/UserState.h"
#include "resources/pltdemo/PltdemoResources.h"
#include "tests/images/ImagesTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace demotest {

// Writes `name` into `dir` as a 24-bit bottom-up bitmap file whose pixel (x, y), counted
// from the top, is colourAt(x, y); its path.
inline std::string writeTrueColorPicture(const testsupport::TempDir& dir, const std::string& name, int width,
    int height, const std::function<COLORREF(int, int)>& colourAt)
{
    imagestest::Bmp bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bitCount = 24;
    const int stride = (width * 3 + 3) & ~3;
    bmp.bits.assign(std::size_t(stride * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colourAt(x, height - 1 - y);
            std::uint8_t* p = &bmp.bits[std::size_t(y * stride + 3 * x)];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    return dir.write(name, std::span<const std::uint8_t>(bmp.bytes()));
}

class MainWindowTest : public ::testing::Test {
protected:
    void open(int screenWidth, int screenHeight, plt::gdi::DisplayKind kind = plt::gdi::DisplayKind::TrueColor)
    {
        plt::gdi::DisplayConfig config;
        config.kind = kind;
        config.width = screenWidth;
        config.height = screenHeight;
        plt::gdi::resetGdi(config);
        plt::user::useHeadlessBackend();
        plt::user::resetUser();
        plt::user::clearResources();
        plt::user::registerResources(0, resources::pltdemoResources());
        demo::program() = demo::ProgramState{};
        demo::program().programDirectory = dir.path().string() + "/";
        if (!std::filesystem::exists(dir / "PELTRANO.INI"))
            dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=-1\n");
        main = demo::CreateMainWindow(0, SW_SHOWNORMAL);
        ASSERT_NE(main, 0);
        // The start-up intro is over before it starts (its pictures are not here, and its
        // Continue boxes would wait for a user): the posted WM_STARTLOGO finds nothing to do.
        // Tests of the intro set the counter back.
        demo::program().introCounter = demo::INTRO_DONE;
    }
    void SetUp() override { open(800, 600); }
    void TearDown() override
    {
        if (IsWindow(main))
            DestroyWindow(main);
        pump(std::chrono::milliseconds(0));
        plt::user::resetUser();
    }

    // Dispatches messages for `duration`; returns false when the quit message came.
    bool pump(std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        MSG msg;
        do {
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT)
                    return false;
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        } while (std::chrono::steady_clock::now() < end);
        return true;
    }

    plt::backend::HeadlessBackend& headless() { return *plt::backend::headlessBackend(); }

    testsupport::TempDir dir;
    HWND main = 0;
};

} // namespace demotest
