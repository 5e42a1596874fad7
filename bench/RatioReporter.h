#pragma once
// A console reporter that remembers each benchmark's time, so that a program can print the ratios of
// its benchmarks after the run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace dv::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace dv::bench
