#include "images/LoadError.h"

#include "images/ShowMessage.h"
#include "platform/kernel/Kernel.h"

#include <array>

namespace images {

std::string LoadErrorMessage(int code, const char* lpszName)
{
    const char* format = nullptr;
    switch (code) {
    case IMGERR_NOTFOUND: format = "File Not Found! '%ls'"; break;
    case IMGERR_READERROR: format = "Error Reading File! '%ls'"; break;
    case IMGERR_NOMEMORY: format = "Out Of Memory On! '%ls'"; break;
    case IMGERR_BADMETAFILE: format = "Not a Supported Windows Meta File! '%ls'"; break;
    case IMGERR_BADBITMAP: format = "Not a Supported Bitmap File! '%ls'"; break;
    default: return "";
    }
    // As ShowMessage formats it: room for whole paths.
    std::array<char, plt::kernel::kMaxWsprintfChars + 1> text{};
    wsprintf(text.data(), format, lpszName ? lpszName : "");
    return text.data();
}

void ShowLoadError(int code, const char* lpszName)
{
    const std::string message = LoadErrorMessage(code, lpszName);
    if (!message.empty())
        ShowMessage("%ls", message.c_str());
}

} // namespace images
