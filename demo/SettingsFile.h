// Reading and writing the program's settings file: values as the program wrote them (signed
// numbers read back signed), and edits of several keys that reach the file all together or
// not at all, in one write.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace demo {

// The value of a key, or nothing when the key is missing.
std::optional<std::string> ReadSettingsString(const char* section, const char* key, const char* file);

// The leading signed decimal number of a text: blanks and tabs skipped, an optional sign,
// the digits up to the first other character; 32-bit wrap-around like the C runtime's
// conversion. Nothing when no digit follows.
std::optional<std::uint32_t> LeadingSignedDecimal(const std::string& text);

// The leading signed decimal number of a text, read as LeadingSignedDecimal reads it, when
// it lies from `low` to `high`; nothing when there is none or it lies outside, however many
// digits it has.
std::optional<int> LeadingSignedDecimalIn(const std::string& text, int low, int high);

// An integer key taken as the 16-bit value a record holds. The program writes signed values
// (-1 asks for an effect's default, positions and path points go negative), so a value reads
// back as it was written; a key that is missing or holds no number gives the fallback.
std::int16_t ReadSettingsInt(const char* section, const char* key, int fallback, const char* file);

// Runs `edits` (profile writes to the file it is given) on the settings file `file` in one
// ProfileBatch: the file is read once, and written once, atomically, only when every edit
// succeeded; otherwise it stays as it was. False on failure.
bool EditSettingsFile(const std::string& file, const std::function<bool(const char* file)>& edits);

} // namespace demo
