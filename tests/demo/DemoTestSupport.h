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
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace demotest {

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
