// The intro's pictures. The splash, the banner sheet and the welcome card are shown whole
// from the window's corner, each covering the window; the logo sheet and the banner sheet
// are also cut into pieces at fixed places, some of them drawn with kIntroTransparent
// transparent, so each piece is painted inside its own rectangle and a transparent piece
// keeps that colour all around what it shows.
//
// The splash is the stage of the logo sheet's pieces: it leaves the band where they land
// (from 100 to 315 pixels down) to them. The banner sheet's ground is the transparent
// colour itself, so the tag, shown transparent over the sheet and then sent round the
// window, has no seam against the ground it was cut from.
#include "tools/sample-pictures/Pictures.h"

#include "tools/sample-pictures/Frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace samples {

namespace {

// The pieces of the logo sheet and the banner sheet: left, top, right, bottom.
constexpr RECT kPresentsPlate{0, 0, 270, 52};
constexpr RECT kStarPiece{270, 0, 390, 52};     // transparent
constexpr RECT kTitleBand{0, 65, 390, 150};
constexpr RECT kSlideShowBand{0, 150, 388, 206}; // transparent
constexpr RECT kBannerBand{15, 100, 617, 175};
constexpr RECT kDemoTag{375, 197, 457, 230};     // transparent

// What lies between the pieces of the logo sheet; the intro never shows it.
constexpr COLORREF kSheetFiller = RGB(28, 28, 38);

// The banner sheet's film strip: frames of transition patterns below the tag.
constexpr RECT kFilmStrip{20, 262, 620, 372};

int centreX(const RECT& r)
{
    return (r.left + r.right) / 2;
}
int centreY(const RECT& r)
{
    return (r.top + r.bottom) / 2;
}

// A star of N / 2 points around (cx, cy): N corners alternating between the two radii.
template <std::size_t N>
std::array<POINT, N> star(int cx, int cy, int outer, int inner)
{
    std::array<POINT, N> p{};
    for (std::size_t i = 0; i < N; ++i) {
        const double a = std::numbers::pi * double(i) / double(N / 2) - std::numbers::pi / 2;
        const int r = i % 2 == 0 ? outer : inner;
        p[i] = {cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a)))};
    }
    return p;
}

} // namespace

void PaintSplash(Canvas& c, ColorSet& colors)
{
    const Frame f{c.width(), c.height()};
    c.bandsDown(c.bounds(), colors.add(MakeRamp({RGB(6, 10, 40), RGB(16, 40, 96), RGB(4, 6, 24)}, 64)));
    c.rings(f.box(0.1, 0.05, 0.9, 0.8), colors.add(MakeRamp({RGB(14, 34, 86), RGB(40, 110, 160)}, 32)));

    // Bars like the steps of a wipe, rising to the middle.
    const Ramp hues = colors.add(
        MakeRamp({RGB(220, 60, 60), RGB(240, 200, 60), RGB(60, 200, 120), RGB(60, 120, 230), RGB(170, 80, 220)}, 16));
    for (int i = 0; i < 16; ++i) {
        const int x = f.x(0.1 + i * 0.05);
        const int rise = f.y(0.06 + 0.012 * (8 - std::abs(i - 8)));
        c.fill({x, f.y(0.92) - rise, x + f.x(0.04), f.y(0.92)}, hues[std::size_t(i)]);
    }

    // A line of light under the stage, where the logo's last piece comes to rest.
    c.fill(f.box(0.12, 0.69, 0.88, 0.695), colors.add(RGB(250, 212, 96)));
}

void PaintLogoSheet(Canvas& c, ColorSet& colors)
{
    const COLORREF filler = colors.add(kSheetFiller);
    const COLORREF clear = colors.add(kIntroTransparent);
    const COLORREF gold = colors.add(RGB(248, 206, 80));
    const COLORREF shadow = colors.add(RGB(10, 10, 26));
    const COLORREF white = colors.add(RGB(250, 250, 255));
    c.fill(c.bounds(), filler);

    c.bandsAcross(kPresentsPlate, colors.add(MakeRamp({RGB(10, 20, 80), RGB(40, 80, 200)}, 32)));
    c.text(kPresentsPlate.left + 16, centreY(kPresentsPlate), "Peltrano presents",
        {"Liberation Serif", 26, FW_NORMAL, true}, white, TA_LEFT | TA_BASELINE);

    c.fill(kStarPiece, clear);
    const auto outline = star<16>(centreX(kStarPiece), centreY(kStarPiece), 22, 10);
    c.polygon(outline, shadow);
    const auto body = star<16>(centreX(kStarPiece), centreY(kStarPiece), 19, 8);
    c.polygon(body, gold);
    c.ellipse(around(centreX(kStarPiece), centreY(kStarPiece), 4), white);

    c.bandsDown(kTitleBand, colors.add(MakeRamp({RGB(70, 20, 90), RGB(20, 30, 110), RGB(70, 20, 90)}, 24)));
    c.fill({kTitleBand.left, kTitleBand.top, kTitleBand.right, kTitleBand.top + 3}, gold);
    c.fill({kTitleBand.left, kTitleBand.bottom - 3, kTitleBand.right, kTitleBand.bottom}, gold);
    c.shadowedText(centreX(kTitleBand), centreY(kTitleBand), "PELTRANO", {"Liberation Serif", 52, FW_BOLD}, gold, shadow,
        3, 3, TA_CENTER | TA_BASELINE);

    c.fill(kSlideShowBand, clear);
    c.shadowedText(centreX(kSlideShowBand), centreY(kSlideShowBand) + 13, "Slide Show", {"DejaVu Sans", 34, FW_BOLD},
        white, shadow, 2, 2, TA_CENTER | TA_BASELINE);
}

void PaintBannerSheet(Canvas& c, ColorSet& colors)
{
    const COLORREF ground = colors.add(kIntroTransparent);
    const COLORREF shadow = colors.add(RGB(40, 8, 8));
    const COLORREF white = colors.add(RGB(255, 252, 240));
    const COLORREF red = colors.add(RGB(200, 30, 40));
    c.fill(c.bounds(), ground);

    // A paler sky above the band, fading into the ground.
    const COLORREF pale = RGB(200, 232, 246);
    c.bandsDown({0, 0, c.width(), 92}, colors.add(MakeRamp({pale, RGB(120, 196, 226), kIntroTransparent}, 24)));

    const COLORREF ember = RGB(120, 16, 24);
    const COLORREF flame = RGB(230, 110, 30);
    c.bandsAcross(kBannerBand, colors.add(MakeRamp({ember, flame, RGB(250, 200, 70), flame, ember}, 60)));
    c.shadowedText(centreX(kBannerBand), centreY(kBannerBand) + 13, "108 Bitmap Transitions",
        {"Liberation Sans", 36, FW_BOLD}, white, shadow, 3, 3, TA_CENTER | TA_BASELINE);

    // The tag lies on the ground colour with a margin, so it is cut out with rounded corners.
    c.roundRect({kDemoTag.left + 2, kDemoTag.top + 2, kDemoTag.right - 2, kDemoTag.bottom - 2}, 12, red);
    c.text(centreX(kDemoTag), centreY(kDemoTag) + 6, "DEMO", {"DejaVu Sans", 16, FW_BOLD}, white, TA_CENTER | TA_BASELINE);

    // A film strip of six frames, each a transition caught half-way.
    const COLORREF film = colors.add(RGB(24, 24, 32));
    const COLORREF hole = colors.add(RGB(170, 200, 214));
    c.fill(kFilmStrip, film);
    for (int x = kFilmStrip.left + 8; x + 8 <= kFilmStrip.right; x += 20) {
        c.fill({x, kFilmStrip.top + 5, x + 8, kFilmStrip.top + 11}, hole);
        c.fill({x, kFilmStrip.bottom - 11, x + 8, kFilmStrip.bottom - 5}, hole);
    }
    const Ramp warm = colors.add(MakeRamp({RGB(250, 200, 70), RGB(230, 90, 40)}, 8));
    const Ramp cool = colors.add(MakeRamp({RGB(40, 70, 160), RGB(90, 190, 210)}, 8));
    const COLORREF leaf = colors.add(RGB(80, 170, 90));
    const COLORREF night = colors.add(RGB(30, 50, 120));
    constexpr int kFrames = 6;
    const int pitch = (kFilmStrip.right - kFilmStrip.left) / kFrames;
    for (int i = 0; i < kFrames; ++i) {
        const RECT r{kFilmStrip.left + i * pitch + 8, kFilmStrip.top + 16, kFilmStrip.left + (i + 1) * pitch - 8,
            kFilmStrip.bottom - 16};
        const int w = r.right - r.left, h = r.bottom - r.top;
        c.fill(r, night);
        switch (i) {
        case 0: // blinds
            for (int y = r.top; y < r.bottom; y += 10)
                c.fill({r.left, y, r.right, std::min(y + 6, int(r.bottom))}, warm[3]);
            break;
        case 1: // mosaic
            for (int y = 0; y < h; y += 13)
                for (int x = 0; x < w; x += 13)
                    if ((x / 13 + y / 13) % 2 == 0)
                        c.fill({r.left + x, r.top + y, std::min(r.left + x + 13, int(r.right)),
                                   std::min(r.top + y + 13, int(r.bottom))},
                            cool[std::size_t((x / 13 + y / 13) % 8)]);
            break;
        case 2: // growing circle
            c.rings({r.left + w / 2 - 30, r.top + h / 2 - 30, r.left + w / 2 + 30, r.top + h / 2 + 30}, warm);
            break;
        case 3: { // diagonal wipe
            const std::array<POINT, 3> half{{{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}}};
            c.polygon(half, leaf);
            break;
        }
        case 4: // roll
            c.bandsAcross({r.left, r.top, r.left + w * 2 / 3, r.bottom}, cool);
            break;
        default: { // star
            const auto points = star<10>(r.left + w / 2, r.top + h / 2, 34, 14);
            c.polygon(points, warm[1]);
            break;
        }
        }
    }
    c.text(c.width() / 2, kFilmStrip.bottom + 16, "wipes  -  blinds  -  mosaics  -  rolls  -  waves  -  drops",
        {"DejaVu Sans", 15, FW_BOLD}, white, TA_CENTER | TA_TOP);
}

void PaintWelcome(Canvas& c, ColorSet& colors)
{
    const Frame f{c.width(), c.height()};
    c.bandsDown(c.bounds(), colors.add(MakeRamp({RGB(8, 60, 70), RGB(20, 120, 120), RGB(8, 50, 64)}, 48)));
    const Ramp rims = colors.add(MakeRamp({RGB(40, 150, 150), RGB(120, 220, 200)}, 4));
    for (int i = 0; i < 4; ++i)
        c.frameEllipse(f.box(0.04 + i * 0.03, 0.06 + i * 0.05, 0.96 - i * 0.03, 0.94 - i * 0.05), 2, rims[std::size_t(i)]);

    const COLORREF cream = colors.add(RGB(255, 246, 220));
    const COLORREF shadow = colors.add(RGB(4, 30, 36));
    c.shadowedText(f.x(0.5), f.y(0.25), "Welcome", {"Liberation Serif", f.h / 5, FW_BOLD, true}, cream, shadow, 3, 3,
        TA_CENTER | TA_TOP);
    c.text(f.x(0.5), f.y(0.55), "sit back and watch the pictures change", {"DejaVu Sans", f.h / 18}, cream,
        TA_CENTER | TA_TOP);
}

} // namespace samples
