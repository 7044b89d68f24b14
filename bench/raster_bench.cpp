// Fill speed of stroke outlines through the rasteriser and the span blenders
// into a 1024 x 1024 buffer of 4-byte pixels.
#include "rasterizer.h"
#include "restore_log.h"
#include "span_filler.h"
#include "stroke_path.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kSize = 1024;

// Wavy strokes of 200 points across the buffer, with varying weights.
std::vector<std::vector<double>> makeStrokes()
{
    // Each stroke is a flat list of x, y, weight triples. x runs from 40 to 980 and y stays within
    // 35 to 955 (60 + 15 * 58 + 25), so the centre lines lie inside the buffer; these literals do
    // not follow kSize.
    std::vector<std::vector<double>> strokes;
    for (int s = 0; s < 16; ++s) {
        std::vector<double> points;
        for (int i = 0; i < 200; ++i) {
            const double t = i / 199.0;
            points.push_back(40 + t * 940);                                       // x
            points.push_back(60 + s * 58 + 25 * std::sin(t * 12 + s));           // y
            points.push_back(0.75 + 0.5 * std::sin(t * 7 + s * 0.5));             // weight
        }
        strokes.push_back(std::move(points));
    }
    return strokes;
}

// The buffer, rasteriser, path and log are set up once and reused, so their construction is not
// timed. The pixels are not cleared between iterations: later strokes blend over earlier ones.
void fillStrokes(benchmark::State& state, int alpha, bool soft, bool recording, double width)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4, 200);
    const qz::PixelTarget target{pixels.data(), kSize * 4, kSize, kSize, 5};
    qz::Rasterizer rasterizer;
    rasterizer.setSoft(soft);
    rasterizer.setClip(1, 1, kSize - 1, kSize - 1);
    qz::StrokePath path;
    path.width = width;
    qz::RestoreLog log;
    const auto strokes = makeStrokes();
    int64_t pixelsSwept = 0;
    for (auto _ : state) {
        for (const auto& s : strokes) {
            path.start(s[0], s[1], s[2]);
            for (size_t i = 3; i < s.size(); i += 3)
                path.add(s[i], s[i + 1], s[i + 2]);
            path.outline(rasterizer);
            const qz::PixelBox box = qz::fillShape(rasterizer, target, {20, 40, 60, alpha}, recording ? &log : nullptr);
            // The box corners are inclusive, hence the + 1: x 10 to 19 on a single row is 10
            // pixels. int64_t comes first so that the product is not computed in int.
            pixelsSwept += int64_t{box.x1 - box.x0 + 1} * (box.y1 - box.y0 + 1);
        }
        // Runs once per iteration after all 16 strokes, inside the timed loop, so the recorded
        // case pays for the playback too.
        if (recording)
            log.playBack();
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["strokes/s"] = benchmark::Counter(static_cast<double>(state.iterations() * strokes.size()),
                                                     benchmark::Counter::kIsRate);
    // Counts bounding box area, not painted pixels.
    state.counters["box px/s"] = benchmark::Counter(static_cast<double>(pixelsSwept), benchmark::Counter::kIsRate);
}

// Each later case changes one argument of this one, so the two speeds show what that argument
// costs.
void BM_StrokeOpaque(benchmark::State& state) { fillStrokes(state, 255, false, false, 4); }
void BM_StrokeTranslucent(benchmark::State& state) { fillStrokes(state, 128, false, false, 4); }
void BM_StrokeRecorded(benchmark::State& state) { fillStrokes(state, 255, false, true, 4); }
void BM_StrokeSoft(benchmark::State& state) { fillStrokes(state, 255, true, false, 4); }
void BM_StrokeWide(benchmark::State& state) { fillStrokes(state, 255, false, false, 40); }

} // namespace

BENCHMARK(BM_StrokeOpaque);
BENCHMARK(BM_StrokeTranslucent);
BENCHMARK(BM_StrokeRecorded);
BENCHMARK(BM_StrokeSoft);
BENCHMARK(BM_StrokeWide);

BENCHMARK_MAIN();
