// The abstract slides: a mosaic of tiles in the sixteen standard colours, planets on their
// orbits, and a church window whose opening the slide shows transparent.
#include "tools/sample-pictures/Pictures.h"

#include "platform/kernel/CRand.h"
#include "tools/sample-pictures/Frame.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace samples {

namespace {

// The sixteen standard colours, which a 4-bit picture's table holds.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kMaroon = RGB(128, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kOlive = RGB(128, 128, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kPurple = RGB(128, 0, 128);
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kLime = RGB(0, 255, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kFuchsia = RGB(255, 0, 255);
constexpr COLORREF kAqua = RGB(0, 255, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

enum class Motif { Disc, Diamond, Quarter, Target, Stripes, Half };

struct Tile {
    COLORREF back;
    COLORREF ink;
    Motif motif;
};

// Paints the background over the whole tile and then the motif on it. The margin comes from the
// width and is used vertically as well.
void paintTile(Canvas& c, const RECT& r, const Tile& t)
{
    c.fill(r, t.back);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    const int cx = r.left + w / 2;
    const int cy = r.top + h / 2;
    const int m = w / 8; // margin of the motif inside the tile
    switch (t.motif) {
    case Motif::Disc: c.ellipse({r.left + m, r.top + m, r.right - m, r.bottom - m}, t.ink); break;
    case Motif::Diamond: {
        const std::array<POINT, 4> d{{{cx, r.top + m}, {r.right - m, cy}, {cx, r.bottom - m}, {r.left + m, cy}}};
        c.polygon(d, t.ink);
        break;
    }
    case Motif::Quarter:
        // The ellipse is twice the tile's size and centred on its top left corner. Running
        // counterclockwise from the bottom left corner to the top right one, the pie is just the
        // quarter that lies inside the tile.
        c.pie({r.left - w, r.top - h, r.right, r.bottom}, {r.left, r.bottom}, {r.right, r.top}, t.ink);
        break;
    case Motif::Target:
        // From the largest disc to the smallest, since each covers the middle of the one before.
        // With w = 160 the insets are 20, 36, 52 and 68, in ink, back, ink, back.
        for (int ring = 0; ring < 4; ++ring) {
            const int inset = m + ring * w / 10;
            c.ellipse({r.left + inset, r.top + inset, r.right - inset, r.bottom - inset}, ring % 2 == 0 ? t.ink : t.back);
        }
        break;
    case Motif::Stripes:
        c.fill({r.left + m, r.top + m, r.right - m, r.bottom - m}, Fill::hatch(HS_BDIAGONAL, t.ink, t.back));
        break;
    // Counterclockwise from the left end to the right end passes the bottom, so the lower half is
    // filled.
    case Motif::Half: c.pie({r.left + m, r.top + m, r.right - m, r.bottom - m}, {r.left, cy}, {r.right, cy}, t.ink); break;
    }
}

// (cx, cy) + the point at `angle` on an ellipse of radii rx, ry.
POINT onEllipse(int cx, int cy, int rx, int ry, double angle)
{
    // Screen y grows downwards, so a growing angle moves clockwise: 0 is the right end and pi / 2
    // the lowest point.
    return {cx + int(std::lround(rx * std::cos(angle))), cy + int(std::lround(ry * std::sin(angle)))};
}

} // namespace

void PaintMosaic(Canvas& c, ColorSet& colors)
{
    // All sixteen are entered, also kGray, which no tile uses.
    for (COLORREF color : {kBlack, kMaroon, kGreen, kOlive, kNavy, kPurple, kTeal, kSilver, kGray, kRed, kLime, kYellow,
             kBlue, kFuchsia, kAqua, kWhite})
        colors.add(color);

    constexpr int kColumns = 4;
    constexpr int kRows = 3;
    // Row by row: row 1, column 2 is element 1 * 4 + 2 = 6, the fuchsia target on black.
    constexpr std::array<Tile, kColumns * kRows> kTiles{{
        {kNavy, kYellow, Motif::Disc}, {kMaroon, kAqua, Motif::Diamond}, {kTeal, kWhite, Motif::Quarter},
        {kYellow, kRed, Motif::Target},
        {kSilver, kBlue, Motif::Stripes}, {kRed, kYellow, Motif::Half}, {kBlack, kFuchsia, Motif::Target},
        {kGreen, kLime, Motif::Diamond},
        {kPurple, kSilver, Motif::Quarter}, {kAqua, kNavy, Motif::Disc}, {kOlive, kWhite, Motif::Stripes},
        {kBlue, kAqua, Motif::Half},
    }};
    const int tw = c.width() / kColumns;
    const int th = c.height() / kRows;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col)
            paintTile(c, {col * tw, row * th, (col + 1) * tw, (row + 1) * th}, kTiles[std::size_t(row * kColumns + col)]);

    // The lead between the tiles.
    for (int col = 0; col <= kColumns; ++col)
        c.fill({col * tw - 2, 0, col * tw + 2, c.height()}, kBlack);
    // Both loops include the last edge, so the mosaic has lead around it too. The lines are
    // centred on the tile edges and painted after the tiles, which would otherwise cover half of
    // each line.
    for (int row = 0; row <= kRows; ++row)
        c.fill({0, row * th - 2, c.width(), row * th + 2}, kBlack);
}

void PaintOrbits(Canvas& c, ColorSet& colors)
{
    const Frame f{c.width(), c.height()};
    const COLORREF space = colors.add(RGB(8, 8, 28));
    c.fill(c.bounds(), space);
    c.rings(f.box(-0.2, -0.3, 0.6, 0.5), colors.add(MakeRamp({RGB(8, 8, 28), RGB(44, 22, 80), RGB(90, 40, 110)}, 40)));

    const COLORREF starlight = colors.add(RGB(230, 236, 255));
    const COLORREF dimStar = colors.add(RGB(130, 140, 190));
    // A fixed seed gives the same sky on each run. The stars depend on the order of the three
    // calls in the loop: one call more or less would move all the stars after it.
    plt::crt::srand(23);
    for (int i = 0; i < 160; ++i) {
        const int x = plt::crt::rand() % f.w;
        const int y = plt::crt::rand() % f.h;
        const bool bright = plt::crt::rand() % 4 == 0;
        c.fill({x, y, x + (bright ? 2 : 1), y + (bright ? 2 : 1)}, bright ? starlight : dimStar);
    }

    const int cx = f.x(0.5);
    const int cy = f.y(0.55);
    const COLORREF orbit = colors.add(RGB(78, 88, 150));
    constexpr std::array<double, 4> kOrbitRadii{0.16, 0.25, 0.35, 0.46};
    // The vertical radius is also taken from the width, so the orbits keep their flatness of 0.42
    // whatever the picture's height. The planets below must use the same factor to sit on their
    // lines.
    for (double r : kOrbitRadii)
        c.frameEllipse({cx - f.x(r), cy - f.x(r * 0.42), cx + f.x(r), cy + f.x(r * 0.42)}, 1, orbit);

    // The glow is larger than the sun and so has to be painted before it.
    c.rings(around(cx, cy, f.h / 7), colors.add(MakeRamp({RGB(40, 20, 50), RGB(200, 80, 30)}, 10)));
    c.rings(around(cx, cy, f.h / 11), colors.add(MakeRamp({RGB(255, 110, 20), RGB(255, 250, 214)}, 16)));

    struct Planet {
        double orbit;
        double angle;
        int radius;
        COLORREF rim;
        COLORREF core;
    };
    constexpr double kPi = std::numbers::pi;
    // Angles follow onEllipse: 1.2 * pi has a negative cosine and sine, which puts the second
    // planet to the left of the sun and above it.
    const std::array<Planet, 4> planets{{
        {kOrbitRadii[0], 0.15 * kPi, f.h / 50, RGB(90, 60, 40), RGB(210, 170, 130)},
        {kOrbitRadii[1], 1.2 * kPi, f.h / 30, RGB(20, 50, 120), RGB(110, 190, 250)},
        {kOrbitRadii[2], 0.65 * kPi, f.h / 22, RGB(120, 60, 20), RGB(240, 200, 140)},
        {kOrbitRadii[3], 1.75 * kPi, f.h / 36, RGB(20, 90, 80), RGB(150, 240, 210)},
    }};
    // Painted after the orbits, so each planet hides the line it sits on.
    for (const Planet& p : planets) {
        const POINT at = onEllipse(cx, cy, f.x(p.orbit), f.x(p.orbit * 0.42), p.angle);
        c.rings(around(at.x, at.y, p.radius), colors.add(MakeRamp({p.rim, p.core}, 10)));
    }
    // The third planet wears a ring, drawn over it.
    const POINT ringed = onEllipse(cx, cy, f.x(kOrbitRadii[2]), f.x(kOrbitRadii[2] * 0.42), planets[2].angle);
    // For a height of 480 the radius is 21, so the ring reaches 42 to each side and 10 up and
    // down.
    const int span = planets[2].radius * 2;
    c.frameEllipse({ringed.x - span, ringed.y - span / 4, ringed.x + span, ringed.y + span / 4}, 3,
        colors.add(RGB(226, 206, 160)));

    c.text(f.x(0.03), f.y(0.97), "O R B I T S", {"DejaVu Sans", f.h / 28, FW_BOLD}, colors.add(RGB(150, 160, 214)),
        TA_LEFT | TA_BOTTOM);
}

void PaintArchedWindow(Canvas& c, ColorSet& colors)
{
    const Frame f{c.width(), c.height()};
    const COLORREF mortar = colors.add(RGB(112, 102, 90));
    // The mortar is simply the ground that shows between the stones: each stone stays 2 pixels
    // inside its cell, which leaves joints of 4.
    c.fill(c.bounds(), mortar);
    // Courses of stones, every other course moved by half a stone.
    const Ramp stones = colors.add(Ramp{RGB(150, 138, 122), RGB(138, 128, 114), RGB(160, 150, 134), RGB(130, 118, 106)});
    const int course = f.h / 20;
    const int stone = f.w / 10;
    for (int row = 0; row * course < f.h; ++row) {
        const int shift = row % 2 == 0 ? 0 : stone / 2;
        // Starts one stone to the left of the picture, so that a shifted course has half a stone
        // at its left edge instead of a gap.
        for (int col = -1; col * stone < f.w; ++col) {
            const int x = col * stone + shift;
            // The 8 keeps the index from going negative at column -1: row 0 gives 5 % 4 = 1. Steps
            // of 3 and 7 are no multiples of 4, so neighbours in a course and stones of the same
            // column in adjoining courses differ in shade. The 4 must match the number of stones
            // in the ramp.
            const COLORREF shade = stones[std::size_t((row * 7 + col * 3 + 8) % 4)];
            c.roundRect({x + 2, row * course + 2, x + stone - 2, (row + 1) * course - 2}, 6, shade);
        }
    }

    const int left = f.x(0.28);
    const int right = f.x(0.72);
    const int top = f.y(0.1);
    const int diameter = right - left;
    // The arch is the upper half of a full circle. Each layer below is a circle plus a rectangle
    // from here down, and the rectangle hides the line where the two meet.
    const int spring = top + diameter / 2; // where the arch meets the upright sides
    const int bottom = f.y(0.84);
    const int frame = f.w / 40;
    const int glass = f.w / 32;

    const COLORREF dressed = colors.add(RGB(82, 72, 62));
    // The layers go from the outside in: dressed stone, glass, opening, bars. Each is painted over
    // the middle of the one before, so their order cannot change.
    c.ellipse({left - frame, top - frame, right + frame, top + diameter + frame}, dressed);
    c.fill({left - frame, spring, right + frame, bottom}, dressed);

    // A ring of stained glass: twelve segments around the arch, then bands down the sides.
    const std::array<COLORREF, 4> panes{colors.add(RGB(190, 30, 40)), colors.add(RGB(30, 70, 180)),
        colors.add(RGB(230, 180, 40)), colors.add(RGB(30, 140, 70))};
    const RECT arch{left, top, right, top + diameter};
    constexpr int kSegments = 12;
    constexpr double kPi = std::numbers::pi;
    // The segments go round the whole circle. Those with i below 6 lie under the spring line,
    // where the side panes and the opening are painted over them.
    for (int i = 0; i < kSegments; ++i) {
        const int cx = left + diameter / 2;
        const int cy = top + diameter / 2;
        // These points lie at twice the arch's radius, outside it; the pie uses only their
        // direction from the centre.
        const POINT from = onEllipse(cx, cy, diameter, diameter, 2 * kPi * i / kSegments);
        const POINT to = onEllipse(cx, cy, diameter, diameter, 2 * kPi * (i + 1) / kSegments);
        // Pie runs counterclockwise on the screen, from `to` back round to `from` here.
        c.pie(arch, to, from, panes[std::size_t(i % 4)]);
    }
    const int paneHeight = (bottom - spring) / 6;
    for (int i = 0; i < 6; ++i) {
        const int y = spring + i * paneHeight;
        // The two indexes are 2 apart, so facing panes differ in colour: at the top, blue on the
        // left and green on the right.
        c.fill({left, y, left + glass, y + paneHeight}, panes[std::size_t((i + 1) % 4)]);
        c.fill({right - glass, y, right, y + paneHeight}, panes[std::size_t((i + 3) % 4)]);
    }

    // The opening, in the colour the slide makes transparent, and the stone bars across it.
    colors.add(kWindowOpening);
    // Painted in the exact constant, since the slide picks the transparent parts by colour.
    // Another shape in this colour would become transparent with it.
    c.ellipse({left + glass, top + glass, right - glass, top + diameter - glass}, kWindowOpening);
    c.fill({left + glass, spring, right - glass, bottom}, kWindowOpening);
    // Half a bar's thickness: a width of 640 gives 7, so bars of 14 pixels.
    const int bar = f.w / 90;
    c.fill({left + diameter / 2 - bar, top + glass, left + diameter / 2 + bar, bottom}, dressed);
    c.fill({left + glass, f.y(0.56) - bar, right - glass, f.y(0.56) + bar}, dressed);

    // The sill, with a pot of red flowers on it.
    const COLORREF sill = colors.add(RGB(176, 166, 150));
    // A ledge seen from above: its front edge is lower than the back edge and one frame width
    // longer at each end.
    const std::array<POINT, 4> ledge{{{left - 2 * frame, bottom + f.h / 30}, {left - frame, bottom},
        {right + frame, bottom}, {right + 2 * frame, bottom + f.h / 30}}};
    c.polygon(ledge, sill);
    c.fill({left - 2 * frame, bottom + f.h / 30, right + 2 * frame, bottom + f.h / 22}, dressed);

    const COLORREF leaf = colors.add(RGB(40, 120, 50));
    const COLORREF bloom = colors.add(RGB(220, 40, 50));
    const COLORREF clay = colors.add(RGB(176, 90, 50));
    const int potX = right - f.w / 12;
    const std::array<POINT, 4> pot{{{potX - f.w / 30, bottom - f.h / 14}, {potX + f.w / 30, bottom - f.h / 14},
        {potX + f.w / 44, bottom}, {potX - f.w / 44, bottom}}};
    // Five leaves, the even ones raised. The product is formed before the division, so the offsets
    // keep their fractions until last: at a width of 640 they are -18, -9, 0, 9 and 18.
    for (int i = -2; i <= 2; ++i)
        c.ellipse(around(potX + i * f.w / 70, bottom - f.h / 10 - (i % 2 == 0 ? f.h / 40 : 0), f.w / 70), leaf);
    // Painted over the leaves, with the middle bloom higher than the other two.
    for (int i = -1; i <= 1; ++i)
        c.ellipse(around(potX + i * f.w / 50, bottom - f.h / 8 - (i == 0 ? f.h / 30 : 0), f.w / 90), bloom);
    c.polygon(pot, clay);

    // Ivy climbing the wall on the left of the window.
    plt::crt::srand(5);
    const Ramp ivy = colors.add(Ramp{RGB(34, 96, 40), RGB(50, 124, 52), RGB(26, 80, 34)});
    for (int i = 0; i < 60; ++i) {
        // From the bottom edge upwards in sixty steps.
        const int y = f.h - i * f.h / 60;
        // The stem sways by a fortieth of the width, 16 pixels at 640, and a full wave takes about
        // 18 leaves. The random part moves each leaf up to 13 pixels to the right.
        const int x = left - frame - f.w / 20 + int(std::lround(f.w / 40 * std::sin(i * 0.35))) + plt::crt::rand() % 14;
        // From 6 to 11; a leaf is twice this wide and about this high.
        const int size = 6 + plt::crt::rand() % 6;
        c.ellipse({x - size, y - size / 2, x + size, y + size / 2}, ivy[std::size_t(i % 3)]);
    }
}

} // namespace samples
