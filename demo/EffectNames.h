// Effects named the way the user knows them: the demo program's string table, where string n
// names effect n, and a few names people use for an effect besides its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// The effect of a number written in decimal, of its name, or of another name it is known by
// ("fade" for "Crossfade"); nullopt for anything else. A name matches when it equals the
// table's text with its leading and trailing spaces dropped (some texts end in a space nobody
// types), in any letter case.
std::optional<int> findEffectExactly(std::string_view numberOrName);

// As findEffectExactly, and else the effect whose name begins with the words given ("stretch
// open" for "Stretch Open"), else the one in which they begin a word ("white" for "Fade
// through White"); where several do, the lowest number. In any letter case, runs of spaces
// counted as one.
std::optional<int> findEffect(std::string_view numberOrName);

// The effects of a family that --list-effects names ("wipes"), in any letter case, by
// ascending number; none for anything else.
std::vector<int> findFamily(std::string_view name);

// One line per effect, "N<TAB>name<TAB>family", with "(no routine yet: drawn as effect 0)" in
// place of the family for the effects that the registry does not list.
std::string effectListText();

} // namespace demo
