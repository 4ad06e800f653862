// A folder show passes over a picture it cannot read. The first time, a line on standard
// error says so ("pltdemo: skipped 'PATH': " and the message a slide of the settings file
// would show in its box); the show goes on at once with the next picture the way it was
// moving (back when a key moved it back), the one on the screen staying until then. When every
// picture of the show in turn could not be read, that is said once, in a box and on standard
// error, and the program ends as for paths without pictures. A show of the settings file's
// slides reports every error in its box, as ever.
#pragma once

#include "platform/Win16Types.h"

#include <string>

namespace demo {

// The result of preparing the current slide's picture (0, or a load error code): a settings
// file's show reports an error in its box; a folder show keeps it for the caller.
void ReportSlideLoadResult(int code, const std::string& name);
// In a folder show, the message of the current picture's last showing when it could not be
// read (what its box would have said); empty when it was read.
const std::string& CurrentPictureFailure();
// The direction the show moves in (1 on, -1 back) until the next picture is on the screen.
void NoteShowDirection(int step);
// Called by the program's window when a slide's showing has ended. When its picture could not
// be read in a folder show, says so (once per picture) and, if the show goes on, moves on to
// the next picture now, or ends the program when no picture of the show could be read in
// turn; true when it moved on or ended (the slide timer is not to be armed).
bool PassOverUnreadablePicture(HWND hwnd, bool showGoesOn);
// Forgets the pictures reported (a new show).
void ForgetUnreadablePictures();

} // namespace demo
