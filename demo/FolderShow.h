// A show of pictures named on the command line (files, or folders of pictures), played
// without the settings file: each picture fitted to the window, each brought in with the
// next effect of the catalogue or a random one. The slide list then holds a single slide,
// the picture on the screen, which is replaced whenever the show moves on; so a folder of any
// size plays, and nothing is saved.
//
// The show's position functions below serve both kinds of show: the folder show, and the
// ordinary one of the slide list.
#pragma once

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
// folder's pictures sorted by name (its subfolders are not entered). A path that does not
// exist, or paths that give no picture at all, make the listing fail with a message.
PictureListing ListPictures(std::span<const std::string> paths);

enum class EffectOrder { InTurn, Random };

// The time each picture stays after its transition.
constexpr int kFolderSlideMs = 3000;

// Makes the pictures the show, starting with the first; the slide list becomes that one slide.
void BeginFolderShow(std::vector<std::string> files, EffectOrder order);
// Makes the pictures of the paths of pltdemo's command line the show; no paths leave the
// program as it is. A listing that fails is said in a message box and, after the program's
// name, on `err`, and gives false (the program then ends).
bool BeginShowOfPaths(std::span<const std::string> paths, EffectOrder order, std::ostream& err);
// Forgets the folder show (the slide list is left as it is).
void EndFolderShow();
bool FolderShowActive();

// How many pictures the show plays: the folder show's, else the slide list's.
int ShowLength();
// Makes the picture (or slide) at `position` (0 .. ShowLength() - 1) the current one.
void SelectShowSlide(int position);
// Moves the current picture by `step` (1 next, -1 previous), wrapping at both ends.
void StepSlide(int step);

} // namespace demo
