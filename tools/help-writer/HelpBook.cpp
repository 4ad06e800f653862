#include "tools/help-writer/HelpBook.h"

#include "platform/kernel/AtomicFile.h"
#include "tools/help-writer/HelpSource.h"

#include <set>
#include <system_error>

namespace help_writer {
namespace {

// Tabs and line breaks would split a line of NAME.book.
std::string bookField(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

constexpr const char* kStyle =
    "body { font-family: sans-serif; }"
    "h1 { color: #1d3f6e; }"
    "h2 { color: #1d3f6e; }"
    "table.facts td { padding: 2px 8px; }"
    "table.facts td.k { font-weight: bold; }"
    "table.gallery td { padding: 4px; text-align: center; vertical-align: top; }"
    "p.bar { background-color: #e8eef6; }"
    "code { color: #5a1d6e; }";

} // namespace

std::vector<std::string> SplitKeywords(const std::string& list)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto semicolon = list.find(';', start);
        const std::string word(
            Trimmed(std::string_view(list).substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start)));
        if (!word.empty())
            words.push_back(word);
        if (semicolon == std::string::npos)
            break;
        start = semicolon + 1;
    }
    return words;
}

std::string EscapeHtml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

const HelpPage* HelpBook::find(const std::string& id) const
{
    for (const HelpPage& page : pages)
        if (page.id == id)
            return &page;
    return nullptr;
}

std::string HelpBook::pagePath(std::size_t index) const
{
    return index == 0 ? name + ".html" : name + "/" + pages[index].id + ".html";
}

bool HelpBook::expandBody(std::size_t index, std::string& html, std::string& error) const
{
    // Paths from the page's own folder: the front page lies beside the book's folder.
    const std::string toRoot = index == 0 ? "" : "../";
    const std::string toFolder = index == 0 ? name + "/" : "";
    std::string body = pages[index].body;
    for (auto folder = body.find("@book/"); folder != std::string::npos; folder = body.find("@book/", folder + toFolder.size()))
        body.replace(folder, 6, toFolder);
    html.clear();
    std::size_t at = 0;
    while (at < body.size()) {
        const auto link = body.find("[[", at);
        html.append(body, at, link == std::string::npos ? std::string::npos : link - at);
        if (link == std::string::npos)
            break;
        const auto close = body.find("]]", link);
        if (close == std::string::npos) {
            error = "page \"" + pages[index].id + "\": \"[[\" without \"]]\"";
            return false;
        }
        const std::string inside = body.substr(link + 2, close - link - 2);
        const auto bar = inside.find('|');
        const std::string id(Trimmed(std::string_view(inside).substr(0, bar)));
        std::size_t target = 0;
        while (target < pages.size() && pages[target].id != id)
            ++target;
        if (target == pages.size()) {
            error = "page \"" + pages[index].id + "\" links to \"" + id + "\", which the book \"" + name + "\" does not have";
            return false;
        }
        const std::string text = bar == std::string::npos ? EscapeHtml(pages[target].title) : inside.substr(bar + 1);
        html += "<a href=\"" + toRoot + pagePath(target) + "\">" + text + "</a>";
        at = close + 2;
    }
    return true;
}

std::string HelpBook::pageHtml(std::size_t index, const std::string& body) const
{
    const HelpPage& page = pages[index];
    const std::string toRoot = index == 0 ? "" : "../";
    std::string bar = "<p class=\"bar\"><a href=\"" + toRoot + pagePath(0) + "\">Contents</a>";
    if (index > 0)
        bar += " &nbsp;|&nbsp; <a href=\"" + toRoot + pagePath(index - 1) + "\">&lt;&lt; " + EscapeHtml(pages[index - 1].title) + "</a>";
    if (index + 1 < pages.size())
        bar += " &nbsp;|&nbsp; <a href=\"" + toRoot + pagePath(index + 1) + "\">" + EscapeHtml(pages[index + 1].title) + " &gt;&gt;</a>";
    bar += "</p>\n";

    std::string keywords;
    for (const std::string& word : page.keywords)
        keywords += (keywords.empty() ? "" : ", ") + word;
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>" + EscapeHtml(page.title) + "</title>\n"
        + "<meta name=\"keywords\" content=\"" + EscapeHtml(keywords) + "\">\n<style>" + kStyle + "</style>\n"
        + "</head><body>\n" + bar + "<h1>" + EscapeHtml(page.title) + "</h1>\n" + body + "</body></html>\n";
}

std::string HelpBook::bookText() const
{
    std::string text = "peltrano-help-book\t1\ntitle\t" + bookField(title) + "\n";
    for (std::size_t i = 0; i < pages.size(); ++i)
        text += "page\t" + std::to_string(pages[i].level) + "\t" + bookField(pages[i].title) + "\t" + pagePath(i) + "\n";
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const std::string& word : pages[i].keywords)
            text += "keyword\t" + bookField(word) + "\t" + pagePath(i) + "\n";
    return text;
}

bool HelpBook::check(std::string& error) const
{
    if (pages.empty()) {
        error = "the book \"" + name + "\" has no pages";
        return false;
    }
    std::set<std::string> ids;
    for (const HelpPage& page : pages)
        if (page.id.empty() || !ids.insert(page.id).second) {
            error = "the book \"" + name + "\" has two pages named \"" + page.id + "\"";
            return false;
        }
    std::string html;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (!expandBody(i, html, error))
            return false;
    return true;
}

bool HelpBook::write(const std::filesystem::path& directory, std::string& error) const
{
    if (!check(error))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(directory / name, ec);
    if (ec) {
        error = "cannot make " + (directory / name).string() + ": " + ec.message();
        return false;
    }
    std::string body;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!expandBody(i, body, error))
            return false;
        const std::filesystem::path file = directory / pagePath(i);
        if (!plt::kernel::writeFileAtomically(file, pageHtml(i, body))) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    const std::filesystem::path bookFile = directory / (name + ".book");
    if (!plt::kernel::writeFileAtomically(bookFile, bookText())) {
        error = "cannot write " + bookFile.string();
        return false;
    }
    return true;
}

} // namespace help_writer
