#include "tools/metafile-writer/MetafileWriter.h"

#include "platform/metafile/Metafile.h"

#include <algorithm>
#include <cstring>

namespace plt::metafile {

namespace {

std::uint16_t word(int v) { return std::uint16_t(v); }
std::uint16_t low(std::uint32_t v) { return std::uint16_t(v & 0xFFFF); }
std::uint16_t high(std::uint32_t v) { return std::uint16_t(v >> 16); }

void putWord(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t(v >> 8));
}

void putDword(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    putWord(out, low(v));
    putWord(out, high(v));
}

void putEntries(std::vector<std::uint8_t>& bytes, std::span<const PALETTEENTRY> entries)
{
    for (const PALETTEENTRY& e : entries) {
        bytes.push_back(e.peRed);
        bytes.push_back(e.peGreen);
        bytes.push_back(e.peBlue);
        bytes.push_back(e.peFlags);
    }
}

} // namespace

void MetafileWriter::record(std::uint16_t function, std::span<const std::uint16_t> words)
{
    const std::uint32_t size = 3 + std::uint32_t(words.size());
    records_.push_back(low(size));
    records_.push_back(high(size));
    records_.push_back(function);
    records_.insert(records_.end(), words.begin(), words.end());
    largestRecord_ = std::max(largestRecord_, size);
}

void MetafileWriter::record(std::uint16_t function, std::initializer_list<std::uint16_t> words)
{
    record(function, std::span<const std::uint16_t>(words.begin(), words.size()));
}

int MetafileWriter::createRecord(std::uint16_t function, std::span<const std::uint16_t> words)
{
    record(function, words);
    return takeSlot();
}

void MetafileWriter::recordWithBytes(std::uint16_t function, std::span<const std::uint16_t> words,
    std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint16_t> all(words.begin(), words.end());
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        all.push_back(std::uint16_t(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0)));
    record(function, all);
}

// ---- state ----

void MetafileWriter::setWindowOrg(int x, int y) { record(META_SETWINDOWORG, {word(y), word(x)}); }
void MetafileWriter::setWindowExt(int x, int y) { record(META_SETWINDOWEXT, {word(y), word(x)}); }
void MetafileWriter::setViewportOrg(int x, int y) { record(META_SETVIEWPORTORG, {word(y), word(x)}); }
void MetafileWriter::setViewportExt(int x, int y) { record(META_SETVIEWPORTEXT, {word(y), word(x)}); }
void MetafileWriter::offsetWindowOrg(int dx, int dy) { record(META_OFFSETWINDOWORG, {word(dy), word(dx)}); }
void MetafileWriter::offsetViewportOrg(int dx, int dy) { record(META_OFFSETVIEWPORTORG, {word(dy), word(dx)}); }

void MetafileWriter::scaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    record(META_SCALEWINDOWEXT, {word(yDenom), word(yNum), word(xDenom), word(xNum)});
}

void MetafileWriter::scaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    record(META_SCALEVIEWPORTEXT, {word(yDenom), word(yNum), word(xDenom), word(xNum)});
}

void MetafileWriter::setMapMode(int mode) { record(META_SETMAPMODE, {word(mode)}); }
void MetafileWriter::setBkColor(COLORREF color) { record(META_SETBKCOLOR, {low(color), high(color)}); }
void MetafileWriter::setBkMode(int mode) { record(META_SETBKMODE, {word(mode)}); }
void MetafileWriter::setTextColor(COLORREF color) { record(META_SETTEXTCOLOR, {low(color), high(color)}); }
void MetafileWriter::setTextAlign(UINT align) { record(META_SETTEXTALIGN, {word(int(align))}); }
void MetafileWriter::setTextCharacterExtra(int extra) { record(META_SETTEXTCHAREXTRA, {word(extra)}); }
void MetafileWriter::setRop2(int mode) { record(META_SETROP2, {word(mode)}); }
void MetafileWriter::setPolyFillMode(int mode) { record(META_SETPOLYFILLMODE, {word(mode)}); }
void MetafileWriter::setStretchBltMode(int mode) { record(META_SETSTRETCHBLTMODE, {word(mode)}); }
void MetafileWriter::saveDc() { record(META_SAVEDC, {}); }
void MetafileWriter::restoreDc(int savedDc) { record(META_RESTOREDC, {word(savedDc)}); }

// ---- clipping ----

void MetafileWriter::intersectClipRect(int left, int top, int right, int bottom)
{
    record(META_INTERSECTCLIPRECT, {word(bottom), word(right), word(top), word(left)});
}

void MetafileWriter::excludeClipRect(int left, int top, int right, int bottom)
{
    record(META_EXCLUDECLIPRECT, {word(bottom), word(right), word(top), word(left)});
}

void MetafileWriter::offsetClipRgn(int dx, int dy) { record(META_OFFSETCLIPRGN, {word(dy), word(dx)}); }
void MetafileWriter::selectClipRegion(int index) { record(META_SELECTCLIPREGION, {word(index)}); }

// ---- objects ----

int MetafileWriter::takeSlot()
{
    const auto free = std::find(slots_.begin(), slots_.end(), false);
    if (free != slots_.end()) {
        *free = true;
        return int(free - slots_.begin());
    }
    slots_.push_back(true);
    return int(slots_.size()) - 1;
}

int MetafileWriter::createPenIndirect(const LOGPEN& pen)
{
    record(META_CREATEPENINDIRECT, {word(int(pen.lopnStyle)), word(pen.lopnWidth.x), word(pen.lopnWidth.y),
        low(pen.lopnColor), high(pen.lopnColor)});
    return takeSlot();
}

int MetafileWriter::createBrushIndirect(const LOGBRUSH& brush)
{
    record(META_CREATEBRUSHINDIRECT, {word(int(brush.lbStyle)), low(brush.lbColor), high(brush.lbColor),
        word(brush.lbHatch)});
    return takeSlot();
}

int MetafileWriter::createFontIndirect(const LOGFONT& font)
{
    const std::uint16_t words[] = {word(font.lfHeight), word(font.lfWidth), word(font.lfEscapement),
        word(font.lfOrientation), word(font.lfWeight)};
    std::vector<std::uint8_t> bytes{font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
        font.lfOutPrecision, font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily};
    const std::size_t faceLength = strnlen(font.lfFaceName, LF_FACESIZE - 1);
    bytes.insert(bytes.end(), font.lfFaceName, font.lfFaceName + faceLength);
    bytes.resize(8 + LF_FACESIZE, 0);
    recordWithBytes(META_CREATEFONTINDIRECT, words, bytes);
    return takeSlot();
}

int MetafileWriter::createFontIndirect(std::string_view face, int height, int weight, bool italic)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return createFontIndirect(lf);
}

int MetafileWriter::createRectRegion(int left, int top, int right, int bottom)
{
    // nextInChain, objectType 6, objectCount, regionSize (bytes), scanCount, maxScan,
    // bounding box, then one scan: count, top, bottom, left, right, count.
    constexpr int kRegionBytes = 22 + 14;
    record(META_CREATEREGION, {0, 6, 0, 0, word(kRegionBytes), 1, 2, word(left), word(top), word(right), word(bottom),
        2, word(top), word(bottom), word(left), word(right), 2});
    return takeSlot();
}

int MetafileWriter::dibCreatePatternBrush(std::span<const std::uint8_t> packedDib, UINT usage)
{
    constexpr int kDibPattern = 5; // BS_DIBPATTERN
    const std::uint16_t words[] = {kDibPattern, word(int(usage))};
    recordWithBytes(META_DIBCREATEPATTERNBRUSH, words, packedDib);
    return takeSlot();
}

int MetafileWriter::createPalette(std::span<const PALETTEENTRY> entries)
{
    const std::uint16_t words[] = {0x0300, word(int(entries.size()))};
    std::vector<std::uint8_t> bytes;
    putEntries(bytes, entries);
    recordWithBytes(META_CREATEPALETTE, words, bytes);
    return takeSlot();
}

void MetafileWriter::selectObject(int index) { record(META_SELECTOBJECT, {word(index)}); }

void MetafileWriter::deleteObject(int index)
{
    record(META_DELETEOBJECT, {word(index)});
    if (index >= 0 && std::size_t(index) < slots_.size())
        slots_[std::size_t(index)] = false;
}

void MetafileWriter::selectPalette(int index) { record(META_SELECTPALETTE, {word(index)}); }
void MetafileWriter::realizePalette() { record(META_REALIZEPALETTE, {}); }

void MetafileWriter::setPaletteEntries(int start, std::span<const PALETTEENTRY> entries)
{
    const std::uint16_t words[] = {word(start), word(int(entries.size()))};
    std::vector<std::uint8_t> bytes;
    putEntries(bytes, entries);
    recordWithBytes(META_SETPALENTRIES, words, bytes);
}

void MetafileWriter::animatePalette(int start, std::span<const PALETTEENTRY> entries)
{
    const std::uint16_t words[] = {word(start), word(int(entries.size()))};
    std::vector<std::uint8_t> bytes;
    putEntries(bytes, entries);
    recordWithBytes(META_ANIMATEPALETTE, words, bytes);
}

void MetafileWriter::resizePalette(int count) { record(META_RESIZEPALETTE, {word(count)}); }

// ---- drawing ----

void MetafileWriter::moveTo(int x, int y) { record(META_MOVETO, {word(y), word(x)}); }
void MetafileWriter::lineTo(int x, int y) { record(META_LINETO, {word(y), word(x)}); }

void MetafileWriter::pointsRecord(std::uint16_t function, std::span<const POINT> points)
{
    std::vector<std::uint16_t> words{word(int(points.size()))};
    for (const POINT& p : points) {
        words.push_back(word(p.x));
        words.push_back(word(p.y));
    }
    record(function, words);
}

void MetafileWriter::polyline(std::span<const POINT> points) { pointsRecord(META_POLYLINE, points); }
void MetafileWriter::polygon(std::span<const POINT> points) { pointsRecord(META_POLYGON, points); }

void MetafileWriter::polyPolygon(std::span<const POINT> points, std::span<const int> counts)
{
    std::vector<std::uint16_t> words{word(int(counts.size()))};
    for (int c : counts)
        words.push_back(word(c));
    for (const POINT& p : points) {
        words.push_back(word(p.x));
        words.push_back(word(p.y));
    }
    record(META_POLYPOLYGON, words);
}

void MetafileWriter::rectangle(int left, int top, int right, int bottom)
{
    record(META_RECTANGLE, {word(bottom), word(right), word(top), word(left)});
}

void MetafileWriter::roundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    record(META_ROUNDRECT, {word(cornerHeight), word(cornerWidth), word(bottom), word(right), word(top), word(left)});
}

void MetafileWriter::ellipse(int left, int top, int right, int bottom)
{
    record(META_ELLIPSE, {word(bottom), word(right), word(top), word(left)});
}

void MetafileWriter::arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    record(META_ARC, {word(yEnd), word(xEnd), word(yStart), word(xStart), word(bottom), word(right), word(top),
        word(left)});
}

void MetafileWriter::chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    record(META_CHORD, {word(yEnd), word(xEnd), word(yStart), word(xStart), word(bottom), word(right), word(top),
        word(left)});
}

void MetafileWriter::pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    record(META_PIE, {word(yEnd), word(xEnd), word(yStart), word(xStart), word(bottom), word(right), word(top),
        word(left)});
}

void MetafileWriter::setPixel(int x, int y, COLORREF color)
{
    record(META_SETPIXEL, {low(color), high(color), word(y), word(x)});
}

void MetafileWriter::floodFill(int x, int y, COLORREF border)
{
    record(META_FLOODFILL, {low(border), high(border), word(y), word(x)});
}

void MetafileWriter::fillRegion(int regionIndex, int brushIndex)
{
    record(META_FILLREGION, {word(regionIndex), word(brushIndex)});
}

void MetafileWriter::paintRegion(int regionIndex) { record(META_PAINTREGION, {word(regionIndex)}); }

void MetafileWriter::patBlt(int x, int y, int cx, int cy, DWORD rop)
{
    record(META_PATBLT, {low(rop), high(rop), word(cy), word(cx), word(y), word(x)});
}

void MetafileWriter::textOut(int x, int y, std::string_view text)
{
    std::vector<std::uint16_t> words{word(int(text.size()))};
    for (std::size_t i = 0; i < text.size(); i += 2)
        words.push_back(std::uint16_t(std::uint8_t(text[i]) | (i + 1 < text.size() ? std::uint8_t(text[i + 1]) << 8 : 0)));
    words.push_back(word(y));
    words.push_back(word(x));
    record(META_TEXTOUT, words);
}

void MetafileWriter::extTextOut(int x, int y, UINT options, const RECT* rect, std::string_view text,
    std::span<const int> dx)
{
    constexpr UINT kRectOptions = 0x0002 | 0x0004; // ETO_OPAQUE, ETO_CLIPPED
    std::vector<std::uint16_t> words{word(y), word(x), word(int(text.size())), word(int(options))};
    if (rect && (options & kRectOptions) != 0) {
        for (int v : {rect->left, rect->top, rect->right, rect->bottom})
            words.push_back(word(v));
    }
    for (std::size_t i = 0; i < text.size(); i += 2)
        words.push_back(std::uint16_t(std::uint8_t(text[i]) | (i + 1 < text.size() ? std::uint8_t(text[i + 1]) << 8 : 0)));
    for (int d : dx)
        words.push_back(word(d));
    record(META_EXTTEXTOUT, words);
}

// ---- bitmaps ----

void MetafileWriter::stretchDib(int x, int y, int cx, int cy, int xs, int ys, int cxs, int cys,
    std::span<const std::uint8_t> packedDib, DWORD rop, UINT usage)
{
    const std::uint16_t words[] = {low(rop), high(rop), word(int(usage)), word(cys), word(cxs), word(ys), word(xs),
        word(cy), word(cx), word(y), word(x)};
    recordWithBytes(META_STRETCHDIB, words, packedDib);
}

void MetafileWriter::dibStretchBlt(int x, int y, int cx, int cy, int xs, int ys, int cxs, int cys,
    std::span<const std::uint8_t> packedDib, DWORD rop)
{
    const std::uint16_t words[] = {low(rop), high(rop), word(cys), word(cxs), word(ys), word(xs), word(cy), word(cx),
        word(y), word(x)};
    recordWithBytes(META_DIBSTRETCHBLT, words, packedDib);
}

void MetafileWriter::dibBitBlt(int x, int y, int cx, int cy, int xs, int ys, std::span<const std::uint8_t> packedDib,
    DWORD rop)
{
    const std::uint16_t words[] = {low(rop), high(rop), word(ys), word(xs), word(cy), word(cx), word(y), word(x)};
    recordWithBytes(META_DIBBITBLT, words, packedDib);
}

void MetafileWriter::setDibToDevice(int x, int y, int cx, int cy, int xs, int ys, int startScan, int numScans,
    std::span<const std::uint8_t> packedDib, UINT usage)
{
    const std::uint16_t words[] = {word(int(usage)), word(numScans), word(startScan), word(ys), word(xs), word(cy),
        word(cx), word(y), word(x)};
    recordWithBytes(META_SETDIBTODEV, words, packedDib);
}

// ---- output ----

std::vector<std::uint8_t> MetafileWriter::standard() const
{
    constexpr std::uint32_t kHeaderWords = 9;
    constexpr std::uint32_t kEndWords = 3;
    std::vector<std::uint8_t> out;
    out.reserve(2 * (kHeaderWords + records_.size() + kEndWords));
    putWord(out, 1);      // in memory
    putWord(out, 9);      // header words
    putWord(out, 0x0300); // version
    putDword(out, kHeaderWords + std::uint32_t(records_.size()) + kEndWords);
    putWord(out, std::uint16_t(slots_.size()));
    putDword(out, largestRecord_);
    putWord(out, 0);
    for (std::uint16_t w : records_)
        putWord(out, w);
    putDword(out, kEndWords);
    putWord(out, META_EOF);
    return out;
}

std::vector<std::uint8_t> MetafileWriter::placeable(int left, int top, int right, int bottom, int unitsPerInch) const
{
    const std::uint16_t header[] = {low(kPlaceableKey), high(kPlaceableKey), 0, word(left), word(top), word(right),
        word(bottom), word(unitsPerInch), 0, 0};
    std::uint16_t checksum = 0;
    std::vector<std::uint8_t> out;
    for (std::uint16_t w : header) {
        checksum ^= w;
        putWord(out, w);
    }
    putWord(out, checksum);
    const std::vector<std::uint8_t> body = standard();
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> MetafileWriter::clipboard(int mm, int xExt, int yExt, std::span<const ClipboardEntry> before) const
{
    constexpr std::size_t kEntryBytes = 89;
    constexpr std::size_t kNameBytes = 79;
    const std::vector<std::uint8_t> body = standard();
    std::vector<std::uint8_t> picture;
    for (int v : {mm, xExt, yExt, 0})
        putWord(picture, word(v));
    picture.insert(picture.end(), body.begin(), body.end());

    const std::size_t count = before.size() + 1;
    std::vector<std::uint8_t> out;
    putWord(out, kClipboardFileId);
    putWord(out, std::uint16_t(count));
    std::uint32_t offset = std::uint32_t(4 + count * kEntryBytes);
    auto putEntry = [&](std::uint16_t format, std::string_view name, std::size_t length) {
        putWord(out, format);
        putDword(out, std::uint32_t(length));
        putDword(out, offset);
        offset += std::uint32_t(length);
        const std::size_t start = out.size();
        out.resize(start + kNameBytes, 0);
        std::copy_n(name.begin(), std::min(name.size(), kNameBytes - 1), out.begin() + std::ptrdiff_t(start));
    };
    for (const ClipboardEntry& e : before)
        putEntry(e.format, e.name, e.data.size());
    putEntry(kClipboardMetafilePict, {}, picture.size());
    for (const ClipboardEntry& e : before)
        out.insert(out.end(), e.data.begin(), e.data.end());
    out.insert(out.end(), picture.begin(), picture.end());
    return out;
}

} // namespace plt::metafile
