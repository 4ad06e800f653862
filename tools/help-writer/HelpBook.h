// A help book: the pages of one help document, written the way the help viewer reads them.
//
// On disk, for a book named NAME in a directory:
//   NAME.html       the front page, which the program's help file name leads to
//   NAME/ID.html    every other page, and the pictures the pages show (put there by the caller)
//   NAME.book       the contents and the index, one entry a line, fields separated by tabs:
//                     "peltrano-help-book<TAB>1"              the first line
//                     "title<TAB>TITLE"                       the book's title
//                     "page<TAB>LEVEL<TAB>TITLE<TAB>PATH"     the contents, in reading order
//                     "keyword<TAB>WORD<TAB>PATH"             the index
//                   PATH is relative to the directory of NAME.book, with "/" between names.
//
// A page's body is HTML in which "[[ID]]" links to page ID under its title, "[[ID|text]]"
// links to it with that text, and "@book/" names the folder NAME/ from wherever the page
// lies. Every page has a bar with links to the front page and to the pages before and after.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace help_writer {

struct HelpPage {
    std::string id;    // the file name without ".html"; unique in the book
    std::string title; // plain text
    int level = 1;     // depth in the contents: 0 the front page, 1 a topic, 2 a topic under it
    std::vector<std::string> keywords;
    std::string body;
};

// "a; b ;c" as {"a", "b", "c"}; empty items are left out.
std::vector<std::string> SplitKeywords(const std::string& list);

// The text with &, <, > and " written as HTML entities.
std::string EscapeHtml(const std::string& text);

class HelpBook {
public:
    std::string name;  // NAME: the base name of the help file
    std::string title; // plain text
    std::vector<HelpPage> pages; // the front page first

    // The page of `id`, or nullptr.
    const HelpPage* find(const std::string& id) const;
    // The path of page `index` relative to `directory` of write(): "NAME.html" or "NAME/ID.html".
    std::string pagePath(std::size_t index) const;

    // False, with `error`, when a page links to a page the book does not have, two pages
    // share an id, or the book has no pages.
    bool check(std::string& error) const;
    // Writes the pages and NAME.book into `directory` (which must exist) and makes the folder
    // NAME/. False, with `error`, for a book that check() refuses (nothing is written then) or
    // a file that cannot be written.
    bool write(const std::filesystem::path& directory, std::string& error) const;

private:
    bool expandBody(std::size_t index, std::string& html, std::string& error) const;
    std::string pageHtml(std::size_t index, const std::string& body) const;
    std::string bookText() const;
};

} // namespace help_writer
