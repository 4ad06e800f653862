// The slide list of the settings file, as the demo program reads it: a section
// "Last Information" whose NUMFILES is the index of the last slide, then one section
// "SLIDEn" per slide with its keys in a fixed order, every number written as "%i".
#pragma once

#include "platform/Win16Types.h"

#include <optional>
#include <span>
#include <string>

namespace samples {

// What FILETYPE says about the picture.
enum class SlideFile { Metafile = 1, BitmapInMemory = 2, BitmapFromFile = 3 };
// PALETTEOPTION: the colours the picture is shown with on a palette display.
enum class SlidePalette { Near = 0, FilesOwn = 1, Universal = 2 };
// SIZEOPTION: the picture at its own size cut to the window, at its own size, or stretched
// to fill the window.
enum class SlideSize { OwnCut = 0, Own = 1, Stretched = 2 };

// After its transition the picture's centre travels from `start` to `end` on a curve that
// passes through `pass1` at t = 0.22 and `pass2` at t = 0.78, while its size changes from
// startSize to endSize.
struct MotionPath {
    POINT start;
    POINT pass1;
    POINT pass2;
    POINT end;
    SIZE startSize;
    SIZE endSize;
};

struct SlideSettings {
    std::string name;       // a bare file name: the program finds it in its own directory
    int effect = 1;
    // The reader takes only digits, so "-1" (the effect's default) would read back as the
    // key's default: every slide names its numbers.
    int grain = 8;
    int subGrain = 8;
    int delay = 50;         // ms between steps
    bool transparent = false;
    COLORREF transparentColor = 0;
    SlidePalette palette = SlidePalette::Near;
    int x = 0;
    int y = 0;
    SlideSize size = SlideSize::Own;
    SlideFile file = SlideFile::BitmapFromFile;
    int timeInterval = 2000; // ms the slide stays
    std::optional<MotionPath> path = std::nullopt; // written as zeros with USEPATH=0 when absent
};

// Writes the list into the settings file `iniPath` with the profile calls, keeping every
// other section of an existing file, in one write of the file. False when a key cannot be
// written or the list is empty; the file then stays as it was.
bool WriteShowProfile(const std::string& iniPath, std::span<const SlideSettings> slides);

} // namespace samples
