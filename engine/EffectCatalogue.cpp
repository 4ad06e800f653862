#include "engine/EffectCatalogue.h"

namespace engine {

// grain0 subgrain0 delay0  grain320 subgrain320 delay320  method screen snapshot source buffer notice
const std::array<EFFECTINFO, kEffectCount> EffectTable = {{
    {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, // 0 Normal Display
    {1, 0, 10, 2, 0, 5, 1, 0, 0, 0, 0, 0}, // 1 Top to Bottom
    {1, 0, 10, 2, 0, 5, 1, 0, 0, 0, 0, 0}, // 2 Bottom to Top
    {1, 0, 10, 4, 0, 10, 1, 0, 0, 0, 0, 0}, // 3 Left to Right
    {1, 0, 10, 4, 0, 10, 1, 0, 0, 0, 0, 0}, // 4 Right to Left
    {1, 0, 20, 2, 0, 10, 1, 0, 0, 0, 0, 0}, // 5 Close
    {1, 0, 20, 2, 0, 10, 1, 0, 0, 0, 0, 0}, // 6 Open
    {1, 0, 20, 2, 0, 10, 1, 0, 0, 0, 0, 0}, // 7 Curtain Close
    {1, 0, 20, 2, 0, 10, 1, 0, 0, 0, 0, 0}, // 8 Curtain Open
    {8, 0, 65, 8, 0, 50, 1, 0, 0, 0, 0, 0}, // 9 Horizontal Blinds
    {8, 0, 65, 8, 0, 50, 1, 0, 0, 0, 0, 0}, // 10 Vertical Blinds
    {1, 0, 30, 4, 0, 10, 1, 0, 0, 0, 0, 0}, // 11 Explode
    {1, 0, 10, 8, 0, 10, 3, 0, 0, 0, 0, 0}, // 12 Slide from Top to Bottom
    {1, 0, 10, 8, 0, 10, 3, 0, 0, 0, 0, 0}, // 13 Slide from Bottom to Top
    {1, 0, 10, 8, 0, 10, 3, 0, 0, 0, 0, 0}, // 14 Slide from Left to Right
    {1, 0, 10, 8, 0, 10, 3, 0, 0, 0, 0, 0}, // 15 Slide from Right to Left
    {4, 4, 10, 16, 16, 15, 1, 0, 0, 0, 0, 0}, // 16 Blocks from Top to Bottom
    {4, 4, 10, 16, 16, 15, 1, 0, 0, 0, 0, 0}, // 17 Blocks from Bottom to Top
    {4, 4, 10, 16, 16, 15, 1, 0, 0, 0, 0, 0}, // 18 Blocks from Left to Right
    {4, 4, 10, 16, 16, 15, 1, 0, 0, 0, 0, 0}, // 19 Blocks from Right to Left
    {1, 0, 10, 8, 0, 5, 2, 0, 1, 0, 0, 0}, // 20 Push from Top to Bottom
    {1, 0, 10, 8, 0, 5, 2, 0, 1, 0, 0, 0}, // 21 Push from Bottom to Top
    {1, 0, 10, 8, 0, 5, 2, 0, 1, 0, 0, 0}, // 22 Push from Left to Right
    {1, 0, 10, 8, 0, 5, 2, 0, 1, 0, 0, 0}, // 23 Push from Right to Left
    {4, 4, 5, 16, 16, 5, 3, 0, 1, 0, 0, 0}, // 24 Stack from Top to Bottom
    {4, 4, 5, 16, 16, 5, 3, 0, 1, 0, 0, 0}, // 25 Stack  from Bottom to Top
    {4, 4, 5, 16, 16, 5, 3, 0, 1, 0, 0, 0}, // 26 Stack from Left to Right
    {4, 4, 5, 16, 16, 5, 3, 0, 1, 0, 0, 0}, // 27 Stack from Right to Left
    {0, 0, 50, 0, 0, 25, 2, 0, 0, 1, 0, 0}, // 28 Small Diamonds
    {0, 0, 50, 0, 0, 25, 2, 0, 0, 1, 0, 0}, // 29 Small horizontal lines
    {0, 0, 50, 0, 0, 25, 2, 0, 0, 1, 0, 0}, // 30 Small Trangles
    {0, 0, 50, 0, 0, 25, 2, 0, 0, 1, 0, 0}, // 31 Small Hatch
    {0, 0, 50, 0, 0, 25, 2, 0, 0, 1, 0, 0}, // 32 Small X
    {0, 0, 50, 0, 0, 25, 2, 0, 0, 1, 0, 0}, // 33 Small Smiles
    {8, 8, 15, 32, 32, 10, 1, 0, 0, 0, 0, 0}, // 34 Random Circles
    {3, 0, 10, 5, 0, 0, 1, 0, 0, 0, 0, 0}, // 35 Random Polygons
    {8, 4, 25, 32, 16, 5, 1, 0, 0, 0, 0, 0}, // 36 Random Rectangles
    {8, 12, 25, 32, 48, 5, 1, 0, 0, 0, 0, 0}, // 37 Pattern Circles
    {12, 8, 25, 24, 16, 0, 1, 0, 0, 0, 0, 0}, // 38 Pattern Diamonds
    {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, // 39 Pixel Fade
    {4, 4, 10, 8, 8, 1, 1, 0, 0, 0, 0, 0}, // 40 Wave from Top to Bottom
    {4, 4, 10, 8, 8, 1, 1, 0, 0, 0, 0, 0}, // 41 Wave from Bottom to Top
    {4, 4, 10, 8, 8, 1, 1, 0, 0, 0, 0, 0}, // 42 Wave from Left to Right
    {4, 4, 10, 8, 8, 1, 1, 0, 0, 0, 0, 0}, // 43 Wave from Right to Left
    {1, 0, 2, 8, 1, 0, 1, 0, 0, 0, 0, 0}, // 44 Clock
    {40, 1, 25, 16, 1, 5, 1, 0, 0, 0, 0, 0}, // 45 Spiral
    {3, 3, 50, 8, 8, 10, 1, 0, 0, 0, 0, 0}, // 46 Puzzle
    {2, 2, 0, 16, 16, 0, 1, 0, 0, 0, 0, 0}, // 47 Circuit Board
    {1, 1, 30, 1, 1, 5, 1, 0, 0, 0, 0, 0}, // 48 Skip lines up/down
    {1, 1, 30, 1, 1, 5, 1, 0, 0, 0, 0, 0}, // 49 Skip lines right/left
    {32, 2, 35, 50, 2, 0, 2, 0, 0, 1, 0, 1}, // 50 Mosaic
    {32, 2, 30, 50, 2, 0, 2, 0, 1, 1, 0, 1}, // 51 Mosaic using Canvas
    {32, 2, 25, 32, 2, 0, 2, 0, 0, 1, 0, 1}, // 52 Mosaic Implode
    {32, 2, 25, 32, 2, 0, 2, 0, 1, 1, 0, 1}, // 53 Mosaic Implode using Canvas
    {1, 0, 40, 3, 0, 0, 2, 0, 1, 1, 0, 1}, // 54 Mosaic Top to Bottom
    {1, 0, 40, 3, 0, 0, 2, 0, 1, 1, 0, 1}, // 55 Mosaic Bottom to Top
    {1, 0, 40, 4, 0, 0, 2, 0, 1, 1, 0, 1}, // 56 Mosaic Left to Right
    // Method 2 like 54-56: the routine takes no background or mask, so it could not honour 3.
    {1, 0, 40, 4, 0, 0, 2, 0, 1, 1, 0, 1}, // 57 Mosaic Right to Left
    {1, 0, 30, 8, 0, 0, 3, 0, 0, 1, 1, 0}, // 58 Stretch Explode
    {1, 0, 15, 16, 0, 0, 3, 0, 0, 1, 1, 0}, // 59 Stretch Top to Bottom
    {1, 0, 15, 16, 0, 0, 3, 0, 0, 1, 1, 0}, // 60 Stretch Bottom to Top
    {1, 0, 15, 16, 0, 0, 3, 0, 0, 1, 1, 0}, // 61 Stretch Left to Right
    {1, 0, 15, 16, 0, 0, 3, 0, 0, 1, 1, 0}, // 62 Stretch Right to Left
    {1, 0, 15, 16, 0, 0, 3, 0, 0, 1, 1, 0}, // 63 Stretch Close
    {1, 0, 15, 16, 0, 0, 3, 0, 0, 1, 1, 0}, // 64 Stretch Open
    {1, 0, 15, 16, 0, 0, 3, 0, 0, 1, 1, 0}, // 65 Stretch Curtain Open
    {1, 0, 15, 16, 0, 0, 3, 0, 0, 1, 1, 0}, // 66 Stretch Curtain Close
    {5, 0, 0, 5, 0, 0, 2, 0, 0, 1, 0, 0}, // 67 Palette Fade into image
    {5, 0, 0, 5, 0, 0, 1, 0, 0, 1, 0, 0}, // 68 Palette Fade out/in - All colors - Fg
    {5, 0, 0, 5, 0, 0, 1, 0, 0, 1, 0, 0}, // 69 Pallete Fade out/in - All but B/W - Fg
    {5, 0, 0, 5, 0, 0, 1, 0, 0, 1, 0, 0}, // 70 Palette Fade out/in - All but "Static" - Fg
    {5, 0, 0, 5, 0, 0, 1, 1, 0, 1, 0, 0}, // 71 Palette Fade out/in - All colors - Bg
    {5, 0, 0, 5, 0, 0, 1, 1, 0, 1, 0, 0}, // 72 Pallete Fade out/in - All but B/W - Bg
    {5, 0, 0, 5, 0, 0, 1, 1, 0, 1, 0, 0}, // 73 Palette Fade out/in - All but "Static" - Bg
    {2, 6, 30, 4, 32, 15, 2, 0, 1, 1, 0, 0}, // 74 Roll image in Top to Bottom
    {2, 6, 30, 4, 32, 15, 2, 0, 1, 1, 0, 0}, // 75 Roll image in Bottom to Top
    {2, 6, 30, 4, 32, 15, 2, 0, 1, 1, 0, 0}, // 76 Roll image in Left to Right
    {2, 6, 30, 4, 32, 15, 2, 0, 1, 1, 0, 0}, // 77 Roll image in Right to Left
    {1, 32, 20, 4, 32, 15, 2, 0, 1, 0, 0, 0}, // 78 Roll canvas away Top to Bottom
    {1, 32, 20, 4, 32, 15, 2, 0, 1, 0, 0, 0}, // 79 Roll canvas away Bottom to Top
    {1, 32, 20, 4, 32, 15, 2, 0, 1, 0, 0, 0}, // 80 Roll canvas away Left to Right
    {1, 32, 20, 4, 32, 15, 2, 0, 1, 0, 0, 0}, // 81 Roll canvas away Right to Left
    {1, 1, 20, 16, 2, 0, 1, 0, 0, 0, 0, 0}, // 82 Growing Circles from Center
    {1, 0, 30, 16, 0, 0, 1, 0, 0, 0, 0, 0}, // 83 Growing Stars from Center
    {2, 4, 5, 8, 6, 0, 1, 0, 0, 0, 0, 0}, // 84 Rain drops
    {2, 5, 5, 8, 5, 0, 1, 0, 0, 0, 0, 0}, // 85 Star drops
    {2, 5, 10, 10, 5, 0, 1, 0, 0, 0, 0, 0}, // 86 Octagon Drops
    {2, 5, 5, 10, 5, 0, 1, 0, 0, 0, 0, 0}, // 87 Diamond Drops
    {2, 5, 5, 5, 7, 0, 1, 0, 0, 0, 0, 0}, // 88 4 Pointed Star Drops
    {2, 4, 5, 6, 7, 0, 1, 0, 0, 0, 0, 0}, // 89 X Drops
    {1, 0, 10, 8, 0, 0, 1, 0, 1, 0, 0, 0}, // 90 Move Away-Right
    {1, 0, 10, 8, 0, 0, 1, 0, 1, 0, 0, 0}, // 91 Move Away-Diagonal Right/Down
    {1, 0, 10, 8, 0, 0, 1, 0, 1, 0, 0, 0}, // 92 Move Away-Down
    {1, 0, 10, 8, 0, 0, 1, 0, 1, 0, 0, 0}, // 93 Move Away-Diagonal Down/Left
    {1, 0, 10, 8, 0, 0, 1, 0, 1, 0, 0, 0}, // 94 Move Away-Left
    {1, 0, 10, 8, 0, 0, 1, 0, 1, 0, 0, 0}, // 95 Move Away-Diagonal Left/Up
    {1, 0, 10, 8, 0, 0, 1, 0, 1, 0, 0, 0}, // 96 Move Away-Up
    {1, 0, 10, 8, 0, 0, 1, 0, 1, 0, 0, 0}, // 97 Move Away-Diagonal Up/Right
    {6, 0, 10, 8, 6, 0, 1, 0, 1, 0, 0, 0}, // 98 Move Away-Spiral Clockwise
    {6, 0, 10, 8, 6, 0, 1, 0, 1, 0, 0, 0}, // 99 Move Away-Spiral Counter-Clockwise
    {5, 1, 50, 12, 1, 50, 1, 0, 0, 0, 0, 0}, // 100 Growing lines from Top to Bottom
    {5, 1, 50, 12, 1, 50, 1, 0, 0, 0, 0, 0}, // 101 Growing lines from Bottom to Top
    {5, 1, 50, 12, 1, 50, 1, 0, 0, 0, 0, 0}, // 102 Growing lines from Left to Right
    {5, 1, 50, 12, 1, 50, 1, 0, 0, 0, 0, 0}, // 103 Growing lines from Right to Left
    {2, 0, 10, 12, 0, 5, 3, 0, 0, 1, 1, 0}, // 104 Stretch from Upper Left Corner
    {2, 0, 10, 12, 0, 5, 3, 0, 0, 1, 1, 0}, // 105 Stretch from Upper Right Corner
    {2, 0, 10, 12, 0, 5, 3, 0, 0, 1, 1, 0}, // 106 Stretch from Lower Right Corner
    {2, 0, 10, 12, 0, 5, 3, 0, 0, 1, 1, 0}, // 107 Stretch from Lower Left Corner
    // The grain is the number of steps, whatever the size: 30 steps of 33 ms, about a second.
    // The old screen is the snapshot; a transparent picture is composed over it first, so its
    // transparent pixels blend the old screen with itself.
    {30, 0, 33, 30, 0, 33, 2, 0, 1, 1, 0, 0}, // 108 Crossfade
    {30, 0, 33, 30, 0, 33, 2, 0, 1, 1, 0, 0}, // 109 Fade through Black
    {30, 0, 33, 30, 0, 33, 2, 0, 1, 1, 0, 0}, // 110 Fade through White
}};

const EFFECTINFO* EffectRow(int nEffect)
{
    return nEffect >= 0 && nEffect < kEffectCount ? &EffectTable[std::size_t(nEffect)] : nullptr;
}

namespace {

// T((v320 - v0) x m x f): the products in floating point in that order, truncated to 16 bits.
std::int16_t interpolate(std::int16_t v0, std::int16_t v320, std::int16_t m)
{
    constexpr double f = 0.003125; // 1 / 320
    return std::int16_t(v0 + std::int16_t(double(v320 - v0) * m * f));
}

} // namespace

EFFECTDEFAULTS GetEffectDefaults(int nEffect, int cx, int cy)
{
    if (nEffect <= 0 || nEffect >= kEffectCount)
        return {8, 8, 0};
    const EFFECTINFO& row = EffectTable[std::size_t(nEffect)];
    // A 16-bit sum, halved with truncation toward zero.
    const std::int16_t m = std::int16_t(std::int16_t(cx + cy) / 2);
    EFFECTDEFAULTS d;
    d.nGrain = std::max<std::int16_t>(0, interpolate(row.nGrain0, row.nGrain320, m));
    d.nSubGrain = std::max<std::int16_t>(0, interpolate(row.nSubGrain0, row.nSubGrain320, m));
    d.nDelay = std::max<std::int16_t>(1, interpolate(row.nDelay0, row.nDelay320, m));
    return d;
}

} // namespace engine
