#include "setup/SetupDlg.h"

#include "resources/setup/SetupResources.h"
#include "setup/HomeDirectory.h"
#include "setup/Setup.h"
#include "setup/SetupInf.h"

#include <string>
#include <vector>

namespace setup {

namespace {

using namespace resources;

// Caption = the application's name; placed centred across the screen the user sees and a
// third of the way down, its size and Z order kept.
void initDialog(HWND hDlg)
{
    std::string appName;
    SETUPINFOSYS(SI_APPNAME, 0, &appName);
    SetWindowText(hDlg, appName.c_str());
    RECT rect;
    GetWindowRect(hDlg, &rect);
    const SIZE screen = GetRealScreenSize();
    const int x = (screen.cx - (rect.right - rect.left)) / 2;
    const int y = (screen.cy - (rect.bottom - rect.top)) / 3;
    SetWindowPos(hDlg, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// OK is enabled exactly while the edit holds text.
void enableOkByEdit(HWND hDlg, int editId)
{
    EnableWindow(GetDlgItem(hDlg, IDOK), SendDlgItemMessage(hDlg, editId, EM_LINELENGTH, 0, 0L) != 0);
}

// The whole text of a control, however long.
std::string itemText(HWND hDlg, int id)
{
    std::vector<char> text(std::size_t(GetWindowTextLength(GetDlgItem(hDlg, id))) + 1);
    GetDlgItemText(hDlg, id, text.data(), int(text.size()));
    return text.data();
}

// The commands of a dialog that asks for a directory: the edit's notifications set OK; OK
// hands the edit's text to `take` and ends with 1; Cancel ends with 2.
template <class Take>
BOOL pathDialogCommand(HWND hDlg, WPARAM id, int editId, Take take)
{
    if (id == WPARAM(editId)) {
        enableOkByEdit(hDlg, editId);
        return TRUE;
    }
    if (id == IDOK) {
        take(itemText(hDlg, editId));
        EndDialog(hDlg, IDOK);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL CALLBACK WelcomeDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        initDialog(hDlg);
        std::string defDir;
        SETUPINFOSYS(SI_DEFDIR, 0, &defDir);
        // The default is shown as the full path it stands for.
        SetDlgItemText(hDlg, IDC_DESTDIR, expandHomeDirectory(defDir).c_str());
        enableOkByEdit(hDlg, IDC_DESTDIR);
        return TRUE;
    }
    case WM_COMMAND:
        return pathDialogCommand(hDlg, wParam, IDC_DESTDIR, [](const std::string& text) {
            OFSTRUCT of;
            OpenFile(expandHomeDirectory(text).c_str(), &of, OF_PARSE);
            SZDSTDIR = of.szPathName;
        });
    default:
        return FALSE;
    }
}

BOOL CALLBACK InsertDiskDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        initDialog(hDlg);
        if (const auto* label = LParamPointer<const std::string>(lParam))
            SetDlgItemText(hDlg, IDC_DISKLABEL, label->c_str());
        SetDlgItemText(hDlg, IDC_SOURCEDIR, SZSRCDIR.c_str());
        enableOkByEdit(hDlg, IDC_SOURCEDIR);
        MessageBeep(0);
        return TRUE;
    }
    case WM_COMMAND:
        return pathDialogCommand(hDlg, wParam, IDC_SOURCEDIR, [](const std::string& text) { SZSRCDIR = text; });
    default:
        return FALSE;
    }
}

BOOL CALLBACK StatusDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        initDialog(hDlg);
        return TRUE;
    case WM_SHOWWINDOW:
        if (wParam) {
            EnableWindow(GetDlgItem(hDlg, IDCANCEL), TRUE);
            SetDlgItemText(hDlg, IDC_PHASE, "");
            SetDlgItemText(hDlg, IDC_ITEM, "");
            SendDlgItemMessage(hDlg, IDC_METER, MM_SETDONE, 0, 0L);
            SendDlgItemMessage(hDlg, IDC_METER, MM_SETTOTAL, 0, 0L);
        }
        return FALSE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            if (MsgBox(hSetupInstance, hDlg, IDS_CONFIRMCANCEL, SZAPPNAME, MB_ICONQUESTION | MB_YESNO) == IDYES)
                EnableWindow(GetDlgItem(hDlg, IDCANCEL), FALSE);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace setup
