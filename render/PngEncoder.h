// Frames as PNG files (8-bit RGB, no alpha) through libpng. The encoded bytes go to a buffer
// that is reused from one frame to the next.
#pragma once

#include "render/FrameImage.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace render {

class PngEncoder {
public:
    // Encodes `image`; false when libpng fails or memory runs out.
    bool encode(const FrameImage& image);
    // The file of the last encode().
    std::span<const std::uint8_t> bytes() const { return buffer_; }

    // encode() and write the bytes to `path` (replacing a file there); false on any failure.
    bool writeFile(const FrameImage& image, const std::filesystem::path& path);

private:
    std::vector<std::uint8_t> buffer_;
};

} // namespace render
