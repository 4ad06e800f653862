// Effects chosen at random, one per transition, from a list the user gives: numbers, ranges
// of numbers ("40-47"), effect names (or their first words), and family names ("wipes", as
// --list-effects shows them), separated by commas, in any letter case. The same seed chooses
// the same effects.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace demo {

// The effects a list names, each once, in ascending order; nullopt when an item names none.
std::optional<std::vector<int>> parseEffectList(std::string_view list);

// Every effect that has a routine of its own: what "--effect random" chooses from.
std::vector<int> everyDrawnEffect();

class EffectPicker {
public:
    EffectPicker(std::vector<int> effects, std::uint32_t seed) : effects_(std::move(effects)), random_(seed) {}

    // The next effect, uniformly among the list. The sequence depends on the seed alone,
    // not on the standard library's distributions.
    int next() { return effects_[std::size_t(random_() % effects_.size())]; }

private:
    std::vector<int> effects_;
    std::mt19937 random_;
};

} // namespace demo
