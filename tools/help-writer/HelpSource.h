// The source text of a help book: blocks, each a kind with an argument, a few named fields and
// an HTML body. One format serves the hand-written pages and the prose of the effect pages.
//
//   @page options              a block: "@" KIND, then the rest of the line as its argument
//   title: The Options dialog  fields: "name: value" lines (a name is lower case letters,
//   keywords: options; slide     digits and "-"); an indented line goes on with the value
//     list; settings file        of the field before it
//   <p>...</p>                 the body: from the first other line (a blank line after the
//                              fields is left out) up to the next line that starts with "@"
//
// Lines before the first block may only be blank or comments ("#" first). A field named twice
// in one block is an error with its line number.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace help_writer {

struct SourceBlock {
    std::string kind;
    std::string argument;
    std::map<std::string, std::string> fields;
    std::string body; // trailing blank lines removed
    int line = 0;     // of the "@" line, from 1

    // The field's value, or `fallback` when the block has none.
    std::string field(const std::string& name, const std::string& fallback = {}) const;
    // "line N (@KIND ARGUMENT): ", to begin a message about the block.
    std::string where() const;
};

// `text` without its leading and trailing blanks, tabs and carriage returns.
std::string_view Trimmed(std::string_view text);

// The blocks of `text` in their order, or nullopt with `error` saying where and why.
std::optional<std::vector<SourceBlock>> ParseHelpSource(std::string_view text, std::string& error);

} // namespace help_writer
