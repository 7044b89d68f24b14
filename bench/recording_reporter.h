// A console reporter that also keeps each benchmark's items per second, so a
// benchmark's main can print a table of ratios after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> itemsPerSecond;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto found = run.counters.find("items_per_second");
            if (found != run.counters.end())
                itemsPerSecond[run.benchmark_name()] = found->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // NaN when the benchmark did not run (filtered out).
    double speed(const std::string& name) const
    {
        const auto found = itemsPerSecond.find(name);
        return found == itemsPerSecond.end() ? NAN : found->second;
    }
};

// One line of the summary that scripts/bench-report prints after all the
// benchmarks: ours against a peer as a factor, above 1 when ours is better
// (faster, or smaller). Appended to the file QZ_BENCH_SUMMARY names, if set.
inline void benchSummary(const std::string& what, const std::string& peer, double factor)
{
    const char* path = std::getenv("QZ_BENCH_SUMMARY");
    if (path == nullptr || *path == '\0')
        return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\t%s\t%.2f\n", what.c_str(), peer.c_str(), factor);
        std::fclose(file);
    }
}
