// Frames as PNG files (8-bit RGB, no alpha). Every row gets the "up" filter (its difference
// from the row above), which costs one subtraction a byte and packs screen pictures and
// photographs as tightly as the adaptive choice of filters does at a fast level; the rows go
// through libdeflate at its fastest level, some three times the speed of zlib's, in one
// call. The filtered rows, the compressed stream and the file are kept in buffers that are
// reused from one frame to the next.
#pragma once

#include "render/FrameImage.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

struct libdeflate_compressor;

namespace render {

class PngEncoder {
public:
    PngEncoder() = default;
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // Encodes `image`; false when memory runs out.
    bool encode(const FrameImage& image);
    // The file of the last encode().
    std::span<const std::uint8_t> bytes() const { return file_; }

    // encode() and write the bytes to `path` (replacing a file there); false on any failure.
    bool writeFile(const FrameImage& image, const std::filesystem::path& path);

private:
    libdeflate_compressor* compressor_ = nullptr;
    std::vector<std::uint8_t> rows_;       // filter byte and RGB bytes of each row
    std::vector<std::uint8_t> compressed_; // the zlib stream of the rows
    std::vector<std::uint8_t> file_;
};

} // namespace render
