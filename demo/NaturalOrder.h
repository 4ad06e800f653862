// The order people expect of file names: letters in any case alike, a run of digits compared
// as the number it writes (IMG_2 before IMG_10), and '/' before every other character so a
// folder's files stay together.
#pragma once

#include <string_view>

namespace demo {

// A strict weak order; names that differ only in case or in leading zeros are told apart
// by their bytes, so sorting is the same on every run.
bool naturalLess(std::string_view a, std::string_view b);

} // namespace demo
