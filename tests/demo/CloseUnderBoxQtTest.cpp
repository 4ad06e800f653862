// Closing the main window from its title bar while the options dialog, or a box over it, is
// up (Qt backend, offscreen): every box ends the way its cancel would end it, the program
// leaves its loop, and the slide list as edited before is in PELTRANO.INI.
#include "demo/MainWindow.h"
#include "demo/SlideList.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Backend.h"
#include "platform/user/UserState.h"
#include "resources/pltdemo/PltdemoResources.h"
#include "tests/support/QtScreen.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

using namespace resources;

HWND optionsDialog()
{
    return FindWindow(nullptr, "Peltrano Options");
}

template <class Box>
Box* visibleBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<Box*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// A click as the user makes it: an event of its own, not a call inside the script's.
void clickLater(QAbstractButton* button)
{
    QTimer::singleShot(0, button, [button] { button->click(); });
}

void clickDialogButton(int id)
{
    clickLater(qobject_cast<QAbstractButton*>(plt::backend::qtWidgetOf(GetDlgItem(optionsDialog(), id))));
}

// What the window manager sends when the user closes the window from its frame.
void closeFromTheFrame(HWND hwnd)
{
    QWindow* window = plt::backend::qtWidgetOf(hwnd)->windowHandle();
    ASSERT_NE(window, nullptr);
    QCoreApplication::postEvent(window, new QCloseEvent);
}

// The user: each step acts once its screen is there. The script runs on a Qt timer, so it
// goes on inside whichever modal loop is running.
struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
};

enum class UpWhenClosing { MessageBox, OpenFileDialog, DialogBox };

class DemoQtCloseUnderBox : public ::testing::TestWithParam<UpWhenClosing> {
protected:
    void SetUp() override
    {
        testsupport::StartQtScreen(1024, 768);
        plt::user::registerResources(0, resources::pltdemoResources());
        demo::program() = demo::ProgramState{};
        // Two metafile slides: no picture is read at load.
        ini = dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=1\n[SLIDE0]\nNAME=FIRST.WMF\n"
                                        "[SLIDE1]\nNAME=SECOND.WMF\n");
        demo::program().programDirectory = dir.path().string() + "/";
        main = demo::CreateMainWindow(0, SW_SHOWNORMAL);
        ASSERT_NE(main, 0);
        demo::program().introCounter = demo::INTRO_DONE;
    }
    void TearDown() override
    {
        EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Window), 0u);
        plt::user::useHeadlessBackend();
    }

    // Runs the program's loop with the user's steps; false when the steps did not all run
    // within the time (the loop is then ended).
    bool run(std::vector<Step> steps)
    {
        std::size_t next = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        QTimer script;
        QObject::connect(&script, &QTimer::timeout, &script, [&] {
            if (std::chrono::steady_clock::now() > end) {
                script.stop();
                PostQuitMessage(1);
                return;
            }
            if (next < steps.size() && steps[next].ready())
                steps[next++].act();
        });
        script.start(10);
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        script.stop();
        quitCode = int(msg.wParam);
        return next == steps.size();
    }

    std::string savedValue(const char* section, const char* key)
    {
        char value[512] = {};
        GetPrivateProfileString(section, key, "(none)", value, sizeof value, ini.c_str());
        return value;
    }

    testsupport::TempDir dir;
    std::string ini;
    HWND main = 0;
    int quitCode = -1;
};

TEST_P(DemoQtCloseUnderBox, EndsTheBoxesAndSavesTheListAsEdited)
{
    const auto deleteBox = [] { return visibleBox<QMessageBox>() != nullptr; };
    const auto noBox = [] { return optionsDialog() && !visibleBox<QMessageBox>() && demo::nLastSlide == 0; };
    std::vector<Step> steps = {
        {[] { return optionsDialog() != 0; }, [] { clickDialogButton(IDC_DELETE); }},
        {deleteBox,
            [] {
                for (QAbstractButton* b : visibleBox<QMessageBox>()->buttons())
                    if (b->text() == "&Yes")
                        clickLater(b);
            }},
    };
    switch (GetParam()) {
    case UpWhenClosing::MessageBox:
        steps.push_back({noBox, [] { clickDialogButton(IDC_DELETE); }});
        steps.push_back({deleteBox, [this] { closeFromTheFrame(main); }});
        break;
    case UpWhenClosing::OpenFileDialog:
        steps.push_back({noBox, [] { clickDialogButton(IDC_ADD); }});
        steps.push_back({[] { return visibleBox<QFileDialog>() != nullptr; }, [this] { closeFromTheFrame(main); }});
        break;
    case UpWhenClosing::DialogBox:
        steps.push_back({noBox, [this] { closeFromTheFrame(main); }});
        break;
    }
    PostMessage(main, demo::WM_OPTIONSLOOP, 0, 0L);
    EXPECT_TRUE(run(steps)) << "the user's steps ran";
    EXPECT_EQ(quitCode, 0) << "the program ended by closing its window";
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(savedValue("Last Information", "NUMFILES"), "0") << "one slide left, none added";
    EXPECT_TRUE(savedValue("SLIDE0", "NAME").ends_with("SECOND.WMF")) << savedValue("SLIDE0", "NAME");
    EXPECT_EQ(savedValue("SLIDE1", "NAME"), "(none)") << "the deleted slide's section is gone";
}

INSTANTIATE_TEST_SUITE_P(EachKindOfBox, DemoQtCloseUnderBox,
    ::testing::Values(UpWhenClosing::MessageBox, UpWhenClosing::OpenFileDialog, UpWhenClosing::DialogBox),
    [](const ::testing::TestParamInfo<UpWhenClosing>& param) {
        switch (param.param) {
        case UpWhenClosing::MessageBox: return "MessageBox";
        case UpWhenClosing::OpenFileDialog: return "OpenFileDialog";
        case UpWhenClosing::DialogBox: return "DialogBox";
        }
        return "";
    });

} // namespace
