// The EXIF orientation parser over arbitrary APP1 payloads: it must read only inside them.
#include "images/ExifOrientation.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly `size` bytes, so a read past the end is seen by the sanitizer.
    const std::vector<std::uint8_t> payload(data, data + size);
    const int orientation = images::ExifOrientation(payload.data(), payload.size());
    if (orientation < 1 || orientation > 8)
        std::abort();
    return 0;
}
