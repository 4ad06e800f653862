// Records that draw: lines, shapes, pixels, pattern blits, flood fills and regions.
// Coordinates are stored y before x and corners bottom-right before top-left: the reverse
// of the calls' argument order.
#include "platform/gdi/Gdi.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/ObjectSlots.h"
#include "platform/metafile/PlayScratch.h"
#include "platform/metafile/RecordHandler.h"

namespace plt::metafile {

namespace {

// `count` points stored as x, y pairs from word `at`; empty when they reach past the record.
std::span<const POINT> pointsOf(const RecordParams& p, std::size_t at, std::size_t count)
{
    // Tested before any scratch is requested, so a count larger than the record costs no memory: 3
    // points from word 1 need 7 words.
    if (!p.has(at + 2 * count))
        return {};
    std::span<POINT> points = pointScratch(count);
    for (std::size_t i = 0; i < count; ++i)
        points[i] = {p.integer(at + 2 * i), p.integer(at + 2 * i + 1)};
    return points;
}

// A count, then the points.
template <BOOL (*Draw)(HDC, const POINT*, int)>
void playPoints(const PlayContext& c, const RecordParams& p)
{
    const std::size_t count = p.word(0);
    const std::span<const POINT> points = pointsOf(p, 1, count);
    // An unreadable list comes back empty and so differs from its count; a count of 0 would match
    // that empty list, hence the second test.
    if (points.size() == count && count > 0)
        Draw(c.hdc, points.data(), int(count));
}

// A polygon count, the point count of each, then all the points.
void polyPolygon(const PlayContext& c, const RecordParams& p)
{
    const std::size_t polygons = p.word(0);
    // The counts themselves must lie in the record before the loop reads them.
    if (polygons == 0 || !p.has(1 + polygons))
        return;
    const std::span<int> counts = intScratch(polygons);
    std::size_t total = 0;
    for (std::size_t i = 0; i < polygons; ++i) {
        counts[i] = p.word(1 + i);
        total += std::size_t(counts[i]);
    }
    // The points follow the last count: with 2 polygons of 3 and 4 points they start at word 3,
    // total 7, and the record must hold 3 + 14 = 17 words.
    const std::span<const POINT> points = pointsOf(p, 1 + polygons, total);
    if (points.size() == total)
        PolyPolygon(c.hdc, points.data(), counts.data(), int(polygons));
}

// Bottom, right, top, left, and for the curves the start and end points before them.
template <BOOL (*Draw)(HDC, int, int, int, int, int, int, int, int)>
void playCurve(const PlayContext& c, const RecordParams& p)
{
    // Word 7 is the left side and word 4 the bottom; words 3 and 2 are the start point's x and y,
    // words 1 and 0 the end point's.
    Draw(c.hdc, p.integer(7), p.integer(6), p.integer(5), p.integer(4), p.integer(3), p.integer(2), p.integer(1),
        p.integer(0));
}

// The drawing call is a template argument, so each instance is a plain function that fits the
// handler table. Word 3 is the left side, word 0 the bottom.
template <BOOL (*Draw)(HDC, int, int, int, int)>
void playBox(const PlayContext& c, const RecordParams& p)
{
    Draw(c.hdc, p.integer(3), p.integer(2), p.integer(1), p.integer(0));
}

// Records name an object by its slot in the handle table, not by a handle, so word i is looked up
// among the playback's slots.
HGDIOBJ objectNamed(const PlayContext& c, const RecordParams& p, std::size_t i) { return objectAt(c.slots, p.word(i)); }

// The number in each entry covers the words its handler reads without a check of its own: 8 for
// the curves, but 1 for the point lists, which test the rest themselves. Raise it when a handler
// reads further.
constexpr RecordHandler kHandlers[] = {
    {META_MOVETO, 2, [](const PlayContext& c, const RecordParams& p) { MoveTo(c.hdc, p.integer(1), p.integer(0)); }},
    {META_LINETO, 2, [](const PlayContext& c, const RecordParams& p) { LineTo(c.hdc, p.integer(1), p.integer(0)); }},
    {META_POLYLINE, 1, playPoints<Polyline>},
    {META_POLYGON, 1, playPoints<Polygon>},
    {META_POLYPOLYGON, 1, polyPolygon},
    {META_RECTANGLE, 4, playBox<Rectangle>},
    {META_ELLIPSE, 4, playBox<Ellipse>},
    {META_ROUNDRECT, 6,
        [](const PlayContext& c, const RecordParams& p) {
            // The corner ellipse's height and width come first, in words 0 and 1, ahead of the
            // box.
            RoundRect(c.hdc, p.integer(5), p.integer(4), p.integer(3), p.integer(2), p.integer(1), p.integer(0));
        }},
    {META_ARC, 8, playCurve<Arc>},
    {META_CHORD, 8, playCurve<Chord>},
    {META_PIE, 8, playCurve<Pie>},
    {META_SETPIXEL, 4,
        [](const PlayContext& c, const RecordParams& p) { SetPixel(c.hdc, p.integer(3), p.integer(2), p.dword(0)); }},
    {META_PATBLT, 6,
        [](const PlayContext& c, const RecordParams& p) {
            // The raster operation fills words 0 and 1, so height, width, y and x follow from word
            // 2.
            PatBlt(c.hdc, p.integer(5), p.integer(4), p.integer(3), p.integer(2), p.dword(0));
        }},
    {META_FLOODFILL, 4,
        [](const PlayContext& c, const RecordParams& p) { FloodFill(c.hdc, p.integer(3), p.integer(2), p.dword(0)); }},
    {META_EXTFLOODFILL, 5,
        [](const PlayContext& c, const RecordParams& p) {
            // The fill type in word 0 moves the colour to words 1 and 2, and the point one word
            // further than in a plain flood fill.
            ExtFloodFill(c.hdc, p.integer(4), p.integer(3), p.dword(1), p.word(0));
        }},
    {META_FILLREGION, 2,
        [](const PlayContext& c, const RecordParams& p) { FillRgn(c.hdc, objectNamed(c, p, 0), objectNamed(c, p, 1)); }},
    {META_FRAMEREGION, 4,
        [](const PlayContext& c, const RecordParams& p) {
            // Region, then brush, then the frame's height before its width, which the call takes
            // the other way round.
            FrameRgn(c.hdc, objectNamed(c, p, 0), objectNamed(c, p, 1), p.integer(3), p.integer(2));
        }},
    {META_INVERTREGION, 1, [](const PlayContext& c, const RecordParams& p) { InvertRgn(c.hdc, objectNamed(c, p, 0)); }},
    {META_PAINTREGION, 1, [](const PlayContext& c, const RecordParams& p) { PaintRgn(c.hdc, objectNamed(c, p, 0)); }},
};

} // namespace

// The table has static storage, so the span stays valid after the return.
std::span<const RecordHandler> drawRecordHandlers() { return kHandlers; }

} // namespace plt::metafile
