// The pattern dissolves and the pixel fade.
//
// PatternDissolve (effects 28 to 33) tiles the target with an 8 x 8 monochrome pattern that
// grows frame by frame until it is solid: a set bit shows the new image, a clear one what the
// target shows. Each frame is composed off screen from the target as it is (the old picture
// where the bit is clear, black where it is set) ORed with the picture (black where the bit is
// clear) and put on the target in one copy, so a pixel that once showed the new image keeps
// it and the screen never flickers. The work DCs' brush origin is their own origin, which
// lies on the target's top-left corner: the pattern is aligned with the target.
//
// PixelFade (effect 39) copies the picture one pixel at a time in the engine's scrambled
// order, with dwRop, and makes a frame step after every 20 pixels. The 20 pixels of a step go
// to the platform in one call: at 1080p they are two million copies, each a miss in two
// frames, and one call per pixel would leave no room for those misses to overlap.
#include "effects/EffectKit.h"
#include "effects/Families.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace effects {

namespace {

// A pattern as a monochrome bitmap of 8 x 8 pixels holds it: rows 2 bytes wide, the first
// byte of a row its 8 pixels (bit 7 the leftmost), the second 0.
constexpr int kPatternRows = 8;
constexpr int kRowBytes = 2;
constexpr int kPatternBytes = kPatternRows * kRowBytes;

using PatternRows = std::array<std::uint8_t, kPatternRows>;

// The patterns of the six dissolves one after the other, in the order of the effects; each
// dissolve ends with a solid pattern, so its last frame is the whole new image.
constexpr PatternRows kPatternList[] = {
    // Small diamonds (8).
    {0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x18, 0x3C, 0x3C, 0x18, 0x00, 0x00},
    {0x00, 0x18, 0x3C, 0x7E, 0x7E, 0x3C, 0x18, 0x00},
    {0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18},
    {0x3C, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x3C},
    {0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    // Small horizontal lines (8).
    {0x80, 0x01, 0x80, 0x01, 0x80, 0x01, 0x80, 0x01},
    {0xC0, 0x03, 0xC0, 0x03, 0xC0, 0x03, 0xC0, 0x03},
    {0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07},
    {0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F},
    {0xF8, 0x1F, 0xF8, 0x1F, 0xF8, 0x1F, 0xF8, 0x1F},
    {0xFC, 0x3F, 0xFC, 0x3F, 0xFC, 0x3F, 0xFC, 0x3F},
    {0xFE, 0x7F, 0xFE, 0x7F, 0xFE, 0x7F, 0xFE, 0x7F},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    // Small triangles (15).
    {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xC0, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xE0, 0xC0, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xF0, 0xE0, 0xC0, 0x80, 0x00, 0x00, 0x00, 0x00},
    {0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00, 0x00, 0x00},
    {0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00, 0x00},
    {0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00},
    {0xFF, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80},
    {0xFF, 0xFF, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0},
    {0xFF, 0xFF, 0xFF, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFC, 0xF8, 0xF0},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFC, 0xF8},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFC},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    // Small hatch (6).
    {0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
    {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    // Small X (7).
    {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x24, 0x18, 0x18, 0x24, 0x00, 0x00},
    {0x00, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x00},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0x99, 0x42, 0x24, 0x99, 0x99, 0x24, 0x42, 0x99},
    {0xBD, 0x5A, 0xA5, 0xDB, 0xDB, 0xA5, 0x5A, 0xBD},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    // Small smiles (8).
    {0x10, 0x10, 0x10, 0x10, 0x00, 0x00, 0x10, 0x00},
    {0x38, 0x38, 0x10, 0x38, 0x28, 0x00, 0x38, 0x00},
    {0x7C, 0x7C, 0x54, 0x7C, 0x28, 0x44, 0x7C, 0x00},
    {0x7C, 0xFE, 0xD6, 0xFE, 0xBA, 0xC6, 0x7C, 0x00},
    {0xFD, 0xFF, 0xD7, 0xFF, 0xBB, 0xC7, 0xFD, 0x81},
    {0xFF, 0xFF, 0xD7, 0xFF, 0xEB, 0xC7, 0xFF, 0xC3},
    {0xFF, 0xFF, 0xF7, 0xFF, 0xEF, 0xE7, 0xFF, 0xE7},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
};

// The patterns as the bitmap bits they are made from.
constexpr auto kPatternBits = [] {
    std::array<std::uint8_t, std::size(kPatternList) * kPatternBytes> bits{};
    for (std::size_t i = 0; i < std::size(kPatternList); ++i)
        for (std::size_t row = 0; row < kPatternRows; ++row)
            bits[i * kPatternBytes + row * kRowBytes] = kPatternList[i][row];
    return bits;
}();
static_assert(kPatternBits.size() == 832, "52 patterns of 16 bytes");

// The patterns of one dissolve: nPatternSize patterns from the first.
constexpr std::span<const std::uint8_t> patternTable(int first, int nPatternSize)
{
    return std::span(kPatternBits).subspan(std::size_t(first) * kPatternBytes, std::size_t(nPatternSize) * kPatternBytes);
}

constexpr auto kDiamonds = patternTable(0, 8);
constexpr auto kHorizontalLines = patternTable(8, 8);
constexpr auto kTriangles = patternTable(16, 15);
constexpr auto kHatch = patternTable(31, 6);
constexpr auto kX = patternTable(37, 7);
constexpr auto kSmiles = patternTable(44, 8);
static_assert(kSmiles.data() + kSmiles.size() == kPatternBits.data() + kPatternBits.size());

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// PatternDissolve. It has no raster operation: the frames are composed with MERGECOPY
// (brush AND source), SRCPAINT and SRCCOPY whatever the request's dwRop. Returns 1, or
// OutOfMemory() when a work DC or bitmap cannot be had; a pattern or brush that cannot be had
// ends the frames there, with TRANSSTATUS out of memory.
WORD patternDissolve(const EffectCall& c, std::span<const std::uint8_t> table)
{
    const int cx = c.cxDest;
    const int cy = c.cyDest;
    if (cx <= 0 || cy <= 0)
        return 1;
    // Both compatible with the picture, so that the copies between them are plain.
    WorkBitmap old(c.hdcSrc, cx, cy);
    WorkBitmap fresh(c.hdcSrc, cx, cy);
    if (!old || !fresh)
        return OutOfMemory();
    SetTextColor(old.dc(), kWhite);
    SetBkColor(old.dc(), kBlack);
    SetTextColor(fresh.dc(), kBlack);
    SetBkColor(fresh.dc(), kWhite);
    for (std::size_t at = 0; at < table.size(); at += kPatternBytes) {
        // A brush's set bits take the DC's background colour, its clear bits the text colour:
        // on the old DC the set bits AND to black, on the new DC the clear bits do.
        scoped::Object pattern(CreateBitmap(8, kPatternRows, 1, 1, table.data() + at));
        scoped::Object brush(pattern ? CreatePatternBrush(pattern.get()) : 0);
        if (!brush)
            return EndedForLackOfMemory();
        {
            scoped::Selection selected(old.dc(), brush.get());
            BitBlt(old.dc(), 0, 0, cx, cy, c.hdcDest, c.xDest, c.yDest, MERGECOPY);
        }
        {
            scoped::Selection selected(fresh.dc(), brush.get());
            BitBlt(fresh.dc(), 0, 0, cx, cy, c.hdcSrc, c.xSrc, c.ySrc, MERGECOPY);
        }
        BitBlt(old.dc(), 0, 0, cx, cy, fresh.dc(), 0, 0, SRCPAINT);
        BitBlt(c.hdcDest, c.xDest, c.yDest, cx, cy, old.dc(), 0, 0, SRCCOPY);
        if (engine::FrameStep())
            break;
    }
    return 1;
}

constexpr std::uint32_t kPixelsPerStep = 20;

// PixelFade. Returns the result of the last BitBlt, 1 when there was none.
WORD pixelFade(const EffectCall& c)
{
    const std::uint32_t w = c.cxDest > 0 ? std::uint32_t(c.cxDest) : 0;
    const std::uint32_t h = c.cyDest > 0 ? std::uint32_t(c.cyDest) : 0;
    const std::uint32_t n = w * h;
    RandomOrder order(n);
    BOOL result = TRUE;
    std::array<POINT, kPixelsPerStep> step;
    for (std::uint32_t i = 0; i < n; i += kPixelsPerStep) {
        const std::uint32_t count = std::min(kPixelsPerStep, n - i);
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint32_t v = order.next();
            step[k] = POINT{int(v % w), int(v / w)};
        }
        result = BitBltPixels(c.hdcDest, c.xDest, c.yDest, c.hdcSrc, c.xSrc, c.ySrc, step.data(), int(count), c.dwRop);
        if (count == kPixelsPerStep && engine::FrameStep())
            break;
    }
    return WORD(result);
}

// ---- step models: a frame per pattern; the pixel fade a frame per 20 pixels ---------------

constexpr const char* kPatternCount = "a frame per pattern of its table, whatever the size";

template <const auto& Table>
constexpr engine::StepModel kPatternModel{[](int, int, int cx, int cy) -> std::int64_t {
    return cx > 0 && cy > 0 ? std::int64_t(Table.size() / kPatternBytes) : 0;
}, engine::StepKnobs::None, 0, 0, false, kPatternCount};

constexpr engine::StepModel kPixelFadeModel{[](int, int, int cx, int cy) -> std::int64_t {
    return cx > 0 && cy > 0 ? std::int64_t(cx) * cy / kPixelsPerStep : 0;
}, engine::StepKnobs::None, 0, 0, false, "a frame per 20 pixels of the target: the pixels set the count"};

using Call = const EffectCall&;
constexpr RegisteredEffect kDissolves[] = {
    {28, CallingShape::Pattern, [](Call c) { return patternDissolve(c, kDiamonds); }, kPatternModel<kDiamonds>},
    {29, CallingShape::Pattern, [](Call c) { return patternDissolve(c, kHorizontalLines); },
        kPatternModel<kHorizontalLines>},
    {30, CallingShape::Pattern, [](Call c) { return patternDissolve(c, kTriangles); }, kPatternModel<kTriangles>},
    {31, CallingShape::Pattern, [](Call c) { return patternDissolve(c, kHatch); }, kPatternModel<kHatch>},
    {32, CallingShape::Pattern, [](Call c) { return patternDissolve(c, kX); }, kPatternModel<kX>},
    {33, CallingShape::Pattern, [](Call c) { return patternDissolve(c, kSmiles); }, kPatternModel<kSmiles>},
    {39, CallingShape::NoGrain, pixelFade, kPixelFadeModel, true},
};

} // namespace

std::span<const RegisteredEffect> DissolveFamily() { return kDissolves; }

} // namespace effects
