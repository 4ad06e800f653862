// How a show of pictures from folders plays: the flags that pltdemo and peltrano-render both
// take for it, read here by one parser so that a flag means the same in both programs.
//
//   --hold SECONDS        each picture stands this long after its transition (default 3)
//   --transition SECONDS  each transition should last this long (default 1.2)
//   --effect N|NAME|random, --effects LIST, --random
//                         the effects: one for every picture, or one at random per picture
//                         (from LIST, or from every effect); else the effects in turn
//   --shuffle             the pictures in a random order; else in natural order
//   --recursive           a folder's sub-folders too
//   --background RRGGBB   the colour around a fitted picture (default black)
//   --fit contain|cover   each picture whole (contain), or filling the screen, cut (cover)
//   --once                the pictures once through, then the show ends
//   --fullscreen          the show starts full screen
#pragma once

#include "images/PictureFit.h"
#include "platform/Win16Types.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

constexpr int kFolderHoldMs = 3000;
constexpr int kFolderTransitionMs = 1200;

struct FolderShowOptions {
    int holdMs = kFolderHoldMs;
    int transitionMs = kFolderTransitionMs; // 0: each effect at its own pace
    int effect = -1;                        // the effect of every picture; -1: see below
    std::vector<int> effectChoices;         // each picture's effect at random from these; none: in turn
    bool shuffle = false;
    bool recursive = false;
    COLORREF background = 0; // black
    images::PictureFit fit = images::PictureFit::Contain;
    bool once = false;
    bool fullscreen = false;

    bool randomEffects() const { return !effectChoices.empty(); }
};

// One argument read by readFolderShowFlag.
struct ShowFlagReading {
    bool matched = false; // args[i] is one of the flags above
    std::string name;     // the flag, without an "=VALUE" part
    std::string error;    // why its value is not usable; empty when it is
};

// Reads args[i] when it is one of the flags above, its value given as "--NAME=VALUE" or as
// the next argument (i then moves onto it), into `options`.
ShowFlagReading readFolderShowFlag(std::span<const std::string> args, std::size_t& i, FolderShowOptions& options);

// The one-line reason why flags read by readFolderShowFlag do not go together (their names
// in `given`); empty when they do.
std::string checkFolderShowFlags(std::span<const std::string> given);

// The lines of the programs' --help that tell the flags above.
std::string_view folderShowFlagsHelp();

} // namespace demo
