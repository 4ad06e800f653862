#include "demo/OptionValues.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace demo {

std::optional<int> parseInt(std::string_view s, int low, int high)
{
    int v = 0;
    const char* end = s.data() + s.size();
    const auto [at, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || at != end || v < low || v > high)
        return std::nullopt;
    return v;
}

std::optional<int> parseSeconds(std::string_view s, int lowMs, int highMs)
{
    const auto dot = s.find('.');
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    if (dot != std::string_view::npos && (fraction.empty() || fraction.size() > 3))
        return std::nullopt;
    const auto whole = parseInt(s.substr(0, dot), 0, highMs / 1000);
    int ms = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (c < '0' || c > '9')
            return std::nullopt;
        ms = ms * 10 + (c - '0');
    }
    if (!whole || *whole * 1000 + ms < lowMs || *whole * 1000 + ms > highMs)
        return std::nullopt;
    return *whole * 1000 + ms;
}

std::optional<COLORREF> parseColor(std::string_view s)
{
    if (!s.empty() && s.front() == '#')
        s.remove_prefix(1);
    if (s.size() != 6 || !std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    unsigned rgb = 0;
    std::from_chars(s.data(), s.data() + s.size(), rgb, 16);
    return RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb));
}

} // namespace demo
