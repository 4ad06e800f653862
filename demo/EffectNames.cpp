/*
 * Finds effects by number, name or family, and lists them as text. Names come from the string
 * table, families from the effect registry. findEffectExactly compares whole names, and findEffect
 * falls back on looser matching only when that finds nothing. The name map is ordered by number,
 * so the first match in a pass is the lowest-numbered one.
 */
#include "demo/EffectNames.h"

#include "effects/EffectRegistry.h"
#include "engine/EffectCatalogue.h"
#include "resources/pltdemo/PltdemoResources.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

namespace demo {

namespace {

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(' ');
    // For blank text, substr(npos) would throw.
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

// Lower case, outer spaces dropped, inner runs of spaces as one: how loose matching compares.
std::string folded(std::string_view s)
{
    std::string out;
    // out.back() is not reached on an empty string, because trimmed text begins with a non-space:
    // "  Move   Away " becomes "move away".
    for (const char c : trimmed(s))
        if (c != ' ' || out.back() != ' ')
            out += lower(c);
    return out;
}

// Where a word of a folded name begins: its start, and after a space, a dash or a slash
// ("Move Away-Down", "Skip lines up/down").
bool beginsWord(const std::string& text, std::size_t at)
{
    return at == 0 || text[at - 1] == ' ' || text[at - 1] == '-' || text[at - 1] == '/';
}

// Names users know an effect by besides its own.
struct OtherName {
    std::string_view name;
    int effect;
};
// These match exactly, so "fade" gives the crossfade before findEffect can try names that merely
// begin with it, such as "Fade through White".
constexpr OtherName kOtherNames[] = {
    {"fade", engine::kCrossfade},
    {"cross fade", engine::kCrossfade},
    {"cross-fade", engine::kCrossfade},
};

// The effects' names in ascending number, as the string table spells them.
std::map<int, std::string> effectNames()
{
    std::map<int, std::string> names;
    for (const auto& s : resources::pltdemoResources().strings)
        if (s.id < UINT(engine::kEffectCount))
            names[int(s.id)] = s.text;
    return names;
}

} // namespace

std::optional<int> findEffectExactly(std::string_view numberOrName)
{
    int number = 0;
    const char* end = numberOrName.data() + numberOrName.size();
    const auto [at, ec] = std::from_chars(numberOrName.data(), end, number);
    // The digits must fill the whole text: "12" is a number, "12x" is looked up as a name. A
    // number out of range, such as -1, ends the search here. One too large for int fails to parse
    // and goes on to the names.
    if (!numberOrName.empty() && ec == std::errc() && at == end)
        return number >= 0 && number < engine::kEffectCount ? std::optional<int>(number) : std::nullopt;
    if (trimmed(numberOrName).empty())
        return std::nullopt;
    for (const auto& [n, name] : effectNames())
        if (sameIgnoringCase(trimmed(name), trimmed(numberOrName)))
            return n;
    for (const OtherName& other : kOtherNames)
        if (sameIgnoringCase(other.name, trimmed(numberOrName)))
            return other.effect;
    return std::nullopt;
}

std::optional<int> findEffect(std::string_view numberOrName)
{
    if (const auto exact = findEffectExactly(numberOrName))
        return exact;
    const std::string words = folded(numberOrName);
    // A number that named no effect names none by its digits either.
    if (words.empty() || std::all_of(words.begin(), words.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto names = effectNames();
    // This pass covers all names before the next begins, so a name that starts with the words wins
    // over a lower-numbered one that has them further in.
    for (const auto& [n, name] : names)
        if (folded(name).starts_with(words))
            return n;
    for (const auto& [n, name] : names) {
        const std::string text = folded(name);
        // A hit inside a word does not end the search, which resumes one character on. In "move
        // away-down", "down" counts because a dash precedes it, "own" does not.
        for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1))
            if (beginsWord(text, at))
                return n;
    }
    return std::nullopt;
}

std::vector<int> findFamily(std::string_view name)
{
    std::vector<int> family;
    // A blank name is refused first, so it cannot match an empty family name. The result keeps the
    // registry's order, as nothing is sorted here.
    if (!trimmed(name).empty())
        for (const effects::RegisteredEffect& e : effects::RegisteredEffects())
            if (sameIgnoringCase(effects::FamilyName(e.nEffect), trimmed(name)))
                family.push_back(e.nEffect);
    return family;
}

std::string effectListText()
{
    const auto names = effectNames();
    std::string text;
    // Counts through the numbers, not the map, so an effect without a name still gets its line,
    // with an empty middle column.
    for (int n = 0; n < engine::kEffectCount; ++n) {
        const auto name = names.find(n);
        text += std::to_string(n) + '\t' + std::string(name != names.end() ? trimmed(name->second) : "") + '\t';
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
