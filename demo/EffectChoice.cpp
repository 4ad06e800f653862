#include "demo/EffectChoice.h"

#include "effects/EffectRegistry.h"
#include "demo/EffectNames.h"

#include <algorithm>

namespace demo {

namespace {

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "A-B" of two effect numbers, A <= B.
bool addRange(std::string_view item, std::vector<int>& effects)
{
    const auto dash = item.find('-');
    if (dash == std::string_view::npos || !allDigits(item.substr(0, dash)) || !allDigits(item.substr(dash + 1)))
        return false;
    const auto first = findEffectExactly(item.substr(0, dash));
    const auto last = findEffectExactly(item.substr(dash + 1));
    if (!first || !last || *first > *last)
        return false;
    for (int n = *first; n <= *last; ++n)
        effects.push_back(n);
    return true;
}

// One item: an effect by its number or its name, a range, a family, or an effect by the
// beginning of its name or of a word in it. A family's name ("drops") comes before the effects
// whose names it begins a word of.
bool addItem(std::string_view item, std::vector<int>& effects)
{
    if (const auto one = findEffectExactly(item)) {
        effects.push_back(*one);
        return true;
    }
    if (addRange(item, effects))
        return true;
    if (const std::vector<int> family = findFamily(item); !family.empty()) {
        effects.insert(effects.end(), family.begin(), family.end());
        return true;
    }
    if (const auto loose = findEffect(item)) {
        effects.push_back(*loose);
        return true;
    }
    return false;
}

} // namespace

std::vector<int> everyDrawnEffect()
{
    std::vector<int> all;
    for (const effects::RegisteredEffect& e : effects::RegisteredEffects())
        all.push_back(e.nEffect);
    return all;
}

std::optional<std::vector<int>> parseEffectList(std::string_view list)
{
    std::vector<int> effects;
    for (;;) {
        const auto comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        item.remove_prefix(std::min(item.size(), item.find_first_not_of(' ')));
        item.remove_suffix(item.size() - std::min(item.size(), item.find_last_not_of(' ') + 1));
        if (!addItem(item, effects))
            return std::nullopt;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    std::sort(effects.begin(), effects.end());
    effects.erase(std::unique(effects.begin(), effects.end()), effects.end());
    return effects;
}

} // namespace demo
