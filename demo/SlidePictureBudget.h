// The memory the slide list may keep for its pictures: the DIB blocks of its slides of file
// type 2, which live from loading until the list is emptied. A picture that would take the
// blocks past the budget is not loaded, so that a list of pictures whose headers claim
// gigabytes leaves the program running.
//
// The budget is PELTRANO_SLIDE_MEMORY mebibytes when that variable holds a positive whole
// number, else a quarter of the machine's physical memory: showing a kept picture needs a
// screen bitmap of about as much again, and the rest of the machine needs the rest. It is a
// property of the machine the program runs on, not of the list, so it lives in the
// environment beside the display's settings, not in the settings file.
#pragma once

#include <cstdint>

namespace demo {

// The budget in bytes, read from the environment at each call.
std::uint64_t SlidePictureBudget();
// Whether a block of `bytes` fits in the budget beside the pictures the list holds now.
bool FitsSlidePictureBudget(std::uint64_t bytes);

} // namespace demo
