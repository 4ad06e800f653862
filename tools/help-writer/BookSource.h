// A help book from its source blocks: "@book NAME" (field title) names the book, and every
// "@page ID" (fields title, level, keywords) is a page, in the order of the source; the first
// page is the front page. Blocks of other kinds are handed back for the caller to use.
#pragma once

#include "tools/help-writer/HelpBook.h"
#include "tools/help-writer/HelpSource.h"

#include <string>
#include <vector>

namespace help_writer {

// False, with `error`, when the source has no "@book" block or two, a block lacks its title,
// or a level is not 0, 1 or 2.
bool ReadBook(const std::vector<SourceBlock>& blocks, HelpBook& book, std::vector<SourceBlock>& others,
    std::string& error);

} // namespace help_writer
