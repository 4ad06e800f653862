// A show of pictures named on the command line (files, or folders of pictures), played
// without the settings file as its options say (demo/FolderShowOptions.h): each picture
// fitted to the window, each brought in with the next effect of the catalogue, a random one
// or the one asked for. The slide list then holds a single slide,
// the picture on the screen, which is replaced whenever the show moves on; so a folder of any
// size plays, and nothing is saved.
//
// The show's position functions below serve both kinds of show: the folder show, and the
// ordinary one of the slide list.
#pragma once

#include "demo/FolderShowOptions.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// Whether the name ends in the extension of a picture the slide show reads, ignoring case:
// .BMP .DIB .JPG .JPEG .JPE .PNG .WEBP .WMF .CLP.
bool IsPictureFileName(std::string_view name);

struct PictureListing {
    std::vector<std::string> files;
    std::string error; // the message to show when the paths give no picture; empty otherwise
};

// The pictures the paths name, in the order given: a file as it is (whatever its name), a
// folder's pictures in natural order of their names (demo/NaturalOrder.h); its sub-folders'
// too, in the same order of their paths inside it, when `recursive`. A path that does not
// exist, or paths that give no picture at all, make the listing fail with a message.
PictureListing ListPictures(std::span<const std::string> paths, bool recursive = false);

// Makes the pictures the show, starting with the first; the slide list becomes that one slide.
// With options.shuffle the pictures are put in an order that `seed` chooses.
void BeginFolderShow(std::vector<std::string> files, const FolderShowOptions& options = {}, std::uint32_t seed = 0);
// Makes the pictures of the paths of pltdemo's command line the show; no paths leave the
// program as it is. A listing that fails is said in a message box and, after the program's
// name, on `err`, and gives false (the program then ends).
bool BeginShowOfPaths(std::span<const std::string> paths, const FolderShowOptions& options, std::ostream& err);
// Forgets the folder show (the slide list is left as it is).
void EndFolderShow();
bool FolderShowActive();
// The running folder show's options; nullptr when none runs.
const FolderShowOptions* ActiveFolderShowOptions();
// Whether a folder show that plays once has shown its last picture.
bool FolderShowPlayedThrough();

// How many pictures the show plays: the folder show's, else the slide list's.
int ShowLength();
// Makes the picture (or slide) at `position` (0 .. ShowLength() - 1) the current one.
void SelectShowSlide(int position);
// Moves the current picture by `step` (1 next, -1 previous), wrapping at both ends.
void StepSlide(int step);
// How long the current picture (or slide) stands after its transition, in ms: the folder
// show's hold, else the slide's 16-bit interval.
UINT SlideStandMs();

} // namespace demo
