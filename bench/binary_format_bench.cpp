// Speed and size of the stroke encodings on simulated handwriting: plain and
// bit-packed records, beside zlib (levels 1 and 6) over the plain records.
// Ends with a table of the ratios.
#include "binary_format.h"
#include "recording_reporter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Cursive writing on an A4 page in device units of 0.01 mm: a horizontal drift
// with letter-sized oscillations, slowly varying, plus digitiser noise of about
// one unit. Pressure (0 .. 1023) rises at pen-down, wavers and falls at pen-up.
qz::Ink simulatedHandwriting(int rate, bool pressure, uint32_t seed)
{
    // The fixed seed makes the ink repeatable. All random values come from this one generator, so
    // adding, removing or reordering a draw changes everything generated after it and with it the
    // measured sizes.
    std::mt19937 rng(seed);
    auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    std::normal_distribution<double> noise(0.0, 0.7);
    const double twoPi = 2 * std::acos(-1.0);

    qz::Ink ink;
    double x0 = 2000, y0 = 3000;
    int64_t clock = 0;
    for (int stroke = 0; stroke < 160; ++stroke) {
        const double duration = uniform(0.3, 1.5);
        // The shortest stroke of 0.3 s at 75 Hz has 22 points and the longest, at 200 Hz, stays
        // within 300, so the sample index stored in p.t fits 16 bits.
        const int count = std::max(2, static_cast<int>(duration * rate));
        // The vertical frequency lies within 10% of the horizontal one, so the phase between them
        // drifts slowly and the loops change shape along the stroke.
        const double f1 = uniform(3.5, 6.0), f2 = f1 * uniform(0.9, 1.1);
        const double ax = uniform(80, 150), ay = uniform(150, 250), vx = uniform(900, 1500);
        const double phase1 = uniform(0, twoPi), phase2 = uniform(0, twoPi), phase3 = uniform(0, twoPi);

        qz::InkStroke s;
        s.setScale(0.01, 0.01);
        s.timeRate = static_cast<int16_t>(rate);
        s.maxPressure = pressure ? 1023 : 1;
        s.startTime = clock;
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double swing = 1 + 0.3 * std::sin(twoPi * 0.7 * t);
            const double x = x0 + vx * t + ax * swing * std::sin(twoPi * f1 * t + phase1) + noise(rng);
            const double y = y0 + ay * swing * std::sin(twoPi * f2 * t + phase2) + noise(rng);
            qz::InkPoint p;
            // A stroke starts at 19000 at most and can drift 2250 units with a swing of 195, so x
            // stays near 21450 plus noise, inside the range of int16_t.
            p.x = static_cast<int16_t>(std::lround(x));
            p.y = static_cast<int16_t>(std::lround(y));
            // The time is a sample number, not milliseconds; divided by timeRate it gives seconds.
            p.t = static_cast<int16_t>(i);
            if (pressure) {
                // Pressure ramps over the first and last 50 ms: at t = 0.025 the factor is 0.5.
                // The level peaks at 1023 * 0.70, about 716, which leaves room for the noise below
                // maxPressure. The floor of 1 keeps the first sample, whose factor is 0, from
                // having zero pressure.
                const double edge = std::min({1.0, t / 0.05, (duration - t) / 0.05});
                const double level = 1023 * std::max(0.0, edge) * (0.55 + 0.15 * std::sin(twoPi * 1.3 * t + phase3));
                p.p = static_cast<int16_t>(std::max(1L, std::lround(level + 2 * noise(rng))));
            }
            s.points.push_back(p);
        }
        ink.addStroke(s);
        // The clock runs in milliseconds, with 150 ms between strokes: a stroke of 0.8 s advances
        // it by 950.
        clock += static_cast<int64_t>(duration * 1000) + 150;
        x0 += vx * duration + 400;
        // Past 19000 the next stroke starts a new line, 800 units lower at the left margin.
        if (x0 > 19000) {
            x0 = 2000;
            y0 += 800;
        }
    }
    return ink;
}

// compressBound gives the worst-case size, so the buffer cannot be too small. compress2 takes the
// capacity in size and replaces it with the length used, to which the result is then cut.
Bytes deflate(const Bytes& in, int level)
{
    uLongf size = compressBound(in.size());
    Bytes out(size);
    if (compress2(out.data(), &size, in.data(), in.size(), level) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

// One ink with its encodings, prepared before any timing. The point count is the common
// denominator of the speeds and sizes, so the encodings can be compared directly.
struct Workload {
    std::string label; // e.g. "200Hz/pressure"
    qz::Ink ink;
    int64_t points = 0;
    Bytes plain, packed;
    std::map<int, Bytes> zlib; // by level
};

std::vector<Workload> makeWorkloads()
{
    std::vector<Workload> workloads;
    for (int rate : {75, 133, 200}) {
        for (bool pressure : {false, true}) {
            Workload w;
            w.label = std::to_string(rate) + "Hz/" + (pressure ? "pressure" : "no_pressure");
            // Each of the six combinations gets its own seed, such as 400 and 401 at 200 Hz. The
            // inks with and without pressure therefore differ in their shapes too, not just in the
            // pressure values.
            w.ink = simulatedHandwriting(rate, pressure, static_cast<uint32_t>(rate * 2 + pressure));
            for (const qz::InkStroke& s : w.ink.strokes)
                w.points += s.pointCount();
            qz::ByteWriter plain, packed;
            w.ink.write(plain, false);
            w.ink.write(packed, true);
            w.plain = plain.bytes();
            w.packed = packed.bytes();
            for (int level : {1, 6})
                w.zlib[level] = deflate(w.plain, level);
            workloads.push_back(std::move(w));
        }
    }
    return workloads;
}

// Items are points, so the reported items per second are points per second whatever the encoding.
// Call it after the timed loop, when the iteration count is final.
void setCounters(benchmark::State& state, const Workload& w, size_t encodedSize)
{
    state.SetItemsProcessed(state.iterations() * w.points);
    state.counters["bytes_per_point"] = static_cast<double>(encodedSize) / static_cast<double>(w.points);
}

void encodeRecords(benchmark::State& state, const Workload& w, bool compressed)
{
    qz::ByteWriter out;
    for (auto _ : state) {
        // Without the clear each iteration would append to the last, and the length read after the
        // loop would cover them all instead of one encoding.
        out.clear();
        w.ink.write(out, compressed);
        benchmark::DoNotOptimize(out.data());
    }
    setCounters(state, w, static_cast<size_t>(out.length()));
}

// Times writing the plain records as well as compressing them, so it starts from the same strokes
// as encodeRecords and the two speeds are comparable.
void encodeZlib(benchmark::State& state, const Workload& w, int level)
{
    qz::ByteWriter plain;
    Bytes out(compressBound(w.plain.size()));
    uLongf size = 0;
    for (auto _ : state) {
        plain.clear();
        w.ink.write(plain, false);
        // Must be reset in each iteration: compress2 has overwritten it with the compressed
        // length, which would pass for the buffer's capacity next time.
        size = out.size();
        if (compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.length()), level) != Z_OK)
            state.SkipWithError("compress2 failed");
        benchmark::DoNotOptimize(out.data());
    }
    setCounters(state, w, size);
}

void decodeRecords(benchmark::State& state, const Workload& w, const Bytes& bytes)
{
    qz::Ink ink;
    for (auto _ : state) {
        qz::ByteReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
        ink.read(reader);
        // A reader that stops short of the end means the record was not consumed whole, so the
        // speed would not stand for a full decode.
        if (!reader.isAtEnd())
            state.SkipWithError("record did not read back");
        benchmark::DoNotOptimize(ink.strokes.data());
    }
    setCounters(state, w, bytes.size());
}

// Inflate alone, or inflate and then read the plain records.
void decodeZlib(benchmark::State& state, const Workload& w, int level, bool thenRead)
{
    // The level must be one that makeWorkloads compressed, 1 or 6; at() throws for others.
    const Bytes& compressed = w.zlib.at(level);
    Bytes plain(w.plain.size());
    qz::Ink ink;
    for (auto _ : state) {
        // Capacity on entry and inflated length on return, so it is set afresh for each call.
        uLongf size = plain.size();
        if (uncompress(plain.data(), &size, compressed.data(), compressed.size()) != Z_OK)
            state.SkipWithError("uncompress failed");
        if (thenRead) {
            qz::ByteReader reader(plain.data(), static_cast<int32_t>(size));
            ink.read(reader);
        }
        benchmark::DoNotOptimize(plain.data());
        benchmark::DoNotOptimize(ink.strokes.data());
    }
    // The rate counts the points the data stands for, even when only inflating and no point is
    // read.
    setCounters(state, w, compressed.size());
}

// Prints sizes from the stored encodings and speeds from the finished runs. In the size ratios a
// value below 1 means the bit-packed form is smaller; in the speed ratios a value above 1 means it
// is faster.
void printRatios(const std::vector<Workload>& workloads, const RecordingReporter& reporter)
{
    auto perPoint = [](const Bytes& b, const Workload& w) { return static_cast<double>(b.size()) / w.points; };
    std::printf("\nBytes per point (plain / bit-packed / zlib-1 / zlib-6 of plain) and bit-packed against zlib-6:\n");
    std::printf("%-22s %7s %7s %7s %7s %9s %9s\n", "workload", "plain", "packed", "zlib1", "zlib6", "pk/zlib6",
                "pk/plain");
    for (const Workload& w : workloads) {
        std::printf("%-22s %7.3f %7.3f %7.3f %7.3f %9.3f %9.3f\n", w.label.c_str(), perPoint(w.plain, w),
                    perPoint(w.packed, w), perPoint(w.zlib.at(1), w), perPoint(w.zlib.at(6), w),
                    static_cast<double>(w.packed.size()) / static_cast<double>(w.zlib.at(6).size()),
                    static_cast<double>(w.packed.size()) / static_cast<double>(w.plain.size()));
    }

    std::printf("\nMillion points per second, and bit-packed speed against zlib-6 (x faster):\n");
    std::printf("%-22s %9s %9s %9s %9s %9s | %9s %9s %9s %9s\n", "workload", "dec pack", "inflate6", "infl6+rd",
                "pk/infl6", "pk/in+rd", "enc pack", "enc zl6", "enc plain", "pk/zl6");
    for (const Workload& w : workloads) {
        // The name built here has to match the one registered in main, for example
        // "Decode/BitPacked/200Hz/pressure". Renaming a benchmark there means changing it here.
        const auto s = [&](const char* what) { return reporter.speed(std::string(what) + "/" + w.label) / 1e6; };
        const double decPacked = s("Decode/BitPacked"), inflate6 = s("Inflate/Zlib6"),
                     inflateRead6 = s("Decode/Zlib6"), encPacked = s("Encode/BitPacked"),
                     encZlib6 = s("Encode/Zlib6"), encPlain = s("Encode/Plain");
        std::printf("%-22s %9.2f %9.2f %9.2f %9.2f %9.2f | %9.2f %9.2f %9.2f %9.2f\n", w.label.c_str(), decPacked,
                    inflate6, inflateRead6, decPacked / inflate6, decPacked / inflateRead6, encPacked, encZlib6,
                    encPlain, encPacked / encZlib6);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so what remains is a mistyped argument;
    // stopping here saves generating the workloads.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const std::vector<Workload> workloads = makeWorkloads();
    for (const Workload& w : workloads) {
        // The registered functions run after this loop has ended, so they hold a pointer to the
        // vector's element. The vector must outlive the run and must not be resized.
        const Workload* p = &w;
        const auto reg = [](const std::string& name, auto fn) { benchmark::RegisterBenchmark(name.c_str(), fn); };
        reg("Encode/Plain/" + w.label, [p](benchmark::State& s) { encodeRecords(s, *p, false); });
        reg("Encode/BitPacked/" + w.label, [p](benchmark::State& s) { encodeRecords(s, *p, true); });
        reg("Encode/Zlib1/" + w.label, [p](benchmark::State& s) { encodeZlib(s, *p, 1); });
        reg("Encode/Zlib6/" + w.label, [p](benchmark::State& s) { encodeZlib(s, *p, 6); });
        reg("Decode/Plain/" + w.label, [p](benchmark::State& s) { decodeRecords(s, *p, p->plain); });
        reg("Decode/BitPacked/" + w.label, [p](benchmark::State& s) { decodeRecords(s, *p, p->packed); });
        reg("Decode/Zlib1/" + w.label, [p](benchmark::State& s) { decodeZlib(s, *p, 1, true); });
        reg("Decode/Zlib6/" + w.label, [p](benchmark::State& s) { decodeZlib(s, *p, 6, true); });
        reg("Inflate/Zlib1/" + w.label, [p](benchmark::State& s) { decodeZlib(s, *p, 1, false); });
        reg("Inflate/Zlib6/" + w.label, [p](benchmark::State& s) { decodeZlib(s, *p, 6, false); });
    }

    RecordingReporter reporter;
    // The reporter gathers the speeds during this call, so the ratios can be printed only
    // afterwards.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatios(workloads, reporter);
    return 0;
}
