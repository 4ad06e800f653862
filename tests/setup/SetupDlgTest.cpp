// The installer's dialogs alone: the destination dialog's text, placement and OK button, and
// the progress dialog's meter through a directory tree.
#include "platform/gdi/Gdi.h"
#include "setup/SetupDlg.h"
#include "setup/SetupInf.h"
#include "tests/setup/SetupTestSupport.h"
#include "tests/support/ScopedEnv.h"

namespace {

using namespace setuptest;
namespace fs = std::filesystem;

class SetupDlgTest : public InstallerTest {
protected:
    void readInf(const std::string& text)
    {
        writeInf(text);
        std::string path = disk1 + "/SETUP.INF";
        ASSERT_EQ(setup::SETUPINFOSYS(setup::SI_READINF, 0, &path), 0);
    }
};

TEST_F(SetupDlgTest, TheDestinationDialogOffersTheDefaultAndKeepsTheUsersCase)
{
    readInf("[Application]\r\nAppName=Sample App\r\nDefDir=Sample\r\n");
    fs::current_path(dir.path());
    bool checked = false;
    headless().setOnShow([&](HWND dlg) {
        char caption[64] = {};
        GetWindowText(dlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "Sample App");
        EXPECT_EQ(controlText(dlg, resources::IDC_DESTDIR), "Sample");
        RECT r;
        GetWindowRect(dlg, &r);
        EXPECT_EQ(r.left, (800 - (r.right - r.left)) / 2);
        EXPECT_EQ(r.top, (600 - (r.bottom - r.top)) / 3);
        const HWND edit = GetDlgItem(dlg, resources::IDC_DESTDIR);
        const HWND ok = GetDlgItem(dlg, IDOK);
        EXPECT_TRUE(IsWindowEnabled(ok));
        for (const char* text : {"", "Programs/My App"}) {
            plt::user::nativeEditChanged(edit, text);
            drain();
            EXPECT_EQ(IsWindowEnabled(ok) != FALSE, *text != '\0') << '"' << text << '"';
        }
        checked = true;
        plt::user::nativeButtonClicked(ok);
    });
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(resources::IDD_DESTINATION), 0, setup::WelcomeDlgProc), IDOK);
    headless().setOnShow(nullptr);
    EXPECT_TRUE(checked);
    EXPECT_EQ(setup::SZDSTDIR, (fs::current_path() / "Programs/My App").string()) << "a full path, case kept";
}

TEST_F(SetupDlgTest, AHomeDirectoryAtTheStartIsExpanded)
{
    const std::string home = dir / "home";
    const testsupport::ScopedEnv homeVariable("HOME", home);
    readInf("[Application]\r\nAppName=Sample\r\nDefDir=~/Sample\r\n");
    fs::current_path(dir.path());
    struct Case {
        const char* typed;
        std::string destination;
    };
    const Case cases[] = {
        {nullptr, home + "/Sample"}, // the default as offered
        {"~", home},
        {"~/My App/", home + "/My App"},
        {"~\\Win", home + "/Win"},
        {"~other/x", dir / "~other/x"}, // another user's home is not looked up
        {"a~/b", dir / "a~/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(default)");
        std::string offered;
        headless().setOnShow([&](HWND dlg) {
            offered = controlText(dlg, resources::IDC_DESTDIR);
            if (c.typed) {
                plt::user::nativeEditChanged(GetDlgItem(dlg, resources::IDC_DESTDIR), c.typed);
                drain();
            }
            plt::user::nativeButtonClicked(GetDlgItem(dlg, IDOK));
        });
        EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(resources::IDD_DESTINATION), 0, setup::WelcomeDlgProc), IDOK);
        EXPECT_EQ(offered, home + "/Sample") << "the default is shown as the path it stands for";
        EXPECT_EQ(setup::SZDSTDIR, c.destination);
    }
    headless().setOnShow(nullptr);
}

TEST_F(SetupDlgTest, TheMeterCountsTheDestinationAndEachDirectory)
{
    for (const auto& [dirs, total] : {std::pair{std::string(), 1}, std::pair{std::string("1=A\r\n2=A\\B\r\n3=C\r\n"), 4}}) {
        SCOPED_TRACE(total);
        fs::remove_all(dest);
        readInf("[Application]\r\nAppName=Sample\r\n[Dirs]\r\n" + dirs);
        setup::SZDSTDIR = dest;
        setup::hSetupInstance = 0;
        const HINSTANCE meterLibrary = LoadLibrary((disk1 + "/METER.DLL").c_str());
        ASSERT_GE(meterLibrary, 32);
        const HWND hDlg = CreateDialog(0, MAKEINTRESOURCE(resources::IDD_STATUS), 0, setup::StatusDlgProc);
        ASSERT_NE(hDlg, 0);
        ShowWindow(hDlg, SW_SHOWNORMAL);
        EXPECT_EQ(setup::CREATEDSTDIRTREE(hDlg), 1);
        const HWND meter = GetDlgItem(hDlg, resources::IDC_METER);
        EXPECT_EQ(GetWindowWord(meter, 0), total) << "total";
        EXPECT_EQ(GetWindowWord(meter, 2), total) << "done";
        const plt::user::Window* w = plt::user::userState().window(meter);
        ASSERT_TRUE(w && w->progress);
        EXPECT_EQ(w->progress->done, UINT(total)) << "the window system's progress bar is told";
        EXPECT_EQ(controlText(hDlg, resources::IDC_PHASE), "Creating destination directory tree...");
        // The bar is drawn across the whole meter: its right-most column is the done colour.
        const HDC hdc = GetDC(meter);
        RECT client;
        GetClientRect(meter, &client);
        UpdateWindow(meter);
        EXPECT_EQ(GetPixel(hdc, client.right - 1, client.bottom / 2), COLORREF(0x800000));
        ReleaseDC(meter, hdc);
        DestroyWindow(hDlg);
        FreeLibrary(meterLibrary);
        EXPECT_TRUE(fs::is_directory(dest));
    }
}

} // namespace
