// The Qt backend under QT_QPA_PLATFORM=offscreen: a window with its menu bar, an item
// chosen from it, and a dialog whose real widgets show and edit the core's control state.
#include "platform/backend/qt/QtBackend.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/user/Backend.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"
#include "tests/support/QtScreen.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

// Qt's font database keeps fontconfig's caches for the life of the process; the leak checker
// of sanitizer builds is told so (the hook is unused elsewhere).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using plt::user::DialogTemplate;
using plt::user::MenuTemplate;

std::vector<UINT> initMenus;

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITMENU)
        initMenus.push_back(message);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

QAction* findAction(QWidget* menu, UINT id)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            if (QAction* inner = findAction(action->menu(), id))
                return inner;
        if (!action->menu() && action->data().toUInt() == id)
            return action;
    }
    return nullptr;
}

class UserQtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::StartQtScreen(800, 600);
        MenuTemplate menu;
        menu.items = {
            {"&Setup", 114, 0, {}},
            {"&Run", 0, 0, {{"Run from &Top", 118, 0, {}}, {"&Run from position", 103, 0, {}}}},
        };
        DialogTemplate dialog;
        dialog.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
        dialog.pointSize = 8;
        dialog.cx = 192;
        dialog.cy = 100;
        dialog.caption = "Setup";
        dialog.items = {
            {"EDIT", "", 101, ES_LEFT | WS_BORDER | WS_TABSTOP, 64, 60, 84, 12},
            {"LISTBOX", "", 102, LBS_NOTIFY | WS_BORDER, 8, 8, 84, 40},
            {"BUTTON", "&Ok", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 48, 80, 32, 16},
            {"STATIC", "NOSUCHICON", 103, SS_ICON, 150, 8, 20, 20},
        };
        plt::user::ResourceTable table;
        table.menus.push_back({"PeltranoDemo", menu});
        table.dialogs.push_back({1, dialog});
        plt::user::registerResources(0, std::move(table));
        WNDCLASS wc;
        wc.style = CS_OWNDC | CS_DBLCLKS;
        wc.lpfnWndProc = MainWndProc;
        wc.lpszClassName = "Peltrano";
        wc.lpszMenuName = "PeltranoDemo";
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        ASSERT_NE(RegisterClass(&wc), 0);
        main = CreateWindow("Peltrano", "Peltrano Demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0, 640, 520,
            0, 0, 0, nullptr);
        ASSERT_NE(main, 0);
    }
    void TearDown() override
    {
        DestroyWindow(main);
        EXPECT_EQ(plt::user::liveUserObjects(plt::ObjectKind::Window), 0u);
        plt::user::useHeadlessBackend();
    }
    HWND main = 0;
};

// The program destroys a box's owner from inside the box's loop (a timer here): Qt takes the
// box with the owner's window, and the call answers as cancelled.
TEST_F(UserQtTest, ABoxWhoseOwnerIsDestroyedUnderItEndsAsCancelled)
{
    static HWND owner;
    const auto destroyOwnerSoon = [] {
        owner = CreateWindow("Peltrano", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
        SetTimer(0, 0, 20, [](HWND, UINT, UINT id, DWORD) {
            KillTimer(0, id);
            DestroyWindow(owner);
        });
    };
    destroyOwnerSoon();
    EXPECT_EQ(MessageBox(owner, "Delete?", "Question", MB_YESNO), IDNO);
    EXPECT_FALSE(IsWindow(owner));

    destroyOwnerSoon();
    char file[260] = {};
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof(OPENFILENAME);
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled, not failed";
    EXPECT_FALSE(IsWindow(owner));
}

TEST_F(UserQtTest, ChoosingAMenuItemGivesWmCommandWithItsId)
{
    QMenuBar* bar = plt::backend::qtMenuBarOf(main);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[1]->text(), "&Run");
    QAction* item = findAction(bar, 118);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Run from &Top");
    initMenus.clear();
    bar->actions()[1]->menu()->popup(QPoint(0, 0)); // opening the popup: WM_INITMENU
    item->trigger();
    bar->actions()[1]->menu()->hide();
    MSG msg;
    do {
        ASSERT_TRUE(GetMessage(&msg, main, 0, 0));
        DispatchMessage(&msg);
    } while (msg.message != WM_COMMAND);
    EXPECT_EQ(msg.wParam, 118);
    EXPECT_EQ(msg.lParam, 0);
    EXPECT_FALSE(initMenus.empty());
    // An item straight on the menu bar.
    QAction* setup = findAction(bar, 114);
    ASSERT_NE(setup, nullptr);
    setup->trigger();
    do {
        ASSERT_TRUE(GetMessage(&msg, main, 0, 0));
        DispatchMessage(&msg);
    } while (msg.message != WM_COMMAND);
    EXPECT_EQ(msg.wParam, 114);
}

TEST_F(UserQtTest, TheClientAreaShowsTheFramebuffer)
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg); // the first paint erases with the class brush
    QWidget* top = plt::backend::qtWidgetOf(main);
    ASSERT_NE(top, nullptr);
    HDC hdc = GetDC(main);
    PatBlt(hdc, 0, 0, 20, 20, BLACKNESS);
    ReleaseDC(main, hdc);
    QApplication::processEvents();
    const QImage shot = top->grab().toImage();
    const int menuHeight = plt::backend::qtMenuBarOf(main)->height();
    EXPECT_EQ(shot.pixel(5, menuHeight + 5) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(shot.pixel(100, menuHeight + 100) & 0xFFFFFF, 0xFFFFFFu);
}

// The window system's expose shows what the framebuffer holds; making the window larger
// paints only the new strips with the class brush.
TEST_F(UserQtTest, ExposingOrEnlargingKeepsWhatTheProgramDrew)
{
    HDC hdc = GetDC(main);
    RECT client;
    GetClientRect(main, &client);
    PatBlt(hdc, 0, 0, client.right, client.bottom, BLACKNESS);
    ReleaseDC(main, hdc);
    QWidget* top = plt::backend::qtWidgetOf(main);
    ASSERT_NE(top, nullptr);
    const int menuHeight = plt::backend::qtMenuBarOf(main)->height();
    top->resize(top->width() + 40, top->height() + 30);
    MSG msg;
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    RECT larger;
    GetClientRect(main, &larger);
    ASSERT_GT(larger.right, client.right);
    const QImage shot = top->grab().toImage();
    EXPECT_EQ(shot.pixel(5, menuHeight + 5) & 0xFFFFFF, 0x000000u) << "the drawing stays";
    EXPECT_EQ(shot.pixel(client.right - 1, menuHeight + client.bottom - 1) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(shot.pixel(client.right + 5, menuHeight + 5) & 0xFFFFFF, 0xFFFFFFu) << "the new strip";
}

char typed[32];
int selected = -2;

BOOL CALLBACK SetupDlgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dlg, 101, "C:\\PELTRANO");
        SendDlgItemMessage(dlg, 102, LB_ADDSTRING, 0, "one");
        SendDlgItemMessage(dlg, 102, LB_ADDSTRING, 0, "two");
        SetTimer(0, 0, 10, [](HWND, UINT, UINT id, DWORD) {
            KillTimer(0, id);
            // The user, in front of the real widgets.
            HWND dialog = GetActiveWindow();
            auto* edit = qobject_cast<QLineEdit*>(plt::backend::qtWidgetOf(GetDlgItem(dialog, 101)));
            auto* list = qobject_cast<QListWidget*>(plt::backend::qtWidgetOf(GetDlgItem(dialog, 102)));
            auto* ok = qobject_cast<QPushButton*>(plt::backend::qtWidgetOf(GetDlgItem(dialog, IDOK)));
            ASSERT_TRUE(edit && list && ok);
            EXPECT_EQ(edit->text(), "C:\\PELTRANO"); // the core's text, shown
            EXPECT_EQ(list->count(), 2);
            EXPECT_TRUE(ok->isDefault());
            auto* icon = qobject_cast<QLabel*>(plt::backend::qtWidgetOf(GetDlgItem(dialog, 103)));
            ASSERT_TRUE(icon);
            EXPECT_FALSE(icon->pixmap().isNull()) << "an icon control shows its icon";
            EXPECT_EQ(icon->size(), QSize(32, 32)) << "whole: an icon control takes its icon's size";
            edit->setText("/opt/peltrano");
            emit edit->textEdited(edit->text());
            list->setCurrentRow(1);
            ok->click();
        });
        return TRUE;
    case WM_COMMAND:
        if (wParam == 102 && HIWORD(DWORD(lParam)) == LBN_SELCHANGE)
            selected = int(SendDlgItemMessage(dlg, 102, LB_GETCURSEL, 0, 0L));
        if (wParam == IDOK) {
            GetDlgItemText(dlg, 101, typed, sizeof typed);
            EndDialog(dlg, 1);
        }
        return TRUE;
    default:
        return FALSE;
    }
    (void)lParam;
}

TEST_F(UserQtTest, DialogWidgetsShowTheCoreStateAndReportTheUsersEdits)
{
    typed[0] = '\0';
    selected = -2;
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(1), main, SetupDlgProc), 1);
    EXPECT_STREQ(typed, "/opt/peltrano");
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(IsWindowEnabled(main));
}

} // namespace
