// The slide list: up to 50 slides, each naming a picture file and carrying everything needed
// to show it. Loaded from the settings file when the main window is created, edited by the
// options dialog, saved when the window is destroyed.
#pragma once

#include "path/PathInfo.h"
#include "platform/Win16Types.h"

#include <array>
#include <string>

namespace demo {

constexpr int MAX_SLIDES = 50;

// File types of a slide.
constexpr int FILETYPE_METAFILE = 1;
constexpr int FILETYPE_DIB_IN_MEMORY = 2;
constexpr int FILETYPE_DIB_FROM_FILE = 3; // and every other value

// Size options of a bitmap slide.
constexpr int SIZE_OWN_CUT = 0; // and every other value: its own size cut to the client area
constexpr int SIZE_OWN = 1;
constexpr int SIZE_STRETCHED = 2;

// SLIDEINFO. Numbers are signed 16-bit, as the settings file and the dialogs hold them, but
// for the transition time, a key of our own that a file without it does not miss.
struct SLIDEINFO {
    std::string szName;            // full path of the picture; any length the file system allows
    std::int16_t nEffect = 1;
    std::int16_t nGrain = 8;       // -1: the effect's default
    std::int16_t nSubGrain = 8;
    std::int16_t nDelay = 50;      // ms
    std::int16_t bTransparent = 0;
    COLORREF crTransparent = 0xFFFFFF;
    std::int16_t nFileType = FILETYPE_DIB_FROM_FILE;
    std::int16_t nPaletteOption = 0;
    std::int16_t xPos = 0;
    std::int16_t yPos = 0;
    std::int16_t nSizeOption = SIZE_OWN;
    std::int16_t nTimeInterval = 1000; // ms the slide stays before the next one starts
    std::int16_t bUsePath = 0;
    path::PATHINFO path = path::DefaultPath();
    // How long the slide's transition is to last, in ms (key DURATION, 1 to kMaxSlideDurationMs);
    // 0, the key's absence, leaves the transition paced by its grain, subgrain and delay.
    DWORD dwDuration = 0;
};

constexpr DWORD kMaxSlideDurationMs = 3600000; // an hour: a larger DURATION reads as none

extern std::array<SLIDEINFO, MAX_SLIDES> SlideList;
extern int nLastSlide; // index of the last slide in use, -1 for an empty list
extern int nCurSlide;  // index of the current slide, -1 for an empty list
// The picture of each slide of file type 2 as a DIB block, else 0.
extern std::array<HGLOBAL, MAX_SLIDES> hSlideDib;
// A slide's name before its file type is decided (and the options dialog's file name).
extern std::string szFileBuf;

// Reads the list from the settings file (program().szIniFile), reading the file once; a
// missing file or list shows "Initialization file not found! '%ls'" and leaves the list
// empty. A NUMFILES that is a number outside -1 to 49 gives the list of the SLIDEn sections
// the file holds.
void LoadSlideList(HWND hwnd);
// Writes the list back; the sections it was read from (or last saved to) beyond the list are
// deleted, and no other section. The file is written once, atomically, only when every key
// could be written, so a failure (a read-only file, a full disk) reports itself and leaves
// the old file as it was. FALSE on failure.
BOOL SaveSlideList();
// Decides the file type of slide nCurSlide from the name in szFileBuf and, for a bitmap
// kept in memory, loads its picture into hSlideDib; returns 1. A picture that does not fit
// in the slide pictures' budget (demo/SlidePictureBudget.h) is not loaded: the slide keeps
// no picture and "Out Of Memory On '%ls'!" names it.
int CheckSlideFile(HWND hwnd);
// Frees every picture of the list and the palette kept for the picture on the screen.
void FreeSlidePictures();

} // namespace demo
