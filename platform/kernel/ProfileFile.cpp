#include "platform/kernel/ProfileFile.h"

#include "platform/kernel/PathLookup.h"

#include <algorithm>
#include <unordered_set>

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

} // namespace

std::string ProfileFile::indexName(std::string_view name)
{
    std::string folded(trim(name));
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return folded;
}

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
    // Room for a section per line that starts with '[', so that the sections and their index
    // are not moved and rebuilt as they grow (a header indented by blanks is not counted).
    std::size_t headers = text.starts_with('[') ? 1 : 0;
    for (std::size_t at = text.find("\n["); at != std::string_view::npos; at = text.find("\n[", at + 2))
        ++headers;
    file.sections_.reserve(headers + 1);
    file.index_.reserve(headers);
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
        Line line = classify(std::string(raw));
        if (line.kind == LineKind::Section) {
            file.index_[indexName(line.name)].push_back(file.sections_.size());
            file.sections_.push_back(Section{std::move(line), {}, false});
        } else {
            file.sections_.back().body.push_back(std::move(line));
        }
    }
    return file;
}

std::string ProfileFile::text() const
{
    std::size_t size = 0;
    for (const Section& section : sections_) {
        if (section.header)
            size += section.header->raw.size() + newline_.size();
        for (const Line& line : section.body)
            size += line.raw.size() + newline_.size();
    }
    std::string out;
    out.reserve(size);
    auto put = [&](const Line& line) {
        out += line.raw;
        out += newline_;
    };
    for (const Section& section : sections_) {
        if (section.removed)
            continue;
        if (section.header)
            put(*section.header);
        for (const Line& line : section.body)
            put(line);
    }
    if (!endsWithNewline_ && !out.empty())
        out.resize(out.size() - newline_.size());
    return out;
}

const std::vector<std::size_t>* ProfileFile::sectionsNamed(std::string_view section) const
{
    // The file's names are read without the blanks around them, so a name asked for is
    // taken so too: "[Rain drops ]" is the section "Rain drops ".
    const auto found = index_.find(indexName(section));
    return found == index_.end() ? nullptr : &found->second;
}

const ProfileFile::Line* ProfileFile::lastLine() const
{
    for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
        if (section->removed)
            continue;
        if (!section->body.empty())
            return &section->body.back();
        if (section->header)
            return &*section->header;
    }
    return nullptr;
}

std::optional<std::string> ProfileFile::value(std::string_view section, std::string_view key) const
{
    const std::vector<std::size_t>* named = sectionsNamed(section);
    if (!named)
        return std::nullopt;
    for (const std::size_t s : *named) {
        for (const Line& line : sections_[s].body) {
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
    std::unordered_set<std::string> seen;
    for (const Section& section : sections_)
        if (!section.removed && section.header && seen.insert(indexName(section.header->name)).second)
            names.push_back(section.header->name);
    return names;
}

std::vector<std::string> ProfileFile::keyNames(std::string_view section) const
{
    std::vector<std::string> names;
    const std::vector<std::size_t>* named = sectionsNamed(section);
    if (!named)
        return names;
    std::unordered_set<std::string> seen;
    for (const std::size_t s : *named)
        for (const Line& line : sections_[s].body)
            if (line.kind == LineKind::Entry && seen.insert(indexName(line.name)).second)
                names.push_back(line.name);
    return names;
}

bool ProfileFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    // A line added at the end must not run into the next writer's text.
    bool changed = !endsWithNewline_ && lastLine();
    endsWithNewline_ = true;
    const std::vector<std::size_t>* named = sectionsNamed(section);
    if (named) {
        for (const std::size_t s : *named) {
            for (Line& line : sections_[s].body) {
                if (line.kind == LineKind::Entry && equalsIgnoreCase(line.name, trim(key))) {
                    std::string raw = line.name + "=" + std::string(value);
                    changed = changed || raw != line.raw;
                    line.raw = std::move(raw);
                    return changed;
                }
            }
        }
        // After the last entry, so that comments and blank lines closing the section stay
        // where they are; right after the header when the section has no entry.
        std::vector<Line>& body = sections_[named->front()].body;
        std::size_t at = 0;
        for (std::size_t i = 0; i < body.size(); ++i)
            if (body[i].kind == LineKind::Entry || body[i].kind == LineKind::Other)
                at = i + 1;
        body.insert(body.begin() + static_cast<std::ptrdiff_t>(at), classify(std::string(key) + "=" + std::string(value)));
        return true;
    }
    if (const Line* last = lastLine(); last && last->kind != LineKind::Blank) {
        // The blank line closes the section that holds the file's last line.
        auto owner = std::find_if(sections_.rbegin(), sections_.rend(), [](const Section& s) {
            return !s.removed && (s.header || !s.body.empty());
        });
        owner->body.push_back(classify(""));
    }
    Line header = classify("[" + std::string(section) + "]");
    index_[indexName(header.name)].push_back(sections_.size());
    sections_.push_back(Section{std::move(header), {classify(std::string(key) + "=" + std::string(value))}, false});
    return true;
}

bool ProfileFile::removeKey(std::string_view section, std::string_view key)
{
    const std::vector<std::size_t>* named = sectionsNamed(section);
    if (!named)
        return false;
    bool changed = false;
    for (const std::size_t s : *named) {
        std::vector<Line>& body = sections_[s].body;
        const auto kept = std::remove_if(body.begin(), body.end(), [&](const Line& line) {
            return line.kind == LineKind::Entry && equalsIgnoreCase(line.name, trim(key));
        });
        changed = changed || kept != body.end();
        body.erase(kept, body.end());
    }
    return changed;
}

bool ProfileFile::removeSection(std::string_view section)
{
    const auto found = index_.find(indexName(section));
    if (found == index_.end())
        return false;
    for (const std::size_t s : found->second) {
        sections_[s].removed = true;
        sections_[s].body = {};
        sections_[s].header.reset();
    }
    index_.erase(found);
    return true;
}

} // namespace plt::kernel
