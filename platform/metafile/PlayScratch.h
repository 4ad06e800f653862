// Buffers that records are converted into before a drawing call, one set per thread. They
// only grow, so playing a polygon or a text record allocates nothing once they are large
// enough. Growing may throw std::bad_alloc; the facade calls turn that into failure.
#pragma once

#include "platform/Win16Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plt::metafile {

// Valid until the next call of the same function on this thread.
inline std::span<POINT> pointScratch(std::size_t count)
{
    thread_local std::vector<POINT> buffer;
    if (buffer.size() < count)
        buffer.resize(count);
    return {buffer.data(), count};
}

inline std::span<int> intScratch(std::size_t count)
{
    thread_local std::vector<int> buffer;
    if (buffer.size() < count)
        buffer.resize(count);
    return {buffer.data(), count};
}

// 4-byte aligned storage for `bytes` bytes.
inline std::span<std::uint8_t> alignedScratch(std::size_t bytes)
{
    thread_local std::vector<std::uint32_t> buffer;
    const std::size_t words = (bytes + 3) / 4;
    if (buffer.size() < words)
        buffer.resize(words);
    return {reinterpret_cast<std::uint8_t*>(buffer.data()), bytes};
}

} // namespace plt::metafile
