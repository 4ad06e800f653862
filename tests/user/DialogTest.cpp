// Dialogs driven headless: templates made into windows and controls, dialog procedures
// seeing the platform's notifications for what a (scripted) user does, the modal loop and
// its keys, and the control messages the programs send.
#include "UserTestSupport.h"

#include "platform/user/NativeEvents.h"

#include <string>

using namespace usertest;
using plt::user::DialogItemTemplate;
using plt::user::DialogTemplate;

namespace {

constexpr DWORD kModal = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;

// Dialog 1: a directory edit with OK enabled only while it holds text.
DialogTemplate destinationDialog()
{
    DialogTemplate t;
    t.style = kModal;
    t.cx = 192;
    t.cy = 100;
    t.caption = "Caption";
    t.fontName = "Helv";
    t.pointSize = 8;
    t.items = {
        {"STATIC", "Copy to:", 0xFFFF, SS_LEFT, 32, 60, 32, 12},
        {"EDIT", "", 101, ES_LEFT | WS_BORDER | WS_TABSTOP, 64, 60, 84, 12},
        {"BUTTON", "&Ok", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 48, 80, 32, 16},
        {"BUTTON", "&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 108, 80, 32, 16},
    };
    return t;
}

// A smaller options dialog: list, combo, number edit, check box and a radio group.
DialogTemplate optionsDialog()
{
    DialogTemplate t;
    t.style = kModal;
    t.cx = 347;
    t.cy = 174;
    t.caption = "Options";
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    t.items = {
        {"LISTBOX", "", 1005, LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 0, 16, 112, 156},
        {"BUTTON", "&Done", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 132, 36, 50, 14},
        {"BUTTON", "Near Palette", 1009, BS_AUTORADIOBUTTON | WS_GROUP, 120, 70, 68, 9},
        {"BUTTON", "Files Palette", 1010, BS_AUTORADIOBUTTON, 120, 80, 68, 11},
        {"BUTTON", "Universal Palette", 1011, BS_AUTORADIOBUTTON, 120, 91, 68, 9},
        {"BUTTON", "Load into Memory", 1020, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 120, 112, 72, 13},
        {"COMBOBOX", "", 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 202, 22, 139, 139},
        {"EDIT", "", 115, ES_LEFT | WS_BORDER | WS_TABSTOP, 206, 40, 26, 12},
    };
    return t;
}

HWND testOwner = 0;

class UserDialogTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        plt::user::ResourceTable table;
        table.dialogs.push_back({1, destinationDialog()});
        table.dialogs.push_back({103, optionsDialog()});
        table.dialogs.push_back({"NAMED", destinationDialog()});
        plt::user::registerResources(0, std::move(table));
        testOwner = makeWindow("owner");
        drain();
    }
};

// ---- the destination dialog ---------------------------------------------------------------

char destination[67];

BOOL CALLBACK DestinationDlgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowText(dlg, "Setup");
        SetDlgItemText(dlg, 101, LParamPointer<const char>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (wParam == 101) {
            EnableWindow(GetDlgItem(dlg, IDOK), SendDlgItemMessage(dlg, 101, EM_LINELENGTH, 0, 0L) != 0);
        } else if (wParam == IDOK) {
            GetDlgItemText(dlg, 101, destination, 67);
            EndDialog(dlg, 1);
        } else if (wParam == IDCANCEL) {
            EndDialog(dlg, 2);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

HWND shownDialog = 0;

void CALLBACK SecondStep(HWND, UINT, UINT id, DWORD)
{
    KillTimer(0, id);
    const HWND edit = GetDlgItem(shownDialog, 101);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(shownDialog, IDOK))); // emptied: OK disabled
    PostMessage(edit, WM_KEYDOWN, VK_RETURN, 1L); // Enter on a disabled default button beeps
    plt::user::nativeEditChanged(edit, "apps/peltrano");
    PostMessage(edit, WM_KEYDOWN, VK_RETURN, 1L);
}

TEST_F(UserDialogTest, ADialogProcedureSeesTheUsersEditsAndEnterPressesTheDefaultButton)
{
    headless().setOnShow([](HWND hwnd) {
        if (!GetDlgItem(hwnd, 101))
            return;
        shownDialog = hwnd;
        char caption[16];
        GetWindowText(hwnd, caption, sizeof caption);
        EXPECT_STREQ(caption, "Setup");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hwnd, IDOK)));   // the initial text enabled it
        EXPECT_FALSE(IsWindowEnabled(testOwner));               // modal: the owner waits
        EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, 101));           // WM_INITDIALOG returned TRUE
        plt::user::nativeEditChanged(GetDlgItem(hwnd, 101), "");
        SetTimer(0, 0, 1, SecondStep); // the user acts again a moment later
    });
    destination[0] = '\0';
    EXPECT_EQ(DialogBoxParam(0, MAKEINTRESOURCE(1), testOwner, DestinationDlgProc, "C:\\PELTRANO"), 1);
    EXPECT_STREQ(destination, "apps/peltrano");
    EXPECT_EQ(headless().beeps(), 1);
    EXPECT_TRUE(IsWindowEnabled(testOwner));
    EXPECT_EQ(GetActiveWindow(), testOwner);
}

TEST_F(UserDialogTest, EscapeAndTheCloseBoxCancel)
{
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        static int how;
        how = way;
        headless().setOnShow([](HWND hwnd) {
            if (how == 0)
                PostMessage(GetDlgItem(hwnd, 101), WM_KEYDOWN, VK_ESCAPE, 1L);
            else
                plt::user::nativeClose(hwnd);
        });
        EXPECT_EQ(DialogBoxParam(0, "named", testOwner, DestinationDlgProc, "x"), 2);
    }
}

TEST_F(UserDialogTest, TheModalLoopEndsOnQuitAndLeavesItPending)
{
    headless().setOnShow([](HWND) { PostQuitMessage(3); });
    EXPECT_EQ(DialogBoxParam(0, MAKEINTRESOURCE(1), testOwner, DestinationDlgProc, "x"), 0);
    MSG msg;
    EXPECT_EQ(GetMessage(&msg, 0, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 3);
}

// Closing a window under running dialogs: the dialogs above it end first, innermost first,
// each through its cancel, and the close reaches the window only then (with nothing of it
// done inside their loops), whether the window is the owner or one of the dialogs.
TEST_F(UserDialogTest, ACloseUnderModalDialogsEndsThemInOrderAndThenReachesItsWindow)
{
    static std::vector<std::string> events;
    static HWND outer;
    static HWND innerDialog;
    static UINT guard;
    static HWND toClose;
    for (const bool closeOwner : {true, false}) {
        SCOPED_TRACE(closeOwner ? "the owner" : "the outer dialog");
        if (!IsWindow(testOwner))
            testOwner = makeWindow("owner");
        events.clear();
        outer = 0;
        toClose = closeOwner ? testOwner : 0;
        headless().setOnShow([](HWND hwnd) {
            if (!GetDlgItem(hwnd, 101))
                return; // not one of the dialogs
            if (!outer) {
                outer = hwnd;
                const int inner = DialogBoxParam(0, MAKEINTRESOURCE(1), outer, DestinationDlgProc, "x");
                events.push_back("inner ended " + std::to_string(inner));
                return;
            }
            // Should the close not end this dialog, the test ends it a moment later.
            innerDialog = hwnd;
            guard = SetTimer(0, 0, 1000, [](HWND, UINT, UINT id, DWORD) {
                KillTimer(0, id);
                EndDialog(innerDialog, 99);
            });
            plt::user::nativeClose(toClose ? toClose : outer);
            events.push_back(IsWindow(testOwner) ? "owner kept" : "owner destroyed");
        });
        const int result = DialogBoxParam(0, MAKEINTRESOURCE(1), testOwner, DestinationDlgProc, "x");
        events.push_back("outer ended " + std::to_string(result));
        events.push_back(IsWindow(testOwner) ? "owner kept" : "owner destroyed");
        drain();
        KillTimer(0, guard);
        events.push_back(IsWindow(testOwner) ? "owner kept" : "owner destroyed");
        EXPECT_EQ(events, (std::vector<std::string>{"owner kept", "inner ended 2", "outer ended 2", "owner kept",
                              closeOwner ? "owner destroyed" : "owner kept"}));
    }
}

BOOL CALLBACK EndAtOnceDlgProc(HWND dlg, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        EndDialog(dlg, 77);
        return TRUE;
    }
    return FALSE;
}

TEST_F(UserDialogTest, BadTemplatesAndOwnersFailAndEndDialogInInitReturnsAtOnce)
{
    int shows = 0;
    headless().setOnShow([&](HWND) { ++shows; });
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(999), testOwner, EndAtOnceDlgProc), -1);
    EXPECT_EQ(DialogBox(0, "nosuch", testOwner, EndAtOnceDlgProc), -1);
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(1), HWND(0xB123), EndAtOnceDlgProc), -1);
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(1), testOwner, EndAtOnceDlgProc), 77);
    MSG msg;
    PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(shows, 0);
}

TEST_F(UserDialogTest, TheTemplateCanBeLoadedAsAResource)
{
    const HRSRC found = FindResource(0, MAKEINTRESOURCE(1), RT_DIALOG);
    ASSERT_NE(found, 0);
    EXPECT_EQ(FindResource(0, MAKEINTRESOURCE(1), RT_MENU), 0);
    const HGLOBAL loaded = LoadResource(0, found);
    ASSERT_NE(LockResource(loaded), nullptr);
    headless().setOnShow([](HWND hwnd) { PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(DialogBoxIndirectParam(0, loaded, testOwner, DestinationDlgProc, "A:\\"), 2);
    UnlockResource(loaded);
    EXPECT_FALSE(FreeResource(loaded));
}

// ---- the options dialog ---------------------------------------------------------------------

struct OptionsResult {
    int listSelection = -99;
    int comboSelection = -99;
    UINT near = 9, files = 9, universal = 9, memory = 9;
    int grain = -99;
    BOOL grainOk = FALSE;
    std::vector<WORD> notifications; // HIWORD(lParam) of WM_COMMAND, by control
} options;

BOOL CALLBACK OptionsDlgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        for (const char* name : {"PELTR.DIB", "SKY.BMP", "CITY.WMF", "                   "})
            SendDlgItemMessage(dlg, 1005, LB_ADDSTRING, 0, name);
        SendDlgItemMessage(dlg, 1005, LB_SETCURSEL, 1, 0L);
        for (const char* effect : {"Wipe right", "Stretch", "Rain drops "})
            SendDlgItemMessage(dlg, 100, CB_ADDSTRING, 0, effect);
        SendDlgItemMessage(dlg, 100, CB_SETCURSEL, 2, 0L);
        SetDlgItemInt(dlg, 115, UINT(-5), TRUE);
        CheckRadioButton(dlg, 1009, 1011, 1010);
        return TRUE;
    case WM_COMMAND:
        if (wParam == 1005 || wParam == 100 || wParam == 1011 || wParam == 1020)
            options.notifications.push_back(HIWORD(DWORD(lParam)));
        if (wParam == IDOK) {
            options.listSelection = int(SendDlgItemMessage(dlg, 1005, LB_GETCURSEL, 0, 0L));
            options.comboSelection = int(SendDlgItemMessage(dlg, 100, CB_GETCURSEL, 0, 0L));
            options.near = IsDlgButtonChecked(dlg, 1009);
            options.files = IsDlgButtonChecked(dlg, 1010);
            options.universal = IsDlgButtonChecked(dlg, 1011);
            options.memory = IsDlgButtonChecked(dlg, 1020);
            options.grain = int(GetDlgItemInt(dlg, 115, &options.grainOk, TRUE));
            EndDialog(dlg, 0);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

TEST_F(UserDialogTest, TheOptionsControlsHoldWhatTheUserChoseAndNotifyThePlatformsWay)
{
    options = OptionsResult{};
    headless().setOnShow([](HWND dlg) {
        EXPECT_EQ(GetDlgItemInt(dlg, 115, nullptr, TRUE), UINT(-5));
        EXPECT_EQ(IsDlgButtonChecked(dlg, 1010), BST_CHECKED);
        plt::user::nativeListSelected(GetDlgItem(dlg, 1005), 2);
        plt::user::nativeComboSelected(GetDlgItem(dlg, 100), 0);
        plt::user::nativeButtonClicked(GetDlgItem(dlg, 1011));
        plt::user::nativeButtonClicked(GetDlgItem(dlg, 1020));
        plt::user::nativeEditChanged(GetDlgItem(dlg, 115), " 300 ");
        plt::user::nativeButtonClicked(GetDlgItem(dlg, IDOK));
    });
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(103), testOwner, OptionsDlgProc), 0);
    EXPECT_EQ(options.listSelection, 2);
    EXPECT_EQ(options.comboSelection, 0);
    EXPECT_EQ(options.near, BST_UNCHECKED);
    EXPECT_EQ(options.files, BST_UNCHECKED);
    EXPECT_EQ(options.universal, BST_CHECKED);
    EXPECT_EQ(options.memory, BST_CHECKED);
    EXPECT_EQ(options.grain, 300);
    EXPECT_TRUE(options.grainOk);
    // The programmatic LB_SETCURSEL and CB_SETCURSEL notified nothing; the user's did.
    EXPECT_EQ(options.notifications, (std::vector<WORD>{LBN_SELCHANGE, CBN_SELCHANGE, BN_CLICKED, BN_CLICKED}));
}

// ---- control messages, without a modal loop ---------------------------------------------------

TEST_F(UserDialogTest, ListBoxMessagesAnswerAsThePlatformDoes)
{
    const HWND dlg = CreateDialog(0, MAKEINTRESOURCE(103), testOwner, OptionsDlgProc);
    ASSERT_NE(dlg, 0);
    auto lb = [dlg](UINT m, int w, const void* p = nullptr) {
        return p ? SendDlgItemMessage(dlg, 1005, m, WPARAM(w), p) : SendDlgItemMessage(dlg, 1005, m, WPARAM(w), 0L);
    };
    EXPECT_EQ(lb(LB_GETCOUNT, 0), 4);
    EXPECT_EQ(lb(LB_GETCURSEL, 0), 1);
    EXPECT_EQ(lb(LB_INSERTSTRING, 1, "NEW.BMP"), 1); // inserting before the selection moves it
    EXPECT_EQ(lb(LB_GETCURSEL, 0), 2);
    EXPECT_EQ(lb(LB_INSERTSTRING, 9, "x"), LB_ERR);  // past the end
    EXPECT_EQ(lb(LB_INSERTSTRING, -1, "LAST"), 5);   // -1 appends
    EXPECT_EQ(lb(LB_ADDSTRING, 0, nullptr), LB_ERR);
    char text[32];
    EXPECT_EQ(lb(LB_GETTEXTLEN, 1), 7);
    EXPECT_EQ(lb(LB_GETTEXT, 1, text), 7);
    EXPECT_STREQ(text, "NEW.BMP");
    EXPECT_EQ(lb(LB_GETTEXT, 40, text), LB_ERR);
    EXPECT_EQ(lb(LB_FINDSTRING, -1, "sky"), 2);      // prefix, ignoring case
    EXPECT_EQ(lb(LB_DELETESTRING, 2), 5);             // the selected line: no selection left
    EXPECT_EQ(lb(LB_GETCURSEL, 0), LB_ERR);
    EXPECT_EQ(lb(LB_DELETESTRING, 5), LB_ERR);
    EXPECT_EQ(lb(LB_SETCURSEL, 3), 3);
    EXPECT_EQ(lb(LB_SETCURSEL, -1), LB_ERR);
    EXPECT_EQ(lb(LB_GETCURSEL, 0), LB_ERR);
    EXPECT_EQ(lb(LB_SETHORIZONTALEXTENT, 240), 0);
    EXPECT_EQ(lb(LB_GETHORIZONTALEXTENT, 0), 240);
    EXPECT_EQ(lb(LB_RESETCONTENT, 0), 0);
    EXPECT_EQ(lb(LB_GETCOUNT, 0), 0);
    DestroyWindow(dlg);
}

TEST_F(UserDialogTest, SortedListsAndDropDownListsKeepTheirRules)
{
    DialogTemplate t;
    t.style = WS_POPUP;
    t.cx = t.cy = 100;
    t.items = {{"listbox", "", 1, LBS_SORT, 0, 0, 50, 50}, {"ComboBox", "", 2, CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 50, 50}};
    plt::user::ResourceTable table;
    table.dialogs.push_back({7, t});
    plt::user::registerResources(0, std::move(table));
    const HWND dlg = CreateDialog(0, MAKEINTRESOURCE(7), 0, nullptr);
    ASSERT_NE(dlg, 0);
    for (const char* s : {"pear", "Apple", "banana"}) {
        SendDlgItemMessage(dlg, 1, LB_ADDSTRING, 0, s);
        SendDlgItemMessage(dlg, 2, CB_ADDSTRING, 0, s);
    }
    char text[16];
    for (int list : {1, 2}) {
        const UINT get = list == 1 ? LB_GETTEXT : CB_GETLBTEXT;
        std::vector<std::string> order;
        for (int i = 0; i < 3; ++i) {
            SendDlgItemMessage(dlg, list, get, WPARAM(i), static_cast<void*>(text));
            order.push_back(text);
        }
        EXPECT_EQ(order, (std::vector<std::string>{"Apple", "banana", "pear"}));
    }
    // A drop-down list's text is its selection.
    EXPECT_EQ(SendDlgItemMessage(dlg, 2, CB_SETCURSEL, 2, 0L), 2);
    GetDlgItemText(dlg, 2, text, sizeof text);
    EXPECT_STREQ(text, "pear");
    EXPECT_EQ(SendDlgItemMessage(dlg, 2, CB_SETCURSEL, 3, 0L), CB_ERR);
    EXPECT_EQ(SendDlgItemMessage(dlg, 2, CB_GETCURSEL, 0, 0L), CB_ERR);
    GetDlgItemText(dlg, 2, text, sizeof text);
    EXPECT_STREQ(text, "");
    DestroyWindow(dlg);
}

TEST_F(UserDialogTest, GetDlgItemIntReadsSixteenBitNumbersOnly)
{
    const HWND dlg = CreateDialog(0, MAKEINTRESOURCE(103), testOwner, OptionsDlgProc);
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL ok;
        int value;
    };
    const Case cases[] = {
        {"123", FALSE, TRUE, 123},     {"  42  ", TRUE, TRUE, 42},   {"-7", TRUE, TRUE, -7},
        {"-7", FALSE, FALSE, 0},       {"12abc", TRUE, FALSE, 0},    {"", TRUE, FALSE, 0},
        {"65535", FALSE, TRUE, 65535}, {"65536", FALSE, FALSE, 0},   {"32767", TRUE, TRUE, 32767},
        {"32768", TRUE, FALSE, 0},     {"-32768", TRUE, TRUE, -32768}, {"99999999999999", FALSE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemText(dlg, 115, c.text);
        BOOL ok = !c.ok;
        EXPECT_EQ(int(GetDlgItemInt(dlg, 115, &ok, c.isSigned)), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    BOOL ok = TRUE;
    EXPECT_EQ(GetDlgItemInt(dlg, 4242, &ok, TRUE), 0u); // no such item
    EXPECT_FALSE(ok);
    DestroyWindow(dlg);
}

TEST_F(UserDialogTest, EditsKeepTheirLimitForTheUserButNotForTheProgram)
{
    const HWND dlg = CreateDialog(0, MAKEINTRESOURCE(1), testOwner, DestinationDlgProc);
    const HWND edit = GetDlgItem(dlg, 101);
    SendMessage(edit, EM_LIMITTEXT, 5, 0L);
    SetDlgItemText(dlg, 101, "longer than five");
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 0, 0L), 16);
    plt::user::nativeEditChanged(edit, "typed too much");
    char text[32];
    EXPECT_EQ(GetDlgItemText(dlg, 101, text, sizeof text), 5);
    EXPECT_STREQ(text, "typed");
    EXPECT_EQ(GetDlgItemText(dlg, 101, text, 3), 2); // cut with a NUL
    EXPECT_STREQ(text, "ty");
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0L));
    DestroyWindow(dlg);
}

TEST_F(UserDialogTest, DialogUnitsFollowTheDialogFont)
{
    const HWND dlg = CreateDialog(0, MAKEINTRESOURCE(1), testOwner, DestinationDlgProc);
    RECT r{0, 0, 192, 100};
    MapDialogRect(dlg, &r);
    EXPECT_EQ(r.right, 288);  // 192 * 6 / 4
    EXPECT_EQ(r.bottom, 163); // 100 * 13 / 8, rounded
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_TRUE(EqualRect(&client, &r));
    RECT edit;
    GetWindowRect(GetDlgItem(dlg, 101), &edit);
    POINT origin{0, 0};
    ClientToScreen(dlg, &origin);
    EXPECT_EQ(edit.left - origin.x, 96); // 64 * 6 / 4
    EXPECT_EQ(edit.top - origin.y, 98);  // 60 * 13 / 8, rounded
    DestroyWindow(dlg);
}

} // namespace
