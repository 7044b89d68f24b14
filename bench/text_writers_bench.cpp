// The qnf, "ink" stroke-list and UNIPEN writers saving samples/letter.qnf
// (two pages, 520 strokes, 43,761 points) through the writer registry, the
// whole save as the program makes it, beside std::to_chars writing the same
// numbers in the same notation ("%f" for qnf and "ink", "%g" for UNIPEN) into
// a string, a point per line. The files go to a folder in memory (/dev/shm
// when there is one), so that the disk's sync is not what is timed. Points per
// second are the items per second. Ends with a table of the ratios (above 1:
// ours is faster).
#include "document/document.h"
#include "document/reader_registry.h"
#include "document/writer_registry.h"
#include "recording_reporter.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace quillane;

namespace {

namespace fs = std::filesystem;

struct Format {
    const char* extension;
    std::chars_format notation;
};

const Format kFormats[] = {
    {"qnf", std::chars_format::fixed},
    {"ink", std::chars_format::fixed},
    {"unp", std::chars_format::general},
};

class PointCollector : public DocumentReceiver {
public:
    std::vector<float> numbers;
    void addPoint(float x, float y) override
    {
        numbers.push_back(x);
        numbers.push_back(y);
    }
};

// The sample, read once, and the folder the files go to, removed at exit.
class Workload {
public:
    Workload()
    {
        if (!createReaderRegistry().read(document_, QZ_BENCH_SAMPLE_DOCUMENT)) {
            std::fprintf(stderr, "cannot read the sample document\n");
            std::exit(1);
        }
        PointCollector points;
        document_.sendTo(points);
        numbers_ = std::move(points.numbers);
        const fs::path shm("/dev/shm");
        std::string pattern =
            ((fs::is_directory(shm) ? shm : fs::temp_directory_path()) / "qz_bench_writers_XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~Workload()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    const Document& document() const { return document_; }
    const std::vector<float>& numbers() const { return numbers_; }
    int64_t points() const { return static_cast<int64_t>(numbers_.size() / 2); }
    std::wstring path(const char* extension) const
    {
        return (folder_ / (std::string("letter.") + extension)).wstring();
    }

private:
    Document document_;
    std::vector<float> numbers_;
    fs::path folder_;
};

// One registry saving again and again, as a batch conversion does, or a new
// registry for each save: the first save of a writer grows its memory.
void ourWriter(benchmark::State& state, const Workload& work, const Format& format, bool firstSave)
{
    std::optional<WriterRegistry> writers;
    const std::wstring path = work.path(format.extension);
    for (auto _ : state) {
        if (firstSave || !writers)
            writers.emplace(createWriterRegistry());
        if (!writers->save(work.document(), path))
            state.SkipWithError("the save failed");
    }
    state.SetItemsProcessed(state.iterations() * work.points());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

// The lower bound: the same numbers through std::to_chars with six
// digits, "x y" per line, into a string kept between iterations.
void toChars(benchmark::State& state, const Workload& work, const Format& format)
{
    std::string text;
    char buffer[64];
    for (auto _ : state) {
        text.clear();
        const std::vector<float>& numbers = work.numbers();
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
            char* end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(numbers[i]),
                                      format.notation, 6)
                            .ptr;
            *end++ = ' ';
            end = std::to_chars(end, buffer + sizeof buffer, static_cast<double>(numbers[i + 1]), format.notation, 6)
                      .ptr;
            *end++ = '\n';
            text.append(buffer, end);
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * work.points());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void printRatios(const RecordingReporter& r)
{
    std::printf("\nText writers, million points per second, and ours against std::to_chars (x faster):\n");
    std::printf("%-8s %10s %12s %10s %10s\n", "format", "ours", "first save", "to_chars", "ours/tc");
    for (const Format& f : kFormats) {
        const std::string name = f.extension;
        const double ours = r.speed("Writer/Ours/" + name) / 1e6, first = r.speed("Writer/OursFirst/" + name) / 1e6,
                     base = r.speed("Writer/ToChars/" + name) / 1e6;
        std::printf("%-8s %10.2f %12.2f %10.2f %10.3f\n", f.extension, ours, first, base, ours / base);
        benchSummary("text writer " + name, "std::to_chars", ours / base);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const Workload work;
    const Workload* w = &work;
    for (const Format& f : kFormats) {
        const Format* p = &f;
        const std::string name = f.extension;
        benchmark::RegisterBenchmark(("Writer/Ours/" + name).c_str(),
                                     [w, p](benchmark::State& s) { ourWriter(s, *w, *p, false); });
        benchmark::RegisterBenchmark(("Writer/OursFirst/" + name).c_str(),
                                     [w, p](benchmark::State& s) { ourWriter(s, *w, *p, true); });
        benchmark::RegisterBenchmark(("Writer/ToChars/" + name).c_str(),
                                     [w, p](benchmark::State& s) { toChars(s, *w, *p); });
    }

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatios(reporter);
    return 0;
}
