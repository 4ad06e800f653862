// How a COLORREF becomes a pixel value of a DC's format, and a pixel value a colour.
//
//   RGB (top byte 0)           true colour: exact; palette display: nearest static colour;
//   PALETTERGB (top byte 2)    palette display: the nearest entry of the DC's palette, as
//                              realized; elsewhere the RGB value itself;
//   PALETTEINDEX (top byte 1)  the entry of the DC's palette (entry 0 past its end): its
//                              realized index on the palette display, its colour elsewhere.
// A monochrome target takes black or white, whichever is nearer to the colour.
#pragma once

#include "platform/Win16Types.h"
#include "platform/gdi/PixelFormat.h"

#include <cstdint>

namespace plt::gdi {

class DeviceContext;
class GdiState;
class Palette;

const Palette& selectedPalette(const GdiState& gdi, const DeviceContext& dc);

std::uint32_t physicalColor(const GdiState& gdi, const DeviceContext& dc, COLORREF color);

// The colour a pixel value of `format` shows on the display.
COLORREF colorOfPixel(const GdiState& gdi, PixelFormat format, std::uint32_t pixel);

} // namespace plt::gdi
