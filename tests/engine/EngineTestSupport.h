// A fresh display and window manager with one window for the engine's tests, on the
// headless backend, and the leak checks that every transition must pass.
#pragma once

#include "engine/Pacing.h"
#include "engine/TransInfo.h"
#include "engine/TransStatus.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/LocalMemory.h"
#include "platform/user/Backend.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"

#include "../gdi/GdiTestSupport.h"
#include "tests/support/PixelImage.h"

#include <functional>

namespace enginetest {

using namespace gditest;

// What the test window does with a message it is sent (optional).
inline std::function<void(UINT, WPARAM)>& windowHook()
{
    static std::function<void(UINT, WPARAM)> hook;
    return hook;
}

inline LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (windowHook())
        windowHook()(message, wParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The raw pixels of a DC area from (0, 0), read through a memory DC of the display's format.
inline testsupport::PixelImage readDc(HDC hdc, int width, int height)
{
    MemoryDc copy(width, height, false);
    BitBlt(copy.dc, 0, 0, width, height, hdc, 0, 0, SRCCOPY);
    testsupport::PixelImage image{width, height, {}};
    image.pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(copy.surface().pixel(x, y));
    return image;
}

class EngineTest : public ::testing::Test {
protected:
    void start(DisplayKind kind, bool driverTransparency = false)
    {
        plt::gdi::resetGdi(displayOf(kind, driverTransparency));
        plt::user::useHeadlessBackend();
        plt::user::resetUser();
        windowHook() = nullptr;
        WNDCLASS wc{};
        wc.lpfnWndProc = TestWindowProc;
        wc.lpszClassName = "EngineTest";
        wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
        ASSERT_NE(RegisterClass(&wc), 0);
        window = CreateWindow("EngineTest", "engine", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, 0, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        dc = GetDC(window);
        engine::SetPacingMode(engine::PACING_NONE, window);
    }
    void SetUp() override { start(DisplayKind::TrueColor); }
    void TearDown() override
    {
        engine::SetFrameObserver(nullptr);
        windowHook() = nullptr;
        ReleaseDC(window, dc);
        DestroyWindow(window);
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        }
        expectNoLiveObjects();
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), 0u);
        EXPECT_EQ(plt::kernel::liveLocalBlocks(), 0u);
        plt::user::resetUser();
    }
    // A request for a 40 x 30 picture at (10, 20) on the test window.
    engine::TRANSINFO request(int effect, HDC source, HGLOBAL motion = 0) const
    {
        engine::TRANSINFO r;
        r.hdcDest = dc;
        r.xDest = 10;
        r.yDest = 20;
        r.cxDest = 40;
        r.cyDest = 30;
        r.hdcSrc = source;
        r.nEffect = std::int16_t(effect);
        r.hMotion = motion;
        return r;
    }

    HWND window = 0;
    HDC dc = 0;
};

} // namespace enginetest
