#include "tools/help-writer/BookSource.h"

namespace help_writer {

bool ReadBook(const std::vector<SourceBlock>& blocks, HelpBook& book, std::vector<SourceBlock>& others,
    std::string& error)
{
    bool named = false;
    for (const SourceBlock& block : blocks) {
        if (block.kind == "book") {
            if (named || block.argument.empty() || block.field("title").empty()) {
                error = block.where() + "one \"@book NAME\" with a title is needed";
                return false;
            }
            named = true;
            book.name = block.argument;
            book.title = block.field("title");
        } else if (block.kind == "page") {
            HelpPage page;
            page.id = block.argument;
            page.title = block.field("title");
            const std::string level = block.field("level", book.pages.empty() ? "0" : "1");
            if (page.id.empty() || page.title.empty() || level.size() != 1 || level[0] < '0' || level[0] > '2') {
                error = block.where() + "a page needs an id, a title and a level of 0, 1 or 2";
                return false;
            }
            page.level = level[0] - '0';
            page.keywords = SplitKeywords(block.field("keywords"));
            page.body = block.body;
            book.pages.push_back(std::move(page));
        } else {
            others.push_back(block);
        }
    }
    if (!named) {
        error = "no \"@book NAME\" block";
        return false;
    }
    return true;
}

} // namespace help_writer
