// A logical font as the device sees it: the LOGFONT with its height and width turned into
// device pixels through a DC's mapping. Equal requests are served by one realized font.
//
// Invariants (from()): |height| and width lie in 0..kMaxPixels; height 0 only where the
// LOGFONT asked for the default size; escapement lies in 0..3599.
#pragma once

#include "platform/gdi/GdiRecords.h"

#include <compare>
#include <cstdint>
#include <string>

namespace plt::gdi {
struct Mapping;
}

namespace plt::gdi::text {

struct FontRequest {
    // Text larger than this is drawn at this size: the glyph bitmaps of a bigger font would
    // cost more memory than any screen shows.
    static constexpr int kMaxPixels = 2048;
    // The cell height of a LOGFONT that leaves the height to the system.
    static constexpr int kDefaultCellHeight = 16;

    std::string face;
    int height = 0; // > 0 cell height, < 0 character (em) height, 0 the default
    int width = 0;  // average character width; 0 keeps the face's proportions
    int escapement = 0; // tenths of a degree, counter-clockwise on the screen
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t pitchAndFamily = 0;
    bool symbolCharSet = false; // lfCharSet is SYMBOL_CHARSET: the bytes are symbols

    static FontRequest from(const LOGFONT& font, const Mapping& mapping);

    auto operator<=>(const FontRequest&) const = default;
    bool operator==(const FontRequest&) const = default;
};

} // namespace plt::gdi::text
