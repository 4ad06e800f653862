// The installer's information file from arbitrary bytes: no crash, every count within its
// table's capacity, every display text within its field, every entry answerable by the
// queries, and no memory block or file left behind.
#include "platform/kernel/FileIo.h"
#include "platform/kernel/GlobalMemory.h"
#include "setup/SetupInf.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Every entry of a table of `count` answers its text queries with texts of at most `limit`
// characters (0: any length).
void checkTexts(int countQuery, int maxCount, std::initializer_list<std::pair<int, std::size_t>> queries)
{
    const LONG count = setup::SETUPINFOSYS(countQuery, 0, nullptr);
    check(count >= 0 && count <= maxCount);
    for (int i = 0; i < count; ++i) {
        for (const auto& [query, limit] : queries) {
            std::string text;
            const LONG answer = setup::SETUPINFOSYS(query, i, &text);
            check(limit == 0 || text.size() <= limit);
            if (query == setup::SI_PMCMDLINE)
                check(answer >= -1 && answer < setup::MAX_DIRS);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "plt-inf-fuzz-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data())) + "/SETUP.INF";
    }();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    const std::size_t blocks = plt::kernel::liveGlobalBlocks();
    std::string name = path;
    check(setup::SETUPINFOSYS(setup::SI_READINF, 0, &name) == 0);
    std::string text;
    setup::SETUPINFOSYS(setup::SI_APPNAME, 0, &text);
    check(text.size() < std::size_t(setup::CB_APPNAME));
    setup::SETUPINFOSYS(setup::SI_GROUPNAME, 0, &text);
    check(text.size() < std::size_t(setup::CB_GROUPNAME));
    checkTexts(setup::SI_NDISKS, setup::MAX_DISKS, {{setup::SI_DISKLABEL, setup::CB_LABEL - 1}});
    checkTexts(setup::SI_NDIRS, setup::MAX_DIRS, {{setup::SI_DIRPATH, 0}});
    checkTexts(setup::SI_NFILES, setup::MAX_FILES,
        {{setup::SI_FILEDESC, setup::CB_DESCRIPTION - 1}, {setup::SI_FILENAME, 0}, {setup::SI_FILEDIR, 0},
            {setup::SI_FILEDISK, setup::CB_LABEL - 1}});
    checkTexts(setup::SI_NPMITEMS, setup::MAX_PMITEMS,
        {{setup::SI_PMCMDLINE, 0}, {setup::SI_PMTITLE, setup::CB_TITLE - 1}, {setup::SI_PMICON, 0}});
    check(plt::kernel::liveGlobalBlocks() == blocks && plt::kernel::openFileCount() == 0);
    return 0;
}
