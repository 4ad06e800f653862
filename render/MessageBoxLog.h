// The message boxes the program shows, read back from the headless window system, which
// records them instead of showing them: how the readers' and the slide show's messages
// reach standard error. A log belongs to the window system current when it was made.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace render {

class MessageBoxLog {
public:
    // Starts after the boxes shown so far.
    MessageBoxLog();

    // The texts shown since the last call, oldest first; none when the window system is not
    // the headless one.
    std::vector<std::string> take();

private:
    std::size_t seen_ = 0;
};

} // namespace render
