#include "images/LoadError.h"

#include "images/ShowMessage.h"

namespace images {

void ShowLoadError(int code, const char* lpszName)
{
    const char* format = nullptr;
    switch (code) {
    case IMGERR_NOTFOUND: format = "File Not Found! '%ls'"; break;
    case IMGERR_READERROR: format = "Error Reading File! '%ls'"; break;
    case IMGERR_NOMEMORY: format = "Out Of Memory On! '%ls'"; break;
    case IMGERR_BADMETAFILE: format = "Not a Supported Windows Meta File! '%ls'"; break;
    case IMGERR_BADBITMAP: format = "Not a Supported Bitmap File! '%ls'"; break;
    default: return;
    }
    ShowMessage(format, lpszName ? lpszName : "");
}

} // namespace images
