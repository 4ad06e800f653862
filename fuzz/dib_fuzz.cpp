// SetDIBits and StretchDIBits with arbitrary headers and bits. The input is an info block
// (header and colour table, at most 1200 bytes) followed by the bits; the bits buffer is
// sized to what the header says (stride times height, or for RLE the rest of the input
// with biSizeImage set to its length), as a caller that trusts its header would.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/dib/DibLayout.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (plt::gdi::resetGdi({plt::gdi::DisplayKind::Palette256, 64, 48, false}), true);
    (void)ready;
    std::vector<std::uint8_t> info(1200, 0);
    const std::size_t infoBytes = std::min<std::size_t>(size, 1200);
    std::memcpy(info.data(), data, infoBytes);
    std::vector<std::uint8_t> bits(data + infoBytes, data + size);
    const UINT usage = size > 0 ? data[size - 1] & 1 : 0;
    if (auto layout = plt::gdi::parseDibHeader({info.data(), info.size()}, usage); layout && !layout->isRle()) {
        if (layout->imageBytes > (1u << 24))
            return 0; // a real caller would have failed to allocate this
        bits.resize(std::size_t(layout->imageBytes));
    } else {
        const std::uint32_t n = std::uint32_t(bits.size());
        std::memcpy(info.data() + 20, &n, 4);
    }
    bits.push_back(0); // never an empty block
    auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 24, 16);
    HBITMAP old = SelectObject(memory, bitmap);
    SetDIBits(memory, bitmap, 0, 1u << 20, bits.data(), bmi, usage);
    StretchDIBits(screen, 3, 2, 40, 30, 1, 1, 20, 15, bits.data(), bmi, usage, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteDC(screen);
    return 0;
}
