#include "platform/kernel/PathLookup.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace plt::kernel {
namespace {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool entryExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error)) && !error;
}

// The entry of `directory` that matches `component` in any case, or nullopt.
std::optional<std::string> matchInDirectory(const fs::path& directory, const std::string& component)
{
    std::error_code error;
    fs::directory_iterator it(directory.empty() ? fs::path(".") : directory, error);
    std::optional<std::string> best;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (equalsIgnoreCase(entry, component) && (!best || entry < *best))
            best = entry;
    }
    return best;
}

// Walks the components of `path`, keeping those that exist as written and replacing the
// others by their case-insensitive match. nullopt as soon as a component has no match.
std::optional<fs::path> resolveComponents(const fs::path& path)
{
    fs::path resolved = path.root_path();
    for (const fs::path& part : path.relative_path()) {
        const std::string component = part.string();
        if (component.empty() || component == "." || component == "..") {
            resolved /= part;
            continue;
        }
        if (entryExists(resolved / part)) {
            resolved /= part;
            continue;
        }
        const std::optional<std::string> match = matchInDirectory(resolved, component);
        if (!match)
            return std::nullopt;
        resolved /= *match;
    }
    return resolved;
}

} // namespace

std::string toPosixSeparators(std::string_view name)
{
    std::string posix(name);
    std::replace(posix.begin(), posix.end(), '\\', '/');
    return posix;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::optional<fs::path> findExisting(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    const fs::path path(toPosixSeparators(name));
    if (entryExists(path))
        return path;
    return resolveComponents(path);
}

std::optional<fs::path> resolveForCreate(std::string_view name)
{
    fs::path path = fs::path(toPosixSeparators(name)).lexically_normal();
    if (!path.has_filename())
        path = path.parent_path(); // "dir/" names the directory "dir"
    if (path.empty() || !path.has_filename())
        return std::nullopt;
    if (entryExists(path))
        return path;
    fs::path parent = path.parent_path();
    if (!parent.empty()) {
        const std::optional<fs::path> found = findExisting(parent.string());
        if (!found)
            return std::nullopt;
        parent = *found;
    }
    const std::string leaf = path.filename().string();
    const std::optional<std::string> match = matchInDirectory(parent, leaf);
    return parent / (match ? *match : leaf);
}

fs::path absolutePath(std::string_view name)
{
    std::error_code error;
    fs::path path = fs::absolute(fs::path(toPosixSeparators(name)), error).lexically_normal();
    if (!path.has_filename() && path != path.root_path())
        path = path.parent_path();
    return path;
}

} // namespace plt::kernel
