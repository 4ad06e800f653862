// The result codes of loading a picture, shared by the bitmap and metafile readers and the
// slide show, and the message each one shows.
#pragma once

#include "platform/Win16Types.h"

#include <string>

namespace images {

constexpr int IMGERR_NOTFOUND = 1;    // "File Not Found! '%ls'"
constexpr int IMGERR_READERROR = 2;   // "Error Reading File! '%ls'"
constexpr int IMGERR_NOMEMORY = 3;    // "Out Of Memory On! '%ls'"
constexpr int IMGERR_BADMETAFILE = 4; // "Not a Supported Windows Meta File! '%ls'"
constexpr int IMGERR_BADBITMAP = 5;   // "Not a Supported Bitmap File! '%ls'"

// Shows the message of codes 1 to 5 with the file name; 0 and every other code (the metafile
// reader's success codes among them) show nothing.
void ShowLoadError(int code, const char* lpszName);
// The text ShowLoadError shows for the code, "" when it shows nothing.
std::string LoadErrorMessage(int code, const char* lpszName);

} // namespace images
