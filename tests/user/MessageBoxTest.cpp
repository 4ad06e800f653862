// Message boxes and the open-file dialog on the headless backend: what the program asked,
// and the answers a scripted user gives.
#include "UserTestSupport.h"

#include <cstring>

using namespace usertest;

namespace {

TEST_F(UserTest, MessageBoxAnswersWithTheDefaultButtonOrTheScriptedOne)
{
    struct Case {
        UINT style;
        int answer;
    };
    const Case defaults[] = {
        {MB_OK | MB_ICONEXCLAMATION, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONINFORMATION, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
    };
    for (const Case& c : defaults)
        EXPECT_EQ(MessageBox(0, "text", "caption", c.style), c.answer) << c.style;
    const HWND owner = makeWindow();
    headless().pushMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBox(owner, "SKY.BMP", "Delete image from list?", MB_ICONQUESTION | MB_YESNO), IDNO);
    const auto& last = headless().messageBoxes().back();
    EXPECT_EQ(last.owner, owner);
    EXPECT_EQ(last.text, "SKY.BMP");
    EXPECT_EQ(last.caption, "Delete image from list?");
    // Bad input: an unknown button set or owner gives 0 and shows nothing.
    const std::size_t shown = headless().messageBoxes().size();
    EXPECT_EQ(MessageBox(0, "x", "y", 0x000F), 0);
    EXPECT_EQ(MessageBox(HWND(0xB999), "x", "y", MB_OK), 0);
    EXPECT_EQ(headless().messageBoxes().size(), shown);
    EXPECT_EQ(MessageBox(0, nullptr, nullptr, MB_OK), IDOK);
    EXPECT_EQ(headless().messageBoxes().back().caption, "Error");
}

OPENFILENAME openRequest(char* file, DWORD size)
{
    OPENFILENAME ofn;
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "Bitmaps (BMP DIB)\0*.BMP;*.DIB\0Meta files (WMF CLP)\0*.WMF;*.CLP\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = size;
    ofn.Flags = OFN_HIDEREADONLY;
    return ofn;
}

TEST_F(UserTest, GetOpenFileNameGivesThePathOrNothing)
{
    char file[128] = "";
    OPENFILENAME ofn = openRequest(file, sizeof file);
    headless().pushOpenFileAnswer(std::string("/home/user/pictures/SKY.BMP"));
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(file, "/home/user/pictures/SKY.BMP");
    EXPECT_EQ(ofn.nFileOffset, 20u);
    EXPECT_EQ(ofn.nFileExtension, 24u);
    const auto& request = headless().openFileRequests().back();
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[1].first, "Meta files (WMF CLP)");
    EXPECT_EQ(request.filters[1].second, "*.WMF;*.CLP");

    // Cancelled: FALSE, no error, the buffer as it was.
    headless().pushOpenFileAnswer(std::nullopt);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(file, "/home/user/pictures/SKY.BMP");

    // A path longer than the buffer is refused, never cut into another file's name.
    char small[16] = "";
    OPENFILENAME tight = openRequest(small, sizeof small);
    headless().pushOpenFileAnswer(std::string("/a/rather/long/path.bmp"));
    EXPECT_FALSE(GetOpenFileName(&tight));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD needed = 0;
    std::memcpy(&needed, small, sizeof needed);
    EXPECT_EQ(needed, 24);

    OPENFILENAME bad = openRequest(file, sizeof file);
    bad.lStructSize = 72;
    EXPECT_FALSE(GetOpenFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    EXPECT_FALSE(GetOpenFileName(nullptr));
}

} // namespace
