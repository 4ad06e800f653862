#include "demo/SlideShow.h"

#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "images/ShowMessage.h"
#include "demo/SlideList.h"
#include "demo/ShowPause.h"
#include "demo/UnreadablePictures.h"
#include "engine/TransInfo.h"
#include "engine/TransStatus.h"
#include "images/DibFile.h"
#include "images/DibPalette.h"
#include "images/DibShow.h"
#include "show/DrawDibWithTransition.h"
#include "images/LoadError.h"
#include "images/PictureFit.h"
#include "images/Metafile.h"
#include "images/PaletteBuilders.h"
#include "path/Motion.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <algorithm>
#include <string>

namespace demo {

namespace {

constexpr WORD kEscape = 27;
// The source rectangle of a bitmap slide's path: the engine cuts it to the picture.
constexpr std::int16_t kWholePicture = 2000;

// Set while a picture is being prepared: the engine dispatches messages during a
// transition, and a nested request must not start a second showing.
bool busy = false;
HPALETTE hFilePalette = 0;
// The time in ms the transition of the slide being shown is asked to last (its DURATION), 0
// for none; set for one showing, and what the slide's request carries as its transition time.
DWORD slideDurationMs = 0;

bool IsPaletteFade(int nEffect)
{
    return nEffect >= 67 && nEffect <= 73;
}

WORD RunTransition(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int xSrc, int ySrc, int nEffect, int nGrain,
    int nSubGrain, int nDelay, WORD wAbortKey, BOOL bTransparent, COLORREF crTransparent, HGLOBAL hMotion)
{
    engine::TRANSINFO request;
    request.hdcDest = hdc;
    request.xDest = std::int16_t(x);
    request.yDest = std::int16_t(y);
    request.cxDest = std::int16_t(cx);
    request.cyDest = std::int16_t(cy);
    request.hdcSrc = hdcSrc;
    request.xSrc = std::int16_t(xSrc);
    request.ySrc = std::int16_t(ySrc);
    request.dwRop = SRCCOPY;
    request.nEffect = std::int16_t(nEffect);
    request.nGrain = std::int16_t(nGrain);
    request.nSubGrain = std::int16_t(nSubGrain);
    request.nDelay = std::int16_t(nDelay);
    request.wAbortKey = wAbortKey;
    request.bTransparent = std::int16_t(bTransparent);
    request.crTransparent = crTransparent;
    request.hMotion = hMotion;
    request.dwDuration = slideDurationMs;
    return engine::PlayTransition(request);
}

// The motion of a slide with a path.
HGLOBAL BuildSlideMotion(SLIDEINFO& slide, int cxClient, int cyClient)
{
    const HGLOBAL hMotion = path::AllocMotion(path::MOTION_PATH, 0, 0);
    const bool metafile = slide.nFileType == FILETYPE_METAFILE;
    CompleteSlidePath(slide.path, metafile ? cxClient : kWholePicture, metafile ? cyClient : kWholePicture);
    path::SetMotionPath(hMotion, &slide.path);
    return hMotion;
}

// The palette of a bitmap kept in memory, by palette option; the caller passes it on to
// DrawDibWithTransition, which keeps it.
HPALETTE MemoryPicturePalette(HGLOBAL hDib, int nPaletteOption)
{
    switch (nPaletteOption) {
    case images::PALETTE_NEAR: {
        const HPALETTE own = images::MakeDibBlockPalette(hDib);
        const HPALETTE combined = images::CombinePalettes(own, images::hPicturePalette);
        if (!combined)
            return own;
        if (own)
            DeleteObject(own);
        return combined;
    }
    case images::PALETTE_UNIVERSAL:
        if (const HPALETTE universal = images::UniversalPalette())
            return universal;
        return images::MakeDibBlockPalette(hDib);
    default:
        return images::MakeDibBlockPalette(hDib);
    }
}

void ShowMemorySlide(HDC hdc, const SLIDEINFO& s, HGLOBAL hDib, HGLOBAL hMotion)
{
    const HPALETTE palette = IsPaletteFade(s.nEffect) ? images::MakeDibBlockPalette(hDib)
                                                      : MemoryPicturePalette(hDib, s.nPaletteOption);
    ShowMemoryPicture(hdc, s.xPos, s.yPos, hDib, palette, s.nEffect, s.nGrain, s.nSubGrain, s.nDelay,
        s.bTransparent, s.crTransparent, hMotion);
}

} // namespace

WORD ShowMemoryPicture(HDC hdc, int x, int y, HGLOBAL hDib, HPALETTE hPal, int nEffect, int nGrain, int nSubGrain,
    int nDelay, BOOL bTransparent, COLORREF crTransparent, HGLOBAL hMotion)
{
    // The palette fades bring their own colours onto the screen.
    const HPALETTE old = hPal && !IsPaletteFade(nEffect) ? SelectPalette(hdc, hPal, FALSE) : 0;
    const WORD result = show::DrawDibWithTransition(hdc, x, y, SRCCOPY, hPal, hMotion, hDib, nEffect, nGrain,
        nSubGrain, nDelay, bTransparent, crTransparent, slideDurationMs);
    if (old)
        SelectPalette(hdc, old, FALSE);
    return result;
}

void CompleteSlidePath(path::PATHINFO& p, int cxSource, int cySource)
{
    p.nStepDelay = 0;
    p.bThroughPoints = 1;
    p.nMinMove = 12;
    p.xSrcStart = p.ySrcStart = p.xSrcEnd = p.ySrcEnd = 0;
    p.cxSrcStart = p.cxSrcEnd = std::int16_t(cxSource);
    p.cySrcStart = p.cySrcEnd = std::int16_t(cySource);
}

void DeleteFilePalette()
{
    if (hFilePalette)
        DeleteObject(hFilePalette);
    hFilePalette = 0;
}

HPALETTE SlideShowPalette() { return images::hPicturePalette ? images::hPicturePalette : hFilePalette; }

int ShowCurrentSlide()
{
    const HWND hwnd = program().hwndMain;
    SetSlideTitle(hwnd);
    const HDC hdc = GetDC(hwnd);
    ShowSlide(hwnd, hdc, 0, 0);
    ReleaseDC(hwnd, hdc);
    const int status = engine::GetTransStatus();
    if (status == engine::TS_NOMEMORY) {
        images::ShowMessage("Out Of Memory On '%ls'!", nCurSlide >= 0 ? SlideList[std::size_t(nCurSlide)].szName.c_str() : "");
        return 0;
    }
    return status == engine::TS_RUNNING && nLastSlide >= 0 && GetActiveWindow() == hwnd ? 1 : 0;
}

void SetSlideTitle(HWND hwnd)
{
    if (nCurSlide < 0)
        return;
    const std::string& name = SlideList[std::size_t(nCurSlide)].szName;
    const std::size_t cut = name.find_last_of("\\:/");
    const std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
    std::string title = std::string(kProgramTitle) + " " + kTitleByline + " (" + file + ")";
    if (ShowPaused())
        title += kPausedTitleSuffix;
    SetWindowText(hwnd, title.c_str());
}

namespace {

// Shows `s`, a record of the current slide, through `hdc`.
void ShowSlideAs(HWND hwnd, HDC hdc, SLIDEINFO& s)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const HGLOBAL hMotion = s.bUsePath ? BuildSlideMotion(s, client.right, client.bottom) : 0;
    slideDurationMs = s.dwDuration;

    int result = 0;
    switch (s.nFileType) {
    case FILETYPE_METAFILE:
        images::DeletePicturePalette();
        result = ShowMetafile(s.szName.c_str(), hdc, s.xPos, s.yPos, client.right, client.bottom, s.nEffect, s.nGrain,
            s.nSubGrain, s.nDelay, kEscape, s.bTransparent, s.crTransparent, hMotion);
        ReportSlideLoadResult(result, s.szName);
        break;
    case FILETYPE_DIB_IN_MEMORY:
        ShowMemorySlide(hdc, s, hSlideDib[std::size_t(nCurSlide)], hMotion);
        break;
    default:
        GetClientRect(hwnd, &client);
        images::DeletePicturePalette();
        result = ShowBitmapFile(s.szName.c_str(), hdc, s.nPaletteOption, s.nSizeOption, s.xPos, s.yPos,
            client.right, client.bottom, 0, 0, s.nEffect, s.nGrain, s.nSubGrain, s.nDelay, kEscape, s.bTransparent,
            s.crTransparent, hMotion);
        ReportSlideLoadResult(result, s.szName);
        break;
    }
    path::FreeMotion(hMotion);
    slideDurationMs = 0; // the intro and the renderer ask for no transition time
}

} // namespace

void ShowSlide(HWND hwnd, HDC hdc, int xOrigin, int yOrigin)
{
    SetWindowOrg(hdc, xOrigin, yOrigin);
    SetBkMode(hdc, OPAQUE);
    if (nLastSlide < 0 || nCurSlide < 0)
        return;
    ShowSlideAs(hwnd, hdc, SlideList[std::size_t(nCurSlide)]);
}

void RedrawCurrentSlide()
{
    if (nCurSlide < 0 || nCurSlide > nLastSlide)
        return;
    const HWND hwnd = program().hwndMain;
    // Effect 0 is one blit: the picture as its transition ends, sized for the client area
    // as it is now; a path still moves it to its end, unpaced.
    SLIDEINFO shown = SlideList[std::size_t(nCurSlide)];
    shown.nEffect = 0;
    shown.dwDuration = 0;
    const HDC hdc = GetDC(hwnd);
    if (!hdc)
        return;
    SetBkMode(hdc, OPAQUE);
    ShowSlideAs(hwnd, hdc, shown);
    ReleaseDC(hwnd, hdc);
}

int ShowMetafile(const char* path, HDC hdc, int x, int y, int cxClient, int cyClient, int nEffect, int nGrain,
    int nSubGrain, int nDelay, WORD wAbortKey, BOOL bTransparent, COLORREF crTransparent, HGLOBAL hMotion)
{
    if (busy)
        return 0;
    busy = true;
    int result = images::LoadMetafile(path);
    if (result != images::WMF_STANDARD && result != images::WMF_PLACEABLE && result != images::WMF_CLIPBOARD) {
        images::ReleaseMetafile(0);
        busy = false;
        return result;
    }
    result = 0;
    const HDC hdcMem = CreateCompatibleDC(hdc);
    const HBITMAP hbm = hdcMem ? CreateCompatibleBitmap(hdc, cxClient, cyClient) : 0;
    if (!hbm) {
        if (hdcMem)
            DeleteDC(hdcMem);
        images::ReleaseMetafile(0);
        busy = false;
        return images::IMGERR_NOMEMORY;
    }
    const HGDIOBJ oldBitmap = SelectObject(hdcMem, hbm);
    const auto defaultPalette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    const HPALETTE oldWindowPalette = SelectPalette(hdc, defaultPalette, TRUE);
    RealizePalette(hdc);
    const HPALETTE oldMemoryPalette = SelectPalette(hdcMem, defaultPalette, FALSE);
    RealizePalette(hdcMem);

    // Whatever the picture leaves unpainted has the transparent colour.
    const RECT all{0, 0, cxClient, cyClient};
    if (const HBRUSH background = CreateSolidBrush(crTransparent)) {
        FillRect(hdcMem, &all, background);
        DeleteObject(background);
    }

    images::hMetaPalette = 0;
    const BOOL played = images::PlayMetafile(hdcMem, 0, 0, cxClient - 1, cyClient - 1);
    images::ReleaseMetafile(hdcMem);
    if (!played) {
        // A picture whose records break off is not shown half-drawn as if it were whole.
        result = images::IMGERR_BADMETAFILE;
    } else {
        if (images::hMetaPalette) {
            SelectPalette(hdc, images::hMetaPalette, FALSE);
            SelectPalette(hdcMem, images::hMetaPalette, FALSE);
            RealizePalette(hdcMem);
        }
        if (!RunTransition(hdc, x, y, cxClient, cyClient, hdcMem, 0, 0, nEffect, nGrain, nSubGrain, nDelay, wAbortKey,
                bTransparent, crTransparent, hMotion))
            result = images::IMGERR_NOMEMORY;
    }

    SelectPalette(hdc, oldWindowPalette, TRUE);
    SelectPalette(hdcMem, oldMemoryPalette, TRUE);
    if (images::hMetaPalette) {
        DeleteObject(images::hMetaPalette);
        images::hMetaPalette = 0;
    }
    SelectObject(hdcMem, oldBitmap);
    DeleteObject(hbm);
    DeleteDC(hdcMem);
    images::ReleaseMetafile(0);
    busy = false;
    return result;
}

namespace {

// Builds the palette of a bitmap shown from its file, selects it into both DCs and keeps
// it; when building fails the file's own palette goes into the window DC only. Returns the
// window DC's previous palette (0 when nothing was selected into it) and whether a palette
// was built.
struct FilePaletteChoice {
    HPALETTE oldWindowPalette = 0;
    bool selectedIntoWindow = false;
    bool built = false;
};

FilePaletteChoice ChooseFilePalette(HDC hdc, HDC hdcMem, HPALETTE filePalette, int nPaletteOption)
{
    FilePaletteChoice choice;
    HPALETTE built = 0;
    BOOL fallbackBackground = TRUE;
    switch (nPaletteOption) {
    case images::PALETTE_NEAR:
        built = images::CombinePalettes(filePalette, 0);
        break;
    case images::PALETTE_FILES:
        built = images::CombinePalettes(filePalette, filePalette);
        fallbackBackground = FALSE;
        break;
    case images::PALETTE_UNIVERSAL:
        built = images::UniversalPalette();
        break;
    default:
        return choice;
    }
    choice.selectedIntoWindow = true;
    if (built) {
        choice.oldWindowPalette = SelectPalette(hdc, built, FALSE);
        SelectPalette(hdcMem, built, FALSE);
        RealizePalette(hdcMem);
        DeleteFilePalette();
        hFilePalette = built;
        choice.built = true;
    } else {
        choice.oldWindowPalette = SelectPalette(hdc, filePalette, fallbackBackground);
    }
    return choice;
}

// A bitmap put into the client-sized DC as a folder show fits its pictures: centred, its
// proportions kept, whole on the background colour or covering the DC.
void StretchFramed(HDC hdcTo, int cxTo, int cyTo, HDC hdcFrom, int cxFrom, int cyFrom, const FolderShowOptions& framing)
{
    if (const HBRUSH background = CreateSolidBrush(framing.background)) {
        const RECT all{0, 0, cxTo, cyTo};
        FillRect(hdcTo, &all, background);
        DeleteObject(background);
    }
    const images::FittedSize fitted = images::FitInto(cxFrom, cyFrom, cxTo, cyTo, framing.fit);
    StretchBlt(hdcTo, (cxTo - fitted.width) / 2, (cyTo - fitted.height) / 2, fitted.width, fitted.height, hdcFrom, 0, 0,
        cxFrom, cyFrom, SRCCOPY);
}

// Releases what ShowBitmapFile made, in reverse order, and ends the showing.
int EndBitmapShowing(HDC hdcMem, HPALETTE firstMemoryPalette, int result)
{
    if (hdcMem) {
        SelectPalette(hdcMem, firstMemoryPalette, FALSE);
        DeleteDC(hdcMem);
    }
    images::FreeDibForShow();
    busy = false;
    return result;
}

} // namespace

int ShowBitmapFile(const char* path, HDC hdc, int nPaletteOption, int nSizeOption, int x, int y, int cxClient,
    int cyClient, int xSrc, int ySrc, int nEffect, int nGrain, int nSubGrain, int nDelay, WORD wAbortKey,
    BOOL bTransparent, COLORREF crTransparent, HGLOBAL hMotion)
{
    if (busy)
        return 0;
    busy = true;
    images::DIBSHOWINFO& show = images::dibShowInfo();
    show.szFile = path;
    const FolderShowOptions* framing = ActiveFolderShowOptions();
    if (nSizeOption == SIZE_STRETCHED) {
        // A photo is decoded straight to the client size (its proportions kept), in a folder
        // show as its options fit it.
        show.cxFit = cxClient;
        show.cyFit = cyClient;
        if (framing) {
            show.fit = framing->fit;
            show.crFitBackground = framing->background;
        }
    }
    if (const int error = images::LoadDibForShow())
        return EndBitmapShowing(0, 0, error);

    HDC hdcMem = CreateCompatibleDC(hdc);
    if (!hdcMem)
        return EndBitmapShowing(0, 0, images::IMGERR_NOMEMORY);
    const HPALETTE firstMemoryPalette = SelectPalette(hdcMem, show.hPal, FALSE);
    const bool fade = IsPaletteFade(nEffect);
    if (fade)
        RealizePalette(hdcMem);
    show.hBitmap = CreateCompatibleBitmap(hdc, show.cx, show.cy);
    if (!show.hBitmap)
        return EndBitmapShowing(hdcMem, firstMemoryPalette, images::IMGERR_NOMEMORY);

    FilePaletteChoice palette;
    if (!fade) {
        palette = ChooseFilePalette(hdc, hdcMem, show.hPal, nPaletteOption);
        RealizePalette(hdc);
    }
    images::DibBitsToBitmap(hdcMem, show.hBitmap, show.cy, show.hDib, DIB_RGB_COLORS);
    GlobalFree(show.hDib);
    show.hDib = 0;
    HGDIOBJ oldBitmap = SelectObject(hdcMem, show.hBitmap);

    int width = show.cx;
    int height = show.cy;
    HDC hdcShown = hdcMem;
    HDC hdcScaled = 0;
    HBITMAP hbmScaled = 0;
    HGDIOBJ oldScaledBitmap = 0;
    HPALETTE oldScaledPalette = 0;
    const bool clientSized = show.cx == cxClient && show.cy == cyClient;
    if (nSizeOption == SIZE_STRETCHED && !clientSized) {
        hdcScaled = CreateCompatibleDC(hdc);
        hbmScaled = hdcScaled ? CreateCompatibleBitmap(hdc, cxClient, cyClient) : 0;
        if (hbmScaled) {
            oldScaledPalette = SelectPalette(hdcScaled, show.hPal, FALSE);
            RealizePalette(hdcScaled);
            oldScaledBitmap = SelectObject(hdcScaled, hbmScaled);
            if (framing)
                StretchFramed(hdcScaled, cxClient, cyClient, hdcMem, show.cx, show.cy, *framing);
            else
                StretchBlt(hdcScaled, 0, 0, cxClient, cyClient, hdcMem, 0, 0, show.cx, show.cy, SRCCOPY);
            hdcShown = hdcScaled;
        } else if (hdcScaled) {
            DeleteDC(hdcScaled);
            hdcScaled = 0;
        }
        width = cxClient;
        height = cyClient;
    } else if (nSizeOption == SIZE_STRETCHED) {
        // Already the client's size: no second copy to stretch into.
    } else if (nSizeOption != SIZE_OWN) {
        width = std::min(cxClient, width);
        height = std::min(cyClient, height);
    }

    const WORD drawn = RunTransition(hdc, x, y, width, height, hdcShown, xSrc, ySrc, nEffect, nGrain, nSubGrain,
        nDelay, wAbortKey, bTransparent, crTransparent, hMotion);

    if (hdcScaled) {
        SelectObject(hdcScaled, oldScaledBitmap);
        SelectPalette(hdcScaled, oldScaledPalette, FALSE);
        DeleteObject(hbmScaled);
        DeleteDC(hdcScaled);
    }
    if (!fade && palette.selectedIntoWindow)
        SelectPalette(hdc, palette.oldWindowPalette, FALSE);
    if (palette.built)
        SelectPalette(hdcMem, show.hPal, FALSE);
    SelectObject(hdcMem, oldBitmap);
    return EndBitmapShowing(hdcMem, firstMemoryPalette, drawn ? 0 : images::IMGERR_NOMEMORY);
}

} // namespace demo
