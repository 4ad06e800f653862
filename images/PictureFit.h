// How a picture goes into a box of another shape, its proportions kept: whole, with the rest
// of the box left to a background colour (contain), or filling the box, with what overhangs
// cut off equally on both sides (cover).
#pragma once

namespace images {

enum class PictureFit { Contain, Cover };

struct FittedSize {
    int width = 0;
    int height = 0;
};

// The size a width x height picture is scaled to for a box: at least 1 x 1; with Contain
// never larger than the box, with Cover never smaller.
FittedSize FitInto(int width, int height, int boxWidth, int boxHeight, PictureFit fit);

} // namespace images
