// The extension of a file name: the text from the last dot of its last component, dot
// included; empty when that component has no dot. '/' and '\' both separate components.
// Extension tests ignore case, since picture names come from users and from old settings
// files in any case.
#pragma once

#include <string_view>

namespace images {

std::string_view FileExtension(std::string_view path);

// Whether the extension of `path` is `extension` (".WMF"), ignoring ASCII case.
bool HasExtension(std::string_view path, std::string_view extension);

} // namespace images
