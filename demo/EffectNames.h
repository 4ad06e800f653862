// Effects named the way the user knows them: the demo program's string table, where string n
// names effect n.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// The effect of a number 0..107 written in decimal, or of a name; nullopt for anything else.
// A name matches when it equals the table's text with its leading and trailing spaces
// dropped (some texts end in a space nobody types), in any letter case.
std::optional<int> findEffect(std::string_view numberOrName);

// The effects of a family that --list-effects names ("wipes"), in any letter case, by
// ascending number; none for anything else.
std::vector<int> findFamily(std::string_view name);

// One line per effect, "N<TAB>name<TAB>family", with "(no routine yet: drawn as effect 0)" in
// place of the family for the effects that the registry does not list.
std::string effectListText();

} // namespace demo
