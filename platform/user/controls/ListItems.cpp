#include "platform/user/controls/ListItems.h"

#include <cctype>

namespace plt::user::items {

namespace {

int compareNoCase(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::toupper(static_cast<unsigned char>(a[i]));
        const int y = std::toupper(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && compareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

} // namespace

bool valid(const ControlState& c, int index)
{
    return index >= 0 && std::size_t(index) < c.items.size();
}

int insert(ControlState& c, int at, std::string text, bool sorted)
{
    if (c.items.size() >= std::size_t(kMaxItems))
        return -2;
    const int count = int(c.items.size());
    if (sorted) {
        at = 0;
        while (at < count && compareNoCase(c.items[std::size_t(at)].text, text) <= 0)
            ++at;
    } else if (at == -1) {
        at = count;
    } else if (at < 0 || at > count) {
        return -1;
    }
    c.items.insert(c.items.begin() + at, ListItem{std::move(text), 0});
    if (c.current >= at)
        ++c.current;
    return at;
}

int erase(ControlState& c, int index)
{
    if (!valid(c, index))
        return -1;
    c.items.erase(c.items.begin() + index);
    if (c.current == index)
        c.current = -1;
    else if (c.current > index)
        --c.current;
    if (c.topIndex >= int(c.items.size()))
        c.topIndex = std::max(0, int(c.items.size()) - 1);
    return int(c.items.size());
}

int find(const ControlState& c, int start, const std::string& prefix, bool exact)
{
    const int count = int(c.items.size());
    if (count == 0)
        return -1;
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        const std::string& text = c.items[std::size_t(i)].text;
        if (exact ? compareNoCase(text, prefix) == 0 : startsWithNoCase(text, prefix))
            return i;
    }
    return -1;
}

} // namespace plt::user::items
