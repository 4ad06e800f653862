// GetPrivateProfileInt, GetPrivateProfileString and WritePrivateProfileString over ProfileFile.
// Outside a ProfileBatch every call reads the file afresh, so that what another program (or
// an editor) wrote is seen, and every write replaces the file atomically; inside one, the
// calls naming its file are served from the batch.
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ProfileBatch.h"
#include "platform/kernel/ProfileDocument.h"

#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using plt::kernel::ProfileFile;

// Calls `read` with the file as the profile calls see it now.
template <class Read>
auto readProfile(const char* fileName, Read read)
{
    using plt::kernel::ProfileBatch;
    using plt::kernel::ProfileDocument;
    if (const ProfileDocument* batched = ProfileBatch::documentFor(fileName))
        return read(batched->file());
    return read(ProfileDocument::load(fileName).file());
}

// Copies one string: at most out.size() - 1 characters and a NUL.
int copyString(std::span<char> out, std::string_view text)
{
    if (out.empty())
        return 0;
    const std::size_t count = std::min(text.size(), out.size() - 1);
    std::memcpy(out.data(), text.data(), count);
    out[count] = '\0';
    return static_cast<int>(count);
}

// Copies names as NUL-terminated strings followed by one more NUL. When they do not fit, the
// last one that starts is cut so that two NULs end the buffer, and the result is size - 2.
int copyList(std::span<char> out, const std::vector<std::string>& names)
{
    if (out.size() < 2) {
        if (!out.empty())
            out[0] = '\0';
        return 0;
    }
    std::size_t used = 0;
    for (const std::string& name : names) {
        if (used + name.size() + 1 > out.size() - 1) {
            const std::size_t room = out.size() - 2 - used;
            std::memcpy(out.data() + used, name.data(), room);
            out[out.size() - 2] = '\0';
            out[out.size() - 1] = '\0';
            return static_cast<int>(out.size() - 2);
        }
        std::memcpy(out.data() + used, name.c_str(), name.size() + 1);
        used += name.size() + 1;
    }
    out[used] = '\0';
    if (used == 0 && out.size() > 1)
        out[1] = '\0';
    return static_cast<int>(used);
}

std::string_view withoutTrailingBlanks(const char* text)
{
    std::string_view view = text ? text : "";
    while (!view.empty() && (view.back() == ' ' || view.back() == '\t'))
        view.remove_suffix(1);
    return view;
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Names and values that would read back as something else, or break the file's lines.
bool writable(const char* section, const char* key, const char* value)
{
    const std::string_view s = section;
    if (s.empty() || hasLineBreak(s) || s.find(']') != std::string_view::npos)
        return false;
    if (key) {
        const std::string_view k = key;
        if (k.empty() || hasLineBreak(k) || k.find('=') != std::string_view::npos || k.front() == '['
            || k.front() == ';')
            return false;
    }
    return !value || !hasLineBreak(value);
}

} // namespace

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName)
{
    const auto fallback = static_cast<UINT>(defaultValue);
    if (!section || !key || !fileName)
        return fallback;
    const std::optional<std::string> value =
        readProfile(fileName, [&](const ProfileFile& file) { return file.value(section, key); });
    if (!value || value->empty() || value->front() < '0' || value->front() > '9')
        return fallback;
    // Unsigned arithmetic: digits past the range wrap around rather than overflow.
    UINT result = 0;
    for (char c : *value) {
        if (c < '0' || c > '9')
            break;
        result = result * 10 + static_cast<UINT>(c - '0');
    }
    return result;
}

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* out, int size,
                            const char* fileName)
{
    if (!out || size <= 0)
        return 0;
    const std::span<char> buffer(out, static_cast<std::size_t>(size));
    auto answer = [&](const ProfileFile& file) {
        if (!section)
            return copyList(buffer, file.sectionNames());
        if (!key)
            return copyList(buffer, file.keyNames(section));
        const std::optional<std::string> value = file.value(section, key);
        return value ? copyString(buffer, *value) : copyString(buffer, withoutTrailingBlanks(defaultValue));
    };
    return fileName ? readProfile(fileName, answer) : answer(ProfileFile());
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName)
{
    using plt::kernel::ProfileBatch;
    using plt::kernel::ProfileDocument;
    if (!section || !fileName || !writable(section, key, value))
        return FALSE;
    if (ProfileDocument* batched = ProfileBatch::documentFor(fileName))
        return batched->edit(section, key, value) ? TRUE : FALSE;
    ProfileDocument document = ProfileDocument::load(fileName);
    return document.edit(section, key, value) && document.save() ? TRUE : FALSE;
}
