// The analyzer's labels of text lines, through the engine library as the
// program loads it: each line is read by the attached text object, whose word
// knowledge comes from a text resource. A run must cost lines plus words, not
// lines times words (the time per line must not grow with the word list).
#include "engine/include/qz_engine.h"
#include "engine/include/qz_engine_analyzer.h"
#include "engine/include/qz_engine_text.h"
#include "recognition/engine_library.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The program's own loader and table of entry points.
const quillane::EngineApi& api()
{
    static const bool loaded = quillane::loadEngineLibrary(QZ_BENCH_ENGINE_LIBRARY);
    if (!loaded) {
        std::fprintf(stderr, "cannot load %s\n", QZ_BENCH_ENGINE_LIBRARY);
        std::abort();
    }
    return quillane::engineApi();
}

// Distinct words of 3 to 10 letters.
std::string textResource(int64_t words)
{
    std::string json = R"({"qzres": 1, "type": "text", "name": "bench", "words": [)";
    for (int64_t i = 0; i < words; ++i) {
        std::string word;
        for (int64_t n = i; word.size() < 3 || n > 0; n /= 26)
            word.push_back(static_cast<char>('a' + n % 26));
        word.append(static_cast<size_t>(i % 8), 'e');
        json += (i ? ",\"" : "\"") + word + "\"";
    }
    return json + "]}";
}

struct Reader {
    std::string bytes;
    size_t at = 0;
    static size_t read(void* buffer, size_t size, void* user)
    {
        auto* self = static_cast<Reader*>(user);
        const size_t n = std::min(size, self->bytes.size() - self->at);
        std::memcpy(buffer, self->bytes.data() + self->at, n);
        self->at += n;
        return n;
    }
};

template <class Table>
const Table& table(qzEngine engine, qzInterfaceId id)
{
    return *quillane::engineInterface<Table>(engine, id);
}

// range(0) lines of five letter-sized strokes each, a word list of range(1) words.
void analyzeLines(benchmark::State& state)
{
    const quillane::EngineApi& a = api();
    qzEngine engine = a.qzCreateEngine(QZ_API_VERSION);
    const auto& attachments = table<qzAttachmentsTable>(engine, QZ_IF_ATTACHMENTS);
    const auto& documents = table<qzAnalyzerDocumentTable>(engine, QZ_IF_ANALYZER_DOCUMENT);
    const auto& analyzers = table<qzAnalyzerTable>(engine, QZ_IF_ANALYZER);

    Reader reader{textResource(state.range(1))};
    qzObject resource = a.qzLoadObject(engine, Reader::read, &reader);
    qzObject text = a.qzCreateObject(engine, QZ_T_TEXT_OBJECT);
    qzObject analyzer = a.qzCreateObject(engine, QZ_T_ANALYZER);
    if (!resource || !attachments.attach(engine, text, resource) || !attachments.attach(engine, analyzer, text)) {
        state.SkipWithError("cannot set up the analyzer");
        return;
    }
    qzObject document = a.qzCreateObject(engine, QZ_T_ANALYZER_DOCUMENT);
    for (int64_t line = 0; line < state.range(0); ++line)
        for (int letter = 0; letter < 5; ++letter) {
            const float x = 12.0f * static_cast<float>(letter), y = 20.0f * static_cast<float>(line);
            const std::vector<float> xy = {x, y, x + 4, y + 8, x + 8, y};
            documents.addStroke(engine, document, xy.data(), 8, xy.data() + 1, 8, 3);
        }

    for (auto _ : state)
        if (!analyzers.analyze(engine, analyzer, document, nullptr, nullptr))
            state.SkipWithError("the analysis failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (qzObject object : {document, analyzer, text, resource})
        a.qzReleaseObject(engine, object);
    a.qzDestroyEngine(engine);
}

BENCHMARK(analyzeLines)
    ->ArgNames({"lines", "words"})
    ->ArgsProduct({{10, 100, 300}, {1000, 10000, 99000}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
