// The options dialog on the Qt backend (offscreen), as a user meets it: opened from the
// "&Setup" menu item, an effect chosen with the arrow keys in the real combo box, Enter for
// "&Done" (the slide takes the effect and its defaults) and Escape for closing (nothing is
// taken).
#include "demo/MainWindow.h"
#include "demo/OptionsDialog.h"
#include "demo/SlideList.h"
#include "engine/EffectCatalogue.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/gdi/GdiState.h"
#include "platform/user/Backend.h"
#include "platform/user/UserState.h"
#include "resources/pltdemo/PltdemoResources.h"
#include "tests/support/TempDir.h"
#include "tests/support/QtScreen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using namespace resources;

// What the user does in front of the dialog; run by a timer inside the dialog's loop.
std::function<void(HWND)> userAtDialog;
bool userDone = false;

HWND activeOptionsDialog()
{
    const HWND active = GetActiveWindow();
    char caption[32] = {};
    GetWindowText(active, caption, sizeof caption);
    return std::string(caption) == "Peltrano Options" ? active : 0;
}

void CALLBACK ActAtDialog(HWND, UINT, UINT id, DWORD)
{
    const HWND dialog = activeOptionsDialog();
    if (!dialog)
        return; // not open yet: the timer comes again
    KillTimer(0, id);
    userAtDialog(dialog);
    userDone = true;
}

void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class DemoQtOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::StartQtScreen(1024, 768);
        plt::user::registerResources(0, resources::pltdemoResources());
        demo::program() = demo::ProgramState{};
        // One metafile slide: its effect defaults come from the window's size, no file read.
        dir.write("PELTRANO.INI", "[Last Information]\nNUMFILES=0\n[SLIDE0]\nNAME=LOGO.WMF\n");
        demo::program().programDirectory = dir.path().string() + "/";
        main = demo::CreateMainWindow(0, SW_SHOWNORMAL);
        ASSERT_NE(main, 0);
        demo::program().introCounter = demo::INTRO_DONE;
    }
    void TearDown() override
    {
        DestroyWindow(main);
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Window), 0u);
        plt::user::useHeadlessBackend();
    }

    // Chooses "&Setup" from the menu bar and runs the program until the dialog it opens has
    // had its user and is gone again.
    void setupFromTheMenu(std::function<void(HWND)> user)
    {
        userAtDialog = std::move(user);
        userDone = false;
        QMenuBar* bar = plt::backend::qtMenuBarOf(main);
        ASSERT_NE(bar, nullptr);
        QAction* setup = bar->actions().value(0);
        ASSERT_TRUE(setup && setup->text() == "&Setup");
        SetTimer(0, 0, 20, ActAtDialog);
        setup->trigger();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        MSG msg;
        while (!(userDone && !activeOptionsDialog()) && std::chrono::steady_clock::now() < end) {
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        EXPECT_TRUE(userDone) << "the dialog opened";
        EXPECT_FALSE(activeOptionsDialog()) << "and closed";
    }

    testsupport::TempDir dir;
    HWND main = 0;
};

TEST_F(DemoQtOptions, ArrowKeysChooseTheEffectEnterStoresItEscapeDropsIt)
{
    ASSERT_EQ(demo::SlideList[0].nEffect, 1);
    setupFromTheMenu([](HWND dialog) {
        auto* combo = qobject_cast<QComboBox*>(plt::backend::qtWidgetOf(GetDlgItem(dialog, IDC_EFFECT)));
        ASSERT_NE(combo, nullptr);
        EXPECT_FALSE(combo->isEditable()) << "a drop-down list";
        EXPECT_EQ(combo->count(), engine::kEffectCount);
        EXPECT_EQ(combo->itemText(84), "Rain drops ");
        EXPECT_EQ(combo->currentIndex(), 1);
        auto* done = qobject_cast<QPushButton*>(plt::backend::qtWidgetOf(GetDlgItem(dialog, IDOK)));
        ASSERT_NE(done, nullptr);
        EXPECT_TRUE(done->isDefault());
        pressKey(combo, Qt::Key_Down);
        pressKey(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentIndex(), 3);
        pressKey(combo, Qt::Key_Return); // the combo box leaves Enter to the dialog
    });
    RECT client{};
    GetClientRect(main, &client);
    const engine::EFFECTDEFAULTS defaults = engine::GetEffectDefaults(3, client.right, client.bottom);
    const demo::SLIDEINFO& slide = demo::SlideList[0];
    EXPECT_EQ(slide.nEffect, 3);
    EXPECT_EQ(slide.nGrain, defaults.nGrain) << "choosing the effect filled in its defaults";
    EXPECT_EQ(slide.nDelay, defaults.nDelay);

    setupFromTheMenu([](HWND dialog) {
        QWidget* combo = plt::backend::qtWidgetOf(GetDlgItem(dialog, IDC_EFFECT));
        auto* grain = qobject_cast<QLineEdit*>(plt::backend::qtWidgetOf(GetDlgItem(dialog, IDC_GRAIN)));
        ASSERT_TRUE(combo && grain);
        EXPECT_EQ(grain->text().toInt(), demo::SlideList[0].nGrain) << "the edit shows the slide";
        pressKey(combo, Qt::Key_Down);
        pressKey(combo, Qt::Key_Escape);
    });
    EXPECT_EQ(demo::SlideList[0].nEffect, 3) << "Escape closes without storing";
}

} // namespace
