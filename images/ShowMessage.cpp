#include "images/ShowMessage.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <array>

namespace images {

int ShowMessageArgs(const char* format, std::span<const plt::kernel::FormatArg> args)
{
    // Room for whole paths in the message: a file name is never cut short.
    std::array<char, plt::kernel::kMaxWsprintfChars + 1> text{};
    wvsprintf(text.data(), format, args);
    MessageBox(0, text.data(), nullptr, MB_ICONEXCLAMATION);
    return 0;
}

} // namespace images
