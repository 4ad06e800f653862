#include "demo/SlideListEdits.h"

#include "demo/MainWindow.h"
#include "images/DibFile.h"
#include "images/FileExtension.h"
#include "images/LoadError.h"
#include "images/Metafile.h"
#include "images/ShowMessage.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace demo {

namespace {

bool IsMetafileName(const std::string& name)
{
    return images::HasExtension(name, ".WMF") || images::HasExtension(name, ".CLP");
}

// Whether the picture can be shown: a metafile that loads, or a bitmap whose header reads.
// A picture that cannot be read has shown its loader's message.
bool CanReadPicture(const std::string& name)
{
    if (IsMetafileName(name)) {
        const int result = images::LoadMetafile(name.c_str());
        if (result == images::WMF_BUSY)
            return true; // another picture is being played: it is checked when it is shown
        images::ReleaseMetafile(0);
        if (result == images::WMF_STANDARD || result == images::WMF_PLACEABLE || result == images::WMF_CLIPBOARD)
            return true;
        images::ShowLoadError(result, name.c_str());
        return false;
    }
    BITMAPINFOHEADER header{};
    images::GetDibFileHeader(name.c_str(), &header);
    return header.biSize != 0;
}

// The open-file dialog; the chosen path, or nothing when the user cancelled or the path
// could not be had (then said so).
std::optional<std::string> AskForPictureFile(HWND hdlg)
{
    std::vector<char> file(OFS_MAXPATHNAME, '\0');
    std::copy_n(szFileBuf.begin(), std::min(szFileBuf.size(), file.size() - 1), file.begin());
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof(OPENFILENAME);
    ofn.hwndOwner = hdlg;
    ofn.hInstance = program().hInstance;
    ofn.lpstrFilter = kPictureFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = DWORD(file.size());
    ofn.Flags = OFN_HIDEREADONLY;
    if (GetOpenFileName(&ofn))
        return std::string(file.data());
    if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
        images::ShowMessage("The path of the picture is too long!");
    return std::nullopt;
}

// Makes room for a new slide at nCurSlide: the slides from there on move one place back,
// records and kept pictures; the place of the new one keeps a copy of the record that was
// there and no picture.
void InsertSlidePlace()
{
    ++nLastSlide;
    nCurSlide = std::clamp(nCurSlide, 0, nLastSlide);
    for (int i = nLastSlide; i > nCurSlide; --i) {
        SlideList[std::size_t(i)] = SlideList[std::size_t(i - 1)];
        hSlideDib[std::size_t(i)] = hSlideDib[std::size_t(i - 1)];
    }
    hSlideDib[std::size_t(nCurSlide)] = 0;
}

} // namespace

void SetNewSlideDefaults(SLIDEINFO& slide)
{
    slide.nEffect = 0;
    slide.nGrain = 8;
    slide.nSubGrain = 8;
    slide.nDelay = 10;
    slide.bTransparent = 0;
    slide.crTransparent = RGB(255, 255, 255);
    slide.nPaletteOption = 0;
    slide.xPos = 0;
    slide.yPos = 0;
    slide.nSizeOption = SIZE_OWN;
    slide.nTimeInterval = 1000;
    slide.bUsePath = 0;
    slide.path = path::DefaultPath();
}

int AddSlideFile(HWND hdlg, BOOL bReload, int nNewType)
{
    if (!bReload) {
        if (nLastSlide >= MAX_SLIDES - 1) {
            images::ShowMessage("The list is full: it holds at most %i pictures.", MAX_SLIDES);
            return 0;
        }
        const std::optional<std::string> chosen = AskForPictureFile(hdlg);
        if (!chosen || !CanReadPicture(*chosen))
            return 0;
        szFileBuf = *chosen;
    } else if (nCurSlide < 0 || nCurSlide > nLastSlide) {
        return 0;
    }

    const HCURSOR oldCursor = SetCursor(LoadCursor(0, IDC_WAIT));
    if (!bReload)
        InsertSlidePlace();
    SLIDEINFO& slide = SlideList[std::size_t(nCurSlide)];
    slide.nFileType = std::int16_t(nNewType);
    CheckSlideFile(hdlg);
    if (!bReload) {
        slide.szName = szFileBuf;
        SetNewSlideDefaults(slide);
    }
    SetCursor(oldCursor);
    return 1;
}

int RemoveSlide(BOOL bRemove)
{
    if (nCurSlide < 0 || nCurSlide > nLastSlide)
        return nLastSlide;
    HGLOBAL& picture = hSlideDib[std::size_t(nCurSlide)];
    if (picture)
        GlobalFree(picture);
    picture = 0;
    if (bRemove) {
        for (int i = nCurSlide; i < nLastSlide; ++i) {
            SlideList[std::size_t(i)] = SlideList[std::size_t(i + 1)];
            hSlideDib[std::size_t(i)] = hSlideDib[std::size_t(i + 1)];
        }
        hSlideDib[std::size_t(nLastSlide)] = 0;
        --nLastSlide;
        nCurSlide = std::min(nCurSlide, nLastSlide);
    }
    return nLastSlide;
}

} // namespace demo
