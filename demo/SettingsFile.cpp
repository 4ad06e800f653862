#include "demo/SettingsFile.h"

#include "platform/kernel/AtomicFile.h"
#include "platform/kernel/Kernel.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace demo {

namespace {

std::optional<std::string> ReadWholeFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::optional<std::string> ReadSettingsString(const char* section, const char* key, const char* file)
{
    // The default marks a missing key: no value the file can hold contains a line break.
    std::vector<char> buffer(OFS_MAXPATHNAME);
    GetPrivateProfileString(section, key, "\n", buffer.data(), int(buffer.size()), file);
    if (std::string_view(buffer.data()) == "\n")
        return std::nullopt;
    return std::string(buffer.data());
}

std::optional<std::uint32_t> LeadingSignedDecimal(const std::string& text)
{
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    if (i == text.size() || text[i] < '0' || text[i] > '9')
        return std::nullopt;
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + std::uint32_t(text[i] - '0');
    return negative ? 0u - value : value;
}

std::int16_t ReadSettingsInt(const char* section, const char* key, int fallback, const char* file)
{
    const std::optional<std::string> text = ReadSettingsString(section, key, file);
    const std::optional<std::uint32_t> value = text ? LeadingSignedDecimal(*text) : std::nullopt;
    return static_cast<std::int16_t>(value ? *value : std::uint32_t(fallback));
}

bool EditSettingsFile(const std::string& file, const std::function<bool(const char* copy)>& edits)
{
    const std::string staging = file + ".saving";
    // A file that exists but cannot be read is never replaced by one holding only the edits.
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    const std::optional<std::string> old = ReadWholeFile(file);
    if (error || (exists && !old))
        return false;
    bool ok = plt::kernel::writeFileAtomically(staging, old.value_or(""));
    ok = ok && edits(staging.c_str());
    if (ok) {
        const std::optional<std::string> written = ReadWholeFile(staging);
        ok = written && plt::kernel::writeFileAtomically(file, *written);
    }
    std::remove(staging.c_str());
    return ok;
}

} // namespace demo
