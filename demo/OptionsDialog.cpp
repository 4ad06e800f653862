#include "demo/OptionsDialog.h"

#include "demo/CustomEffectValues.h"
#include "demo/MainWindow.h"
#include "demo/SlideList.h"
#include "demo/SlideListEdits.h"
#include "engine/EffectCatalogue.h"
#include "images/DibFile.h"
#include "platform/gdi/Gdi.h"
#include "resources/pltdemo/PltdemoResources.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace demo {

using namespace resources;

namespace {

// The line behind the last slide.
constexpr char kBlankLine[] = "                   ";

// The widest line put into the list so far, in pixels.
int nWidestLine = 0;

// The record of a slide index, or nullptr where the list has none (no current slide, or the
// blank line of a full list).
SLIDEINFO* SlideRecord(int index)
{
    return index >= 0 && index < MAX_SLIDES ? &SlideList[std::size_t(index)] : nullptr;
}

bool Checked(HWND hdlg, int id)
{
    return IsDlgButtonChecked(hdlg, id) == BST_CHECKED;
}

std::int16_t SignedItem(HWND hdlg, int id)
{
    return std::int16_t(GetDlgItemInt(hdlg, id, nullptr, TRUE));
}

// An unsigned edit's 16-bit value, kept in a signed field bit for bit.
std::int16_t UnsignedItem(HWND hdlg, int id)
{
    return std::int16_t(std::uint16_t(GetDlgItemInt(hdlg, id, nullptr, FALSE)));
}

void SetUnsignedItem(HWND hdlg, int id, std::int16_t value)
{
    SetDlgItemInt(hdlg, id, std::uint16_t(value), FALSE);
}

void SetEffectValues(HWND hdlg, const EffectValues& values)
{
    SetDlgItemInt(hdlg, IDC_GRAIN, UINT(values.nGrain), TRUE);
    SetDlgItemInt(hdlg, IDC_SUBGRAIN, UINT(values.nSubGrain), TRUE);
    SetDlgItemInt(hdlg, IDC_DELAY, UINT(values.nDelay), TRUE);
}

// Measures a line with the dialog's DC and lets the list scroll to it when it is the widest.
void MeasureLine(HWND hdlg, HDC hdc, const std::string& line)
{
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    const int width = LOWORD(GetTextExtent(hdc, line.c_str(), int(line.size()))) + tm.tmAveCharWidth;
    if (width > nWidestLine) {
        SendDlgItemMessage(hdlg, IDC_IMAGELIST, LB_SETHORIZONTALEXTENT, WPARAM(width), 0L);
        nWidestLine = width;
    }
}

// "Get Default": the catalogue's values for the selected effect at the size of the picture,
// which is the main window's client area for a metafile (or when there is no picture yet).
void GetDefaultValues(HWND hdlg)
{
    const int effect = int(SendDlgItemMessage(hdlg, IDC_EFFECT, CB_GETCURSEL, 0, 0L));
    if (effect < 0)
        return;
    nCurSlide = GetListIndex(hdlg);
    const SLIDEINFO* slide = SlideRecord(nCurSlide);
    int width = 0;
    int height = 0;
    if (!slide || slide->nFileType == FILETYPE_METAFILE || slide->szName.empty()) {
        RECT client{};
        GetClientRect(program().hwndMain, &client);
        width = client.right;
        height = client.bottom;
    } else {
        BITMAPINFOHEADER header{};
        images::GetDibFileHeader(slide->szName.c_str(), &header);
        if (header.biSize == 0)
            return; // the reader said why; the edits keep their values
        width = int(header.biWidth);
        height = std::abs(int(header.biHeight)); // a top-down picture counts its rows negative
    }
    SetEffectValues(hdlg, engine::GetEffectDefaults(effect, width, height));
}

void GetCustomValues(HWND hdlg)
{
    const int effect = int(SendDlgItemMessage(hdlg, IDC_EFFECT, CB_GETCURSEL, 0, 0L));
    if (effect >= 0)
        SetEffectValues(hdlg, ReadCustomEffectValues(effect));
}

void SetCustomValues(HWND hdlg)
{
    const int effect = int(SendDlgItemMessage(hdlg, IDC_EFFECT, CB_GETCURSEL, 0, 0L));
    if (effect >= 0)
        WriteCustomEffectValues(effect,
            EffectValues{SignedItem(hdlg, IDC_GRAIN), SignedItem(hdlg, IDC_SUBGRAIN), SignedItem(hdlg, IDC_DELAY)});
}

void SelectLine(HWND hdlg)
{
    const int line = GetListIndex(hdlg);
    StoreSlideSettings(hdlg, nCurSlide);
    nCurSlide = line;
    ShowSlideSettings(hdlg);
}

void AddSlide(HWND hdlg)
{
    nCurSlide = GetListIndex(hdlg);
    szFileBuf.clear();
    if (AddSlideFile(hdlg, FALSE, FILETYPE_DIB_FROM_FILE) != 1)
        return;
    FillImageList(hdlg, nCurSlide);
    // The new line is the current one: left on the line the insertion pushed down, the
    // selection would take the new slide's settings into that one.
    SendDlgItemMessage(hdlg, IDC_IMAGELIST, LB_SETCURSEL, WPARAM(nCurSlide), 0L);
    ShowSlideSettings(hdlg);
}

// The current slide from the list's selection; beeps and answers false when that is not a
// slide of the list.
bool SelectedSlide(HWND hdlg)
{
    nCurSlide = GetListIndex(hdlg);
    if (nCurSlide >= 0 && nCurSlide <= nLastSlide)
        return true;
    MessageBeep(0);
    return false;
}

void DeleteSlide(HWND hdlg)
{
    if (!SelectedSlide(hdlg))
        return;
    const std::string name = SlideList[std::size_t(nCurSlide)].szName;
    if (MessageBox(hdlg, name.c_str(), "Delete image from list?", MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    SendDlgItemMessage(hdlg, IDC_IMAGELIST, LB_DELETESTRING, WPARAM(nCurSlide), 0L);
    RemoveSlide(TRUE);
    SendDlgItemMessage(hdlg, IDC_IMAGELIST, LB_SETCURSEL, WPARAM(nCurSlide), 0L);
    ShowSlideSettings(hdlg);
}

// "&Test" and "Define Path": the current slide takes the controls, and the dialog ends so
// that the main window can act on it.
void EndForSlide(HWND hdlg, int result)
{
    if (!SelectedSlide(hdlg))
        return;
    StoreSlideSettings(hdlg, nCurSlide);
    EndDialog(hdlg, result);
}

void LoadIntoMemory(HWND hdlg)
{
    if (!SelectedSlide(hdlg))
        return;
    SLIDEINFO& slide = SlideList[std::size_t(nCurSlide)];
    if (slide.nFileType == FILETYPE_METAFILE)
        return; // a metafile is played at every showing
    szFileBuf = slide.szName;
    RemoveSlide(FALSE);
    AddSlideFile(hdlg, TRUE, Checked(hdlg, IDC_LOADINTOMEMORY) ? FILETYPE_DIB_IN_MEMORY : FILETYPE_DIB_FROM_FILE);
}

void OnCommand(HWND hdlg, int id, WORD notification)
{
    switch (id) {
    case IDOK: {
        // The blank line's record goes into the last slide; the blank line of a full list
        // has no record, and the controls then still show another slide: nothing is stored.
        const int line = GetListIndex(hdlg);
        nCurSlide = std::min(line, nLastSlide);
        if (SlideRecord(line))
            StoreSlideSettings(hdlg, nCurSlide);
        EndDialog(hdlg, OPTIONS_DONE);
        break;
    }
    case IDCANCEL:
        nCurSlide = std::min(nCurSlide, nLastSlide);
        EndDialog(hdlg, OPTIONS_DONE);
        break;
    case IDC_IMAGELIST:
        if (notification == LBN_SELCHANGE)
            SelectLine(hdlg);
        break;
    case IDC_EFFECT:
        if (notification == CBN_SELCHANGE)
            GetDefaultValues(hdlg);
        break;
    case IDC_GETDEFAULT: GetDefaultValues(hdlg); break;
    case IDC_GETCUSTOM: GetCustomValues(hdlg); break;
    case IDC_SETCUSTOM: SetCustomValues(hdlg); break;
    case IDC_ADD: AddSlide(hdlg); break;
    case IDC_DELETE: DeleteSlide(hdlg); break;
    case IDC_TEST: EndForSlide(hdlg, OPTIONS_TEST); break;
    case IDC_DEFINEPATH: EndForSlide(hdlg, OPTIONS_DEFINE_PATH); break;
    case IDC_LOADINTOMEMORY: LoadIntoMemory(hdlg); break;
    default: break;
    }
}

} // namespace

BOOL CALLBACK OptionsDlgProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        FillImageList(hdlg, -1);
        for (int effect = 0; effect < engine::kEffectCount; ++effect)
            SendDlgItemMessage(hdlg, IDC_EFFECT, CB_ADDSTRING, 0, EffectName(effect).c_str());
        ShowSlideSettings(hdlg);
        // The effect is what the user changes most; and with the focus on a push button
        // ("&Add" comes first) Enter would press that button instead of "&Done".
        SetFocus(GetDlgItem(hdlg, IDC_EFFECT));
        return FALSE;
    case WM_COMMAND:
        OnCommand(hdlg, int(wParam), HIWORD(DWORD(lParam)));
        return FALSE;
    default:
        return FALSE;
    }
}

void FillImageList(HWND hdlg, int index)
{
    const HDC hdc = GetDC(hdlg);
    if (index < 0) {
        nWidestLine = 0;
        SendDlgItemMessage(hdlg, IDC_IMAGELIST, LB_RESETCONTENT, 0, 0L);
        for (int i = 0; i <= nLastSlide; ++i) {
            const std::string& name = SlideList[std::size_t(i)].szName;
            MeasureLine(hdlg, hdc, name);
            SendDlgItemMessage(hdlg, IDC_IMAGELIST, LB_ADDSTRING, 0, name.c_str());
        }
        MeasureLine(hdlg, hdc, kBlankLine);
        SendDlgItemMessage(hdlg, IDC_IMAGELIST, LB_ADDSTRING, 0, kBlankLine);
        SendDlgItemMessage(hdlg, IDC_IMAGELIST, LB_SETCURSEL, WPARAM(nCurSlide), 0L);
    } else if (const SLIDEINFO* slide = SlideRecord(index)) {
        MeasureLine(hdlg, hdc, slide->szName);
        SendDlgItemMessage(hdlg, IDC_IMAGELIST, LB_INSERTSTRING, WPARAM(index), slide->szName.c_str());
    }
    ReleaseDC(hdlg, hdc);
}

void ShowSlideSettings(HWND hdlg)
{
    const SLIDEINFO* slide = SlideRecord(nCurSlide);
    if (!slide)
        return;
    SendDlgItemMessage(hdlg, IDC_EFFECT, CB_SETCURSEL, WPARAM(slide->nEffect), 0L);
    SetEffectValues(hdlg, EffectValues{slide->nGrain, slide->nSubGrain, slide->nDelay});
    SetDlgItemInt(hdlg, IDC_RED, GetRValue(slide->crTransparent), FALSE);
    SetDlgItemInt(hdlg, IDC_GREEN, GetGValue(slide->crTransparent), FALSE);
    SetDlgItemInt(hdlg, IDC_BLUE, GetBValue(slide->crTransparent), FALSE);
    CheckDlgButton(hdlg, IDC_USETRANSPARENT, slide->bTransparent ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hdlg, IDC_USEPATH, slide->bUsePath ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hdlg, IDC_FITTOWINDOW, slide->nSizeOption == SIZE_STRETCHED ? BST_CHECKED : BST_UNCHECKED);
    SetUnsignedItem(hdlg, IDC_XPOS, slide->xPos);
    SetUnsignedItem(hdlg, IDC_YPOS, slide->yPos);
    CheckDlgButton(hdlg, IDC_LOADINTOMEMORY,
        slide->nFileType == FILETYPE_DIB_IN_MEMORY ? BST_CHECKED : BST_UNCHECKED);
    // A palette option outside 0..2 checks none of the three.
    const bool knownPalette = slide->nPaletteOption >= 0 && slide->nPaletteOption <= 2;
    CheckRadioButton(hdlg, IDC_NEARPALETTE, IDC_UNIVERSALPALETTE,
        knownPalette ? IDC_NEARPALETTE + slide->nPaletteOption : 0);
    SetUnsignedItem(hdlg, IDC_TIMEINTERVAL, slide->nTimeInterval);
}

void StoreSlideSettings(HWND hdlg, int index)
{
    SLIDEINFO* slide = SlideRecord(index);
    if (!slide)
        return;
    const LRESULT effect = SendDlgItemMessage(hdlg, IDC_EFFECT, CB_GETCURSEL, 0, 0L);
    slide->nEffect = std::int16_t(effect < 0 ? -1 : effect);
    if (effect < 0)
        return;
    slide->nGrain = SignedItem(hdlg, IDC_GRAIN);
    slide->nSubGrain = SignedItem(hdlg, IDC_SUBGRAIN);
    slide->nDelay = SignedItem(hdlg, IDC_DELAY);
    // Each colour edit is cut to its low 8 bits; the colour is palette-relative.
    const UINT red = GetDlgItemInt(hdlg, IDC_RED, nullptr, FALSE) & 0xFF;
    const UINT green = GetDlgItemInt(hdlg, IDC_GREEN, nullptr, FALSE) & 0xFF;
    const UINT blue = GetDlgItemInt(hdlg, IDC_BLUE, nullptr, FALSE) & 0xFF;
    slide->crTransparent = PALETTERGB(BYTE(red), BYTE(green), BYTE(blue));
    slide->bTransparent = Checked(hdlg, IDC_USETRANSPARENT) ? 1 : 0;
    slide->bUsePath = Checked(hdlg, IDC_USEPATH) ? 1 : 0;
    slide->nSizeOption = Checked(hdlg, IDC_FITTOWINDOW) ? SIZE_STRETCHED : SIZE_OWN;
    const bool fitted = slide->nSizeOption == SIZE_STRETCHED;
    slide->xPos = fitted ? 0 : UnsignedItem(hdlg, IDC_XPOS);
    slide->yPos = fitted ? 0 : UnsignedItem(hdlg, IDC_YPOS);
    if (slide->nFileType != FILETYPE_METAFILE)
        slide->nFileType = Checked(hdlg, IDC_LOADINTOMEMORY) ? FILETYPE_DIB_IN_MEMORY : FILETYPE_DIB_FROM_FILE;
    slide->nPaletteOption = Checked(hdlg, IDC_NEARPALETTE) ? 0 : Checked(hdlg, IDC_FILESPALETTE) ? 1 : 2;
    slide->nTimeInterval = UnsignedItem(hdlg, IDC_TIMEINTERVAL);
}

int GetListIndex(HWND hdlg)
{
    const LRESULT line = SendDlgItemMessage(hdlg, IDC_IMAGELIST, LB_GETCURSEL, 0, 0L);
    return line == LB_ERR ? nCurSlide : int(line);
}

} // namespace demo
