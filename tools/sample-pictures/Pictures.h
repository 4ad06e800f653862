// The painters of the sample pictures. Each paints the whole canvas it is given, in
// proportion to its size, and adds every colour it paints with to `colors`, so that a
// picture written with a palette of its own keeps its colours exactly. A painter that
// scatters details seeds the C runtime's generator itself, so a picture is the same in
// every run.
#pragma once

#include "tools/sample-pictures/Canvas.h"
#include "tools/sample-pictures/ColorSet.h"

namespace samples {

using Painter = void (*)(Canvas& canvas, ColorSet& colors);

// The slides (TitleCard.cpp, Landscapes.cpp, Abstracts.cpp).
void PaintTitleCard(Canvas& canvas, ColorSet& colors);
void PaintSunset(Canvas& canvas, ColorSet& colors);
void PaintLagoon(Canvas& canvas, ColorSet& colors);
void PaintHills(Canvas& canvas, ColorSet& colors);
void PaintLighthouse(Canvas& canvas, ColorSet& colors);
void PaintMosaic(Canvas& canvas, ColorSet& colors);
void PaintOrbits(Canvas& canvas, ColorSet& colors);
void PaintArchedWindow(Canvas& canvas, ColorSet& colors);

// The colour of the opening of PaintArchedWindow: the slide shows it transparent.
constexpr COLORREF kWindowOpening = RGB(255, 0, 255);

// The intro pictures (IntroPictures.cpp).
void PaintSplash(Canvas& canvas, ColorSet& colors);
void PaintLogoSheet(Canvas& canvas, ColorSet& colors);
void PaintBannerSheet(Canvas& canvas, ColorSet& colors);
void PaintWelcome(Canvas& canvas, ColorSet& colors);

// The colour the intro draws transparent: the background of its transparent pieces.
constexpr COLORREF kIntroTransparent = RGB(60, 160, 196);

} // namespace samples
