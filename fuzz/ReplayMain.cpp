// The main of a corpus-replay test: a fuzz target linked without libFuzzer, run once on every
// kept input, so that each target keeps compiling with the ordinary compiler and its corpus
// keeps passing in the normal and the sanitizer builds.
//
//   dib_fuzz_replay INPUT...      INPUT: a file, or a directory whose files are all run
//
// Rules:
// - LLVMFuzzerInitialize, when the target defines one, runs first; then LLVMFuzzerTestOneInput
//   once per input, given a heap buffer of exactly the input's size (never null, even for an
//   empty input), as libFuzzer gives it, so that a read past its end is an AddressSanitizer
//   report;
// - a directory's regular files run in name order; names starting with '.' and
//   subdirectories are skipped;
// - each input is named on stderr before it runs, so a crash, an abort or a sanitizer report
//   follows the name of the input that caused it;
// - the exit code is 0 when every input ran and 1 when there is no argument, or an argument is
//   missing, unreadable or a directory without inputs: a corpus that vanished must fail;
// - the targets write their scratch files under the temporary directory: the run points
//   TMPDIR at a fresh directory of its own and removes it at the end, so replays leave
//   nothing behind (a run that crashes leaves it, with the files that were being read).
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Weak: null unless the target defines it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// The inputs an argument names, in the order they run; false (with the reason on stderr)
// when it names none.
bool collectInputs(const fs::path& argument, std::vector<fs::path>& inputs)
{
    std::error_code error;
    if (fs::is_regular_file(argument, error)) {
        inputs.push_back(argument);
        return true;
    }
    if (!fs::is_directory(argument, error)) {
        std::fprintf(stderr, "replay: %s: no such file or directory\n", argument.c_str());
        return false;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(argument, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(".") && entry.is_regular_file(error))
            files.push_back(entry.path());
    }
    if (error) {
        std::fprintf(stderr, "replay: %s: %s\n", argument.c_str(), error.message().c_str());
        return false;
    }
    if (files.empty()) {
        std::fprintf(stderr, "replay: %s: a directory without inputs\n", argument.c_str());
        return false;
    }
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return true;
}

// The file's bytes in a buffer of exactly their number (one byte allocated for an empty file,
// so the pointer is never null); false when it cannot be read whole.
bool readInput(const fs::path& path, std::unique_ptr<std::uint8_t[]>& bytes, std::size_t& size)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff length = in.tellg();
    if (length < 0)
        return false;
    size = std::size_t(length);
    bytes = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(size, 1));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(bytes.get()), std::streamsize(size)));
}

// A fresh directory under the temporary directory, made the temporary directory of the run.
fs::path useOwnTempDirectory()
{
    std::string pattern = (fs::temp_directory_path() / "plt-fuzz-replay-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    ::setenv("TMPDIR", pattern.c_str(), 1);
    return pattern;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_DIRECTORY...\n", argv[0]);
        return 1;
    }
    std::vector<fs::path> inputs;
    bool complete = true;
    for (int i = 1; i < argc; ++i)
        complete = collectInputs(argv[i], inputs) && complete;
    if (!complete)
        return 1;

    const fs::path tempDirectory = useOwnTempDirectory();
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int failures = 0;
    for (const fs::path& input : inputs) {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t size = 0;
        if (!readInput(input, bytes, size)) {
            std::fprintf(stderr, "replay: %s: cannot be read\n", input.c_str());
            ++failures;
            continue;
        }
        std::fprintf(stderr, "Running: %s (%zu bytes)\n", input.c_str(), size);
        LLVMFuzzerTestOneInput(bytes.get(), size);
    }
    std::fprintf(stderr, "replay: %zu inputs run, %d unreadable\n", inputs.size() - std::size_t(failures), failures);
    if (!tempDirectory.empty()) {
        std::error_code ignored;
        fs::remove_all(tempDirectory, ignored);
    }
    return failures == 0 ? 0 : 1;
}
