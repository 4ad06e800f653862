#include "platform/gdi/Display.h"

#include "platform/gdi/Gdi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plt::gdi {

DisplayConfig DisplayConfig::fromEnvironment()
{
    DisplayConfig config;
    if (const char* kind = std::getenv("PELTRANO_DISPLAY"); kind && std::strcmp(kind, "palette") == 0)
        config.kind = DisplayKind::Palette256;
    if (const char* size = std::getenv("PELTRANO_SCREEN")) {
        int w = 0;
        int h = 0;
        if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 16384 && h <= 16384) {
            config.width = w;
            config.height = h;
        }
    }
    if (const char* t = std::getenv("PELTRANO_TRANSPARENCY"); t && std::strcmp(t, "1") == 0)
        config.driverTransparency = true;
    return config;
}

Display::Display(const DisplayConfig& config)
    : config_(config), screen_(Surface::create(config.width, config.height, format()))
{
}

int Display::deviceCaps(int index) const
{
    const bool palette = isPaletteDevice();
    switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return config_.width * 254 / 960; // millimetres at 96 pixels per inch
    case VERTSIZE: return config_.height * 254 / 960;
    case HORZRES: return config_.width;
    case VERTRES: return config_.height;
    case BITSPIXEL: return palette ? 8 : 32;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return palette ? 20 : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT
            | RC_FLOODFILL | RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return 96;
    case LOGPIXELSY: return 96;
    case CAPS1: return config_.driverTransparency ? C1_TRANSPARENT : 0;
    case SIZEPALETTE: return palette ? 256 : 0;
    case NUMRESERVED: return palette ? 20 : 0;
    case COLORRES: return palette ? 18 : 24;
    default: return 0;
    }
}

} // namespace plt::gdi
