// A 24-bit bottom-up BMP file for the benchmarks that read pictures: a file header, a 40-byte
// header and width * height pixels whose bytes come from `byteAt(i)`, i counting from the
// first byte of the bits. Rows are padded to four bytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace bench {

template <class ByteAt>
void writeBmp24(const std::string& path, std::uint32_t width, std::uint32_t height, ByteAt byteAt)
{
    const std::uint32_t image = ((width * 3 + 3) & ~3u) * height;
    std::string bytes;
    auto put = [&](std::uint32_t v, int count) {
        for (int i = 0; i < count; ++i)
            bytes.push_back(char(v >> (8 * i)));
    };
    put(0x4D42, 2);
    put(54 + image, 4);
    put(0, 4);
    put(54, 4);
    for (std::uint32_t v : {40u, width, height})
        put(v, 4);
    put(1, 2);
    put(24, 2);
    for (std::uint32_t v : {0u, image, 2835u, 2835u, 0u, 0u})
        put(v, 4);
    for (std::uint32_t i = 0; i < image; ++i)
        bytes.push_back(char(byteAt(i)));
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace bench
