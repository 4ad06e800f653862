#include "images/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace images {

FittedSize FitInto(int width, int height, int boxWidth, int boxHeight, PictureFit fit)
{
    const double across = double(boxWidth) / width;
    const double down = double(boxHeight) / height;
    const double scale = fit == PictureFit::Cover ? std::max(across, down) : std::min(across, down);
    FittedSize size{std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale)))};
    // Rounding must not open a one-pixel gap or overhang on the side that meets the box.
    if (fit == PictureFit::Contain) {
        size.width = std::min(size.width, boxWidth);
        size.height = std::min(size.height, boxHeight);
    } else {
        size.width = std::max(size.width, boxWidth);
        size.height = std::max(size.height, boxHeight);
    }
    return size;
}

} // namespace images
