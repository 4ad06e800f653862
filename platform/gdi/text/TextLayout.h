// Where each character of a string starts along the baseline, in device pixels from the
// string's start: the font's advances plus the DC's character extra and justification, or
// the caller's distances (ExtTextOut's dx array, logical units) where given.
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

// The character that justification widens.
constexpr std::uint8_t kBreakChar = 0x20;

// A DC's justification: `extra` logical units over `count` break characters, `done` breaks
// served since it was set. Break k (counting from 1 over every call) is widened by
// floor(k * extra / count) - floor((k - 1) * extra / count) logical units.
struct BreakSpacing {
    int extra = 0;
    int count = 0;
    int done = 0;
};

// Fills `origins` (reusing its storage) and returns the width of the string. Without dx,
// every break character is widened by its share of `breaks` (when given), and `breaks->done`
// counts them; with dx the caller's distances stand alone.
int layoutText(RealizedFont& font, std::span<const std::uint8_t> chars, const Mapping& mapping, int charExtra,
    const int* dx, std::vector<int>& origins, BreakSpacing* breaks = nullptr);

} // namespace plt::gdi::text
