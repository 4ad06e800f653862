// Window DCs, the update rectangle and WM_PAINT, and showing framebuffers through the
// backend.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiState.h"
#include "platform/gdi/api/Selection.h"
#include "platform/user/Backend.h"
#include "platform/user/Internal.h"

#include <algorithm>
#include <chrono>

namespace plt::user {

namespace {

// Windows whose DCs are out are shown again at most this often while the program polls.
constexpr auto kPresentInterval = std::chrono::milliseconds(8);

plt::gdi::Rect unite(const plt::gdi::Rect& a, const plt::gdi::Rect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

plt::gdi::Rect clientBounds(const Window& w)
{
    return {0, 0, w.clientWidth(), w.clientHeight()};
}

HDC makeWindowDc(Window& w)
{
    plt::gdi::GdiState& g = plt::gdi::gdiState();
    auto dc = std::make_unique<plt::gdi::DeviceContext>(w.framebuffer);
    plt::gdi::initDcObjects(g, *dc);
    return g.dcs.insert(std::move(dc));
}

bool ownsDc(const Window& w)
{
    return w.windowClass && (w.windowClass->style & CS_OWNDC);
}

} // namespace

void invalidate(HWND hwnd, const plt::gdi::Rect* rect, bool erase)
{
    Window* w = userState().window(hwnd);
    if (!w || !w->framebuffer)
        return;
    const plt::gdi::Rect bounds = clientBounds(*w);
    const plt::gdi::Rect r = rect ? rect->intersect(bounds) : bounds;
    if (r.empty())
        return;
    w->update = unite(w->update, r);
    w->eraseNeeded = w->eraseNeeded || erase;
}

bool eraseNow(HWND hwnd, const plt::gdi::Rect& rect)
{
    Window* w = userState().window(hwnd);
    if (!w || !w->framebuffer)
        return true;
    const plt::gdi::Rect area = rect.intersect(clientBounds(*w));
    if (area.empty())
        return true;
    // The background is painted on a DC of its own, clipped to what needs it: the rest of
    // the framebuffer keeps what the program drew.
    plt::gdi::GdiState& g = plt::gdi::gdiState();
    auto dc = std::make_unique<plt::gdi::DeviceContext>(w->framebuffer);
    plt::gdi::initDcObjects(g, *dc);
    dc->setClipRegion(std::make_shared<const plt::gdi::Region>(area));
    const HDC hdc = g.dcs.insert(std::move(dc));
    if (!hdc)
        return false;
    const bool erased = sendMessageCore(hwnd, WM_ERASEBKGND, WPARAM(hdc), 0) != 0;
    DeleteDC(hdc);
    if (userState().window(hwnd))
        presentNow(hwnd, area);
    return erased;
}

void releaseWindowDcs(Window& w)
{
    // DeleteDC deselects what the DC holds; a DC of an older drawing state is gone already.
    for (HDC hdc : w.lentDcs)
        if (hdc != w.ownDc)
            DeleteDC(hdc);
    w.lentDcs.clear();
    if (w.ownDc)
        DeleteDC(w.ownDc);
    w.ownDc = 0;
}

void presentNow(HWND hwnd, const plt::gdi::Rect& rect)
{
    if (rect.empty())
        return;
    backend().present(hwnd, RECT{rect.left, rect.top, rect.right, rect.bottom});
}

void presentPending(bool force)
{
    UserState& s = userState();
    const std::uint64_t serial = plt::gdi::gdiState().display.systemPalette().serial();
    if (serial != s.presentedPaletteSerial) {
        s.presentedPaletteSerial = serial;
        backend().presentAll();
    }
    if (s.programEpoch == s.presentedEpoch)
        return;
    const Clock::time_point now = Clock::now();
    if (!force && now - s.lastPresent < kPresentInterval)
        return;
    s.presentedEpoch = s.programEpoch;
    s.lastPresent = now;
    // What was drawn since the last time, rectangle by rectangle; a framebuffer that keeps
    // no drawn area (no memory for it) is shown whole while a DC of it is out.
    std::vector<plt::gdi::Rect>& drawn = s.drawnRects;
    s.windows.forEach([&](std::uint16_t hwnd, const Window& w) {
        if (!w.framebuffer || !w.visible)
            return;
        plt::gdi::DrawnArea* area = w.framebuffer->drawnArea();
        if (!area) {
            if (w.ownDc || !w.lentDcs.empty())
                presentNow(hwnd, clientBounds(w));
            return;
        }
        if (area->empty())
            return;
        area->take(drawn);
        if (drawn.size() == 1) { // a band, a cell, the whole frame: no region to make
            presentNow(hwnd, drawn.front().intersect(clientBounds(w)));
            return;
        }
        // As one banded region: a window system merges a pile of overlapping rectangles one
        // by one, at a cost that grows with the square of their number.
        plt::gdi::Region shown = plt::gdi::Region::fromRects(drawn);
        if (shown.intersect(clientBounds(w)) == plt::gdi::Complexity::Error) {
            presentNow(hwnd, clientBounds(w));
            return;
        }
        std::vector<RECT>& rects = s.presentedRects;
        rects.clear();
        for (const plt::gdi::Region::Box& b : shown.rects())
            rects.push_back(RECT{b.x1, b.y1, b.x2, b.y2});
        if (!rects.empty())
            backend().presentRegion(hwnd, rects);
    });
}

void fillWithBrush(HDC hdc, const RECT& rect, HBRUSH brush)
{
    HBRUSH temporary = 0;
    // COLOR_* + 1 names a system colour.
    if (brush != 0 && brush <= HBRUSH(COLOR_BTNHIGHLIGHT + 1)) {
        temporary = CreateSolidBrush(GetSysColor(int(brush) - 1));
        brush = temporary;
    }
    const HGDIOBJ old = SelectObject(hdc, brush);
    if (old) {
        PatBlt(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
        SelectObject(hdc, old);
    }
    if (temporary)
        DeleteObject(temporary);
}

} // namespace plt::user

using namespace plt::user;

HDC GetDC(HWND hwnd)
{
    if (!isGuiThread())
        return 0;
    if (hwnd == 0)
        return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    Window* w = userState().window(hwnd);
    if (!w || !w->framebuffer)
        return 0;
    if (ownsDc(*w)) {
        // A state reset of the drawing layer invalidates the kept DC; make it anew.
        if (!w->ownDc || !plt::gdi::gdiState().dcs.get(w->ownDc))
            w->ownDc = makeWindowDc(*w);
        return w->ownDc;
    }
    const HDC hdc = makeWindowDc(*w);
    if (hdc)
        w->lentDcs.push_back(hdc);
    return hdc;
}

int ReleaseDC(HWND hwnd, HDC hdc)
{
    if (hwnd == 0)
        return DeleteDC(hdc) ? 1 : 0;
    Window* w = userState().window(hwnd);
    if (!w || hdc == 0)
        return 0;
    if (hdc == w->ownDc) {
        presentNow(hwnd, clientBounds(*w));
        return 1;
    }
    auto it = std::find(w->lentDcs.begin(), w->lentDcs.end(), hdc);
    if (it == w->lentDcs.end())
        return 0;
    w->lentDcs.erase(it);
    DeleteDC(hdc);
    presentNow(hwnd, clientBounds(*w));
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    if (!ps)
        return 0;
    *ps = PAINTSTRUCT{};
    Window* w = userState().window(hwnd);
    if (!w || !w->framebuffer)
        return 0;
    const plt::gdi::Rect update = w->update;
    if (w->eraseNeeded) {
        w->eraseNeeded = false;
        ps->fErase = eraseNow(hwnd, update) ? FALSE : TRUE;
        if (!(w = userState().window(hwnd)))
            return 0;
    }
    w->update = {};
    const HDC hdc = GetDC(hwnd);
    ps->hdc = hdc;
    ps->rcPaint = RECT{update.left, update.top, update.right, update.bottom};
    return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps)
        return;
    Window* w = userState().window(hwnd);
    if (!w)
        return;
    const plt::gdi::Rect painted{ps->rcPaint.left, ps->rcPaint.top, ps->rcPaint.right, ps->rcPaint.bottom};
    if (ps->hdc && ps->hdc != w->ownDc) {
        auto it = std::find(w->lentDcs.begin(), w->lentDcs.end(), ps->hdc);
        if (it != w->lentDcs.end()) {
            w->lentDcs.erase(it);
            DeleteDC(ps->hdc);
        }
    }
    presentNow(hwnd, painted.intersect(clientBounds(*w)));
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    if (hwnd == 0) {
        std::vector<HWND> all;
        userState().windows.forEach([&](std::uint16_t h, const Window&) { all.push_back(h); });
        for (HWND h : all)
            invalidate(h, nullptr, erase != FALSE);
        return;
    }
    if (!rect) {
        invalidate(hwnd, nullptr, erase != FALSE);
        return;
    }
    const plt::gdi::Rect r{rect->left, rect->top, rect->right, rect->bottom};
    invalidate(hwnd, &r, erase != FALSE);
}

void ValidateRect(HWND hwnd, const RECT* rect)
{
    Window* w = userState().window(hwnd);
    if (!w)
        return;
    // A rectangle union cannot lose a part: only a rectangle covering the update empties it.
    const plt::gdi::Rect r = rect ? plt::gdi::Rect{rect->left, rect->top, rect->right, rect->bottom} : clientBounds(*w);
    if (!rect || (r.left <= w->update.left && r.top <= w->update.top && r.right >= w->update.right
                     && r.bottom >= w->update.bottom)) {
        w->update = {};
        w->eraseNeeded = false;
    }
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    const Window* w = userState().window(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update.empty() ? RECT{} : RECT{w->update.left, w->update.top, w->update.right, w->update.bottom};
    return w->update.empty() ? FALSE : TRUE;
}

void UpdateWindow(HWND hwnd)
{
    Window* w = userState().window(hwnd);
    if (!w)
        return;
    if (!w->update.empty() && IsWindowVisible(hwnd))
        sendMessageCore(hwnd, WM_PAINT, 0, 0);
    if ((w = userState().window(hwnd))) {
        const std::vector<HWND> children = w->children;
        for (HWND c : children)
            UpdateWindow(c);
    }
}

