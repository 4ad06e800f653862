#include "path/PathEditorView.h"

#include "path/Bezier.h"
#include "platform/gdi/DrawApi.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Scoped.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace path {

namespace {

// Points of the drawn curve: P0 and t = 0.0, 0.01, ... 1.0, duplicates left out.
constexpr int kCurvePoints = 102;

// Inverted drawing for one scope; the previous raster mode comes back at the end.
class InvertedMode {
public:
    explicit InvertedMode(HDC hdc) : hdc_(hdc), old_(SetROP2(hdc, R2_NOT)) {}
    ~InvertedMode()
    {
        if (old_)
            SetROP2(hdc_, old_);
    }
    InvertedMode(const InvertedMode&) = delete;
    InvertedMode& operator=(const InvertedMode&) = delete;

private:
    HDC hdc_;
    int old_;
};

void Square(HDC hdc, POINT centre, int half)
{
    Rectangle(hdc, centre.x - half, centre.y - half, centre.x + half, centre.y + half);
}

// The path and both rectangles, inverted: drawn twice they are gone.
void DrawFigure(HDC hdc, const PATHEDITINFO& e)
{
    DrawPath(hdc, e);
    DrawSizeRect(hdc, e, e.rcStart);
    DrawSizeRect(hdc, e, e.rcEnd);
}

} // namespace

void SetEditorMapping(HDC hdc, PATHEDITINFO& e)
{
    // A main window without a client area still maps as one unit wide and high.
    const int mainW = std::max(1, e.mainW);
    const int mainH = std::max(1, e.mainH);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExt(hdc, e.W, e.H);
    SetViewportExt(hdc, e.W, e.H);
    ScaleViewportExt(hdc, 2 * e.hx - e.W, e.W, 2 * e.hy - e.H, e.H);
    ScaleViewportExt(hdc, e.W, mainW, e.H, mainH);
    POINT four{4, 0};
    DPtoLP(hdc, &four, 1);
    // Zoomed in so far that 4 pixels are less than half a unit, a handle stays one unit.
    e.h = std::max(1, four.x);
    SetViewportOrg(hdc, e.W - e.hx, e.H - e.hy);
}

POINT EditorToMain(HDC hdc, int x, int y)
{
    POINT p{x, y};
    DPtoLP(hdc, &p, 1);
    constexpr int kMin = std::numeric_limits<std::int16_t>::min();
    constexpr int kMax = std::numeric_limits<std::int16_t>::max();
    return POINT{std::clamp(p.x, kMin, kMax), std::clamp(p.y, kMin, kMax)};
}

void DrawPath(HDC hdc, const PATHEDITINFO& e)
{
    InvertedMode inverted(hdc);
    Square(hdc, e.P0, 2 * e.h);
    Square(hdc, e.Q1, e.h);
    Square(hdc, e.Q2, e.h);
    Square(hdc, e.P3, e.h);

    POINT curve[kCurvePoints];
    int count = 0;
    curve[count++] = e.P0;
    // Single-precision steps, as the engine's motion takes them, so both follow one curve.
    for (float t = 0.0f; t <= 1.0f && count < kCurvePoints; t += 0.01f) {
        const POINT p{BezierPoint(t, e.P0.x, e.C1.x, e.C2.x, e.P3.x), BezierPoint(t, e.P0.y, e.C1.y, e.C2.y, e.P3.y)};
        if (p.x != curve[count - 1].x || p.y != curve[count - 1].y)
            curve[count++] = p;
    }
    Polyline(hdc, curve, count);
}

void DrawSizeRect(HDC hdc, const PATHEDITINFO& e, const RECT& r)
{
    InvertedMode inverted(hdc);
    const int side = 2 * e.h;
    {
        scoped::Selection hollow(hdc, e.hbrNull);
        Rectangle(hdc, r.left, r.top, r.right + 1, r.bottom + 1);
    }
    Rectangle(hdc, r.right + 1, r.bottom + 1, r.right + side + 1, r.bottom + side + 1);
    Rectangle(hdc, r.left - side, r.bottom + 1, r.left, r.bottom + side + 1);
    Rectangle(hdc, r.left - side, r.top - side, r.left, r.top);
    Rectangle(hdc, r.right + 1, r.top - side, r.right + side + 1, r.top);
}

void DrawZoomFrame(HDC hdc, const PATHEDITINFO& e)
{
    InvertedMode inverted(hdc);
    {
        scoped::Selection hollow(hdc, e.hbrNull);
        Rectangle(hdc, e.W - e.hx, e.H - e.hy, e.hx, e.hy);
    }
    Rectangle(hdc, e.hx, e.hy, e.hx + kZoomHandleSize, e.hy + kZoomHandleSize);
}

void PaintEditor(HDC hdc, PATHEDITINFO& e)
{
    {
        InvertedMode inverted(hdc);
        Rectangle(hdc, e.hx, e.hy, e.hx + kZoomHandleSize, e.hy + kZoomHandleSize);
    }
    SetEditorMapping(hdc, e);
    Rectangle(hdc, 0, 0, e.mainW + 2, e.mainH + 2);
    if (e.hdcSnapshot)
        StretchBlt(hdc, 1, 1, e.mainW, e.mainH, e.hdcSnapshot, 0, 0, e.mainW, e.mainH, SRCCOPY);
    DrawFigure(hdc, e);
}

void DragHandle(HDC hdc, PATHEDITINFO& e, POINT mouse)
{
    DrawFigure(hdc, e);
    MoveHandle(e, POINT{mouse.x - e.grab.x, mouse.y - e.grab.y});
    DrawFigure(hdc, e);
}

} // namespace path
