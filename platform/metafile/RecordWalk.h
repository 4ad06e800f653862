// Walks the records of a metafile in file order, checking each record's size before it is
// handed on: a size below 3 words or one reaching past the data ends the walk as Broken,
// the end record (function 0) as Ended, a visitor that returns false as Stopped.
#pragma once

#include "platform/metafile/Metafile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace plt::metafile {

enum class WalkEnd { Ended, Stopped, Broken };

// `records` are the bytes after the header; `visit(std::span<std::uint8_t> record)` sees each
// whole record (size, function and parameters).
template <class Visit>
WalkEnd walkRecords(std::span<std::uint8_t> records, Visit&& visit)
{
    constexpr std::size_t kHeadBytes = 6;
    std::size_t offset = 0;
    for (;;) {
        const std::size_t left = records.size() - offset;
        if (left < kHeadBytes)
            return WalkEnd::Broken;
        std::uint32_t words;
        std::memcpy(&words, records.data() + offset, 4);
        if (words < 3 || words > left / 2)
            return WalkEnd::Broken;
        std::uint16_t function;
        std::memcpy(&function, records.data() + offset + 4, 2);
        if (function == META_EOF)
            return WalkEnd::Ended;
        const std::size_t bytes = std::size_t(words) * 2;
        if (!visit(records.subspan(offset, bytes)))
            return WalkEnd::Stopped;
        offset += bytes;
    }
}

} // namespace plt::metafile
