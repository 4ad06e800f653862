// The first slide: the program's name over an evening gradient.
#include "tools/sample-pictures/Pictures.h"

#include "tools/sample-pictures/Frame.h"

#include <array>

namespace samples {

void PaintTitleCard(Canvas& c, ColorSet& colors)
{
    const Frame f{c.width(), c.height()};
    c.bandsDown(c.bounds(), colors.add(MakeRamp({RGB(10, 18, 58), RGB(38, 30, 108), RGB(118, 48, 118)}, 120)));

    // Circles rising in the lower right, each a shade lighter than the sky behind it.
    const Ramp halo = colors.add(MakeRamp({RGB(64, 44, 132), RGB(150, 76, 150)}, 6));
    for (int i = 0; i < 6; ++i) {
        const int r = f.h / 2 - i * f.h / 14;
        c.frameEllipse(around(f.x(0.86), f.y(1.02), r), 3, halo[std::size_t(i)]);
    }

    const COLORREF gold = colors.add(RGB(250, 210, 90));
    const COLORREF shadow = colors.add(RGB(8, 8, 30));
    const COLORREF pale = colors.add(RGB(228, 228, 250));
    c.shadowedText(f.x(0.5), f.y(0.2), "Peltrano", {"Liberation Serif", f.h / 6, FW_BOLD}, gold, shadow, 4, 4,
        TA_CENTER | TA_TOP);
    c.fill(f.box(0.22, 0.45, 0.78, 0.455), gold);

    // A row of small gold diamonds under the rule.
    for (int i = 0; i < 9; ++i) {
        const int x = f.x(0.3 + i * 0.05);
        const int y = f.y(0.5);
        const int s = i % 2 == 0 ? 6 : 4;
        const std::array<POINT, 4> d{{{x, y - s}, {x + s, y}, {x, y + s}, {x - s, y}}};
        c.polygon(d, gold);
    }

    c.text(f.x(0.5), f.y(0.57), "Transitions for every picture", {"DejaVu Sans", f.h / 20}, pale, TA_CENTER | TA_TOP);
    c.text(f.x(0.5), f.y(0.66), "a slide show of landscapes, shapes and metafiles",
        {"DejaVu Serif", f.h / 30, FW_NORMAL, true}, pale, TA_CENTER | TA_TOP);
}

} // namespace samples
