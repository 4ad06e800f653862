// Loading and saving a 50-slide list whose settings file also holds 10 MB that nobody reads
// (one line, or a million short lines in as many sections), against reading that file once
// and against reading it and replacing it once: a settings file that is read and written
// once per load and per save, with look-ups that do not go through the whole file, comes
// close to 1.
#include "RatioReport.h"

#include "demo/MainWindow.h"
#include "demo/SlideList.h"
#include "platform/kernel/AtomicFile.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t kLongLine = 10 << 20;

const std::filesystem::path& folder()
{
    static const std::filesystem::path path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "plt-settings-bench-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(dir.data()));
    }();
    return path;
}

std::string iniFile()
{
    return (folder() / "PELTRANO.INI").string();
}

enum class Filler { OneLine, ManySections };

std::string settingsText(Filler filler)
{
    std::string text = "[Last Information]\nNUMFILES=49\n";
    for (int i = 0; i < demo::MAX_SLIDES; ++i)
        text += "[SLIDE" + std::to_string(i) + "]\nNAME=PIC" + std::to_string(i) + ".BMP\nEFFECT=" + std::to_string(i)
            + "\n";
    if (filler == Filler::OneLine) {
        text += "[Notes]\nTEXT=" + std::string(kLongLine, 'n') + "\n";
    } else {
        for (std::size_t i = 0; text.size() < kLongLine; ++i)
            text += "[N" + std::to_string(i) + "]\n";
    }
    return text;
}

void writeSettings(Filler filler = Filler::OneLine)
{
    std::ofstream(iniFile(), std::ios::binary) << settingsText(filler);
    demo::program().programDirectory = folder().string() + "/";
    demo::program().szIniFile = iniFile();
}

// The file's bytes in one read of its size.
std::string readSettings()
{
    std::ifstream in(iniFile(), std::ios::binary | std::ios::ate);
    std::string text(std::size_t(in.tellg()), '\0');
    in.seekg(0).read(text.data(), std::streamsize(text.size()));
    return text;
}

void readFile(benchmark::State& state)
{
    writeSettings();
    for (auto _ : state)
        benchmark::DoNotOptimize(readSettings());
}

void readAndReplaceFile(benchmark::State& state)
{
    writeSettings();
    for (auto _ : state)
        plt::kernel::writeFileAtomically(iniFile(), readSettings());
}

void loadSlideList(benchmark::State& state, Filler filler)
{
    writeSettings(filler);
    for (auto _ : state)
        demo::LoadSlideList(0);
    state.counters["slides"] = demo::nLastSlide + 1;
}

void saveSlideList(benchmark::State& state, Filler filler)
{
    writeSettings(filler);
    demo::LoadSlideList(0);
    for (auto _ : state) {
        demo::SlideList[0].nEffect = demo::SlideList[0].nEffect == 1 ? 2 : 1; // a change to save
        demo::SaveSlideList();
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("readFile", readFile)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("readAndReplaceFile", readAndReplaceFile)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadSlideList_50_10MBline/ref:readFile", loadSlideList, Filler::OneLine)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveSlideList_50_10MBline/ref:readAndReplaceFile", saveSlideList, Filler::OneLine)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadSlideList_50_10MBsections/ref:readFile", loadSlideList, Filler::ManySections)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveSlideList_50_10MBsections/ref:readAndReplaceFile", saveSlideList,
        Filler::ManySections)
        ->Unit(benchmark::kMillisecond);
    const int result = runBenchmarksWithRatios(argc, argv);
    std::error_code error;
    std::filesystem::remove_all(folder(), error);
    return result;
}
