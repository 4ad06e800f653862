#include "platform/gdi/text/TextLayout.h"

#include <algorithm>
#include <cstdlib>

namespace plt::gdi::text {

namespace {

constexpr long long kMaxLength = 1LL << 30;

// |a| * |num| / |den| rounded to nearest with the sign of a; a itself where den is 0.
long long scaleLength(long long a, long long num, long long den)
{
    a = std::clamp(a, -kMaxLength, kMaxLength);
    num = std::llabs(num);
    den = std::llabs(den);
    if (den == 0)
        return a;
    const long long q = (std::llabs(a) * num + den / 2) / den;
    return std::clamp(a < 0 ? -q : q, -kMaxLength, kMaxLength);
}

bool identity(const Mapping& m) { return m.mode == MM_TEXT_MODE; }

// Breaks served are counted up to here; beyond it every break gets the same share.
constexpr int kMaxBreaks = 1 << 30;

long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The device pixels by which break number done + 1 is widened: the step of the scaled sum
// of the shares, so that rounding does not pile up along the line.
int breakShare(const Mapping& mapping, const BreakSpacing& breaks, int done)
{
    const long long extra = std::clamp<long long>(breaks.extra, -kMaxLength, kMaxLength);
    const long long before = floorDiv(done * extra, breaks.count);
    const long long after = floorDiv((done + 1LL) * extra, breaks.count);
    return lengthToDevicePixelsX(mapping, after) - lengthToDevicePixelsX(mapping, before);
}

} // namespace

int lengthToDevicePixelsX(const Mapping& m, long long logical)
{
    return int(identity(m) ? std::clamp(logical, -kMaxLength, kMaxLength) : scaleLength(logical, m.viewportExt.cx, m.windowExt.cx));
}

int lengthToDevicePixelsY(const Mapping& m, long long logical)
{
    return int(identity(m) ? std::clamp(logical, -kMaxLength, kMaxLength) : scaleLength(logical, m.viewportExt.cy, m.windowExt.cy));
}

int lengthToLogicalX(const Mapping& m, long long device)
{
    return int(identity(m) ? std::clamp(device, -kMaxLength, kMaxLength) : scaleLength(device, m.windowExt.cx, m.viewportExt.cx));
}

int lengthToLogicalY(const Mapping& m, long long device)
{
    return int(identity(m) ? std::clamp(device, -kMaxLength, kMaxLength) : scaleLength(device, m.windowExt.cy, m.viewportExt.cy));
}

int layoutText(RealizedFont& font, std::span<const std::uint8_t> chars, const Mapping& mapping, int charExtra,
    const int* dx, std::vector<int>& origins, BreakSpacing* breaks)
{
    origins.resize(chars.size() + 1);
    origins[0] = 0;
    if (dx) {
        // Sums are scaled, not each distance, so rounding does not pile up along the string.
        long long logical = 0;
        int previous = 0;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            logical = std::clamp(logical + dx[i], -kMaxLength, kMaxLength);
            const int next = lengthToDevicePixelsX(mapping, logical);
            origins[i + 1] = previous + std::clamp(next - previous, -kMaxAdvance, kMaxAdvance);
            previous = origins[i + 1];
        }
        return origins.back();
    }
    const int extra = std::clamp(lengthToDevicePixelsX(mapping, charExtra), -kMaxAdvance, kMaxAdvance);
    int x = 0;
    if (breaks && breaks->count > 0 && breaks->extra != 0) {
        for (std::size_t i = 0; i < chars.size(); ++i) {
            int advance = font.advance(chars[i]) + extra;
            if (chars[i] == kBreakChar) {
                advance += breakShare(mapping, *breaks, breaks->done);
                breaks->done = std::min(breaks->done + 1, kMaxBreaks);
            }
            x += std::clamp(advance, -kMaxAdvance, kMaxAdvance);
            origins[i + 1] = x;
        }
        return x;
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
        x += std::clamp(font.advance(chars[i]) + extra, -kMaxAdvance, kMaxAdvance);
        origins[i + 1] = x;
    }
    return x;
}

} // namespace plt::gdi::text
