// Menus from resources: structure, item state, what opening and choosing do, and who frees
// them.
#include "UserTestSupport.h"

#include "platform/user/NativeEvents.h"

using namespace usertest;
using plt::user::MenuItemTemplate;

namespace {

plt::user::MenuTemplate demoMenu()
{
    plt::user::MenuTemplate m;
    m.items = {
        {"&Setup", 114, 0, {}},
        {"&Run", 0, 0, {{"Run from &Top", 118, 0, {}}, {"&Run from position", 103, 0, {}}}},
        {"&Stop", 115, 0, {}},
        {"&Help", 0, 0,
            {{"&Sample Program", 112, 0, {}}, {"&DLLs", 113, 0, {}}, {"", 0, MF_SEPARATOR, {}},
                {"&About Peltrano...", 120, 0, {}}, {"&Run Logo", 116, MF_GRAYED, {}}}},
    };
    return m;
}

class UserMenuTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        plt::user::ResourceTable table;
        table.menus.push_back({"PeltranoDemo", demoMenu()});
        plt::user::registerResources(0, std::move(table));
    }
};

TEST_F(UserMenuTest, ALoadedMenuHasTheTemplatesShape)
{
    const HMENU menu = LoadMenu(0, "peltranodemo");
    ASSERT_NE(menu, 0);
    EXPECT_EQ(LoadMenu(0, "nosuch"), 0);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(menu, 0), 114u);
    EXPECT_EQ(GetMenuItemID(menu, 1), UINT(-1)); // a popup
    const HMENU help = GetSubMenu(menu, 3);
    ASSERT_NE(help, 0);
    EXPECT_EQ(GetMenuItemCount(help), 5);
    EXPECT_EQ(GetMenuState(help, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(menu, 116, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED); // found inside a popup
    char text[8];
    EXPECT_EQ(GetMenuString(menu, 118, text, sizeof text, MF_BYCOMMAND), 7);
    EXPECT_STREQ(text, "Run fro");
    EXPECT_EQ(CheckMenuItem(menu, 118, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 118, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 9999, MF_CHECKED), UINT(-1));
    EXPECT_EQ(EnableMenuItem(menu, 116, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(GetSubMenu(menu, 99), 0);
    EXPECT_TRUE(DestroyMenu(menu)); // and its popups
    EXPECT_FALSE(DestroyMenu(help));
}

TEST_F(UserMenuTest, OpeningAndChoosingSendInitMenuAndPostCommand)
{
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Peltrano";
    wc.lpszMenuName = "PeltranoDemo";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND w = CreateWindow("Peltrano", "Peltrano Demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 520, 0, 0, 0, nullptr);
    ASSERT_NE(GetMenu(w), 0); // the class menu
    drain();
    seen().clear();
    plt::user::nativeMenuOpening(w);
    EXPECT_EQ(messagesOf(w), (std::vector<UINT>{WM_INITMENU})); // sent at once
    plt::user::nativeMenuCommand(w, 118);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, w, 0, 0));
    EXPECT_EQ(msg.message, WM_COMMAND);
    EXPECT_EQ(msg.wParam, 118);
    EXPECT_EQ(msg.lParam, 0);
    DestroyWindow(w); // frees the menu (checked by the fixture)
}

TEST_F(UserMenuTest, AMenuBuiltByCallsWorksLikeALoadedOne)
{
    const HMENU bar = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(popup, MF_STRING, 7, "&Seven"));
    EXPECT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&File"));
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x1234, "bad popup"));
    EXPECT_TRUE(InsertMenu(popup, 0, MF_BYPOSITION, 6, "&Six"));
    EXPECT_EQ(GetMenuItemID(popup, 0), 6u);
    EXPECT_TRUE(DeleteMenu(bar, 7, MF_BYCOMMAND)); // found in the popup
    EXPECT_EQ(GetMenuItemCount(popup), 1);
    const HWND w = makeWindow();
    EXPECT_TRUE(SetMenu(w, bar));
    EXPECT_EQ(GetMenu(w), bar);
    DestroyWindow(w);
}

} // namespace
