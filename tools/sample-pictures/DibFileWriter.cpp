/*
 * Validates a packed DIB in a global block, then either saves it behind a file header or flips its
 * rows in place. Both operations hold the block locked while they work on a copy of its header,
 * and check the sizes that header implies before touching the bits. Saving copies the block as it
 * stands, so a picture meant to be top-down must be flipped first.
 */
#include "tools/sample-pictures/DibFileWriter.h"

#include "images/DibHeader.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/dib/DibLayout.h"
#include "platform/kernel/AtomicFile.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace samples {

namespace {

constexpr WORD kBitmapFileType = 0x4D42; // "BM"

// Locks a block for one scope; null bytes when it cannot be locked.
class LockedBlock {
public:
    // A failed lock leaves `bytes_` null, which also tells the destructor that there is no lock to
    // release.
    explicit LockedBlock(HGLOBAL block) : block_(block), bytes_(static_cast<BYTE*>(GlobalLock(block))) {}
    ~LockedBlock()
    {
        if (bytes_)
            GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    BYTE* bytes() const { return bytes_; }
    DWORD size() const { return GlobalSize(block_); }

private:
    HGLOBAL block_;
    BYTE* bytes_;
};

// The block's header when it is a 40-byte header that the block holds.
bool readHeader(const LockedBlock& block, BITMAPINFOHEADER& header)
{
    // The size test comes before the copy, so a block too small for a header is never read past
    // its end.
    if (!block.bytes() || block.size() < sizeof header)
        return false;
    std::memcpy(&header, block.bytes(), sizeof header);
    return header.biSize == sizeof header;
}

} // namespace

bool WriteDibFile(const std::string& path, HGLOBAL dib)
{
    const LockedBlock block(dib);
    BITMAPINFOHEADER header;
    if (!readHeader(block, header))
        return false;
    const std::uint64_t bitsAt = header.biSize + images::ColorTableSize(&header);
    // Summed in 64 bits, so a huge biSizeImage cannot wrap round and pass the size check.
    const std::uint64_t bytes = bitsAt + header.biSizeImage;
    // A zero biSizeImage is refused even for uncompressed pictures, because the length of the bits
    // is taken from that field alone. The block may be larger than `bytes`; the excess is not
    // written.
    if (header.biSizeImage == 0 || bytes > block.size())
        return false;

    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = kBitmapFileType;
    fileHeader.bfSize = DWORD(sizeof fileHeader + bytes);
    // Counted from the start of the file: a 1024-byte colour table puts the bits at 14 + 40 + 1024
    // = 1078.
    fileHeader.bfOffBits = DWORD(sizeof fileHeader + bitsAt);
    std::string contents(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
    contents.append(reinterpret_cast<const char*>(block.bytes()), std::size_t(bytes));
    return plt::kernel::writeFileAtomically(path, contents);
}

bool MakeTopDown(HGLOBAL dib)
{
    const LockedBlock block(dib);
    BITMAPINFOHEADER header;
    if (!readHeader(block, header) || header.biCompression != BI_RGB || header.biHeight <= 0)
        return false;
    const std::uint64_t bitsAt = header.biSize + images::ColorTableSize(&header);
    if (header.biWidth <= 0)
        return false;
    const std::uint64_t stride = plt::gdi::dibStride(std::uint64_t(header.biWidth), header.biBitCount);
    const auto rows = std::uint64_t(header.biHeight);
    if (bitsAt + stride * rows > block.size())
        return false;

    BYTE* bits = block.bytes() + bitsAt;
    // Swaps whole rows, padding included, from the outside in. Five rows exchange 0 with 4 and 1
    // with 3, leaving row 2 in place; a single row needs no swap. The height check above keeps
    // `rows - 1` from wrapping.
    for (std::uint64_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bits + top * stride, bits + (top + 1) * stride, bits + bottom * stride);
    header.biHeight = -header.biHeight;
    // `header` is a copy, so the negated height must be stored back or readers would show the
    // reordered rows upside down.
    std::memcpy(block.bytes(), &header, sizeof header);
    return true;
}

} // namespace samples
