#include "images/PhotoFile.h"

#include "images/JpegReader.h"
#include "images/LoadError.h"
#include "images/PngReader.h"
#include "images/WebpReader.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace images {

namespace {

constexpr std::size_t kSniffBytes = 12;

} // namespace

PhotoFormat SniffPhotoFormat(const std::uint8_t* bytes, std::size_t size)
{
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return PhotoFormat::Jpeg;
    if (size >= sizeof kPng && std::memcmp(bytes, kPng, sizeof kPng) == 0)
        return PhotoFormat::Png;
    if (size >= kSniffBytes && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0)
        return PhotoFormat::Webp;
    return PhotoFormat::None;
}

PhotoFormat SniffPhotoFile(HFILE hFile)
{
    const LONG here = _llseek(hFile, 0, 1);
    if (here == HFILE_ERROR)
        return PhotoFormat::None;
    std::array<std::uint8_t, kSniffBytes> bytes{};
    const UINT got = _lread(hFile, bytes.data(), UINT(bytes.size()));
    _llseek(hFile, here, 0);
    return got == UINT(HFILE_ERROR) ? PhotoFormat::None : SniffPhotoFormat(bytes.data(), got);
}

bool IsPhotoFile(const char* path)
{
    OFSTRUCT ofs;
    const HFILE hFile = OpenFile(path, &ofs, OF_READ);
    if (hFile == HFILE_ERROR)
        return false;
    const bool photo = SniffPhotoFile(hFile) != PhotoFormat::None;
    _lclose(hFile);
    return photo;
}

PhotoRequest WindowPhotoRequest(int cxFit, int cyFit)
{
    return PhotoRequest{cxFit, cyFit, COLORREF(GetSysColor(COLOR_WINDOW))};
}

namespace {

int ReadPhoto(const char* path, PhotoFormat format, PhotoTarget& target)
{
    switch (format) {
    case PhotoFormat::Jpeg: return ReadJpeg(path, target);
    case PhotoFormat::Png: return ReadPng(path, target);
    case PhotoFormat::Webp: return ReadWebp(path, target);
    case PhotoFormat::None: break;
    }
    return IMGERR_BADBITMAP;
}

} // namespace

HGLOBAL LoadPhotoDib(const char* path, PhotoFormat format, const PhotoRequest& request, int& error)
{
    PhotoTarget target(request);
    error = ReadPhoto(path, format, target);
    return error ? 0 : target.release();
}

bool ReadPhotoHeader(const char* path, PhotoFormat format, BITMAPINFOHEADER& header)
{
    PhotoRequest request;
    request.sizeOnly = true;
    PhotoTarget target(request);
    if (ReadPhoto(path, format, target) != kPhotoSizeOnly)
        return false;
    header = BITMAPINFOHEADER{};
    header.biSize = sizeof header;
    header.biWidth = target.photoWidth();
    header.biHeight = target.photoHeight();
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(std::min<std::uint64_t>(0xFFFFFFFF,
        ((std::uint64_t(target.photoWidth()) * 3 + 3) & ~std::uint64_t(3)) * std::uint64_t(target.photoHeight())));
    return true;
}

} // namespace images
