#include "RatioReport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                seconds_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        std::printf("\n%-58s %10s\n", "benchmark (speed as a share of its reference)", "ratio");
        for (const auto& [name, time] : seconds_) {
            auto at = name.find("/ref:");
            if (at == std::string::npos)
                continue;
            std::string ref = name.substr(at + 5);
            if (auto slash = ref.find('/'); slash != std::string::npos)
                ref = ref.substr(0, slash);
            auto it = reference(ref);
            if (it == seconds_.end() || time <= 0)
                continue;
            std::printf("%-58s %10.2f\n", name.c_str(), it->second / time);
        }
    }

private:
    // The benchmark called `ref`, or the one whose name is `ref` followed by its own
    // "/ref:..." (a reference may itself be measured against another).
    std::map<std::string, double>::const_iterator reference(const std::string& ref) const
    {
        auto it = seconds_.find(ref);
        if (it != seconds_.end())
            return it;
        it = seconds_.lower_bound(ref + "/ref:");
        if (it != seconds_.end() && it->first.starts_with(ref + "/ref:"))
            return it;
        return seconds_.end();
    }

    std::map<std::string, double> seconds_;
};

} // namespace

int runBenchmarksWithRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
