#include "platform/user/HelpDocument.h"

#include "platform/kernel/PathLookup.h"

namespace fs = std::filesystem;

namespace plt::user {

std::optional<fs::path> helpDocumentFor(std::string_view helpFile)
{
    const fs::path file(plt::kernel::toPosixSeparators(helpFile));
    const fs::path name = file.filename();
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    const fs::path documentName = name.stem().string() + ".html";
    const fs::path directory = file.parent_path();
    if (const std::optional<fs::path> found = plt::kernel::findExisting((directory / documentName).string()))
        return plt::kernel::absolutePath(found->string());
    const std::optional<fs::path> foundDirectory =
        directory.empty() ? std::nullopt : plt::kernel::findExisting(directory.string());
    return plt::kernel::absolutePath((foundDirectory.value_or(directory) / documentName).string());
}

} // namespace plt::user
