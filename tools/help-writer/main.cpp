// help-writer OUTPUT WORK SOURCE...: writes the help book of every SOURCE (see HelpSource.h
// and HelpBook.h) into the directory OUTPUT, which it makes when missing. A source with
// effect prose (EffectPages.h) also gets the effect pages and their animated previews, for
// which the preview pictures are painted into the directory WORK. Runs without a window
// system. Exit code 0 when every book was written, 1 on bad arguments, 2 on a faulty source,
// 3 when a file cannot be written.
#include "tools/help-writer/BookSource.h"
#include "tools/help-writer/EffectPages.h"
#include "tools/help-writer/Previews.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

int fail(int code, const std::string& message)
{
    std::fprintf(stderr, "help-writer: %s\n", message.c_str());
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return fail(1, "usage: help-writer OUTPUT WORK SOURCE...");
    const std::filesystem::path output = argv[1];
    const std::filesystem::path work = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(output, ec);
    if (!ec)
        std::filesystem::create_directories(work, ec);
    if (ec)
        return fail(3, "cannot make " + output.string() + " or " + work.string() + ": " + ec.message());

    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in)
            return fail(2, std::string("cannot read ") + argv[i]);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        const auto blocks = help_writer::ParseHelpSource(text.str(), error);
        help_writer::HelpBook book;
        std::vector<help_writer::SourceBlock> prose;
        if (!blocks || !help_writer::ReadBook(*blocks, book, prose, error))
            return fail(2, std::string(argv[i]) + ": " + error);
        if (!prose.empty()) {
            help_writer::EffectProse effects;
            if (!effects.read(prose, error))
                return fail(2, std::string(argv[i]) + ": " + error);
            help_writer::AddEffectPages(book, effects);
            std::filesystem::create_directories(output / book.name, ec);
            if (ec || !help_writer::WritePreviews(output / book.name, work, effects, error))
                return fail(3, ec ? ec.message() : error);
        }
        if (!book.check(error))
            return fail(2, std::string(argv[i]) + ": " + error);
        if (!book.write(output, error))
            return fail(3, error);
    }
    return 0;
}
