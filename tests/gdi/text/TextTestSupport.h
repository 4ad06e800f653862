// Pieces shared by the text tests: a fixture with a fresh display and a leak check, fonts
// that select and release themselves, and text-art of a surface for goldens and messages.
#pragma once

#include "tests/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace texttest {

using gditest::MemoryDc;
using plt::gdi::DisplayKind;
using plt::gdi::Surface;

constexpr std::uint32_t kPaper = 0x00FF00;  // what a surface holds before text is drawn
constexpr std::uint32_t kInk = 0xFF0000;    // RGB(255,0,0) as an Rgb32 pixel
constexpr std::uint32_t kBack = 0x0000FF;   // RGB(0,0,255) as an Rgb32 pixel
constexpr COLORREF kInkColor = 0x0000FF;    // COLORREF of kInk
constexpr COLORREF kBackColor = 0xFF0000;   // COLORREF of kBack

class TextTest : public ::testing::Test {
protected:
    void SetUp() override { plt::gdi::resetGdi(gditest::displayOf(DisplayKind::TrueColor)); }
    void TearDown() override { gditest::expectNoLiveObjects(); }
};

inline LOGFONT logFont(const char* face, int height, int weight = 400)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return lf;
}

// A font made from a LOGFONT and selected into a DC for the scope.
class SelectedFont {
public:
    SelectedFont(HDC dc, const LOGFONT& lf) : dc_(dc), font_(CreateFontIndirect(&lf))
    {
        old_ = SelectObject(dc_, font_);
    }
    ~SelectedFont()
    {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_ = 0;
};

// A true-colour memory DC filled with kPaper, ink and background colours set.
class Canvas : public MemoryDc {
public:
    Canvas(int width, int height) : MemoryDc(width, height, false)
    {
        surface().fill(kPaper);
        SetTextColor(dc, kInkColor);
        SetBkColor(dc, kBackColor);
    }
};

// One character a pixel: '#' ink, 'o' background, '.' anything else.
inline std::string art(const Surface& s)
{
    std::string out;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const std::uint32_t p = s.pixel(x, y);
            out += p == kInk ? '#' : p == kBack ? 'o' : '.';
        }
        out += '\n';
    }
    return out;
}

// The smallest rectangle holding every pixel of `value`; empty when there is none.
inline plt::gdi::Rect boundsOf(const Surface& s, std::uint32_t value)
{
    plt::gdi::Rect r{s.width(), s.height(), 0, 0};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) == value)
                r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
    return r.empty() ? plt::gdi::Rect{} : r;
}

inline int countOf(const Surface& s, std::uint32_t value)
{
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            n += s.pixel(x, y) == value;
    return n;
}

// Writes text-art as a PGM picture (ink black, background grey, rest white), for a look
// at a mismatch.
inline void writePgm(const std::string& path, const std::string& textArt)
{
    std::vector<std::string> rows;
    std::size_t start = 0;
    for (std::size_t nl; (nl = textArt.find('\n', start)) != std::string::npos; start = nl + 1)
        rows.push_back(textArt.substr(start, nl - start));
    const std::size_t width = rows.empty() ? 0 : rows[0].size();
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << width << ' ' << rows.size() << "\n255\n";
    for (const std::string& row : rows)
        for (char c : row)
            out.put(char(c == '#' ? 0 : c == 'o' ? 160 : 255));
}

} // namespace texttest
