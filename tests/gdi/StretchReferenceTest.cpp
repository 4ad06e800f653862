// StretchBlt against a per-pixel reference written here from the call's documented meaning,
// on seeded random cases: any source and destination extents (shrinking, growing, one
// pixel, ratios that are not whole numbers, huge ones), mirroring by negative extents,
// clipping by the destination surface, by the DC's clip and by the source surface, the
// three stretch modes, every raster operation with every kind of brush, on both display
// kinds with monochrome sources and destinations, and the driver's transparent blits.
//
// The rules the reference follows:
// - A span is an origin and a nonzero extent in device pixels; a negative extent counts
//   back from its origin, origin included (the platform's mirror idiom). Opposite signs of
//   the source and destination extents mirror the picture.
// - The destination span of n pixels is laid over the source span of m pixels, each
//   destination pixel covering m / n source pixels; a destination pixel shows the source
//   pixel in which its leading edge falls (pixel k: the source pixel i with
//   i <= k * m / n < i + 1). Growing repeats source pixels; shrinking keeps some and
//   eliminates the others. (The documentation does not fix which source pixel is kept;
//   this is the platform's choice, the one the kernel documents.)
// - Stretch modes (documented for SetStretchBltMode): BLACKONWHITE ANDs, WHITEONBLACK ORs
//   the eliminated pixels into the pixel kept before them, along each axis that shrinks;
//   COLORONCOLOR (STRETCH_DELETESCANS) drops them. The combination uses the pixel values of
//   the source's own format: the call compresses the source "in memory" first and then
//   copies the result, converting monochrome to colour and back as BitBlt does, and merges
//   pattern and destination last.
// - A destination pixel that reads a source pixel outside the source bitmap is left as it
//   was (the platform's rule for BitBlt too); an operation that does not use the source
//   never looks at it and paints the whole destination span. The null brush paints nothing
//   with an operation that uses the pattern.
// - Clip shapes are checked by plain rectangle tests, the elliptic one by PtInRegion (the
//   region code has its own tests).
//
// Replaying: a failure prints its seed. PELTRANO_STRETCH_SEED=<seed> runs that case alone
// (with the display kind named in the test's name), PELTRANO_STRETCH_CASES=<n> runs n cases
// per display instead of the default.
#include "GdiTestSupport.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace gditest;
using plt::gdi::PixelFormat;
using plt::gdi::Surface;

namespace {

constexpr int kDefaultCases = 500; // per display kind: about 0.1 s in a release build, 1 s under ASan

// ---- colours ---------------------------------------------------------------------------

// The colours of the DCs. On the palette display they are static colours whose indexes are
// fixed; on true colour a pixel is the RGB value; on monochrome white (1) is the brighter
// half.
constexpr COLORREF kText = RGB(255, 0, 0);  // destination text colour: monochrome 0 bits
constexpr COLORREF kBack = RGB(0, 0, 255);  // destination background: 1 bits, transparency key
constexpr COLORREF kBrush = RGB(0, 255, 0); // brush colour
constexpr COLORREF kGap = RGB(255, 255, 0); // source background: colour -> monochrome key



// The truth table of a ternary raster operation applied bit by bit.
std::uint32_t rop3(std::uint8_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d, std::uint32_t mask)
{
    std::uint32_t r = 0;
    for (int bit = 0; bit < 32; ++bit) {
        unsigned index = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        r |= ((rop >> index) & 1u) << bit;
    }
    return r & mask;
}

// Whether the result of an operation depends on the source (on the pattern): whether some
// row of its truth table changes when only that input changes.
bool dependsOn(std::uint8_t rop, int inputBit)
{
    for (unsigned index = 0; index < 8; ++index)
        if (((rop >> index) & 1) != ((rop >> (index ^ unsigned(inputBit))) & 1))
            return true;
    return false;
}
bool usesSource(std::uint8_t rop) { return dependsOn(rop, 2); }
bool usesPattern(std::uint8_t rop) { return dependsOn(rop, 4); }

// ---- one case --------------------------------------------------------------------------

enum class BrushKind { Solid, Hatch, MonoPattern, ColorPattern, Null };
enum class ClipKind { None, Intersect, Exclude, TwoRects, Ellipse };

const char* brushName(BrushKind b)
{
    static const char* names[] = {"solid", "hatch", "mono pattern", "colour pattern", "null"};
    return names[int(b)];
}
const char* clipName(ClipKind c)
{
    static const char* names[] = {"none", "IntersectClipRect", "ExcludeClipRect", "two rectangles", "ellipse"};
    return names[int(c)];
}
const char* modeName(int mode)
{
    return mode == BLACKONWHITE ? "BLACKONWHITE" : mode == WHITEONBLACK ? "WHITEONBLACK" : "COLORONCOLOR";
}

struct Case {
    unsigned seed = 0;
    bool srcMono = false, dstMono = false;
    int srcW = 1, srcH = 1, dstW = 1, dstH = 1;
    int x = 0, y = 0, cx = 1, cy = 1;     // destination rectangle, logical
    int xs = 0, ys = 0, cxs = 1, cys = 1; // source rectangle, logical
    int mode = COLORONCOLOR;
    std::uint8_t rop = 0xCC;
    BrushKind brush = BrushKind::Solid;
    int brushOrgX = 0, brushOrgY = 0;
    ClipKind clip = ClipKind::None;
    RECT clipA{}, clipB{};
    bool transparent = false;            // destination in background mode NEWTRANSPARENT
    int viewportX = 0, viewportY = 0;    // destination: device = logical + viewport origin
    int windowX = 0, windowY = 0;        // source: device = logical - window origin
};

std::string describe(const Case& c, const char* display)
{
    std::ostringstream o;
    o << "seed " << c.seed << " on the " << display << " display; replay it alone with\n"
      << "  PELTRANO_STRETCH_SEED=" << c.seed << " gdi_tests --gtest_filter='StretchReference/*/" << display << "'\n"
      << "  source " << (c.srcMono ? "mono " : "colour ") << c.srcW << "x" << c.srcH << ", destination "
      << (c.dstMono ? "mono " : "colour ") << c.dstW << "x" << c.dstH << "\n"
      << "  StretchBlt(dst, " << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy << ", src, " << c.xs << ", " << c.ys
      << ", " << c.cxs << ", " << c.cys << ", rop3 0x" << std::hex << int(c.rop) << std::dec << ")\n"
      << "  mode " << modeName(c.mode) << ", brush " << brushName(c.brush) << " at origin " << c.brushOrgX << ","
      << c.brushOrgY << ", clip " << clipName(c.clip);
    if (c.clip != ClipKind::None)
        o << " (" << c.clipA.left << "," << c.clipA.top << "," << c.clipA.right << "," << c.clipA.bottom << ")";
    if (c.clip == ClipKind::TwoRects)
        o << " + (" << c.clipB.left << "," << c.clipB.top << "," << c.clipB.right << "," << c.clipB.bottom << ")";
    o << (c.transparent ? ", NEWTRANSPARENT" : ", OPAQUE") << ", destination viewport origin " << c.viewportX << ","
      << c.viewportY << ", source window origin " << c.windowX << "," << c.windowY;
    return o.str();
}

class Dice {
public:
    explicit Dice(unsigned seed) : rng_(seed) {}
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return between(0, 99) < percent; }
    std::uint32_t bits() { return rng_(); }
    std::mt19937& engine() { return rng_; }

private:
    std::mt19937 rng_;
};

// A nonzero extent of `other`'s magnitude, a multiple or a fraction of it, one pixel, a
// huge one or anything up to a little beyond `size`; negative now and then.
int makeExtent(Dice& dice, int size, int other)
{
    const int o = other < 0 ? -other : other;
    int m = 1;
    switch (dice.between(0, 11)) {
    case 0: m = 1; break;
    case 1: m = o; break;
    case 2: m = o * dice.between(2, 5); break;
    case 3: m = std::max(1, o / dice.between(2, 5)); break;
    case 4: m = o + (dice.chance(50) ? 1 : -1); break;
    case 5: m = dice.between(200, 3000); break;
    default: m = dice.between(1, size + 8); break;
    }
    m = std::max(1, m);
    return dice.chance(30) ? -m : m;
}

// An origin for a span of `extent` over `size` pixels: mostly one that keeps the span on
// the surface when it fits, else anywhere around it.
int makeOrigin(Dice& dice, int size, int extent)
{
    const int m = extent < 0 ? -extent : extent;
    if (m <= size && dice.chance(60)) {
        int low = dice.between(0, size - m);
        return extent > 0 ? low : low + m - 1;
    }
    return dice.between(-6, size + 5);
}

RECT makeRect(Dice& dice, int w, int h)
{
    RECT r{};
    r.left = dice.between(-3, w - 1);
    r.top = dice.between(-3, h - 1);
    r.right = dice.between(r.left + 1, w + 3);
    r.bottom = dice.between(r.top + 1, h + 3);
    return r;
}

Case makeCase(unsigned seed)
{
    static const std::uint8_t namedRops[] = {0xCC, 0x66, 0x88, 0xEE, 0x44, 0x33, 0x11, 0xC0, 0xBB, 0xF0, 0xFB,
        0x5A, 0x55, 0x00, 0xFF, 0xB8, 0xE2, 0x1D, 0x6A, 0x96};
    Dice dice(seed);
    Case c;
    c.seed = seed;
    c.srcMono = dice.chance(25);
    c.dstMono = dice.chance(25);
    c.srcW = dice.chance(10) ? 1 : dice.between(1, 24);
    c.srcH = dice.chance(10) ? 1 : dice.between(1, 24);
    c.dstW = dice.between(1, 32);
    c.dstH = dice.between(1, 32);
    c.cxs = makeExtent(dice, c.srcW, dice.between(1, c.srcW));
    c.cys = makeExtent(dice, c.srcH, dice.between(1, c.srcH));
    c.cx = makeExtent(dice, c.dstW, c.cxs);
    c.cy = makeExtent(dice, c.dstH, c.cys);
    c.xs = makeOrigin(dice, c.srcW, c.cxs);
    c.ys = makeOrigin(dice, c.srcH, c.cys);
    c.x = makeOrigin(dice, c.dstW, c.cx);
    c.y = makeOrigin(dice, c.dstH, c.cy);
    static const int modes[] = {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR};
    c.mode = modes[dice.between(0, 2)];
    c.rop = dice.chance(50) ? namedRops[dice.between(0, int(std::size(namedRops)) - 1)] : std::uint8_t(dice.between(0, 255));
    c.brush = BrushKind(dice.between(0, 4));
    c.brushOrgX = dice.between(0, 7);
    c.brushOrgY = dice.between(0, 7);
    c.clip = dice.chance(40) ? ClipKind::None : ClipKind(dice.between(1, 4));
    c.clipA = makeRect(dice, c.dstW, c.dstH);
    c.clipB = makeRect(dice, c.dstW, c.dstH);
    c.transparent = dice.chance(25);
    if (dice.chance(25)) {
        c.viewportX = dice.between(-5, 5);
        c.viewportY = dice.between(-5, 5);
        c.windowX = dice.between(-5, 5);
        c.windowY = dice.between(-5, 5);
    }
    return c;
}

// ---- the reference ---------------------------------------------------------------------

// A span in device pixels; a negative extent counts back from the origin, origin included.
struct Span {
    int origin;
    int extent;

    int length() const { return extent < 0 ? -extent : extent; }
    // The index along the span of device coordinate p, or -1 when p is not on it.
    int indexOf(int p) const
    {
        long long k = extent > 0 ? (long long)p - origin : (long long)origin - p;
        return k >= 0 && k < length() ? int(k) : -1;
    }
    long long at(long long index) const { return extent > 0 ? origin + index : origin - index; }
};

// Source pixels read by destination pixel k of an axis: [first, last].
struct Run {
    long long first;
    long long last;
};

// Destination pixel k of n pixels over m source pixels: its leading edge lies at k * m / n
// source pixels; it keeps the source pixel i holding that edge (i * n <= k * m < (i + 1) * n).
// The search walks up from an estimate made in floating point, so the exact comparison
// decides.
long long keptPixel(long long k, long long m, long long n)
{
    long long i = (long long)((double)k * (double)m / (double)n);
    i = std::max(0LL, i - 2);
    while (!(i * n <= k * m && k * m < (i + 1) * n))
        ++i;
    return i;
}

Run sourceRun(long long k, long long m, long long n, bool combine)
{
    const long long kept = keptPixel(k, m, n);
    if (!combine || m <= n)
        return {kept, kept};
    // Shrinking with AND or OR: the pixels eliminated between this kept pixel and the next
    // one kept (by pixel k + 1; past the last pixel, the end of the source span) join it.
    const long long nextKept = k + 1 < n ? keptPixel(k + 1, m, n) : m;
    return {kept, nextKept - 1};
}

struct Picture {
    int w, h;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const { return px[std::size_t(y * w + x)]; }
};

Picture snapshot(const Surface& s)
{
    Picture p{s.width(), s.height(), {}};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            p.px.push_back(s.pixel(x, y));
    return p;
}

bool inRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Everything the reference needs besides the case.
struct World {
    PixelFormat srcFormat, dstFormat;
    Picture src, dstBefore;
    std::array<std::uint32_t, 64> pattern; // the brush's 8x8 pixels in the destination's format
    HRGN ellipse;                          // the clip region of ClipKind::Ellipse
};

bool clipped(const Case& c, const World& w, int x, int y)
{
    switch (c.clip) {
    case ClipKind::None: return false;
    case ClipKind::Intersect: return !inRect(c.clipA, x, y);
    case ClipKind::Exclude: return inRect(c.clipA, x, y);
    case ClipKind::TwoRects: return !inRect(c.clipA, x, y) && !inRect(c.clipB, x, y);
    case ClipKind::Ellipse: return !PtInRegion(w.ellipse, x, y);
    }
    return true;
}

Picture expectedPicture(const Case& c, const World& w)
{
    const Span dx{c.x + c.viewportX, c.cx}, dy{c.y + c.viewportY, c.cy};
    const Span sx{c.xs - c.windowX, c.cxs}, sy{c.ys - c.windowY, c.cys};
    const std::uint32_t mask = plt::gdi::pixelMask(w.dstFormat);
    const bool readsSource = usesSource(c.rop);
    const bool combine = c.mode == BLACKONWHITE || c.mode == WHITEONBLACK;
    Picture out = w.dstBefore;
    if (usesPattern(c.rop) && c.brush == BrushKind::Null)
        return out;
    for (int py = 0; py < out.h; ++py) {
        for (int px = 0; px < out.w; ++px) {
            const int kx = dx.indexOf(px), ky = dy.indexOf(py);
            if (kx < 0 || ky < 0 || clipped(c, w, px, py))
                continue;
            const std::uint32_t d = w.dstBefore.at(px, py);
            const std::uint32_t p = w.pattern[std::size_t(((py - c.brushOrgY) & 7) * 8 + ((px - c.brushOrgX) & 7))];
            std::uint32_t s = 0;
            if (readsSource) {
                const Run rx = sourceRun(kx, sx.length(), dx.length(), combine);
                const Run ry = sourceRun(ky, sy.length(), dy.length(), combine);
                // Every source pixel read must lie on the source bitmap.
                const long long x0 = sx.at(rx.first), x1 = sx.at(rx.last);
                const long long y0 = sy.at(ry.first), y1 = sy.at(ry.last);
                if (std::min(x0, x1) < 0 || std::max(x0, x1) >= w.src.w || std::min(y0, y1) < 0 || std::max(y0, y1) >= w.src.h)
                    continue;
                s = w.src.at(int(sx.at(rx.first)), int(sy.at(ry.first)));
                for (long long j = ry.first; j <= ry.last; ++j) {
                    for (long long i = rx.first; i <= rx.last; ++i) {
                        const std::uint32_t v = w.src.at(int(sx.at(i)), int(sy.at(j)));
                        s = c.mode == BLACKONWHITE ? (s & v) : c.mode == WHITEONBLACK ? (s | v) : s;
                    }
                }
                if (w.srcFormat == PixelFormat::Mono1 && w.dstFormat != PixelFormat::Mono1)
                    s = physical(s ? kBack : kText, w.dstFormat);
                else if (w.srcFormat != PixelFormat::Mono1 && w.dstFormat == PixelFormat::Mono1)
                    s = s == physical(kGap, w.srcFormat) ? 1 : 0;
                if (c.transparent && w.dstFormat != PixelFormat::Mono1 && s == physical(kBack, w.dstFormat))
                    continue; // the driver leaves the destination where the source shows the key
            }
            out.px[std::size_t(py * out.w + px)] = rop3(c.rop, p, s, d, mask);
        }
    }
    return out;
}

// ---- running a case --------------------------------------------------------------------

// Source pixels: on colour bitmaps mostly the colours the conversions and the transparency
// look for, so that both outcomes of every comparison happen.
void fillSource(Surface& s, Dice& dice)
{
    const PixelFormat f = s.format();
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            std::uint32_t v = dice.bits();
            if (f != PixelFormat::Mono1) {
                switch (dice.between(0, 7)) {
                case 0:
                case 1: v = physical(kGap, f); break;
                case 2:
                case 3: v = physical(kBack, f); break;
                case 4: v = physical(kText, f); break;
                default: break;
                }
            }
            s.setPixel(x, y, v);
        }
    }
}

std::array<std::uint32_t, 64> patternPixels(BrushKind brush, const Surface& patternBits, PixelFormat df)
{
    std::array<std::uint32_t, 64> pattern{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::uint32_t v = 0;
            switch (brush) {
            case BrushKind::Solid:
            case BrushKind::Null: v = physical(kBrush, df); break;
            case BrushKind::Hatch: v = physical((x == y || x + y == 7) ? kBrush : kBack, df); break;
            case BrushKind::MonoPattern: v = physical(patternBits.pixel(x, y) ? kBack : kText, df); break;
            case BrushKind::ColorPattern:
                v = patternBits.pixel(x, y);
                if (df == PixelFormat::Mono1) // a colour pattern on monochrome: black or white, the nearer
                    v = physical(colorOf(v, patternBits.format()), df);
                break;
            }
            pattern[std::size_t(y * 8 + x)] = v;
        }
    }
    return pattern;
}

// Runs one case; true when the destination matches the reference.
bool runCase(const Case& c, const char* display)
{
    Dice dice(c.seed ^ 0x9E3779B9u);
    MemoryDc src(c.srcW, c.srcH, c.srcMono);
    MemoryDc dst(c.dstW, c.dstH, c.dstMono);
    MemoryDc patternBitmap(8, 8, c.brush == BrushKind::MonoPattern);
    fillSource(src.surface(), dice);
    fillRandom(dst.surface(), dice.engine());
    fillRandom(patternBitmap.surface(), dice.engine());

    SetTextColor(dst.dc, kText);
    SetBkColor(dst.dc, kBack);
    SetBkColor(src.dc, kGap);
    SetStretchBltMode(dst.dc, c.mode);
    if (c.transparent) {
        EXPECT_NE(SetBkMode(dst.dc, NEWTRANSPARENT), 0);
    }
    SetBrushOrg(dst.dc, c.brushOrgX, c.brushOrgY);

    HBRUSH brush = 0;
    switch (c.brush) {
    case BrushKind::Solid: brush = CreateSolidBrush(kBrush); break;
    case BrushKind::Hatch: brush = CreateHatchBrush(HS_DIAGCROSS, kBrush); break;
    case BrushKind::MonoPattern:
    case BrushKind::ColorPattern: brush = CreatePatternBrush(patternBitmap.bitmap); break;
    case BrushKind::Null: break;
    }
    HGDIOBJ oldBrush = SelectObject(dst.dc, brush ? HGDIOBJ(brush) : GetStockObject(NULL_BRUSH));

    // The clip is set while logical and device coordinates are still the same.
    HRGN ellipse = 0;
    switch (c.clip) {
    case ClipKind::None: break;
    case ClipKind::Intersect: IntersectClipRect(dst.dc, c.clipA.left, c.clipA.top, c.clipA.right, c.clipA.bottom); break;
    case ClipKind::Exclude: ExcludeClipRect(dst.dc, c.clipA.left, c.clipA.top, c.clipA.right, c.clipA.bottom); break;
    case ClipKind::TwoRects: {
        HRGN a = CreateRectRgn(c.clipA.left, c.clipA.top, c.clipA.right, c.clipA.bottom);
        HRGN b = CreateRectRgn(c.clipB.left, c.clipB.top, c.clipB.right, c.clipB.bottom);
        CombineRgn(a, a, b, RGN_OR);
        SelectClipRgn(dst.dc, a);
        DeleteObject(a);
        DeleteObject(b);
        break;
    }
    case ClipKind::Ellipse:
        ellipse = CreateEllipticRgn(c.clipA.left, c.clipA.top, c.clipA.right + 4, c.clipA.bottom + 4);
        SelectClipRgn(dst.dc, ellipse);
        break;
    }
    SetViewportOrg(dst.dc, c.viewportX, c.viewportY);
    SetWindowOrg(src.dc, c.windowX, c.windowY);

    World w{src.surface().format(), dst.surface().format(), snapshot(src.surface()), snapshot(dst.surface()),
        patternPixels(c.brush, patternBitmap.surface(), dst.surface().format()), ellipse};
    const Picture expected = expectedPicture(c, w);

    const BOOL ok = StretchBlt(dst.dc, c.x, c.y, c.cx, c.cy, src.dc, c.xs, c.ys, c.cxs, c.cys, DWORD(c.rop) << 16);
    const Picture actual = snapshot(dst.surface());

    SelectObject(dst.dc, oldBrush);
    if (brush)
        DeleteObject(brush);
    if (ellipse)
        DeleteObject(ellipse);

    int wrong = 0;
    std::ostringstream first, map;
    for (int y = 0; y < actual.h; ++y) {
        for (int x = 0; x < actual.w; ++x) {
            const bool same = actual.at(x, y) == expected.at(x, y);
            map << (same ? (actual.at(x, y) == w.dstBefore.at(x, y) ? '.' : '#') : 'X');
            if (!same && wrong++ == 0)
                first << "first at (" << x << ", " << y << "): kernel 0x" << std::hex << actual.at(x, y)
                      << ", reference 0x" << expected.at(x, y) << ", before 0x" << w.dstBefore.at(x, y) << std::dec;
        }
        map << '\n';
    }
    if (!ok || wrong) {
        ADD_FAILURE() << describe(c, display) << "\n  returned " << ok << "; " << wrong << " pixels differ, "
                      << first.str() << "\n  destination ('.' untouched, '#' drawn, 'X' differs):\n"
                      << map.str();
        return false;
    }
    return true;
}

// ---- the suite -------------------------------------------------------------------------

class StretchReferenceTest : public ::testing::TestWithParam<DisplayKind> {
protected:
    void SetUp() override { plt::gdi::resetGdi(displayOf(GetParam(), true)); }
    void TearDown() override { expectNoLiveObjects(); }
};

long envNumber(const char* name, long fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 0) : fallback;
}

TEST_P(StretchReferenceTest, RandomCasesMatchThePerPixelReference)
{
    const bool palette = GetParam() == DisplayKind::Palette256;
    const char* display = palette ? "Palette" : "TrueColor";
    if (const char* one = std::getenv("PELTRANO_STRETCH_SEED"); one && *one) {
        runCase(makeCase(unsigned(std::strtoul(one, nullptr, 0))), display);
        return;
    }
    const long cases = envNumber("PELTRANO_STRETCH_CASES", kDefaultCases);
    const unsigned base = palette ? 0x20000u : 0x10000u;
    int failures = 0;
    for (long i = 0; i < cases && failures < 5; ++i)
        if (!runCase(makeCase(base + unsigned(i)), display))
            ++failures;
}

// Copies near 1:1 and mirrors between wide surfaces: the kernel copies such rows as runs of
// consecutive (or, mirrored, reversed) source columns straight into the destination, a path
// the small random cases above seldom reach.
TEST_P(StretchReferenceTest, NearOneToOneCopiesAndMirrorsMatchThePerPixelReference)
{
    const bool palette = GetParam() == DisplayKind::Palette256;
    const unsigned base = palette ? 0x40000u : 0x30000u;
    int failures = 0;
    for (unsigned i = 0; i < 120 && failures < 5; ++i) {
        Case c = makeCase(base + i);
        Dice dice(base + i);
        c.srcW = dice.between(40, 300);
        c.srcH = dice.between(1, 12);
        c.dstW = c.srcW + dice.between(-20, 20);
        c.dstH = c.srcH + dice.between(-2, 2);
        c.dstH = std::max(1, c.dstH);
        c.cxs = c.srcW;
        c.cys = c.srcH;
        c.cx = std::max(1, c.dstW + dice.between(-3, 0));
        c.cy = c.dstH;
        if (dice.chance(40))
            c.cx = -c.cx; // mirrored
        c.xs = 0;
        c.ys = 0;
        c.x = c.cx < 0 ? -c.cx - 1 : 0;
        c.y = 0;
        if (dice.chance(70))
            c.rop = 0xCC;
        if (!runCase(c, palette ? "Palette" : "TrueColor"))
            ++failures;
    }
}

// The reference's sampling on a few ratios worked by hand, so that it is not only the
// kernel's word against itself: 3 -> 2 keeps 0 and 1 (1.5 lies in pixel 1) and ANDs 2 into
// the second; 2 -> 5 shows 0 0 0 1 1 (edges 0, 0.4, 0.8, 1.2, 1.6).
TEST(StretchReferenceSampling, HandWorkedRatios)
{
    EXPECT_EQ(keptPixel(0, 3, 2), 0);
    EXPECT_EQ(keptPixel(1, 3, 2), 1);
    EXPECT_EQ(sourceRun(1, 3, 2, true).last, 2);
    EXPECT_EQ(sourceRun(0, 3, 2, true).last, 0);
    const long long grow[5] = {0, 0, 0, 1, 1};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(keptPixel(k, 2, 5), grow[k]) << k;
    EXPECT_EQ(sourceRun(0, 1000, 1, true).last, 999);
    EXPECT_EQ(keptPixel(6, 7, 7), 6);
}

INSTANTIATE_TEST_SUITE_P(StretchReference, StretchReferenceTest,
    ::testing::Values(DisplayKind::TrueColor, DisplayKind::Palette256),
    [](const testing::TestParamInfo<DisplayKind>& i) { return i.param == DisplayKind::TrueColor ? "TrueColor" : "Palette"; });

} // namespace
