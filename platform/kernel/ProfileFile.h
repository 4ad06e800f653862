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

    // Sets the first entry of the key, or adds the key after the section's last entry, or
    // adds the section at the end of the file.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    void removeKey(std::string_view section, std::string_view key);
    // Removes every header of that name and the lines up to the next header.
    void removeSection(std::string_view section);

private:
    enum class LineKind { Blank, Comment, Section, Entry, Other };
    struct Line {
        std::string raw; // without its line ending
        LineKind kind = LineKind::Other;
        std::string name; // the trimmed section or key name
    };

    static Line classify(std::string raw);
    // Index ranges [begin, end) of the bodies of the sections of that name.
    std::vector<std::pair<std::size_t, std::size_t>> bodies(std::string_view section) const;

    std::vector<Line> lines_;
    std::string newline_ = "\n";
    bool endsWithNewline_ = true;
};

} // namespace plt::kernel
