// Label text of the ground-truth library, and ink ranges of the ink script,
// on inputs made of what once cost a pass over the whole text each (joiners,
// paragraph signs, blanks) or a delivery of a whole stroke each (references):
// the time per byte must stay flat as the input grows (the big-O fit at the
// end of each family says "N").
#include "document/ink_script_parser.h"
#include "inkformats/groundtruth/gt_icu_context.h"
#include "inkformats/groundtruth/gt_label.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::string repeat(const std::string& piece, int64_t times)
{
    std::string out;
    for (int64_t k = 0; k < times; ++k)
        out += piece;
    return out;
}

void normalise(benchmark::State& state, const std::string& piece, bool keepJoiners)
{
    GtContext* context = gtIcuContextCreate();
    const std::string text = repeat(piece, state.range(0));
    char message[128];
    for (auto _ : state) {
        GtObject* result = gtNormalizeLabelBytes(context, "UTF-8", text.data(), text.size(), keepJoiners, false,
                                                 false, false, nullptr, nullptr, nullptr, nullptr, message,
                                                 sizeof message);
        benchmark::DoNotOptimize(result);
        context->objects->releaseObject(context, result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
    gtIcuContextDestroy(context);
}

void BM_NormaliseParagraphSigns(benchmark::State& state)
{
    normalise(state, "a\xC2\xB6", false);
}

void BM_NormaliseBlanks(benchmark::State& state)
{
    normalise(state, "  ", false);
}

void BM_NormaliseContextualForms(benchmark::State& state)
{
    normalise(state, "\xD8\xA8\xD9\x80", true);
}

void BM_ContainerLabelOfJoiners(benchmark::State& state)
{
    GtContext* context = gtIcuContextCreate();
    const std::string label = "a" + repeat("\xD9\x80", state.range(0));
    for (auto _ : state) {
        GtUnit* units = nullptr;
        uint64_t count = 0;
        benchmark::DoNotOptimize(gtContainerAssignLabel(context, label.data(), label.size(), 1, &units, &count));
        gtFreeUnits(context, units, count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * label.size()));
    state.SetComplexityN(state.range(0));
    gtIcuContextDestroy(context);
}

// One stroke of 100 points named again and again: refused once the
// references hand out more than a small multiple of it, however many follow.
void BM_InkScriptRepeatedReferences(benchmark::State& state)
{
    const std::string script = "ADD_STROKE 100 " + repeat("1 2 ", 100) + "START_FIELD \"f\" " +
                               repeat("SET_STROKES 0 ", state.range(0));
    quillane::InkScriptCallbacks callbacks;
    callbacks.addStroke = [](void*, const float*, const float*, std::int32_t) { return 0; };
    struct Input {
        const std::string* bytes;
        size_t at = 0;
        static size_t read(void* buffer, size_t count, void* self)
        {
            auto& in = *static_cast<Input*>(self);
            const size_t n = std::min(count, in.bytes->size() - in.at);
            std::memcpy(buffer, in.bytes->data() + in.at, n);
            in.at += n;
            return n;
        }
    };
    for (auto _ : state) {
        Input input{&script};
        benchmark::DoNotOptimize(quillane::parseInkScript(Input::read, &input, callbacks, nullptr));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * script.size()));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_NormaliseParagraphSigns)->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity();
BENCHMARK(BM_NormaliseBlanks)->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity();
BENCHMARK(BM_NormaliseContextualForms)->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity();
BENCHMARK(BM_ContainerLabelOfJoiners)->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity();
BENCHMARK(BM_InkScriptRepeatedReferences)->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity();

BENCHMARK_MAIN();
