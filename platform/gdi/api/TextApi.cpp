// The text calls: argument checks, logical to device and back; the work is in text/.
#include "platform/gdi/ColorResolve.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/text/FontCache.h"
#include "platform/gdi/text/TextDraw.h"
#include "platform/gdi/text/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

using namespace plt::gdi;
using namespace plt::gdi::text;

namespace {

// Logical coordinates are held to a range in which the mapping's sums cannot overflow.
constexpr int kCoordLimit = 1 << 28;

int clampCoord(int v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

constexpr UINT kAlignBits = TA_UPDATECP | TA_CENTER | TA_BASELINE;

bool validString(const char* str, int count)
{
    return count >= 0 && count <= kMaxTextLength && (count == 0 || str);
}

std::span<const std::uint8_t> bytesOf(const char* str, int count)
{
    if (count <= 0)
        return {};
    return {reinterpret_cast<const std::uint8_t*>(str), std::size_t(count)};
}

// The DC's font as realized for its mapping; the system font stands in for a font handle
// that names none. nullptr only when no font is installed.
std::shared_ptr<RealizedFont> realizedFont(const GdiState& g, const DeviceContext& dc)
{
    const Font* font = g.fonts.get(dc.state().font);
    if (!font)
        font = g.fonts.get(g.stock[SYSTEM_FONT]);
    const LOGFONT fallback{};
    return FontCache::instance().realize(FontRequest::from(font ? font->logFont : fallback, dc.state().mapping));
}

// The per-thread origins buffer: it only grows, so layout allocates nothing once warm.
std::vector<int>& originsBuffer()
{
    thread_local std::vector<int> origins;
    return origins;
}

Rect deviceRect(const DeviceContext& dc, const RECT& r)
{
    const int x0 = dc.toDeviceX(clampCoord(r.left));
    const int x1 = dc.toDeviceX(clampCoord(r.right));
    const int y0 = dc.toDeviceY(clampCoord(r.top));
    const int y1 = dc.toDeviceY(clampCoord(r.bottom));
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

} // namespace

BOOL TextOut(HDC hdc, int x, int y, const char* str, int count)
{
    return ExtTextOut(hdc, x, y, 0, nullptr, str, count, nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* str, int count, const int* dx)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc || !validString(str, count))
        return FALSE;
    std::shared_ptr<RealizedFont> font = realizedFont(g, *dc);
    if (!font)
        return FALSE;
    DcState& state = dc->state();

    const bool updateCp = (state.textAlign & TA_UPDATECP) != 0;
    const POINT reference = updateCp ? state.currentPosition : POINT{clampCoord(x), clampCoord(y)};
    TextPlacement placement;
    placement.reference = {dc->toDeviceX(reference.x), dc->toDeviceY(reference.y)};
    placement.align = UINT(state.textAlign);
    placement.opaqueBackground = state.bkMode == OPAQUE;
    placement.textPixel = physicalColor(g, *dc, state.textColor);
    placement.backgroundPixel = physicalColor(g, *dc, state.bkColor);
    if (rect && (options & ETO_OPAQUE))
        placement.opaqueRect = deviceRect(*dc, *rect);
    if (rect && (options & ETO_CLIPPED))
        placement.clipRect = deviceRect(*dc, *rect);

    const auto chars = bytesOf(str, count);
    std::vector<int>& origins = originsBuffer();
    BreakSpacing breaks{state.breakExtra, state.breakCount, state.breaksJustified};
    layoutText(*font, chars, state.mapping, state.charExtra, dx, origins, &breaks);
    state.breaksJustified = breaks.done;
    const POINT end = drawText(dc->target(), dc->clipRects(), *font, chars, origins, placement);

    if (updateCp) {
        if (end.x != placement.reference.x)
            state.currentPosition.x = dc->toLogicalX(end.x);
        if (end.y != placement.reference.y)
            state.currentPosition.y = dc->toLogicalY(end.y);
    }
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, const char* str, int count, SIZE* size)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc || !size || !validString(str, count))
        return FALSE;
    std::shared_ptr<RealizedFont> font = realizedFont(g, *dc);
    if (!font)
        return FALSE;
    const Mapping& mapping = dc->state().mapping;
    const int width = layoutText(*font, bytesOf(str, count), mapping, dc->state().charExtra, nullptr, originsBuffer());
    size->cx = std::max(0, lengthToLogicalX(mapping, width));
    size->cy = lengthToLogicalY(mapping, font->metrics().height);
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, const char* str, int count)
{
    SIZE size;
    if (!GetTextExtentPoint(hdc, str, count, &size))
        return 0;
    return MAKELONG(WORD(std::min(size.cx, 0xFFFF)), WORD(std::min(size.cy, 0xFFFF)));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc || !tm)
        return FALSE;
    std::shared_ptr<RealizedFont> font = realizedFont(g, *dc);
    if (!font)
        return FALSE;
    const FontMetrics& m = font->metrics();
    const Mapping& mapping = dc->state().mapping;
    auto h = [&](int v) { return lengthToLogicalY(mapping, v); };
    auto w = [&](int v) { return lengthToLogicalX(mapping, v); };
    *tm = TEXTMETRIC{};
    // The cell is converted whole so that ascent + descent stays the height.
    tm->tmHeight = h(m.height);
    tm->tmAscent = h(m.ascent);
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    tm->tmInternalLeading = h(m.internalLeading);
    tm->tmExternalLeading = h(m.externalLeading);
    tm->tmAveCharWidth = w(m.aveCharWidth);
    tm->tmMaxCharWidth = w(m.maxCharWidth);
    tm->tmWeight = m.weight;
    tm->tmItalic = m.italic ? 1 : 0;
    tm->tmUnderlined = m.underline ? 1 : 0;
    tm->tmStruckOut = m.strikeOut ? 1 : 0;
    tm->tmFirstChar = 0x1E;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmPitchAndFamily = BYTE(m.familyBits | TMPF_TRUETYPE | TMPF_VECTOR | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = m.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = g.display.deviceCaps(LOGPIXELSX);
    tm->tmDigitizedAspectY = g.display.deviceCaps(LOGPIXELSY);
    return TRUE;
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc)
        return 0;
    return UINT(std::exchange(dc->state().textAlign, int(align & kAlignBits)));
}

UINT GetTextAlign(HDC hdc)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    return dc ? UINT(dc->state().textAlign) : 0;
}

int SetTextCharacterExtra(HDC hdc, int extra)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc)
        return INT_MIN; // 0x80000000
    return std::exchange(dc->state().charExtra, extra);
}

int GetTextCharacterExtra(HDC hdc)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    return dc ? dc->state().charExtra : INT_MIN;
}

int SetTextJustification(HDC hdc, int breakExtra, int breakCount)
{
    DeviceContext* dc = gdiState().dcs.get(hdc);
    if (!dc || breakCount < 0)
        return 0;
    DcState& state = dc->state();
    state.breakExtra = breakCount > 0 ? breakExtra : 0;
    state.breakCount = breakCount;
    state.breaksJustified = 0;
    return 1;
}

int GetTextFace(HDC hdc, int count, char* face)
{
    GdiState& g = gdiState();
    DeviceContext* dc = g.dcs.get(hdc);
    if (!dc)
        return 0;
    std::shared_ptr<RealizedFont> font = realizedFont(g, *dc);
    if (!font)
        return 0;
    const std::string& name = font->metrics().faceName;
    if (!face)
        return int(name.size()) + 1;
    if (count <= 0)
        return 0;
    const std::size_t n = std::min(name.size(), std::size_t(count - 1));
    std::memcpy(face, name.data(), n);
    face[n] = '\0';
    return int(n);
}
