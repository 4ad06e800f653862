#include "images/DibFile.h"

#include "images/ShowMessage.h"
#include "images/DibHeader.h"
#include "images/LoadError.h"
#include "images/PhotoFile.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace images {

namespace {

constexpr WORD kBitmapFileType = 0x4D42; // "BM"
constexpr DWORD kInfoHeaderBytes = 40;
constexpr DWORD kMaskBytes = 12;
constexpr UINT kReadPiece = 32768;

bool isLongInfoHeader(WORD size)
{
    return size == 52 || size == 56 || size == 108 || size == 124;
}

bool hasMasks(const BITMAPINFOHEADER& header)
{
    return header.biCompression == BI_BITFIELDS && (header.biBitCount == 16 || header.biBitCount == 32);
}

bool isUncompressed(const BITMAPINFOHEADER& header)
{
    return header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS;
}

// Reads what the file gives (up to `bytes`); the rest of `buffer` keeps its zeros.
void readAvailable(HFILE hFile, void* buffer, UINT bytes)
{
    (void)_lread(hFile, buffer, bytes);
}

BITMAPINFOHEADER fromCoreHeader(const BYTE* raw, WORD colors)
{
    BITMAPCOREHEADER core;
    std::memcpy(&core, raw, sizeof core);
    BITMAPINFOHEADER info{};
    info.biSize = kInfoHeaderBytes;
    info.biWidth = std::int16_t(core.bcWidth);
    info.biHeight = std::int16_t(core.bcHeight);
    info.biPlanes = core.bcPlanes;
    info.biBitCount = core.bcBitCount;
    info.biClrUsed = colors;
    info.biClrImportant = colors;
    return info;
}

// Bytes of pixel bits that drawing the picture of `header` reads: its RLE stream as
// biSizeImage gives it, else every row.
DWORD bitBytesDrawn(const BYTE* header)
{
    DWORD sizeField;
    std::memcpy(&sizeField, header, sizeof sizeField);
    BITMAPINFOHEADER info;
    if (sizeField == sizeof(BITMAPCOREHEADER))
        info = fromCoreHeader(header, 0);
    else
        std::memcpy(&info, header, sizeof info);
    return isUncompressed(info) ? DibImageBytes(info) : info.biSizeImage;
}

// The bytes of the block that holds the picture of `header` (as GetDibHeader fills it in).
std::uint64_t blockBytesOf(const BITMAPINFOHEADER& header)
{
    return std::uint64_t(header.biSize) + ColorTableSize(&header) + header.biSizeImage;
}

// What the last LoadDibFile found missing (LastDibBytesMissing).
DWORD lastBytesMissing = 0;

} // namespace

HGLOBAL ReadDibHeader(HFILE hFile)
{
    if (hFile == HFILE_ERROR)
        return 0;
    const LONG start = _llseek(hFile, 0, 1);
    if (start == HFILE_ERROR)
        return 0;

    BITMAPFILEHEADER fileHeader;
    if (_lread(hFile, &fileHeader, sizeof fileHeader) != sizeof fileHeader)
        return 0;
    if (fileHeader.bfType != kBitmapFileType) {
        fileHeader.bfOffBits = 0;
        _llseek(hFile, start, 0);
    }

    // The header as read, long enough for the longest form; bytes a short file lacks are 0.
    std::array<BYTE, 124> raw{};
    if (_lread(hFile, raw.data(), kInfoHeaderBytes) != kInfoHeaderBytes)
        return 0;
    DWORD colors = DibColorCount(raw.data());

    WORD sizeField;
    std::memcpy(&sizeField, raw.data(), sizeof sizeField);
    const bool core = sizeField == sizeof(BITMAPCOREHEADER);
    BITMAPINFOHEADER header;
    if (core) {
        header = fromCoreHeader(raw.data(), WORD(colors));
        _llseek(hFile, -LONG(kInfoHeaderBytes - sizeof(BITMAPCOREHEADER)), 1);
    } else if (sizeField == kInfoHeaderBytes || isLongInfoHeader(sizeField)) {
        std::memcpy(&header, raw.data(), sizeof header);
        header.biSize = kInfoHeaderBytes;
        if (sizeField != kInfoHeaderBytes)
            readAvailable(hFile, raw.data() + kInfoHeaderBytes, sizeField - kInfoHeaderBytes);
        else if (hasMasks(header))
            readAvailable(hFile, raw.data() + kInfoHeaderBytes, kMaskBytes);
    } else {
        return 0;
    }

    const DWORD rowBytes = DibImageBytes(header);
    if (header.biSizeImage == 0 || (isUncompressed(header) && header.biSizeImage < rowBytes))
        header.biSizeImage = rowBytes;
    // The masks take the colour table's place: the drawing calls read them right behind the
    // 40-byte header, and every user of the block finds the bits behind the table.
    const bool masks = hasMasks(header);
    if (masks)
        colors = kMaskBytes / sizeof(RGBQUAD);
    // The stored count is the number of entries the block holds (the file's biClrUsed may
    // carry high bits that no count includes).
    header.biClrUsed = colors;

    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kInfoHeaderBytes + colors * sizeof(RGBQUAD));
    if (!block)
        return 0;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(bytes, &header, sizeof header);
    BYTE* table = bytes + kInfoHeaderBytes;
    if (masks) {
        std::memcpy(table, raw.data() + kInfoHeaderBytes, kMaskBytes);
    } else if (colors > 0 && !core) {
        readAvailable(hFile, table, UINT(colors * sizeof(RGBQUAD)));
    } else if (colors > 0) {
        readAvailable(hFile, table, UINT(colors * sizeof(RGBTRIPLE)));
        // Widen from the last entry down, so no triple is overwritten before it is read.
        for (DWORD i = colors; i-- > 0;) {
            RGBTRIPLE triple;
            std::memcpy(&triple, table + i * sizeof(RGBTRIPLE), sizeof triple);
            const RGBQUAD quad{triple.rgbtBlue, triple.rgbtGreen, triple.rgbtRed, 0};
            std::memcpy(table + i * sizeof(RGBQUAD), &quad, sizeof quad);
        }
    }

    if (fileHeader.bfOffBits != 0) {
        const std::int64_t bitsAt = std::int64_t(start) + fileHeader.bfOffBits;
        // An offset past what a seek can name is past the end of any file: nothing is read.
        if (bitsAt > INT32_MAX)
            _llseek(hFile, 0, 2);
        else
            _llseek(hFile, LONG(bitsAt), 0);
    }
    GlobalUnlock(block);
    return block;
}

DWORD LastDibBytesMissing() { return lastBytesMissing; }

HGLOBAL LoadDibFile(const char* path, BOOL report)
{
    lastBytesMissing = 0;
    OFSTRUCT ofs;
    const HFILE hFile = OpenFile(path, &ofs, OF_READ);
    if (hFile == HFILE_ERROR) {
        if (report)
            ShowMessage("File Not Found: '%ls'", path);
        return 0;
    }
    if (const PhotoFormat format = SniffPhotoFile(hFile); format != PhotoFormat::None) {
        _lclose(hFile);
        int error = 0;
        const HGLOBAL photo = LoadPhotoDib(path, format, WindowPhotoRequest(0, 0), error);
        if (!photo && report)
            ShowMessage(error == IMGERR_NOMEMORY ? "Out Of Memory On: '%ls'" : "Not a bitmap file: '%ls'", path);
        return photo;
    }
    HGLOBAL block = ReadDibHeader(hFile);
    if (!block) {
        if (report)
            ShowMessage("Not a bitmap file: '%ls'", path);
        _lclose(hFile);
        return 0;
    }

    BITMAPINFOHEADER header;
    GetDibHeader(block, &header);
    const DWORD bitsAt = header.biSize + ColorTableSize(&header);
    const std::uint64_t total = blockBytesOf(header);
    // The grown part is zero (the kernel clears it without touching a fresh large block), so
    // a file that ends early leaves the rest of the bits zero, and pages its bits never reach
    // cost no memory.
    const HGLOBAL grown = total > 0xFFFFFFFF ? 0 : GlobalReAlloc(block, DWORD(total), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) {
        GlobalFree(block);
        if (report)
            ShowMessage("Out Of Memory On: '%ls'", path);
        _lclose(hFile);
        return 0;
    }
    block = grown;

    if (auto* bytes = static_cast<BYTE*>(GlobalLock(block))) {
        const LONG here = _llseek(hFile, 0, 1);
        const LONG end = FileLength(hFile);
        const DWORD present = here < 0 || end < here ? 0 : std::min<DWORD>(DWORD(end - here), header.biSizeImage);
        if (ReadHuge(hFile, bytes + bitsAt, present) != present)
            std::memset(bytes + bitsAt, 0, present);
        lastBytesMissing = header.biSizeImage - present;
        GlobalUnlock(block);
    }
    _lclose(hFile);
    return block;
}

std::uint64_t DibFileBlockBytes(const char* path)
{
    OFSTRUCT ofs;
    const HFILE hFile = OpenFile(path, &ofs, OF_READ);
    if (hFile == HFILE_ERROR)
        return 0;
    BITMAPINFOHEADER header{};
    bool known = false;
    if (const PhotoFormat format = SniffPhotoFile(hFile); format != PhotoFormat::None) {
        known = ReadPhotoHeader(path, format, header);
    } else if (const HGLOBAL block = ReadDibHeader(hFile)) {
        known = GetDibHeader(block, &header) != 0;
        GlobalFree(block);
    }
    _lclose(hFile);
    return known ? blockBytesOf(header) : 0;
}

BOOL GetDibHeader(HGLOBAL hDib, BITMAPINFOHEADER* pbi)
{
    if (!hDib || !pbi || GlobalSize(hDib) < sizeof(BITMAPINFOHEADER))
        return 0;
    const void* bytes = GlobalLock(hDib);
    if (!bytes)
        return 0;
    std::memcpy(pbi, bytes, sizeof *pbi);
    GlobalUnlock(hDib);
    if (pbi->biSize != sizeof(BITMAPCOREHEADER)) {
        if (pbi->biSizeImage == 0)
            pbi->biSizeImage = DibImageBytes(*pbi);
        if (pbi->biClrUsed == 0)
            pbi->biClrUsed = DibColorCount(pbi);
    }
    return 1;
}

void GetDibFileHeader(const char* path, BITMAPINFOHEADER* pbi)
{
    OFSTRUCT ofs;
    const HFILE hFile = OpenFile(path, &ofs, OF_READ);
    if (hFile == HFILE_ERROR) {
        ShowMessage("File Not Found: '%ls'", path);
        return;
    }
    if (const PhotoFormat format = SniffPhotoFile(hFile); format != PhotoFormat::None) {
        _lclose(hFile);
        if (!ReadPhotoHeader(path, format, *pbi))
            ShowMessage("Not a bitmap file: '%ls'", path);
        return;
    }
    const HGLOBAL block = ReadDibHeader(hFile);
    if (!block) {
        ShowMessage("Not a bitmap file: '%ls'", path);
        _lclose(hFile);
        return;
    }
    GetDibHeader(block, pbi);
    GlobalFree(block);
    _lclose(hFile);
}

int DibBitsToBitmap(HDC hdc, HBITMAP hbm, UINT cLines, HGLOBAL hDib, UINT wUsage)
{
    const DWORD blockBytes = GlobalSize(hDib);
    if (blockBytes < sizeof(BITMAPINFOHEADER))
        return 0;
    auto* bytes = static_cast<const BYTE*>(GlobalLock(hDib));
    if (!bytes)
        return 0;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes);
    const std::uint64_t bitsAt = std::uint64_t(info->bmiHeader.biSize) + ColorTableSize(info);
    const bool holdsAll = bitsAt <= blockBytes && bitBytesDrawn(bytes) <= blockBytes - bitsAt;
    const int lines = holdsAll ? SetDIBits(hdc, hbm, 0, cLines, bytes + bitsAt, info, wUsage) : 0;
    GlobalUnlock(hDib);
    return lines;
}

LONG FileLength(HFILE hFile)
{
    const LONG here = _llseek(hFile, 0, 1);
    if (here < 0)
        return -1;
    const LONG end = _llseek(hFile, 0, 2);
    _llseek(hFile, here, 0);
    return end;
}

DWORD ReadHuge(HFILE hFile, void* lpBuffer, DWORD dwCount)
{
    auto* at = static_cast<BYTE*>(lpBuffer);
    DWORD left = dwCount;
    while (left > kReadPiece) {
        if (_lread(hFile, at, kReadPiece) != kReadPiece)
            return 0;
        at += kReadPiece;
        left -= kReadPiece;
    }
    return _lread(hFile, at, left) == left ? dwCount : 0;
}

} // namespace images
