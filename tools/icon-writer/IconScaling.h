// A program's icon at another size, for the desktop's icon themes: each pixel of the result
// is the average of the icon's pixels it covers, weighted by how much of each it covers, so
// that sizes that are no multiple of the icon's keep its gradients and its frame even.
#pragma once

#include "platform/user/Resources.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace icon_writer {

// size x size pixels, four bytes each in the order blue, green, red, 0, top row first; nullopt
// when the icon has transparent pixels (the themes' pictures are drawn opaque here) or no
// pixels, or size is not positive.
std::optional<std::vector<std::uint8_t>> scaledIcon(const plt::user::IconImage& icon, int size);

} // namespace icon_writer
