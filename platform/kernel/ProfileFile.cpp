#include "platform/kernel/ProfileFile.h"

#include "platform/kernel/PathLookup.h"

#include <algorithm>

namespace plt::kernel {
namespace {

std::string_view trim(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\f\v";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view unquote(std::string_view text)
{
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

void addOnce(std::vector<std::string>& names, std::string_view name)
{
    const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return equalsIgnoreCase(n, name); });
    if (!known)
        names.emplace_back(name);
}

} // namespace

ProfileFile::Line ProfileFile::classify(std::string raw)
{
    Line line;
    const std::string_view text = trim(raw);
    if (text.empty()) {
        line.kind = LineKind::Blank;
    } else if (text.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (text.front() == '[') {
        line.kind = LineKind::Section;
        const std::string_view inner = text.substr(1);
        line.name = trim(inner.substr(0, inner.find(']')));
    } else if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
        line.kind = LineKind::Entry;
        line.name = trim(text.substr(0, equals));
    }
    line.raw = std::move(raw);
    return line;
}

ProfileFile ProfileFile::parse(std::string_view text)
{
    ProfileFile file;
    file.endsWithNewline_ = text.empty() || text.back() == '\n';
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const bool crlf = end != std::string_view::npos && !raw.empty() && raw.back() == '\r';
        if (crlf)
            raw.remove_suffix(1);
        if (first && crlf)
            file.newline_ = "\r\n";
        first = false;
        file.lines_.push_back(classify(std::string(raw)));
    }
    return file;
}

std::string ProfileFile::text() const
{
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].raw;
        if (i + 1 < lines_.size() || endsWithNewline_)
            out += newline_;
    }
    return out;
}

std::vector<std::pair<std::size_t, std::size_t>> ProfileFile::bodies(std::string_view section) const
{
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // The file's names are read without the blanks around them, so a name asked for is
        // taken so too: "[Rain drops ]" is the section "Rain drops ".
        if (lines_[i].kind != LineKind::Section || !equalsIgnoreCase(lines_[i].name, trim(section)))
            continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != LineKind::Section)
            ++end;
        ranges.emplace_back(i + 1, end);
        i = end - 1;
    }
    return ranges;
}

std::optional<std::string> ProfileFile::value(std::string_view section, std::string_view key) const
{
    for (const auto& [begin, end] : bodies(section)) {
        for (std::size_t i = begin; i < end; ++i) {
            const Line& line = lines_[i];
            if (line.kind == LineKind::Entry && equalsIgnoreCase(line.name, trim(key))) {
                const std::string_view raw = line.raw;
                return std::string(unquote(trim(raw.substr(raw.find('=') + 1))));
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> ProfileFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (line.kind == LineKind::Section)
            addOnce(names, line.name);
    return names;
}

std::vector<std::string> ProfileFile::keyNames(std::string_view section) const
{
    std::vector<std::string> names;
    for (const auto& [begin, end] : bodies(section))
        for (std::size_t i = begin; i < end; ++i)
            if (lines_[i].kind == LineKind::Entry)
                addOnce(names, lines_[i].name);
    return names;
}

void ProfileFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    endsWithNewline_ = true; // a line added at the end must not run into the next writer's text
    const auto ranges = bodies(section);
    for (const auto& [begin, end] : ranges) {
        for (std::size_t i = begin; i < end; ++i) {
            Line& line = lines_[i];
            if (line.kind == LineKind::Entry && equalsIgnoreCase(line.name, trim(key))) {
                line.raw = line.name + "=" + std::string(value);
                return;
            }
        }
    }
    const std::string entry = std::string(key) + "=" + std::string(value);
    if (!ranges.empty()) {
        // After the last entry, so that comments and blank lines closing the section stay
        // where they are; right after the header when the section has no entry.
        const auto [begin, end] = ranges.front();
        std::size_t at = begin;
        for (std::size_t i = begin; i < end; ++i)
            if (lines_[i].kind == LineKind::Entry || lines_[i].kind == LineKind::Other)
                at = i + 1;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), classify(entry));
        return;
    }
    if (!lines_.empty() && lines_.back().kind != LineKind::Blank)
        lines_.push_back(classify(""));
    lines_.push_back(classify("[" + std::string(section) + "]"));
    lines_.push_back(classify(entry));
}

void ProfileFile::removeKey(std::string_view section, std::string_view key)
{
    const auto ranges = bodies(section);
    // Back to front, so that the indexes of the ranges still to visit stay right.
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        for (std::size_t i = range->second; i-- > range->first;) {
            const Line& line = lines_[i];
            if (line.kind == LineKind::Entry && equalsIgnoreCase(line.name, trim(key)))
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void ProfileFile::removeSection(std::string_view section)
{
    const auto ranges = bodies(section);
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->first - 1),
                     lines_.begin() + static_cast<std::ptrdiff_t>(range->second));
}

} // namespace plt::kernel
