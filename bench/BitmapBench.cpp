// Loading a 1920x1080 24-bit BMP file into a DIB block, against reading the same file's bytes
// into memory (open, read whole, close).
#include "RatioReport.h"

#include "images/DibFile.h"
#include "platform/kernel/Kernel.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void put(std::vector<char>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char(v >> (8 * i)));
}

// The picture file, made once in a fresh temporary directory.
const std::string& pictureFile()
{
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "plt-bmp-bench-XXXXXX").string();
        std::string file = std::string(::mkdtemp(dir.data())) + "/picture.bmp";
        const std::uint32_t image = std::uint32_t(kWidth) * 3 * kHeight;
        std::vector<char> bytes;
        put(bytes, 0x4D42, 2);
        put(bytes, 54 + image, 4);
        put(bytes, 0, 4);
        put(bytes, 54, 4);
        for (std::uint32_t v : {40u, std::uint32_t(kWidth), std::uint32_t(kHeight)})
            put(bytes, v, 4);
        put(bytes, 1, 2);
        put(bytes, 24, 2);
        for (std::uint32_t v : {0u, image, 2835u, 2835u, 0u, 0u})
            put(bytes, v, 4);
        for (std::uint32_t i = 0; i < image; ++i)
            bytes.push_back(char(i * 7));
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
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
