// The packed DIBs of bitmap records (header, colour table, bits to the end of the record),
// checked against the record before any DIB call sees them. The DIB calls trust a header's
// sizes; here a header whose colour table or bits reach past the record is refused.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/GdiRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace plt::metafile {

struct PackedDib {
    const BITMAPINFO* info = nullptr; // null: the DIB is not sound
    const void* bits = nullptr;
    int height = 0;
    bool topDown = false;

    explicit operator bool() const { return info != nullptr; }
};

// The DIB in `bytes`, copied to aligned storage that stays valid until the next call on
// this thread. `scans` is how many scans the call reads from uncompressed bits (more than
// the image holds means all of them).
PackedDib packedDibOf(std::span<const std::uint8_t> bytes, UINT usage, std::size_t scans = SIZE_MAX);

} // namespace plt::metafile
