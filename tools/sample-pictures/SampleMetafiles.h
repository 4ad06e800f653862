// The sample metafiles, as the bytes of their files: a bar chart (standard .WMF, in pixels),
// an emblem (placeable .WMF, scaled to the window from its box) and a sheet of shapes
// (clipboard .CLP, scaled from its window extent). Each holds shapes, text in two fonts, a
// DIB pattern brush and a small DIB painted on a canvas, so each needs the drawing
// interface on a true-colour display.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <vector>

namespace samples {

// The paper of the chart; the slide gives what the chart leaves of the window this colour.
constexpr COLORREF kChartPaper = RGB(250, 248, 240);

// Empty when a picture embedded in the metafile could not be made.
std::vector<std::uint8_t> ChartMetafile();
std::vector<std::uint8_t> EmblemMetafile();
std::vector<std::uint8_t> ShapesClipboard();

} // namespace samples
