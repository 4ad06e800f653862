// Records that create drawing objects into the handle table, select them and delete them.
//
// A creation record whose object the platform refuses (a pen or brush style it does not
// know, a bitmap of a foreign depth) or that cannot be read (a region scan past the record,
// a font cut short) still takes its slot, with an object that draws nothing (the system
// font for a font): later records count slots as the writer did, so their indexes keep
// naming the objects the writer meant. The same holds for the creation records of device
// bitmaps and of the oldest brush record, which the player does not make.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/kernel/Kernel.h"
#include "platform/metafile/Bitmap16.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/ObjectSlots.h"
#include "platform/metafile/RecordHandler.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace plt::metafile {

namespace {

void createPen(const PlayContext& c, const RecordParams& p)
{
    constexpr UINT kStyleBits = 0x000F; // higher bits are end-cap and join flags of later writers
    LOGPEN pen{p.word(0) & kStyleBits, {p.integer(1), p.integer(2)}, p.dword(3)};
    storeObject(c.slots, CreatePenIndirect(&pen), ObjectKind::Pen);
}

void createBrush(const PlayContext& c, const RecordParams& p)
{
    const UINT style = p.word(0);
    HBRUSH brush = 0;
    // BS_PATTERN and BS_DIBPATTERN would take a handle or a block from the record here:
    // they only come in their own records.
    if (style == BS_SOLID || style == BS_NULL || style == BS_HATCHED) {
        LOGBRUSH lb{style, p.dword(1), p.integer(3)};
        brush = CreateBrushIndirect(&lb);
    }
    storeObject(c.slots, brush, ObjectKind::Brush);
}

// LOGFONT as stored: five words, eight bytes, then the face name, which writers cut after
// its terminating zero or pad to 32 bytes.
void createFont(const PlayContext& c, const RecordParams& p)
{
    LOGFONT lf{};
    lf.lfHeight = p.integer(0);
    lf.lfWidth = p.integer(1);
    lf.lfEscapement = p.integer(2);
    lf.lfOrientation = p.integer(3);
    lf.lfWeight = p.integer(4);
    const std::span<const std::uint8_t> bytes = p.bytesFrom(5);
    lf.lfItalic = bytes[0];
    lf.lfUnderline = bytes[1];
    lf.lfStrikeOut = bytes[2];
    lf.lfCharSet = bytes[3];
    lf.lfOutPrecision = bytes[4];
    lf.lfClipPrecision = bytes[5];
    lf.lfQuality = bytes[6];
    lf.lfPitchAndFamily = bytes[7];
    const std::span<const std::uint8_t> face = bytes.subspan(8, std::min<std::size_t>(bytes.size() - 8, LF_FACESIZE - 1));
    const auto end = std::find(face.begin(), face.end(), std::uint8_t(0));
    std::copy(face.begin(), end, lf.lfFaceName);
    storeObject(c.slots, CreateFontIndirect(&lf), ObjectKind::Font);
}

// Bitmap16 (seven words, its bits pointer unused), eighteen reserved bytes, the rows.
void createPatternBrush(const PlayContext& c, const RecordParams& p)
{
    constexpr std::size_t kBitsAt = 7 + 9;
    HBRUSH brush = 0;
    if (HBITMAP bitmap = bitmapOfBitmap16(p, 0, kBitsAt)) {
        brush = CreatePatternBrush(bitmap);
        DeleteObject(bitmap);
    }
    storeObject(c.slots, brush, ObjectKind::Brush);
}

// Style, colour usage, then a packed DIB to the end of the record.
void dibCreatePatternBrush(const PlayContext& c, const RecordParams& p)
{
    const UINT usage = p.word(0) == BS_PATTERN ? DIB_RGB_COLORS : p.word(1);
    const std::span<const std::uint8_t> dib = p.bytesFrom(2);
    HBRUSH brush = 0;
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(std::min<std::size_t>(dib.size(), 0xFFFFFFFFu)))) {
        if (void* bytes = GlobalLock(block)) {
            std::memcpy(bytes, dib.data(), dib.size());
            GlobalUnlock(block);
            brush = CreateDIBPatternBrush(block, usage);
        }
        GlobalFree(block);
    }
    storeObject(c.slots, brush, ObjectKind::Brush);
}

// nextInChain, objectType, objectCount (two words), regionSize, scanCount, maxScan, the
// bounding box; then each scan: a count of x values, top, bottom, the (left, right) pairs,
// the count again. A scan that reaches past the record leaves the slot to a stand-in.
void createRegion(const PlayContext& c, const RecordParams& p)
{
    const std::size_t scanCount = p.word(5);
    std::vector<gdi::Rect> rects;
    std::size_t at = 11;
    for (std::size_t scan = 0; scan < scanCount; ++scan) {
        const bool whole = p.has(at + 3) && p.word(at) % 2 == 0 && p.has(at + 3 + p.word(at) + 1);
        if (!whole) {
            storeObject(c.slots, 0, ObjectKind::Region);
            return;
        }
        const std::size_t xCount = p.word(at);
        const int top = p.integer(at + 1);
        const int bottom = p.integer(at + 2);
        for (std::size_t i = 0; i < xCount; i += 2)
            rects.push_back({p.integer(at + 3 + i), top, p.integer(at + 4 + i), bottom});
        at += 3 + xCount + 1;
    }
    gdi::Region region = gdi::Region::fromRects(rects);
    HGDIOBJ object = 0;
    if (region.complexity() != gdi::Complexity::Error)
        object = gdi::gdiState().regions.insert(std::make_unique<gdi::RegionObject>(std::move(region)));
    storeObject(c.slots, object, ObjectKind::Region);
}

void selectObject(const PlayContext& c, const RecordParams& p)
{
    // Palettes are selected by their own record.
    const HGDIOBJ object = objectAt(c.slots, p.word(0));
    if (object != 0 && kindOfHandle(object) != ObjectKind::Palette)
        SelectObject(c.hdc, object);
}

void selectClipRegion(const PlayContext& c, const RecordParams& p)
{
    const HGDIOBJ object = objectAt(c.slots, p.word(0));
    if (kindOfHandle(object) == ObjectKind::Region)
        SelectClipRgn(c.hdc, object);
}

constexpr RecordHandler kHandlers[] = {
    {META_CREATEPENINDIRECT, 5, createPen, ObjectKind::Pen},
    {META_CREATEBRUSHINDIRECT, 4, createBrush, ObjectKind::Brush},
    {META_CREATEFONTINDIRECT, 9, createFont, ObjectKind::Font},
    {META_CREATEPATTERNBRUSH, 16, createPatternBrush, ObjectKind::Brush},
    {META_DIBCREATEPATTERNBRUSH, 2, dibCreatePatternBrush, ObjectKind::Brush},
    {META_CREATEREGION, 11, createRegion, ObjectKind::Region},
    {META_CREATEBRUSH, 0, nullptr, ObjectKind::Brush},
    {META_CREATEBITMAPINDIRECT, 0, nullptr, ObjectKind::Bitmap},
    {META_CREATEBITMAP, 0, nullptr, ObjectKind::Bitmap},
    {META_SELECTOBJECT, 1, selectObject},
    {META_SELECTCLIPREGION, 1, selectClipRegion},
    {META_DELETEOBJECT, 1, [](const PlayContext& c, const RecordParams& p) { deleteObjectAt(c, p.word(0)); }},
};

} // namespace

std::span<const RecordHandler> objectRecordHandlers() { return kHandlers; }

} // namespace plt::metafile
