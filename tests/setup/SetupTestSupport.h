// The installer on a fresh headless display with its resources, a distribution disk in a
// temporary directory (its METER.DLL the real one), and a scripted user in front of its
// dialogs and message boxes.
#pragma once

#include "platform/kernel/FileIo.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Module.h"
#include "platform/user/NativeEvents.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"
#include "resources/setup/SetupResources.h"
#include "setup/Setup.h"
#include "tests/support/TempDir.h"
#include "tests/user/UserTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace setuptest {

using usertest::headless;

// What the program-manager stand-in returns, and how often it was called.
extern int pmResult;
extern int pmCalls;

// The user's answers, in order; nullopt answers with Cancel. A dialog shown with no answer
// left is cancelled.
struct Script {
    std::deque<std::optional<std::string>> destinations;
    std::deque<std::optional<std::string>> disks;
    int cancelAtStatusShowing = 0; // the n-th showing of the progress dialog gets a Cancel (0: none)
};

// What the user saw.
struct Seen {
    int destinationDialogs = 0;
    std::vector<std::string> destinationDefaults; // edit 101 as each destination dialog opened
    int statusShowings = 0;
    std::vector<std::string> diskLabels;     // static 102 of each insert-disk dialog
    std::vector<std::string> diskSourceDirs; // edit 105 as each insert-disk dialog opened
};

// On the window-manager tests' fresh 800 x 600 headless display.
class InstallerTest : public usertest::UserTest {
protected:
    void SetUp() override
    {
        usertest::UserTest::SetUp();
        plt::user::registerResources(0, resources::setupResources());
        pmResult = 1;
        pmCalls = 0;
        std::filesystem::create_directories(disk1);
        std::filesystem::copy_file(METER_LIBRARY, disk1 + "/METER.DLL");
        blocks = plt::kernel::liveGlobalBlocks();
    }
    void TearDown() override
    {
        EXPECT_EQ(plt::kernel::liveLibraries(), 0u) << "METER.DLL is freed on every way out";
        EXPECT_EQ(plt::kernel::liveGlobalBlocks(), blocks);
        EXPECT_EQ(plt::kernel::openFileCount(), 0u);
        EXPECT_EQ(plt::user::userState().windows.live(), 0u) << "every dialog is destroyed";
        usertest::UserTest::TearDown();
    }

    void writeInf(const std::string& text) const { dir.write("DISK1/SETUP.INF", text); }

    // Runs the installation from DISK1 with the user's answers; the ids of the message boxes
    // shown.
    std::vector<unsigned> install(std::deque<std::optional<std::string>> destinations,
                                  std::deque<std::optional<std::string>> disks = {}, int cancelAtStatusShowing = 0)
    {
        Script script{std::move(destinations), std::move(disks), cancelAtStatusShowing};
        setup::SZSRCDIR = disk1 + "/";
        headless().setOnShow([this, &script](HWND dlg) { act(dlg, script); });
        const std::size_t before = headless().messageBoxes().size();
        setup::RUNSETUP(0);
        headless().setOnShow(nullptr);
        std::vector<unsigned> ids;
        for (std::size_t i = before; i < headless().messageBoxes().size(); ++i)
            ids.push_back(messageId(headless().messageBoxes()[i].text));
        return ids;
    }

    // The string resource a message box text was made from (0: none).
    static unsigned messageId(const std::string& text)
    {
        for (unsigned id = 1000; id <= 1013; ++id) {
            char format[200] = {};
            if (LoadString(0, id, format, sizeof format) == 0)
                continue;
            std::string pattern;
            for (const char* p = format; *p; ++p) {
                if (*p == '%') {
                    pattern += ".*";
                    while (*p && !std::isalpha(static_cast<unsigned char>(*p)))
                        ++p;
                    if (*p == 'l')
                        ++p;
                } else if (std::string("\\^$.|?*+()[]{}").find(*p) != std::string::npos) {
                    pattern += std::string("\\") + *p;
                } else {
                    pattern += *p;
                }
            }
            if (std::regex_match(text, std::regex(pattern)))
                return id;
        }
        return 0;
    }

    static std::string controlText(HWND dlg, int id)
    {
        char text[4096] = {};
        GetDlgItemText(dlg, id, text, sizeof text);
        return text;
    }

    testsupport::TempDir dir;
    testsupport::CurrentDirectoryGuard cwd;
    std::string disk1 = dir / "DISK1";
    std::string dest = dir / "dest";
    Seen seen;
    std::size_t blocks = 0;

private:
    void answer(HWND dlg, int editId, std::deque<std::optional<std::string>>& answers)
    {
        std::optional<std::string> reply;
        if (!answers.empty()) {
            reply = answers.front();
            answers.pop_front();
        }
        if (reply) {
            plt::user::nativeEditChanged(GetDlgItem(dlg, editId), *reply);
            drain(); // the edit's notifications reach the dialog (which enables OK) before the click
            plt::user::nativeButtonClicked(GetDlgItem(dlg, IDOK));
        } else {
            plt::user::nativeButtonClicked(GetDlgItem(dlg, IDCANCEL));
        }
    }

    void act(HWND dlg, Script& script)
    {
        if (GetDlgItem(dlg, resources::IDC_DESTDIR)) {
            ++seen.destinationDialogs;
            seen.destinationDefaults.push_back(controlText(dlg, resources::IDC_DESTDIR));
            answer(dlg, resources::IDC_DESTDIR, script.destinations);
        } else if (GetDlgItem(dlg, resources::IDC_SOURCEDIR)) {
            seen.diskLabels.push_back(controlText(dlg, resources::IDC_DISKLABEL));
            seen.diskSourceDirs.push_back(controlText(dlg, resources::IDC_SOURCEDIR));
            answer(dlg, resources::IDC_SOURCEDIR, script.disks);
        } else if (GetDlgItem(dlg, resources::IDC_METER)) {
            if (++seen.statusShowings == script.cancelAtStatusShowing)
                plt::user::nativeButtonClicked(GetDlgItem(dlg, IDCANCEL));
        }
    }
};

} // namespace setuptest
