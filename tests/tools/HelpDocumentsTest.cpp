// The help documents the build puts beside the programs: every effect has a page and an
// animated preview, every link and picture of every page leads to a file of the help, each
// book's contents list its pages and nothing outside them, and the pages on the command lines
// name every option the programs' own usage texts list.
#include "demo/CommandLine.h"
#include "demo/FolderShowOptions.h"
#include "engine/EffectCatalogue.h"
#include "render/RenderOptions.h"

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kBin = HELP_DOCUMENTS_DIR;
const char* const kBooks[] = {"PELTRANO", "PELTRDL", "ZUZODA"};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pages of a book: its front page and the pages of its folder.
std::vector<fs::path> pagesOf(const std::string& book)
{
    std::vector<fs::path> pages{kBin / (book + ".html")};
    for (const auto& entry : fs::directory_iterator(kBin / book))
        if (entry.path().extension() == ".html")
            pages.push_back(entry.path());
    return pages;
}

// Every long option ("--name") a usage text names.
std::set<std::string> optionsNamedIn(const std::string& usage)
{
    const std::regex option(R"((^|[^a-z-])(--[a-z][a-z-]*))");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
        names.insert((*it)[2]);
    return names;
}

// Whether a page names the option as itself, not as the start of a longer one.
bool namesOption(const std::string& html, const std::string& option)
{
    return std::regex_search(html, std::regex("(^|[^a-z-])" + option + "([^a-z-]|$)"));
}

TEST(HelpDocuments, TheCommandLinePagesNameEveryOptionTheProgramsList)
{
    const std::string renderer = readFile(kBin / "PELTRANO" / "renderer.html");
    const std::string folderShow = readFile(kBin / "PELTRANO" / "folder-show.html");
    ASSERT_FALSE(renderer.empty());
    ASSERT_FALSE(folderShow.empty());

    // The folder-show flags as the programs' --help tells them, each one the parser reads:
    // the list is the parser's own, and the help on it cannot fall behind it.
    const std::set<std::string> flags = optionsNamedIn(std::string(demo::folderShowFlagsHelp()));
    EXPECT_TRUE(flags.count("--transition")) << demo::folderShowFlagsHelp();
    for (const std::string& flag : flags) {
        const std::vector<std::string> args{flag, "1"};
        std::size_t i = 0;
        demo::FolderShowOptions options;
        EXPECT_TRUE(demo::readFolderShowFlag(args, i, options).matched) << flag << " is told but not read";
        EXPECT_TRUE(namesOption(folderShow, flag)) << "the page on folder shows lacks " << flag;
        EXPECT_TRUE(namesOption(renderer, flag)) << "the renderer's page lacks " << flag;
    }

    const struct {
        const char* page;
        const std::string* html;
        std::string usage;
    } kUsages[] = {
        {"folder-show", &folderShow, demo::UsageText()},
        {"renderer", &renderer, render::usageText()},
    };
    for (const auto& program : kUsages) {
        const std::set<std::string> options = optionsNamedIn(program.usage);
        EXPECT_TRUE(options.count("--effect")) << program.page;
        for (const std::string& option : options)
            EXPECT_TRUE(namesOption(*program.html, option)) << program.page << " lacks " << option;
    }
}

TEST(HelpDocuments, EveryLinkAndPictureLeadsToAFileOfTheHelp)
{
    const std::regex reference(R"((href|src)="([^"]*)\")");
    for (const char* book : kBooks) {
        ASSERT_TRUE(fs::is_regular_file(kBin / (std::string(book) + ".html"))) << book;
        for (const fs::path& page : pagesOf(book)) {
            const std::string html = readFile(page);
            int references = 0;
            for (auto it = std::sregex_iterator(html.begin(), html.end(), reference); it != std::sregex_iterator(); ++it) {
                const std::string target = (*it)[2];
                ++references;
                ASSERT_EQ(target.find(':'), std::string::npos) << page << " leads outside the help: " << target;
                ASSERT_FALSE(target.empty()) << page;
                const fs::path file = fs::weakly_canonical(page.parent_path() / target.substr(0, target.find('#')));
                EXPECT_TRUE(fs::is_regular_file(file)) << page << ": " << target;
                EXPECT_EQ(file.string().rfind(kBin.string(), 0), 0u) << page << ": " << target;
            }
            EXPECT_GT(references, 0) << page << " has not even the bar of links";
        }
    }
}

TEST(HelpDocuments, TheContentsListEveryPageOnceAndTheIndexOnlyThem)
{
    for (const char* book : kBooks) {
        std::istringstream lines(readFile(kBin / (std::string(book) + ".book")));
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, "peltrano-help-book\t1") << book;
        std::set<fs::path> listed;
        std::vector<fs::path> keywordPages;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string field; std::getline(parts, field, '\t');)
                fields.push_back(field);
            ASSERT_FALSE(fields.empty()) << book;
            if (fields[0] == "page") {
                ASSERT_EQ(fields.size(), 4u) << line;
                EXPECT_TRUE(listed.insert(fs::weakly_canonical(kBin / fields[3])).second) << "listed twice: " << line;
            } else if (fields[0] == "keyword") {
                ASSERT_EQ(fields.size(), 3u) << line;
                keywordPages.push_back(fs::weakly_canonical(kBin / fields[2]));
            } else {
                EXPECT_EQ(fields[0], "title") << line;
            }
        }
        std::set<fs::path> pages;
        for (const fs::path& page : pagesOf(book))
            pages.insert(fs::weakly_canonical(page));
        EXPECT_EQ(listed, pages) << book;
        EXPECT_FALSE(keywordPages.empty()) << book;
        for (const fs::path& page : keywordPages)
            EXPECT_TRUE(pages.count(page)) << book << ": " << page;
    }
}

TEST(HelpDocuments, EveryEffectHasAPageAndAnAnimatedPreviewInTheGallery)
{
    const std::string gallery = readFile(kBin / "PELTRDL" / "gallery.html");
    for (int n = 0; n < engine::kEffectCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "effect-%03d.html", n);
        const std::string page = readFile(kBin / "PELTRDL" / name);
        ASSERT_FALSE(page.empty()) << name;
        char preview[32];
        std::snprintf(preview, sizeof preview, "preview-%03d.gif", n);
        EXPECT_NE(page.find(std::string("src=\"") + preview + "\""), std::string::npos) << name;
        EXPECT_NE(gallery.find(std::string("src=\"") + preview + "\""), std::string::npos) << preview;
        EXPECT_NE(page.find("<td class=\"k\">Number</td><td>" + std::to_string(n) + "</td>"), std::string::npos) << name;

        int code = 0;
        GifFileType* gif = DGifOpenFileName((kBin / "PELTRDL" / preview).c_str(), &code);
        ASSERT_NE(gif, nullptr) << preview;
        EXPECT_EQ(DGifSlurp(gif), GIF_OK) << preview;
        EXPECT_EQ(gif->SWidth, 160) << preview;
        EXPECT_EQ(gif->SHeight, 120) << preview;
        EXPECT_GE(gif->ImageCount, 2) << preview << ": the picture before and after at least";
        DGifCloseFile(gif, &code);
    }
}

} // namespace
