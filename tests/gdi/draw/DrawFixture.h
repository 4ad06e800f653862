// Shared pieces of the primitive tests: a fresh display per test, a white memory DC, pictures
// of what was drawn as text, and the pixels of a region as a set to compare with.
#pragma once

#include "../GdiTestSupport.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace drawtest {

using namespace gditest;

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override { plt::gdi::resetGdi(displayOf(DisplayKind::TrueColor)); }
    void TearDown() override { expectNoLiveObjects(); }
};

class DrawTestOnEveryDisplay : public ::testing::TestWithParam<DisplayKind> {
protected:
    void SetUp() override { plt::gdi::resetGdi(displayOf(GetParam())); }
    void TearDown() override { expectNoLiveObjects(); }
};

// Device coordinates and no clip while it lives.
class DevicePixels {
public:
    explicit DevicePixels(HDC dc) : dc_(dc)
    {
        SaveDC(dc);
        SetMapMode(dc, MM_TEXT);
        SetWindowOrg(dc, 0, 0);
        SetViewportOrg(dc, 0, 0);
        SelectClipRgn(dc, 0);
    }
    ~DevicePixels() { RestoreDC(dc_, -1); }
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

private:
    HDC dc_;
};

// A memory DC of the display's format, white all over.
struct Canvas : MemoryDc {
    Canvas(int w, int h, bool mono = false) : MemoryDc(w, h, mono), width(w), height(h) { clear(); }
    void clear()
    {
        DevicePixels device(dc);
        PatBlt(dc, 0, 0, width, height, WHITENESS);
    }

    // The pixels for which `pick` holds, in device coordinates whatever the mapping and clip.
    PixelSet where(const std::function<bool(COLORREF)>& pick) const
    {
        DevicePixels device(dc);
        PixelSet s;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pick(GetPixel(dc, x, y)))
                    s.insert({x, y});
        return s;
    }
    PixelSet of(COLORREF c) const
    {
        return where([c](COLORREF p) { return p == c; });
    }
    PixelSet notWhite() const { return where([](COLORREF p) { return p != RGB(255, 255, 255); }); }

    // One character per pixel: '.' white, 'X' black, 'o' any other colour; rows end in '\n'.
    std::string picture() const
    {
        DevicePixels device(dc);
        std::string s;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF p = GetPixel(dc, x, y);
                s += p == RGB(255, 255, 255) ? '.' : p == RGB(0, 0, 0) ? 'X' : 'o';
            }
            s += '\n';
        }
        return s;
    }

    int width;
    int height;
};

// Rows of text joined with newlines, for golden pictures written one row per line.
inline std::string rows(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines) {
        s += l;
        s += '\n';
    }
    return s;
}

// The pixels of a region handle inside a window.
inline PixelSet regionPixels(HRGN rgn, int w, int h)
{
    PixelSet s;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (PtInRegion(rgn, x, y))
                s.insert({x, y});
    return s;
}

inline std::string describe(const PixelSet& s)
{
    std::string out;
    for (const auto& [x, y] : s)
        out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    return out;
}

// Selects an object for the lifetime of the guard, then deletes it.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ obj) : dc_(dc), obj_(obj), old_(SelectObject(dc, obj)) {}
    ~Selected()
    {
        SelectObject(dc_, old_);
        DeleteObject(obj_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ obj_;
    HGDIOBJ old_;
};

} // namespace drawtest
