// Loading a 1920x1080 24-bit BMP file into a DIB block, against reading the same file's bytes
// into memory (open, read whole, close).
#include "BenchBmp.h"
#include "RatioReport.h"

#include "images/DibFile.h"
#include "platform/kernel/Kernel.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The picture file, made once in a fresh temporary directory.
const std::string& pictureFile()
{
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "plt-bmp-bench-XXXXXX").string();
        std::string file = std::string(::mkdtemp(dir.data())) + "/picture.bmp";
        bench::writeBmp24(file, kWidth, kHeight, [](std::uint32_t i) { return i * 7; });
        return file;
    }();
    return path;
}

void readFileBytes(benchmark::State& state)
{
    const std::string& path = pictureFile();
    const auto size = std::size_t(std::filesystem::file_size(path));
    for (auto _ : state) {
        std::vector<char> buffer(size);
        const HFILE file = _lopen(path.c_str(), READ);
        benchmark::DoNotOptimize(_lread(file, buffer.data(), UINT(size)));
        _lclose(file);
        benchmark::ClobberMemory();
    }
}

void loadDibFile(benchmark::State& state)
{
    const std::string& path = pictureFile();
    for (auto _ : state) {
        const HGLOBAL block = images::LoadDibFile(path.c_str(), FALSE);
        benchmark::DoNotOptimize(block);
        GlobalFree(block);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("readFileBytes", readFileBytes)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LoadDibFile_1920x1080x24/ref:readFileBytes", loadDibFile)->Unit(benchmark::kMicrosecond);
    const int result = runBenchmarksWithRatios(argc, argv);
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(pictureFile()).parent_path(), error);
    return result;
}
