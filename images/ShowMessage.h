// The programs' one way of telling the user about an error: a formatted message in a message
// box with the exclamation icon. The picture readers report through it, so it lives here.
#pragma once

#include "platform/kernel/Format.h"

#include <span>

namespace images {

// Formats the message (wvsprintf) and shows it; returns 0.
int ShowMessageArgs(const char* format, std::span<const plt::kernel::FormatArg> args);

template <class... Args>
int ShowMessage(const char* format, const Args&... args)
{
    const auto list = plt::kernel::formatArgs(args...);
    return ShowMessageArgs(format, list);
}

} // namespace images
