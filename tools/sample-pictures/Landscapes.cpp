// The landscape slides: a sunset over a lake, a lagoon, a flat-colour poster of hills and a
// black-and-white engraving of a lighthouse.
#include "tools/sample-pictures/Pictures.h"

#include "platform/kernel/CRand.h"
#include "tools/sample-pictures/Frame.h"

#include <array>
#include <cstddef>

namespace samples {

namespace {

// A dark fir on the shore: three stacked triangles on a short trunk.
void fir(Canvas& c, int x, int base, int height, COLORREF color)
{
    const int half = height / 4;
    c.fill({x - height / 30 - 1, base - height / 8, x + height / 30 + 1, base}, color);
    for (int tier = 0; tier < 3; ++tier) {
        const int bottom = base - height / 8 - tier * height / 4;
        const int top = bottom - height / 2;
        const int spread = half - tier * half / 4;
        const std::array<POINT, 3> t{{{x - spread, bottom}, {x, top}, {x + spread, bottom}}};
        c.polygon(t, color);
    }
}

} // namespace

void PaintSunset(Canvas& c, ColorSet& colors)
{
    const Frame f{c.width(), c.height()};
    const int horizon = f.y(0.62);

    const Ramp sky = colors.add(MakeRamp({RGB(24, 18, 64), RGB(104, 40, 110), RGB(236, 112, 60), RGB(255, 206, 110)}, 96));
    c.bandsDown({0, 0, f.w, horizon}, sky);

    const int sunX = f.x(0.62);
    const int sunY = f.y(0.52);
    c.rings(around(sunX, sunY, f.h / 5), colors.add(MakeRamp({RGB(250, 170, 90), RGB(255, 196, 112)}, 8)));
    c.rings(around(sunX, sunY, f.h / 9), colors.add(MakeRamp({RGB(255, 150, 60), RGB(255, 246, 210)}, 14)));

    // Two ranges of mountains, the far one lighter: they hide the lower half of the sun.
    const COLORREF farRange = colors.add(RGB(92, 52, 104));
    const COLORREF nearRange = colors.add(RGB(54, 30, 72));
    const std::array<POINT, 9> far{{f.at(0, 0.62), f.at(0, 0.44), f.at(0.14, 0.36), f.at(0.3, 0.47), f.at(0.46, 0.38),
        f.at(0.58, 0.5), f.at(0.8, 0.41), f.at(1, 0.5), f.at(1, 0.62)}};
    c.polygon(far, farRange);
    const std::array<POINT, 8> near{{f.at(0, 0.62), f.at(0, 0.53), f.at(0.2, 0.48), f.at(0.38, 0.58), f.at(0.7, 0.55),
        f.at(0.86, 0.49), f.at(1, 0.56), f.at(1, 0.62)}};
    c.polygon(near, nearRange);

    const Ramp lake = colors.add(MakeRamp({RGB(196, 108, 84), RGB(88, 40, 92), RGB(26, 20, 56)}, 48));
    c.bandsDown({0, horizon, f.w, f.h}, lake);

    // The sun's path on the water: streaks that narrow towards the viewer's shore.
    const COLORREF glitter = colors.add(RGB(255, 214, 140));
    for (int i = 0; i < 14; ++i) {
        const int y = horizon + 6 + i * f.h / 60;
        const int half = f.w / 9 - i * f.w / 160 + (i % 3) * 6;
        c.ellipse({sunX - half, y, sunX + half, y + 3 + i / 4}, glitter);
    }

    // The near shore with firs, black against the water.
    const COLORREF shore = colors.add(RGB(16, 12, 26));
    const std::array<POINT, 6> bank{{f.at(0, 1), f.at(0, 0.8), f.at(0.16, 0.82), f.at(0.34, 0.92), f.at(0.5, 1.0),
        f.at(0.5, 1)}};
    c.polygon(bank, shore);
    fir(c, f.x(0.05), f.y(0.84), f.y(0.42), shore);
    fir(c, f.x(0.12), f.y(0.85), f.y(0.3), shore);
    fir(c, f.x(0.2), f.y(0.87), f.y(0.22), shore);

    // Birds: shallow Vs.
    for (const auto& [bx, by, span] : std::array<std::array<double, 3>, 4>{{{0.3, 0.2, 0.03}, {0.35, 0.16, 0.022},
             {0.4, 0.23, 0.026}, {0.75, 0.12, 0.018}}}) {
        const int x = f.x(bx);
        const int y = f.y(by);
        const int s = f.x(span);
        const std::array<POINT, 3> wing{{{x - s, y - s / 3}, {x, y}, {x + s, y - s / 3}}};
        c.line(wing, 2, shore);
    }
}

void PaintLagoon(Canvas& c, ColorSet& colors)
{
    const Frame f{c.width(), c.height()};
    const int horizon = f.y(0.46);

    c.bandsDown({0, 0, f.w, horizon}, colors.add(MakeRamp({RGB(52, 120, 210), RGB(176, 220, 250)}, 40)));
    c.rings(f.box(0.76, 0.06, 0.9, 0.24), colors.add(MakeRamp({RGB(255, 214, 90), RGB(255, 246, 170)}, 6)));

    const COLORREF cloud = colors.add(RGB(255, 255, 255));
    const COLORREF cloudShade = colors.add(RGB(222, 232, 246));
    for (const auto& [cx, cy] : std::array<std::array<double, 2>, 3>{{{0.18, 0.14}, {0.46, 0.08}, {0.6, 0.26}}}) {
        c.ellipse(f.box(cx - 0.09, cy, cx + 0.09, cy + 0.07), cloudShade);
        c.ellipse(f.box(cx - 0.07, cy - 0.04, cx + 0.02, cy + 0.05), cloud);
        c.ellipse(f.box(cx - 0.02, cy - 0.06, cx + 0.07, cy + 0.04), cloud);
    }

    c.bandsDown({0, horizon, f.w, f.h}, colors.add(MakeRamp({RGB(38, 150, 196), RGB(64, 206, 206), RGB(10, 84, 150)}, 48)));

    // Glints on the water, scattered the same way every time.
    const COLORREF foam = colors.add(RGB(206, 244, 240));
    plt::crt::srand(7);
    for (int i = 0; i < 70; ++i) {
        const int x = plt::crt::rand() % f.w;
        const int y = horizon + 4 + plt::crt::rand() % (f.h - horizon - 8);
        const int len = 6 + (y - horizon) / 10;
        c.fill({x, y, x + len, y + 2}, foam);
    }

    // The island: a foam ring, the beach, a palm.
    c.ellipse(f.box(0.08, 0.6, 0.52, 0.76), foam);
    c.rings(f.box(0.1, 0.61, 0.5, 0.75), colors.add(MakeRamp({RGB(218, 186, 118), RGB(250, 232, 176)}, 10)));

    const COLORREF bark = colors.add(RGB(120, 78, 40));
    const COLORREF barkLight = colors.add(RGB(156, 104, 52));
    const std::array<POINT, 8> trunk{{f.at(0.27, 0.69), f.at(0.3, 0.55), f.at(0.33, 0.42), f.at(0.37, 0.33),
        f.at(0.385, 0.335), f.at(0.35, 0.43), f.at(0.32, 0.56), f.at(0.3, 0.69)}};
    c.polygon(trunk, bark);
    // Rings of the bark across the trunk, which leans right as it rises.
    for (int i = 0; i < 8; ++i) {
        const double t = 0.37 + i * 0.04;
        const double left = 0.27 + (0.69 - t) * 0.278;
        const double width = 0.015 + (t - 0.33) * 0.042;
        c.fill(f.box(left + 0.004, t, left + width - 0.002, t + 0.006), barkLight);
    }
    // Fronds arch up from the crown and droop to their tips.
    const COLORREF leafDark = colors.add(RGB(22, 96, 44));
    const COLORREF leaf = colors.add(RGB(48, 150, 60));
    const POINT crown = f.at(0.378, 0.33);
    const std::array<std::array<double, 2>, 7> tips{{{-0.18, 0.1}, {-0.13, 0.17}, {-0.1, -0.01}, {0.17, 0.09},
        {0.12, 0.17}, {0.1, -0.02}, {0.0, -0.07}}};
    for (std::size_t i = 0; i < tips.size(); ++i) {
        const POINT tip{crown.x + f.x(tips[i][0]), crown.y + f.y(tips[i][1])};
        const POINT mid{(crown.x + tip.x) / 2, (crown.y + tip.y) / 2 - f.y(0.05)};
        const std::array<POINT, 4> frond{{crown, {mid.x, mid.y - f.h / 50}, tip, {mid.x, mid.y + f.h / 50}}};
        c.polygon(frond, i % 2 == 0 ? leafDark : leaf);
    }
    const COLORREF coconut = colors.add(RGB(92, 60, 30));
    c.ellipse(around(crown.x - 6, crown.y + 8, 6), coconut);
    c.ellipse(around(crown.x + 5, crown.y + 10, 6), coconut);

    // A sailing boat on the right.
    const COLORREF hull = colors.add(RGB(150, 34, 40));
    const COLORREF sail = colors.add(RGB(250, 250, 244));
    const COLORREF mast = colors.add(RGB(70, 44, 26));
    const std::array<POINT, 4> boat{{f.at(0.64, 0.58), f.at(0.84, 0.58), f.at(0.8, 0.63), f.at(0.67, 0.63)}};
    c.polygon(boat, hull);
    c.fill(f.box(0.737, 0.3, 0.744, 0.58), mast);
    const std::array<POINT, 3> mainsail{{f.at(0.748, 0.31), f.at(0.748, 0.56), f.at(0.83, 0.56)}};
    const std::array<POINT, 3> jib{{f.at(0.732, 0.33), f.at(0.732, 0.56), f.at(0.665, 0.56)}};
    c.polygon(mainsail, sail);
    c.polygon(jib, cloudShade);
}

void PaintHills(Canvas& c, ColorSet& colors)
{
    const Frame f{c.width(), c.height()};

    // Flat colours only: long runs of one index are what run-length coding keeps small.
    const Ramp sky = colors.add(Ramp{RGB(150, 204, 238), RGB(170, 214, 242), RGB(190, 224, 246), RGB(208, 234, 250)});
    c.bandsDown(f.box(0, 0, 1, 0.6), sky);
    c.ellipse(f.box(0.7, 0.08, 0.84, 0.26), colors.add(RGB(255, 222, 92)));
    const COLORREF cloud = colors.add(RGB(250, 252, 255));
    c.roundRect(f.box(0.12, 0.12, 0.34, 0.19), f.h / 14, cloud);
    c.roundRect(f.box(0.18, 0.08, 0.28, 0.15), f.h / 14, cloud);
    c.roundRect(f.box(0.46, 0.2, 0.62, 0.25), f.h / 20, cloud);

    const Ramp greens = colors.add(Ramp{RGB(120, 170, 90), RGB(96, 150, 70), RGB(70, 128, 60), RGB(46, 104, 50)});
    c.ellipse(f.box(-0.3, 0.42, 0.6, 1.2), greens[0]);
    c.ellipse(f.box(0.3, 0.38, 1.4, 1.3), greens[1]);

    // A wheat field on the far right hill, hatched with its furrows.
    const COLORREF wheat = colors.add(RGB(232, 200, 84));
    const COLORREF furrow = colors.add(RGB(196, 156, 60));
    const std::array<POINT, 5> field{
        {f.at(0.58, 0.52), f.at(0.86, 0.46), f.at(1.0, 0.5), f.at(1.0, 0.66), f.at(0.66, 0.68)}};
    c.polygon(field, Fill::hatch(HS_BDIAGONAL, furrow, wheat));

    c.ellipse(f.box(-0.2, 0.64, 0.8, 1.5), greens[2]);
    c.ellipse(f.box(0.5, 0.74, 1.5, 1.6), greens[3]);

    // The road winds down from the farm.
    const COLORREF road = colors.add(RGB(214, 190, 150));
    const std::array<POINT, 8> way{{f.at(0.42, 0.6), f.at(0.45, 0.6), f.at(0.5, 0.72), f.at(0.44, 0.86), f.at(0.52, 1.0),
        f.at(0.38, 1.0), f.at(0.34, 0.86), f.at(0.4, 0.72)}};
    c.polygon(way, road);

    // The farm: a red barn with a dark roof and a white door frame.
    const COLORREF barn = colors.add(RGB(186, 48, 40));
    const COLORREF roof = colors.add(RGB(84, 40, 34));
    const COLORREF trim = colors.add(RGB(248, 244, 236));
    c.fill(f.box(0.34, 0.5, 0.46, 0.61), barn);
    const std::array<POINT, 3> gable{{f.at(0.325, 0.51), f.at(0.4, 0.42), f.at(0.475, 0.51)}};
    c.polygon(gable, roof);
    c.fill(f.box(0.38, 0.54, 0.42, 0.61), trim);
    c.fill(f.box(0.385, 0.55, 0.415, 0.61), barn);
    c.fill(f.box(0.35, 0.525, 0.37, 0.55), trim);

    // Round trees on short trunks.
    const COLORREF crown = colors.add(RGB(30, 84, 40));
    const COLORREF trunk = colors.add(RGB(96, 64, 40));
    for (const auto& [x, y, r] : std::array<std::array<double, 3>, 5>{{{0.2, 0.6, 0.05}, {0.27, 0.63, 0.04},
             {0.56, 0.62, 0.045}, {0.12, 0.8, 0.07}, {0.8, 0.86, 0.08}}}) {
        c.fill(f.box(x - 0.008, y, x + 0.008, y + r * 1.6), trunk);
        c.ellipse(f.box(x - r, y - r * 1.4, x + r, y + r * 0.6), crown);
    }
}

void PaintLighthouse(Canvas& c, ColorSet& colors)
{
    const Frame f{c.width(), c.height()};
    const COLORREF ink = colors.add(RGB(0, 0, 0));
    const COLORREF paper = colors.add(RGB(255, 255, 255));

    c.fill(c.bounds(), ink);
    plt::crt::srand(11);
    for (int i = 0; i < 90; ++i) {
        const int x = plt::crt::rand() % f.w;
        const int y = plt::crt::rand() % f.y(0.55);
        const int size = plt::crt::rand() % 7 == 0 ? 2 : 1;
        c.fill({x, y, x + size, y + size}, paper);
    }
    // A crescent moon: a white disc with a black one over it.
    c.ellipse(f.box(0.08, 0.08, 0.2, 0.24), paper);
    c.ellipse(f.box(0.11, 0.06, 0.23, 0.22), ink);

    // The beams, stippled so that they read as light rather than as shapes.
    const Fill beam = Fill::pattern({0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF}, paper, ink);
    const POINT lamp = f.at(0.66, 0.27);
    const std::array<POINT, 3> left{{lamp, f.at(0.0, 0.12), f.at(0.0, 0.3)}};
    const std::array<POINT, 3> right{{lamp, f.at(1.0, 0.2), f.at(1.0, 0.36)}};
    c.polygon(left, beam);
    c.polygon(right, beam);

    // The sea: rows of waves in a pattern of crests.
    const Fill waves = Fill::pattern({0xFF, 0xFF, 0xE7, 0xDB, 0xBD, 0x7E, 0xFF, 0xFF}, paper, ink);
    c.fill(f.box(0, 0.72, 1, 1), waves);

    // The rock, cross-hatched like an engraving, and its white edge.
    const std::array<POINT, 7> rock{{f.at(0.44, 1.0), f.at(0.48, 0.78), f.at(0.56, 0.7), f.at(0.78, 0.68),
        f.at(0.86, 0.76), f.at(0.94, 1.0), f.at(0.44, 1.0)}};
    c.polygon(rock, Fill::hatch(HS_DIAGCROSS, paper, ink));
    c.line(rock, 2, paper);

    // The tower: white with two black stripes, a gallery, the lantern and its cap.
    const std::array<POINT, 4> tower{{f.at(0.6, 0.7), f.at(0.625, 0.32), f.at(0.695, 0.32), f.at(0.72, 0.7)}};
    c.polygon(tower, paper);
    for (const auto& [top, bottom] : std::array<std::array<double, 2>, 2>{{{0.42, 0.48}, {0.56, 0.62}}}) {
        const double inset = (0.7 - top) * 0.06;
        const double insetLow = (0.7 - bottom) * 0.06;
        const std::array<POINT, 4> stripe{{f.at(0.6 + insetLow, bottom), f.at(0.6 + inset, top), f.at(0.72 - inset, top),
            f.at(0.72 - insetLow, bottom)}};
        c.polygon(stripe, ink);
    }
    c.fill(f.box(0.605, 0.305, 0.715, 0.325), paper);
    c.fill(f.box(0.635, 0.235, 0.685, 0.305), paper);
    for (double x : {0.645, 0.66, 0.675})
        c.fill(f.box(x, 0.24, x + 0.004, 0.3), ink);
    const std::array<POINT, 3> cap{{f.at(0.625, 0.24), f.at(0.66, 0.19), f.at(0.695, 0.24)}};
    c.polygon(cap, paper);

    c.text(f.w - 8, 8, "Night Watch", {"Liberation Serif", f.h / 16, FW_NORMAL, true}, paper, TA_RIGHT | TA_TOP);
}

} // namespace samples
