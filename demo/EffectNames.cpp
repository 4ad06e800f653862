#include "demo/EffectNames.h"

#include "effects/EffectRegistry.h"
#include "engine/EffectCatalogue.h"
#include "resources/pltdemo/PltdemoResources.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace demo {

namespace {

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::optional<int> findEffect(std::string_view numberOrName)
{
    int number = 0;
    const char* end = numberOrName.data() + numberOrName.size();
    const auto [at, ec] = std::from_chars(numberOrName.data(), end, number);
    if (!numberOrName.empty() && ec == std::errc() && at == end)
        return number >= 0 && number < engine::kEffectCount ? std::optional<int>(number) : std::nullopt;
    if (trimmed(numberOrName).empty())
        return std::nullopt;
    for (const auto& s : resources::pltdemoResources().strings)
        if (s.id < UINT(engine::kEffectCount) && sameIgnoringCase(trimmed(s.text), trimmed(numberOrName)))
            return int(s.id);
    return std::nullopt;
}

std::vector<int> findFamily(std::string_view name)
{
    std::vector<int> family;
    if (!trimmed(name).empty())
        for (const effects::RegisteredEffect& e : effects::RegisteredEffects())
            if (sameIgnoringCase(effects::FamilyName(e.nEffect), trimmed(name)))
                family.push_back(e.nEffect);
    return family;
}

std::string effectListText()
{
    std::map<int, std::string> names;
    for (const auto& s : resources::pltdemoResources().strings)
        if (s.id < UINT(engine::kEffectCount))
            names[int(s.id)] = std::string(trimmed(s.text));
    std::string text;
    for (int n = 0; n < engine::kEffectCount; ++n) {
        text += std::to_string(n) + '\t' + names[n] + '\t';
        if (n == 0)
            text += "plain copy";
        else if (const std::string_view family = effects::FamilyName(n); !family.empty())
            text += family;
        else
            text += "(no routine yet: drawn as effect 0)";
        text += '\n';
    }
    return text;
}

} // namespace demo
