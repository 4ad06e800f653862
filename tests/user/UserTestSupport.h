// Shared pieces of the window-manager tests: a fresh display and window manager per test on
// the headless backend, a recording window procedure, and a leak check at the end.
#pragma once

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/GdiState.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace usertest {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message a RecordingProc window receives, in order.
inline std::vector<Seen>& seen()
{
    static std::vector<Seen> log;
    return log;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    seen().push_back({hwnd, message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

inline std::vector<UINT> messagesOf(HWND hwnd)
{
    std::vector<UINT> out;
    for (const Seen& s : seen())
        if (s.hwnd == hwnd)
            out.push_back(s.message);
    return out;
}

inline plt::backend::HeadlessBackend& headless()
{
    return *plt::backend::headlessBackend();
}

class UserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plt::gdi::DisplayConfig config;
        config.width = 800;
        config.height = 600;
        plt::gdi::resetGdi(config);
        plt::user::useHeadlessBackend();
        plt::user::clearResources();
        seen().clear();
        WNDCLASS wc;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "Recorder";
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.cbWndExtra = 8;
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    void TearDown() override
    {
        std::vector<HWND> top;
        plt::user::userState().windows.forEach([&](std::uint16_t h, const plt::user::Window& w) {
            if (!w.isChild())
                top.push_back(h);
        });
        for (HWND h : top)
            DestroyWindow(h);
        EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Window), 0u);
        EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Menu), 0u);
        EXPECT_EQ(plt::gdi::liveObjects(plt::ObjectKind::DC), 0u);
        plt::user::resetUser();
    }

    HWND makeWindow(const char* title = "w", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE)
    {
        return CreateWindow("Recorder", title, style, 10, 10, 200, 150, 0, 0, 0, nullptr);
    }

    // Takes every message now available, dispatching each; returns their (hwnd, message).
    std::vector<std::pair<HWND, UINT>> drain()
    {
        std::vector<std::pair<HWND, UINT>> out;
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            out.emplace_back(msg.hwnd, msg.message);
            if (msg.message == WM_QUIT)
                break;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return out;
    }
};

} // namespace usertest
