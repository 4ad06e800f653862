#include "images/FileExtension.h"

#include <algorithm>

namespace images {

std::string_view FileExtension(std::string_view path)
{
    const std::size_t nameStart = path.find_last_of("/\\");
    const std::string_view name = nameStart == std::string_view::npos ? path : path.substr(nameStart + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

bool HasExtension(std::string_view path, std::string_view extension)
{
    const std::string_view actual = FileExtension(path);
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(actual, extension, [&](char a, char b) { return lower(a) == lower(b); });
}

} // namespace images
