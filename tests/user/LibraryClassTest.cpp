// A control class registered by a library loaded at run time is made by name from a dialog
// template, and goes away with the library.
#include "UserTestSupport.h"

using namespace usertest;

namespace {

TEST_F(UserTest, ADialogMakesAControlOfAClassALibraryRegistered)
{
    plt::user::DialogTemplate t;
    t.style = WS_POPUP | DS_SETFONT;
    t.pointSize = 8;
    t.cx = 188;
    t.cy = 68;
    t.items = {{"meter", "", 100, WS_BORDER, 16, 28, 156, 12}};
    plt::user::ResourceTable table;
    table.dialogs.push_back({3, t});
    plt::user::registerResources(0, std::move(table));

    EXPECT_EQ(CreateDialog(0, MAKEINTRESOURCE(3), 0, nullptr), 0); // no such class yet
    const HINSTANCE library = LoadLibrary(USER_TEST_LIBRARY);
    ASSERT_GE(library, 32);
    const HWND dlg = CreateDialog(0, MAKEINTRESOURCE(3), 0, nullptr);
    ASSERT_NE(dlg, 0);
    const HWND meter = GetDlgItem(dlg, 100);
    char name[16];
    GetClassName(meter, name, sizeof name);
    EXPECT_STREQ(name, "meter");
    SendMessage(meter, WM_USER + 0, 40, 0L);                    // total
    EXPECT_EQ(SendMessage(meter, WM_USER + 2, 10, 0L), 25);     // done: the library's procedure answers the percentage
    DestroyWindow(dlg);
    FreeLibrary(library); // unregisters the class
    WNDCLASS wc;
    EXPECT_FALSE(GetClassInfo(0, "meter", &wc));
}

} // namespace
