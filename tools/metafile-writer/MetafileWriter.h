// Builds a standard metafile in memory, one record at a time, for tests, fuzz seeds and the
// sample pictures.
//
// Rules:
// - every value is stored as the format stores it: coordinates and counts cut to 16 bits,
//   colours and raster operations as two words, low word first; strings and DIBs padded to
//   a whole number of words;
// - the create* calls put their object into the first free slot of the playback's handle
//   table, as playback will, and return that slot's index; deleteObject frees it. The header
//   counts the largest table the records need and the largest record;
// - nothing is checked: a test may write any record, sound or not, with record().
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/GdiRecords.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plt::metafile {

// An entry of a clipboard file that comes before the metafile picture.
struct ClipboardEntry {
    std::uint16_t format = 0; // CF_TEXT is 1
    std::string name;         // at most 78 characters are kept
    std::vector<std::uint8_t> data;
};

class MetafileWriter {
public:
    static constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
    static constexpr std::uint16_t kClipboardFileId = 0xC350;
    static constexpr std::uint16_t kClipboardMetafilePict = 3;

    // Any record: its function and its parameter words in file order.
    void record(std::uint16_t function, std::span<const std::uint16_t> words);
    void record(std::uint16_t function, std::initializer_list<std::uint16_t> words);
    // Any record that creates an object, written as record() does; returns the slot index.
    int createRecord(std::uint16_t function, std::span<const std::uint16_t> words);

    // ---- state ----
    void setWindowOrg(int x, int y);
    void setWindowExt(int x, int y);
    void setViewportOrg(int x, int y);
    void setViewportExt(int x, int y);
    void offsetWindowOrg(int dx, int dy);
    void offsetViewportOrg(int dx, int dy);
    void scaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void scaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    void setMapMode(int mode);
    void setBkColor(COLORREF color);
    void setBkMode(int mode);
    void setTextColor(COLORREF color);
    void setTextAlign(UINT align);
    void setTextCharacterExtra(int extra);
    void setRop2(int mode);
    void setPolyFillMode(int mode);
    void setStretchBltMode(int mode);
    void saveDc();
    void restoreDc(int savedDc = -1);

    // ---- clipping ----
    void intersectClipRect(int left, int top, int right, int bottom);
    void excludeClipRect(int left, int top, int right, int bottom);
    void offsetClipRgn(int dx, int dy);
    void selectClipRegion(int index);

    // ---- objects: each create* returns the slot index the object gets ----
    int createPenIndirect(const LOGPEN& pen);
    int createBrushIndirect(const LOGBRUSH& brush);
    int createFontIndirect(const LOGFONT& font);
    int createFontIndirect(std::string_view face, int height, int weight, bool italic);
    // A rectangle region (device coordinates), as one scan of one span.
    int createRectRegion(int left, int top, int right, int bottom);
    // A pattern brush of a packed DIB (header, colour table, bits).
    int dibCreatePatternBrush(std::span<const std::uint8_t> packedDib, UINT usage);
    int createPalette(std::span<const PALETTEENTRY> entries);
    void selectObject(int index);
    void deleteObject(int index);
    void selectPalette(int index);
    void realizePalette();
    void setPaletteEntries(int start, std::span<const PALETTEENTRY> entries);
    void animatePalette(int start, std::span<const PALETTEENTRY> entries);
    void resizePalette(int count);

    // ---- drawing ----
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void polyline(std::span<const POINT> points);
    void polygon(std::span<const POINT> points);
    void polyPolygon(std::span<const POINT> points, std::span<const int> counts);
    void rectangle(int left, int top, int right, int bottom);
    void roundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void ellipse(int left, int top, int right, int bottom);
    void arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    void chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    void pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    void setPixel(int x, int y, COLORREF color);
    void floodFill(int x, int y, COLORREF border);
    void fillRegion(int regionIndex, int brushIndex);
    void paintRegion(int regionIndex);
    void patBlt(int x, int y, int cx, int cy, DWORD rop);
    void textOut(int x, int y, std::string_view text);
    // `rect` is stored when ETO_OPAQUE or ETO_CLIPPED uses it (it may be null otherwise);
    // `dx`, when not empty, holds one advance per character.
    void extTextOut(int x, int y, UINT options, const RECT* rect, std::string_view text, std::span<const int> dx = {});

    // ---- bitmaps: `packedDib` is a header, its colour table and the bits ----
    void stretchDib(int x, int y, int cx, int cy, int xs, int ys, int cxs, int cys,
        std::span<const std::uint8_t> packedDib, DWORD rop, UINT usage = 0);
    void dibStretchBlt(int x, int y, int cx, int cy, int xs, int ys, int cxs, int cys,
        std::span<const std::uint8_t> packedDib, DWORD rop);
    void dibBitBlt(int x, int y, int cx, int cy, int xs, int ys, std::span<const std::uint8_t> packedDib, DWORD rop);
    void setDibToDevice(int x, int y, int cx, int cy, int xs, int ys, int startScan, int numScans,
        std::span<const std::uint8_t> packedDib, UINT usage = 0);

    // ---- output ----
    // The header, the records and the end record.
    std::vector<std::uint8_t> standard() const;
    // The 22-byte placeable header (bounding box in the picture's logical units, and how
    // many of them make an inch), then standard().
    std::vector<std::uint8_t> placeable(int left, int top, int right, int bottom, int unitsPerInch) const;
    // A clipboard file: `before`, then one metafile picture entry (METAFILEPICT and standard()).
    std::vector<std::uint8_t> clipboard(int mm, int xExt, int yExt, std::span<const ClipboardEntry> before = {}) const;

    int objectSlots() const { return int(slots_.size()); }
    std::uint32_t largestRecord() const { return largestRecord_; }

private:
    int takeSlot();
    // Appends a record whose parameters end with `bytes`, padded to a whole word.
    void recordWithBytes(std::uint16_t function, std::span<const std::uint16_t> words, std::span<const std::uint8_t> bytes);
    void pointsRecord(std::uint16_t function, std::span<const POINT> points);

    std::vector<std::uint16_t> records_; // every record, size and function words included
    std::vector<bool> slots_;            // taken slots of the handle table
    std::uint32_t largestRecord_ = 3;    // the end record
};

} // namespace plt::metafile
