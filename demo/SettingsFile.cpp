#include "demo/SettingsFile.h"

#include "platform/kernel/AtomicFile.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ProfileBatch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace demo {

namespace {

// What saves killed in the middle left next to the file: the temporary file of a
// replacement; and, from earlier versions of the program, which staged their edits in a copy
// named "<file>.saving", that copy and the temporary file of its own replacement. Removed
// before every save, whether or not that save then has anything to write.
void RemoveLeftoversOfKilledSaves(const std::string& file)
{
    const std::string staging = file + ".saving";
    struct stat copy {};
    if (::lstat(staging.c_str(), &copy) == 0 && S_ISREG(copy.st_mode) && copy.st_uid == ::geteuid())
        ::unlink(staging.c_str());
    plt::kernel::removeAbandonedTemporaries(staging);
    plt::kernel::removeAbandonedTemporaries(file);
}

// A number's text: its sign and its digits, at least one.
struct SignedDigits {
    bool negative = false;
    std::string_view digits;
};

// Blanks and tabs skipped, an optional sign, the digits up to the first other character.
std::optional<SignedDigits> ScanSignedDecimal(std::string_view text)
{
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        return std::nullopt;
    SignedDigits number;
    if (text[i] == '+' || text[i] == '-')
        number.negative = text[i++] == '-';
    const std::size_t end = std::min(text.find_first_not_of("0123456789", i), text.size());
    if (end == i)
        return std::nullopt;
    number.digits = text.substr(i, end - i);
    return number;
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
    const std::optional<SignedDigits> number = ScanSignedDecimal(text);
    if (!number)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char digit : number->digits)
        value = value * 10 + std::uint32_t(digit - '0');
    return number->negative ? 0u - value : value;
}

std::optional<int> LeadingSignedDecimalIn(const std::string& text, int low, int high)
{
    const std::optional<SignedDigits> number = ScanSignedDecimal(text);
    if (!number)
        return std::nullopt;
    std::string_view digits = number->digits;
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > 10) // more than any int holds
        return std::nullopt;
    std::int64_t value = 0;
    for (char digit : digits)
        value = value * 10 + (digit - '0');
    value = number->negative ? -value : value;
    if (value < low || value > high)
        return std::nullopt;
    return int(value);
}

std::int16_t ReadSettingsInt(const char* section, const char* key, int fallback, const char* file)
{
    const std::optional<std::string> text = ReadSettingsString(section, key, file);
    const std::optional<std::uint32_t> value = text ? LeadingSignedDecimal(*text) : std::nullopt;
    return static_cast<std::int16_t>(value ? *value : std::uint32_t(fallback));
}

bool EditSettingsFile(const std::string& file, const std::function<bool(const char* file)>& edits)
{
    RemoveLeftoversOfKilledSaves(file);
    plt::kernel::ProfileBatch batch(file);
    return edits(file.c_str()) && batch.commit();
}

} // namespace demo
