// The batch conversion of 1,000 pen files (pnt, one page of 24 strokes of 40
// points each) to qnf, as the conversion page runs it, side by side with
// reading and writing the same files through the registries alone: the lower
// bound of any conversion loop. Files per second are the items per second.
#include "recognition/engine_formats.h"
#include "dialogs/conversion/batch_conversion.h"
#include "inkformats/pen_tablet_fixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quillane;

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;

// Lays the strokes out in six columns and four rows: stroke 7 starts from column 1, row 1, so its
// offsets are 1400 and 2500. The seed shifts the phase of the waves, so files differ in their
// points but keep the same number of strokes and points, and a given seed gives the same page on
// each run.
std::string penPage(int seed)
{
    qztest::PntPage page;
    for (int s = 0; s < 24; ++s) {
        qztest::PntStroke stroke;
        for (int i = 0; i < 40; ++i) {
            const double t = (seed + s * 40 + i) * 0.2;
            stroke.points.emplace_back(500 + (s % 6) * 1400 + i * 25 + static_cast<int>(80 * std::sin(t)),
                                       800 + (s / 6) * 2500 + static_cast<int>(300 * std::cos(t * 0.7)));
        }
        page.strokes.push_back(stroke);
    }
    return qztest::pntFile({page});
}

// The files, made once and removed at exit.
class Workload {
public:
    Workload()
    {
        // mkdtemp writes the chosen name over the X characters in place, so the pattern has to be
        // a modifiable string.
        std::string pattern = (fs::temp_directory_path() / "qz_bench_conversion_XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        fs::create_directory(folder_ / "out");
        for (int i = 0; i < kFiles; ++i) {
            const fs::path input = folder_ / ("pen" + std::to_string(i) + ".pnt");
            // The temporary stream closes at the end of this statement, so the file is complete on
            // disk before a benchmark reads it. Binary mode keeps the bytes free of newline
            // translation.
            std::ofstream(input, std::ios::binary) << penPage(i);
            jobs_.push_back({input.wstring(), conversionOutputPath(input.wstring(), (folder_ / "out").wstring(),
                                                                   L"qnf", L"")});
        }
    }
    ~Workload()
    {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor that runs at program exit.
        fs::remove_all(folder_, ignored);
    }
    const std::vector<ConversionJob>& jobs() const { return jobs_; }

private:
    fs::path folder_;
    std::vector<ConversionJob> jobs_;
};

const Workload& workload()
{
    // Built on the first call and shared by the benchmarks. Each one calls this before its timed
    // loop, so writing the input files is not measured.
    static const Workload files;
    return files;
}

// Answers true to each progress call, so the conversion is never asked to stop. DoNotOptimize
// keeps the message from being discarded as unused.
class GoOn : public ConversionProgress {
public:
    bool proceed(std::size_t, const std::wstring& message) override
    {
        benchmark::DoNotOptimize(message.data());
        return true;
    }
};

void BM_ConvertFiles(benchmark::State& state)
{
    const auto& jobs = workload().jobs();
    // The registries are made ahead of the loop, so their construction stays out of the time.
    const ReaderRegistry readers = createAllReaders();
    const WriterRegistry writers = createAllWriters();
    GoOn progress;
    for (auto _ : state) {
        const ConversionSummary summary = convertFiles(jobs, readers, writers, progress);
        if (summary.converted != jobs.size())
            state.SkipWithError("a file was not converted");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(jobs.size()));
}
// Real time counts the waits for the disk, which CPU time would leave out.
BENCHMARK(BM_ConvertFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files on the given number of workers (0: one per core).
void BM_ConvertFilesOnWorkers(benchmark::State& state)
{
    const auto& jobs = workload().jobs();
    GoOn progress;
    for (auto _ : state) {
        const ConversionSummary summary =
            convertFiles(jobs, ConversionFormats{}, progress, static_cast<unsigned>(state.range(0)));
        if (summary.converted != jobs.size())
            state.SkipWithError("a file was not converted");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(jobs.size()));
}
// Real time is needed here as well because work done on other threads does not show in the main
// thread's CPU time.
BENCHMARK(BM_ConvertFilesOnWorkers)->Arg(1)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAndWrite(benchmark::State& state)
{
    const auto& jobs = workload().jobs();
    const ReaderRegistry readers = createAllReaders();
    const WriterRegistry writers = createAllWriters();
    for (auto _ : state) {
        for (const ConversionJob& job : jobs) {
            // A new document for each job, so nothing read from one file carries over into the
            // next. The save is tried only when the read succeeded.
            Document document;
            if (!readers.read(document, job.input) || !writers.save(document, job.output))
                state.SkipWithError("a file was not converted");
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(jobs.size()));
}
BENCHMARK(BM_ReadAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
