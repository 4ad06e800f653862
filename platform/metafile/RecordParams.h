// The parameters of one metafile record: 16-bit words in file order, read from bytes that
// may lie at any alignment (records are words apart, and the block holding them may start
// anywhere). Reads outside the parameters are the caller's to rule out with has().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace plt::metafile {

class RecordParams {
public:
    // `bytes` are the parameters alone; an odd last byte is not a word and is never read.
    explicit RecordParams(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t words() const { return bytes_.size() / 2; }
    bool has(std::size_t count) const { return count <= words(); }

    // Preconditions: i < words() (and i + 1 < words() for dword).
    std::uint16_t word(std::size_t i) const
    {
        std::uint16_t v;
        std::memcpy(&v, bytes_.data() + 2 * i, 2);
        return v;
    }
    // A signed 16-bit value: coordinates, extents, counts that may be negative.
    int integer(std::size_t i) const { return std::int16_t(word(i)); }
    // Two words, low word first: colours and raster operations.
    std::uint32_t dword(std::size_t i) const { return std::uint32_t(word(i)) | (std::uint32_t(word(i + 1)) << 16); }

    // The bytes from word `i` to the end; empty when i is past the end.
    std::span<const std::uint8_t> bytesFrom(std::size_t i) const
    {
        return 2 * i <= bytes_.size() ? bytes_.subspan(2 * i) : std::span<const std::uint8_t>{};
    }

private:
    std::span<const std::uint8_t> bytes_;
};

} // namespace plt::metafile
