// Which help document a help file names. The programs name their help files the platform's
// way ("DIR\PELTRANO.HLP"); the POSIX program keeps each as an HTML document of the same base
// name in the same directory ("DIR/PELTRANO.html"), looked up with the port's
// case-insensitive rules (platform/kernel/PathLookup.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace plt::user {

// The absolute path of the document `helpFile` names: the existing "X.html" beside it in any
// case, or else, when there is none, the path it would have (its directory as found, the
// name written "X.html"), so that the viewer can say which document is missing. The base
// name is the file name without its extension. nullopt when `helpFile` names no file.
std::optional<std::filesystem::path> helpDocumentFor(std::string_view helpFile);

} // namespace plt::user
