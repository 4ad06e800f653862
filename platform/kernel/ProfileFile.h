// The text of a private profile file ("INI" file) and the edits that profile calls make.
//
// The file is kept as its lines, byte for byte, so that a rewrite changes only the lines an
// edit means to change and keeps comments, blank lines, unknown lines and line endings.
// A line is, after the blanks around it: empty; a comment (';' first); a section header
// ('[' first, the name running to ']' or the end of the line); or an entry (key '=' value).
// Any other line is kept and means nothing; so are entries before the first header.
// Names compare case-insensitively and without the blanks around them (a name asked for
// with a trailing blank finds the header written with it). Sections of the same name act as
// one section: reads take the first entry of a key across them, edits change that entry,
// deletions remove them all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plt::kernel {

class ProfileFile {
public:
    ProfileFile() = default;
    // Never fails: any bytes make some file (binary junk gives lines that mean nothing).
    static ProfileFile parse(std::string_view text);
    // The file's text: kept lines as they were read, every line ended as the file's first
    // line was (CRLF or LF); a last line read without an ending stays so until a value is set.
    std::string text() const;

    // The value without the blanks around it and without one pair of enclosing quotes.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Section names in file order, each name once, spelled as first written.
    std::vector<std::string> sectionNames() const;
    // Key names of the section in file order, each once; empty when there is no section.
    std::vector<std::string> keyNames(std::string_view section) const;

    // The edits return true when they changed the text.
    // Sets the first entry of the key, or adds the key after the section's last entry, or
    // adds the section at the end of the file.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);
    bool removeKey(std::string_view section, std::string_view key);
    // Removes every header of that name and the lines up to the next header.
    bool removeSection(std::string_view section);

private:
    enum class LineKind { Blank, Comment, Section, Entry, Other };
    struct Line {
        std::string raw; // without its line ending
        LineKind kind = LineKind::Other;
        std::string name; // the trimmed section or key name
    };
    // A header and the lines up to the next one. The first section holds the lines before
    // the first header and has no header; a removed section is skipped, so that removing
    // one costs no move of the others.
    struct Section {
        std::optional<Line> header;
        std::vector<Line> body;
        bool removed = false;
    };

    static Line classify(std::string raw);
    // The name as the index holds it: without the blanks around it, ASCII letters in lower case.
    static std::string indexName(std::string_view name);
    // Indexes into sections_ of the live sections of that name, in file order; null when none.
    const std::vector<std::size_t>* sectionsNamed(std::string_view section) const;
    const Line* lastLine() const;

    std::vector<Section> sections_{Section{}};
    // Every live section by its index name: a look-up costs the length of its section, not
    // of the file, so reading every key of a list reads the file's lines about once.
    std::unordered_map<std::string, std::vector<std::size_t>> index_;
    std::string newline_ = "\n";
    bool endsWithNewline_ = true;
};

} // namespace plt::kernel
