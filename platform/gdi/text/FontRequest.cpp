/*
 * Converts a LOGFONT into the device-pixel request that serves as a cache key. Values that mean
 * the same font are normalized, so they compare equal.
 */
#include "platform/gdi/text/FontRequest.h"

#include "platform/gdi/Mapping.h"
#include "platform/gdi/TextApi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plt::gdi::text {

namespace {

// Logical lengths beyond this are absurd for a font and would overflow when scaled.
constexpr int kMaxLogical = 1 << 24;

// The device length of a logical font length, 1..kMaxPixels; 0 stays 0.
int deviceLength(int logical, int (Mapping::*toDevice)(int) const, const Mapping& mapping)
{
    // Zero must survive as the request for a default, while a nonzero length that scales to 0
    // becomes 1 so that it is not mistaken for one.
    if (logical == 0)
        return 0;
    // Widening before taking the magnitude keeps INT_MIN from overflowing.
    const long long clamped = std::clamp(static_cast<long long>(logical), -static_cast<long long>(kMaxLogical),
        static_cast<long long>(kMaxLogical));
    const long long device = std::llabs(static_cast<long long>((mapping.*toDevice)(int(std::llabs(clamped)))));
    return int(std::clamp<long long>(device, 1, FontRequest::kMaxPixels));
}

} // namespace

FontRequest FontRequest::from(const LOGFONT& font, const Mapping& mapping)
{
    FontRequest r;
    // A name may fill the whole array with no terminator, so the length is bounded.
    r.face.assign(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    const int h = deviceLength(font.lfHeight, &Mapping::lengthToDeviceY, mapping);
    r.height = font.lfHeight < 0 ? -h : h;
    r.width = deviceLength(font.lfWidth, &Mapping::lengthToDeviceX, mapping);
    // The second remainder handles negative angles: -900 becomes 2700.
    r.escapement = ((font.lfEscapement % 3600) + 3600) % 3600;
    r.bold = font.lfWeight >= 600;
    r.italic = font.lfItalic != 0;
    r.underline = font.lfUnderline != 0;
    r.strikeOut = font.lfStrikeOut != 0;
    r.pitchAndFamily = font.lfPitchAndFamily;
    r.symbolCharSet = font.lfCharSet == SYMBOL_CHARSET;
    return r;
}

} // namespace plt::gdi::text
