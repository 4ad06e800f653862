// The device-independent bitmap calls: pointers in, spans to the dib/ core.
//
// The calls trust a DIB's header as the platform does: the info block is as long as the
// header and its colour table say, uncompressed bits hold stride bytes for every scan
// handed over, and RLE bits hold biSizeImage bytes (an RLE DIB with biSizeImage 0 is
// refused). Everything inside those spans is checked.
#include "platform/gdi/ColorResolve.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/blit/Blit.h"
#include "platform/gdi/blit/Rop3.h"
#include "platform/gdi/dib/DeviceToDib.h"
#include "platform/gdi/dib/DibColorMap.h"
#include "platform/gdi/dib/DibLayout.h"
#include "platform/gdi/dib/DibToDevice.h"

#include <algorithm>
#include <cstring>
#include <span>

using namespace plt::gdi;

namespace {

// No exception leaves a call: running out of memory fails the call.
template <class F>
int guarded(F&& body)
{
    try {
        return body();
    } catch (...) {
        return 0;
    }
}

// The info block at `bmi`, as long as its header says, parsed.
DibResult<DibLayout> trustedInfo(const BITMAPINFO* bmi, UINT usage, std::span<const std::uint8_t>& info)
{
    const std::size_t headerSize = declaredHeaderSize(bmi);
    if (headerSize == 0)
        return refuse("DIB header of an unknown size");
    const auto* p = reinterpret_cast<const std::uint8_t*>(bmi);
    DibResult<DibLayout> header = parseDibHeader({p, headerSize}, usage);
    if (!header)
        return header;
    info = {p, header->infoBytes};
    return parseDibInfo(info, usage);
}

// The bits of `count` scans, or the whole RLE stream.
DibResult<std::span<const std::uint8_t>> trustedBits(const DibLayout& d, const void* bits, int count)
{
    const auto* p = static_cast<const std::uint8_t*>(bits);
    if (d.isRle()) {
        if (d.sizeImage == 0)
            return refuse("RLE DIB without its size");
        return std::span<const std::uint8_t>(p, d.sizeImage);
    }
    return std::span<const std::uint8_t>(p, d.stride * std::size_t(count));
}

// The scans [first, first + count) of a band asked for by startScan and numScans, cut to
// `height` scans; count is 0 when the band holds none.
struct Band {
    int first = 0;
    int count = 0;
};
Band bandOf(UINT startScan, UINT numScans, int height)
{
    if (startScan >= UINT(height))
        return {};
    return {int(startScan), int(std::min<UINT>(numScans, UINT(height) - startScan))};
}

// Image rows (from the top) that hold the scans of a band.
plt::gdi::Rect bandRows(const DibLayout& d, Band band)
{
    const int top = d.topDown ? band.first : d.height - band.first - band.count;
    return {0, top, d.width, top + band.count};
}

// Coordinates beyond this are refused before any arithmetic on them can overflow; the
// platform's coordinates are 16-bit.
constexpr long long kCoordinateLimit = 1LL << 27;
bool saneCoordinates(std::initializer_list<long long> values)
{
    return std::all_of(values.begin(), values.end(),
        [](long long v) { return v > -kCoordinateLimit && v < kCoordinateLimit; });
}

// The rectangle a span pair covers (as the stretch engine reads them).
plt::gdi::Rect coveredRect(Span x, Span y)
{
    const int left = x.extent > 0 ? x.origin : x.origin + x.extent + 1;
    const int top = y.extent > 0 ? y.origin : y.origin + y.extent + 1;
    return {left, top, left + std::abs(x.extent), top + std::abs(y.extent)};
}

// Writes scans of a DIB into a surface in its own format: scan s of a bottom-up DIB
// lands on row height - 1 - s of the surface (the DIB's bottom row on the surface's bottom
// row), of a top-down DIB on row s; columns from the left. Returns the scans written.
int setDibBitsInto(Surface& target, const Palette& palette, UINT startScan, UINT numScans, const void* bits,
    const BITMAPINFO* bmi, UINT usage)
{
    if (!bits || !bmi)
        return 0;
    std::span<const std::uint8_t> info;
    DibResult<DibLayout> layout = trustedInfo(bmi, usage, info);
    if (!layout)
        return 0;
    const DibLayout& d = *layout;
    const Band band = bandOf(startScan, numScans, d.height);
    if (band.count == 0)
        return 0;
    DibResult<std::span<const std::uint8_t>> span = trustedBits(d, bits, band.count);
    if (!span)
        return 0;
    const int offset = d.topDown ? 0 : target.height() - d.height; // image row r -> target row r + offset
    plt::gdi::Rect area = bandRows(d, band);
    area.right = std::min(d.width, target.width());
    area.top = std::max(area.top, -offset);
    area.bottom = std::min(area.bottom, target.height() - offset);
    DibColorMap colors(d, info, target.format(), palette);
    if (!area.empty()
        && !dibToSurface(DibBits{d, *span, band.first, band.count}, colors, area, target, 0, area.top + offset))
        return 0;
    return band.count;
}

// Reads what a GetDIBits caller asks for from the header at `info`.
struct Asked {
    std::size_t headerSize = 0;
    DibRequest request;
    std::uint32_t capacity = 0; // biSizeImage as given: the room for RLE bits
};

std::uint32_t readU32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void writeU32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
void writeU16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, 2); }

bool validRequest(const Asked& a)
{
    const DibRequest& r = a.request;
    if (a.headerSize == 12)
        return r.bitCount == 1 || r.bitCount == 4 || r.bitCount == 8 || r.bitCount == 24;
    switch (r.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return false;
    }
    switch (r.compression) {
    case BI_RGB: return true;
    case BI_RLE8: return r.bitCount == 8 && !r.topDown;
    case BI_RLE4: return r.bitCount == 4 && !r.topDown;
    case BI_BITFIELDS: return r.bitCount == 16 || r.bitCount == 32;
    default: return false;
    }
}

// Fills the header (and for BI_BITFIELDS the masks) of a GetDIBits answer.
void writeHeader(std::uint8_t* info, const Asked& a, const Surface& s, int bitCount, std::uint32_t sizeImage)
{
    if (a.headerSize == 12) { // BITMAPCOREHEADER
        writeU16(info + 4, std::uint16_t(s.width()));
        writeU16(info + 6, std::uint16_t(s.height()));
        writeU16(info + 8, 1);
        writeU16(info + 10, std::uint16_t(bitCount));
        return;
    }
    writeU32(info + 4, std::uint32_t(s.width()));
    writeU32(info + 8, std::uint32_t(a.request.topDown ? -s.height() : s.height()));
    writeU16(info + 12, 1);
    writeU16(info + 14, std::uint16_t(bitCount));
    writeU32(info + 16, bitCount == 0 ? BI_RGB : a.request.compression);
    writeU32(info + 20, sizeImage);
    writeU32(info + 24, 0);
    writeU32(info + 28, 0);
    writeU32(info + 32, 0);
    writeU32(info + 36, 0);
    if (a.request.compression == BI_BITFIELDS) {
        const auto masks = requestMasks(a.request);
        for (int i = 0; i < 3; ++i)
            writeU32(info + 40 + 4 * i, masks[std::size_t(i)]);
    }
}

void writeColorTable(std::uint8_t* info, const Asked& a, const DibIndexer& indexer)
{
    std::uint8_t* e = info + a.headerSize + (a.headerSize == 40 && a.request.compression == BI_BITFIELDS ? 12 : 0);
    for (int i = 0; i < indexer.tableSize(); ++i) {
        const std::uint32_t c = indexer.tableColor(i);
        if (a.request.usage == DIB_PAL_COLORS) {
            writeU16(e, std::uint16_t(i));
            e += 2;
            continue;
        }
        e[0] = std::uint8_t(c);
        e[1] = std::uint8_t(c >> 8);
        e[2] = std::uint8_t(c >> 16);
        if (a.headerSize == 12) {
            e += 3;
        } else {
            e[3] = 0;
            e += 4;
        }
    }
}

} // namespace

int GetDIBits(HDC hdc, HBITMAP hbm, UINT startScan, UINT numScans, void* bits, BITMAPINFO* bmi, UINT usage)
{
    return guarded([&]() -> int {
        GdiState& g = gdiState();
        const DeviceContext* dc = g.dcs.get(hdc);
        const Bitmap* bitmap = g.bitmaps.get(hbm);
        if (!dc || !bitmap || !bmi || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
            return 0;
        auto* info = reinterpret_cast<std::uint8_t*>(bmi);
        Asked a;
        a.headerSize = declaredHeaderSize(bmi);
        if (a.headerSize == 0)
            return 0;
        a.request.usage = usage;
        if (a.headerSize == 12) {
            std::uint16_t bitCount;
            std::memcpy(&bitCount, info + 10, 2);
            a.request.bitCount = bitCount;
        } else {
            std::uint16_t bitCount;
            std::memcpy(&bitCount, info + 14, 2);
            a.request.bitCount = bitCount;
            a.request.topDown = std::int32_t(readU32(info + 8)) < 0;
            a.request.compression = readU32(info + 16);
            a.capacity = readU32(info + 20);
        }
        const Surface& s = bitmap->surface();
        const int h = s.height();

        if (a.request.bitCount == 0) { // the bitmap's own format, header only
            a.request.compression = BI_RGB;
            const int own = bitsPerPixel(s.format());
            writeHeader(info, a, s, own, std::uint32_t(dibStride(std::uint64_t(s.width()), unsigned(own)) * std::uint64_t(h)));
            return h;
        }
        if (!validRequest(a))
            return 0;
        DibIndexer indexer(a.request, s.format(), selectedPalette(g, *dc), g.display.systemPalette());
        const std::uint64_t stride = dibStride(std::uint64_t(s.width()), unsigned(a.request.bitCount));
        const auto imageBytes = std::uint32_t(stride * std::uint64_t(h));

        if (!bits) {
            std::uint32_t sizeImage = imageBytes;
            if (a.request.isRle()) {
                DibResult<std::size_t> measured = surfaceToRle(s, indexer, a.request, 0, h, {});
                if (!measured || *measured > 0xFFFFFFFFu)
                    return 0;
                sizeImage = std::uint32_t(*measured);
            }
            writeHeader(info, a, s, a.request.bitCount, sizeImage);
            writeColorTable(info, a, indexer);
            return h;
        }

        const Band band = bandOf(startScan, numScans, h);
        if (band.count == 0)
            return 0;
        auto* out = static_cast<std::uint8_t*>(bits);
        std::uint32_t sizeImage = imageBytes;
        if (a.request.isRle()) {
            if (a.capacity == 0)
                return 0;
            DibResult<std::size_t> written = surfaceToRle(s, indexer, a.request, band.first, band.count, {out, a.capacity});
            if (!written || *written > a.capacity)
                return 0;
            sizeImage = std::uint32_t(*written);
        } else if (!surfaceToDib(s, indexer, a.request, band.first, band.count, {out, std::size_t(stride) * std::size_t(band.count)})) {
            return 0;
        }
        writeHeader(info, a, s, a.request.bitCount, sizeImage);
        writeColorTable(info, a, indexer);
        return band.count;
    });
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT startScan, UINT numScans, const void* bits, const BITMAPINFO* bmi, UINT usage)
{
    return guarded([&]() -> int {
        GdiState& g = gdiState();
        const DeviceContext* dc = g.dcs.get(hdc);
        Bitmap* bitmap = g.bitmaps.get(hbm);
        // The platform wants the bitmap out of every DC; a selected one is written all the same.
        if (!dc || !bitmap || bitmap->stock)
            return 0;
        return setDibBitsInto(bitmap->surface(), selectedPalette(g, *dc), startScan, numScans, bits, bmi, usage);
    });
}

int StretchDIBits(HDC hdc, int x, int y, int cx, int cy, int xs, int ys, int cxs, int cys, const void* bits,
    const BITMAPINFO* bmi, UINT usage, DWORD rop)
{
    return guarded([&]() -> int {
        GdiState& g = gdiState();
        DeviceContext* dc = g.dcs.get(hdc);
        if (!dc || !bits || !bmi)
            return 0;
        std::span<const std::uint8_t> info;
        DibResult<DibLayout> layout = trustedInfo(bmi, usage, info);
        if (!layout)
            return 0;
        const DibLayout& d = *layout;
        DibResult<std::span<const std::uint8_t>> span = trustedBits(d, bits, d.height);
        if (!span)
            return 0;
        if (cx == 0 || cy == 0 || cxs == 0 || cys == 0 || !saneCoordinates({x, y, cx, cy, xs, ys, cxs, cys}))
            return 0;
        // The target rectangle is logical, its extents too: under a scaling mapping the
        // picture covers what the rectangle covers on the device.
        const int dxo = dc->toDeviceX(x);
        const int dyo = dc->toDeviceY(y);
        const int dcx = dc->toDeviceX(x + cx) - dxo;
        const int dcy = dc->toDeviceY(y + cy) - dyo;
        if (!saneCoordinates({dxo, dyo, dcx, dcy}) || dcx == 0 || dcy == 0)
            return 0;

        const std::uint8_t rop3 = rop3Of(rop);
        if (!ropUsesSource(rop3)) {
            plt::gdi::Rect r = coveredRect({dxo, dcx}, {dyo, dcy});
            return bitBltDevice(g, *dc, r, nullptr, 0, 0, rop3) ? d.height : 0;
        }

        // The source in image rows (from the top). A bottom-up DIB counts ys from its bottom
        // row upwards, and a positive extent shows the rectangle upright.
        const Span sx{xs, cxs};
        Span sy{ys, cys};
        if (!d.topDown)
            sy.origin = cys > 0 ? d.height - ys - cys : d.height - ys - cys - 2;
        const plt::gdi::Rect area = coveredRect(sx, sy).intersect({0, 0, d.width, d.height});
        if (area.empty())
            return 0;

        std::unique_ptr<Surface> picture = Surface::create(area.width(), area.height(), dc->format());
        if (!picture)
            return 0;
        DibColorMap colors(d, info, dc->format(), selectedPalette(g, *dc));
        if (!dibToSurface(DibBits{d, *span, 0, d.height}, colors, area, *picture, 0, 0))
            return 0;
        const DeviceContext source(0, *picture);
        const Span srcX{sx.origin - area.left, sx.extent};
        const Span srcY{sy.origin - area.top, sy.extent};

        bool drawn;
        if (dcx == cxs && dcy == cys) {
            // Unscaled (mirrored or not the same way on both sides): a plain blit.
            const plt::gdi::Rect r = coveredRect({dxo, dcx}, {dyo, dcy});
            const int bsx = dcx > 0 ? srcX.origin : srcX.origin + dcx + 1;
            const int bsy = dcy > 0 ? srcY.origin : srcY.origin + dcy + 1;
            drawn = bitBltDevice(g, *dc, r, &source, bsx, bsy, rop3);
        } else {
            drawn = stretchBltDevice(g, *dc, {dxo, dcx}, {dyo, dcy}, source, srcX, srcY, rop3, dc->state().stretchMode);
        }
        return drawn ? area.height() : 0;
    });
}

int SetDIBitsToDevice(HDC hdc, int x, int y, int cx, int cy, int xs, int ys, UINT startScan, UINT numScans,
    const void* bits, const BITMAPINFO* bmi, UINT usage)
{
    return guarded([&]() -> int {
        GdiState& g = gdiState();
        DeviceContext* dc = g.dcs.get(hdc);
        if (!dc || !bits || !bmi)
            return 0;
        std::span<const std::uint8_t> info;
        DibResult<DibLayout> layout = trustedInfo(bmi, usage, info);
        if (!layout)
            return 0;
        const DibLayout& d = *layout;
        const Band band = bandOf(startScan, numScans, d.height);
        if (band.count == 0)
            return 0;
        DibResult<std::span<const std::uint8_t>> span = trustedBits(d, bits, band.count);
        if (!span)
            return 0;
        if (cx <= 0 || cy <= 0 || !saneCoordinates({x, y, cx, cy, xs, ys}))
            return 0;
        const int dxo = dc->toDeviceX(x);
        const int dyo = dc->toDeviceY(y);
        if (!saneCoordinates({dxo, dyo}))
            return 0;

        // The source rectangle in image rows: (xs, ys) is its lower-left corner in a
        // bottom-up DIB, its upper-left corner in a top-down one.
        const int top = d.topDown ? ys : d.height - ys - cy;
        const plt::gdi::Rect wanted{xs, top, xs + cx, top + cy};
        const plt::gdi::Rect area = wanted.intersect({0, 0, d.width, d.height}).intersect(bandRows(d, band));
        if (area.empty())
            return band.count;

        std::unique_ptr<Surface> picture = Surface::create(area.width(), area.height(), dc->format());
        if (!picture)
            return 0;
        DibColorMap colors(d, info, dc->format(), selectedPalette(g, *dc));
        if (!dibToSurface(DibBits{d, *span, band.first, band.count}, colors, area, *picture, 0, 0))
            return 0;
        const DeviceContext source(0, *picture);
        const plt::gdi::Rect r = plt::gdi::Rect::fromExtent(
            dxo + area.left - wanted.left, dyo + area.top - wanted.top, area.width(), area.height());
        return bitBltDevice(g, *dc, r, &source, 0, 0, rop3Of(SRCCOPY)) ? band.count : 0;
    });
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* bmi,
    UINT usage)
{
    return HBITMAP(guarded([&]() -> int {
        GdiState& g = gdiState();
        const std::size_t headerSize = declaredHeaderSize(header);
        if (headerSize == 0)
            return 0;
        const auto* h = reinterpret_cast<const std::uint8_t*>(header);
        long long width;
        long long height;
        if (headerSize == 12) { // BITMAPCOREHEADER
            std::uint16_t w16, h16;
            std::memcpy(&w16, h + 4, 2);
            std::memcpy(&h16, h + 6, 2);
            width = w16;
            height = h16;
        } else {
            width = std::int32_t(readU32(h + 4));
            height = std::int32_t(readU32(h + 8));
        }
        height = height < 0 ? -height : height;
        if (width < 1 || height < 1 || width > Surface::kMaxSide || height > Surface::kMaxSide)
            return 0;

        PixelFormat format = PixelFormat::Mono1;
        const Palette* palette = g.palettes.get(g.defaultPalette());
        if (hdc != 0) {
            const DeviceContext* dc = g.dcs.get(hdc);
            if (!dc)
                return 0;
            format = dc->format();
            palette = &selectedPalette(g, *dc);
        }
        std::unique_ptr<Surface> surface = Surface::create(int(width), int(height), format);
        if (!surface)
            return 0;
        if ((init & CBM_INIT) != 0) {
            // The bitmap exists only once its bits are in, so a refused DIB leaves nothing.
            const std::size_t bmiHeader = declaredHeaderSize(bmi);
            if (bmiHeader == 0 || !bits)
                return 0;
            if (setDibBitsInto(*surface, *palette, 0, UINT(Surface::kMaxSide), bits, bmi, usage) == 0)
                return 0;
        }
        return int(g.bitmaps.insert(std::make_unique<Bitmap>(std::move(surface))));
    }));
}
