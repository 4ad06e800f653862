// Device contexts: creation, saved states, attributes and single pixels.
#include "platform/gdi/ColorResolve.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/api/Attributes.h"
#include "platform/gdi/api/Selection.h"

#include <cstring>
#include <strings.h>
#include <utility>

using namespace plt::gdi;

HDC CreateDC(const char* driver, const char*, const char*, const void*)
{
    if (!driver || strcasecmp(driver, "DISPLAY") != 0)
        return 0;
    GdiState& g = gdiState();
    if (!g.display.screen())
        return 0;
    auto dc = std::make_unique<DeviceContext>(g.display.screen());
    initDcObjects(g, *dc);
    return g.dcs.insert(std::move(dc));
}

HDC CreateCompatibleDC(HDC hdc)
{
    GdiState& g = gdiState();
    if (hdc != 0 && !g.dcs.get(hdc))
        return 0;
    Bitmap* stockBitmap = g.bitmaps.get(g.stockBitmap);
    auto dc = std::make_unique<DeviceContext>(g.stockBitmap, stockBitmap->surface());
    stockBitmap->selectCount++;
    initDcObjects(g, *dc);
    return g.dcs.insert(std::move(dc));
}

BOOL DeleteDC(HDC hdc)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return FALSE;
    releaseDcObjects(g, *dc);
    g.dcs.remove(hdc);
    return TRUE;
}

int SaveDC(HDC hdc)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc)
        return 0;
    dc->savedStates().push_back(dc->state());
    return int(dc->savedStates().size());
}

BOOL RestoreDC(HDC hdc, int savedDc)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return FALSE;
    auto& saved = dc->savedStates();
    const int depth = int(saved.size());
    const int level = savedDc < 0 ? depth + savedDc + 1 : savedDc;
    if (level < 1 || level > depth)
        return FALSE;
    DcState state = saved[std::size_t(level - 1)];
    saved.resize(std::size_t(level - 1));
    restoreDcState(g, hdc, *dc, state);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    GdiState& g = gdiState();
    if (!g.dcs.get(hdc))
        return 0;
    return g.display.deviceCaps(index);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) { return setAttribute(hdc, &DcState::bkColor, color, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return getAttribute(hdc, &DcState::bkColor, CLR_INVALID); }
COLORREF SetTextColor(HDC hdc, COLORREF color) { return setAttribute(hdc, &DcState::textColor, color, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return getAttribute(hdc, &DcState::textColor, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return 0;
    const bool valid = mode == TRANSPARENT || mode == OPAQUE
        || (mode == NEWTRANSPARENT && g.display.hasDriverTransparency());
    if (!valid)
        return 0;
    return std::exchange(dc->state().bkMode, mode);
}

int GetBkMode(HDC hdc) { return getAttribute(hdc, &DcState::bkMode, 0); }

int SetStretchBltMode(HDC hdc, int mode)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc || mode < BLACKONWHITE || mode > 4)
        return 0;
    return std::exchange(dc->state().stretchMode, mode);
}

int GetStretchBltMode(HDC hdc) { return getAttribute(hdc, &DcState::stretchMode, 0); }

DWORD SetBrushOrg(HDC hdc, int x, int y)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc)
        return 0;
    POINT old = std::exchange(dc->state().brushOrg, POINT{x, y});
    return MAKELONG(WORD(old.x), WORD(old.y));
}

DWORD GetBrushOrg(HDC hdc)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc)
        return 0;
    return MAKELONG(WORD(dc->state().brushOrg.x), WORD(dc->state().brushOrg.y));
}

namespace {

bool visible(const DeviceContext& dc, int x, int y)
{
    for (const Rect& r : dc.clipRects())
        if (r.contains(x, y))
            return true;
    return false;
}

} // namespace

COLORREF GetPixel(HDC hdc, int x, int y)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return CLR_INVALID;
    const int dx = dc->toDeviceX(x);
    const int dy = dc->toDeviceY(y);
    if (!visible(*dc, dx, dy))
        return CLR_INVALID;
    return colorOfPixel(g, dc->format(), dc->target().pixel(dx, dy));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return CLR_INVALID;
    const int dx = dc->toDeviceX(x);
    const int dy = dc->toDeviceY(y);
    if (!visible(*dc, dx, dy))
        return CLR_INVALID;
    const std::uint32_t px = physicalColor(g, *dc, color);
    dc->target().setPixel(dx, dy, px);
    dc->target().drawn(Rect{dx, dy, dx + 1, dy + 1});
    return colorOfPixel(g, dc->format(), px);
}

COLORREF GetNearestColor(HDC hdc, COLORREF color)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return CLR_INVALID;
    return colorOfPixel(g, dc->format(), physicalColor(g, *dc, color));
}
