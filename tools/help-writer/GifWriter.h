// An animation written as a GIF file that loops forever. The colours of all frames share one
// palette of at most 256 entries, made by median cut over a sample of the frames (giflib's
// quantizer) and applied to every pixel by nearest colour; each frame after the first is
// stored as the rectangle in which it differs from the one before, so a transition that
// changes a band at a time stays small.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace help_writer {

struct AnimationFrame {
    std::vector<std::uint8_t> rgb; // width * height pixels, three bytes each: red, green, blue
    int centiseconds = 0;          // how long it shows, at least 1 (GIF counts in 1/100 s)
};

// Writes under a temporary name beside `file` and renames it when complete. False, with
// `error`, for no frames, a frame of the wrong size, or a file that cannot be written.
bool WriteGif(const std::filesystem::path& file, int width, int height, std::span<const AnimationFrame> frames,
    std::string& error);

} // namespace help_writer
