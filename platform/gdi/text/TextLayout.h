// Where each character of a string starts along the baseline, in device pixels from the
// string's start: the font's advances plus the DC's character extra, or the caller's
// distances (ExtTextOut's dx array, logical units) where given.
//
// Rules: origins has count + 1 entries, origins[0] = 0 and origins[count] is the width of
// the string; every advance is held to +-kMaxAdvance, so no sum overflows.
#pragma once

#include "platform/gdi/Mapping.h"
#include "platform/gdi/text/RealizedFont.h"

#include <cstdint>
#include <span>
#include <vector>

namespace plt::gdi::text {

constexpr int kMaxAdvance = 1 << 16;
// Longest string a text call takes: the platform's counts are 16-bit.
constexpr int kMaxTextLength = 32767;

// A logical length along x as device pixels, and back, ignoring the axis' direction (text
// runs rightwards on the screen whichever way the mapping's x axis points).
int lengthToDevicePixelsX(const Mapping& mapping, long long logical);
int lengthToDevicePixelsY(const Mapping& mapping, long long logical);
int lengthToLogicalX(const Mapping& mapping, long long device);
int lengthToLogicalY(const Mapping& mapping, long long device);

// Fills `origins` (reusing its storage) and returns the width of the string.
int layoutText(RealizedFont& font, std::span<const std::uint8_t> chars, const Mapping& mapping, int charExtra,
    const int* dx, std::vector<int>& origins);

} // namespace plt::gdi::text
