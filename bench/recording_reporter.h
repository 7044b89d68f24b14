// A console reporter that also keeps each benchmark's items per second, so a
// benchmark's main can print a table of ratios after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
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
