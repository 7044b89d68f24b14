/*
 * Checks a curve fitter that turns a stroke of x, y, w samples into a smooth polyline. Samples go
 * in through a begin call followed by add calls, with either given times or chord lengths as the
 * curve parameter. Emitting hands the points to a recording sink, which keeps them for comparison
 * with the input, with the intervals and with the cubic pieces left in the fitter's public
 * vectors. Smoothing and precision are set before emission. Strokes of fewer than four samples,
 * and finite ones whose fit fails, are expected to come out as the raw samples.
 */
#include "curve_fitter.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using qz::CubicCurve;
using qz::CurveFitter;

// One recorded callback; the flag tells which of the two sink calls delivered the point, so a
// misplaced start shows up later.
struct Out {
    double x, y, w;
    bool start;
};

// Both callbacks append to the same vector, which keeps their relative order visible to the tests.
class RecordingSink final : public qz::CurveSink {
public:
    std::vector<Out> points;
    void start(double x, double y, double w) override { points.push_back({x, y, w, true}); }
    void add(double x, double y, double w) override { points.push_back({x, y, w, false}); }
};

struct Sample {
    double x, y, w;
};

// The list must not be empty, because the first sample is read unconditionally. The fitter comes
// in by reference so that settings made before the call apply and its intervals and curves can be
// inspected afterwards.
std::vector<Out> emitByDistance(CurveFitter& f, const std::vector<Sample>& samples)
{
    f.beginByDistance(samples[0].x, samples[0].y, samples[0].w);
    for (size_t i = 1; i < samples.size(); ++i)
        f.addSampleByDistance(samples[i].x, samples[i].y, samples[i].w);
    RecordingSink sink;
    f.emit(sink);
    return sink.points;
}

// A wavy stroke, coarse enough that the fitted pieces bend visibly.
std::vector<Sample> wave(int n, double step = 1.0)
{
    // One sample advances the sine by 0.9 radians, so a full wave takes about seven samples. The
    // carried value is simply the sample index.
    std::vector<Sample> s;
    for (int i = 0; i < n; ++i)
        s.push_back({i * step, 3.0 * std::sin(i * 0.9), static_cast<double>(i)});
    return s;
}

// Horner form. The parameter is measured from the start of the piece in the units of the
// intervals, so it runs from 0 to the interval length and not from 0 to 1.
double evalPiece(const CubicCurve& c, double u) { return ((c.v3 * u + c.v2) * u + c.v1) * u + c.v0; }

void expectStartThenAdds(const std::vector<Out>& out)
{
    // A fatal assertion leaves only this helper, not the calling test. It is still needed here,
    // because front() on an empty vector is undefined.
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(out.front().start);
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_FALSE(out[i].start) << "point " << i;
}

TEST(CurveFitter, FewSamplesPassThroughUnchangedInBothFlavours)
{
    const std::vector<Sample> all = {{1.0, 2.0, 0.5}, {4.0, -1.0, 0.7}, {5.5, 3.25, 0.9}};
    // Three is the largest count without a fit; from four samples on, the points would be moved by
    // the smoothing set below.
    for (int n = 1; n <= 3; ++n) {
        for (bool byTime : {false, true}) {
            SCOPED_TRACE(testing::Message() << n << " samples, time flavour " << byTime);
            CurveFitter f;
            f.setSmoothing(5.0); // would move the points if they were fitted
            if (byTime)
                f.begin(all[0].x, all[0].y, 7.0, all[0].w);
            else
                f.beginByDistance(all[0].x, all[0].y, all[0].w);
            for (int i = 1; i < n; ++i) {
                if (byTime)
                    f.addSample(all[i].x, all[i].y, i * 0.01, all[i].w);
                else
                    f.addSampleByDistance(all[i].x, all[i].y, all[i].w);
            }
            RecordingSink sink;
            f.emit(sink);
            ASSERT_EQ(sink.points.size(), static_cast<size_t>(n));
            expectStartThenAdds(sink.points);
            for (int i = 0; i < n; ++i) {
                // Exact comparison is deliberate: the samples must be passed on as stored, not
                // recomputed with rounding.
                EXPECT_EQ(sink.points[i].x, all[i].x);
                EXPECT_EQ(sink.points[i].y, all[i].y);
                EXPECT_EQ(sink.points[i].w, all[i].w);
            }
        }
    }
}

TEST(CurveFitter, EmptyFitterEmitsNothing)
{
    CurveFitter f;
    f.addSampleByDistance(1, 1, 1); // no begin: ignored
    RecordingSink sink;
    f.emit(sink);
    EXPECT_TRUE(sink.points.empty());
}

// The two flavours use different drop rules: the chord flavour compares the
// distance with 1e-6, the time flavour the squared distance.
TEST(CurveFitter, DropRulesOfTheTwoFlavours)
{
    struct Case {
        double offset;
        bool keptByDistance;
        bool keptByTime;
    };
    // The offset is the whole distance between the two samples. For example 5e-4 is well above
    // 1e-6, but its square, 2.5e-7, is below it, so only the chord flavour keeps that sample.
    const Case cases[] = {
        {0.0, false, false},
        {1e-6, false, false},
        {2e-6, true, false},
        {5e-4, true, false},
        {1e-3, true, false}, // squared 1e-6 is not above 1e-6
        {1.1e-3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // The moving coordinate starts at 0, so the difference is exactly the offset. Starting it
        // at 10 would add rounding and blur the cases that lie right on the threshold.
        CurveFitter d;
        d.beginByDistance(0, 10, 1);
        d.addSampleByDistance(c.offset, 10, 1);
        EXPECT_EQ(d.sampleCount(), c.keptByDistance ? 2 : 1);

        CurveFitter t;
        t.begin(10, 0, 0, 1);
        t.addSample(10, c.offset, 0.5, 1);
        EXPECT_EQ(t.sampleCount(), c.keptByTime ? 2 : 1);
        // A dropped sample must not advance the clock, or the next kept sample would get an
        // interval that is too short.
        EXPECT_EQ(t.lastTime, c.keptByTime ? 0.5 : 0.0);
    }
}

TEST(CurveFitter, SamplesAllWithinThresholdOfTheFirstGiveOnePoint)
{
    CurveFitter f;
    // No pair here reaches 1e-6, whichever earlier sample is compared: the second and third are
    // the farthest apart, at about 7.1e-7.
    const auto out = emitByDistance(f, {{3, 4, 1}, {3 + 5e-7, 4, 1}, {3, 4 - 5e-7, 1}, {3, 4, 1}, {3, 4, 1}});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 3.0);
    EXPECT_EQ(out[0].y, 4.0);
}

TEST(CurveFitter, TimeFlavourIgnoresTheFirstSampleTime)
{
    CurveFitter f;
    // If 42 were kept as the starting time, the first interval would be 0.1 - 42 and negative.
    // Counting from 0 makes it 0.1 like the others.
    f.begin(0, 0, 42.0, 1);
    f.addSample(1, 0, 0.1, 1);
    f.addSample(2, 0, 0.2, 1);
    f.addSample(3, 0, 0.3, 1);
    ASSERT_EQ(f.intervals.size(), 3u);
    for (double h : f.intervals)
        EXPECT_NEAR(h, 0.1, 1e-15);
}

TEST(CurveFitter, DistanceFlavourIntervalsAreChordLengths)
{
    CurveFitter f;
    f.beginByDistance(0, 0, 1);
    // A 3-4-5 triangle gives the chord 5 without rounding. The repeated sample after it is dropped
    // and must leave no interval of length 0; the last step then adds 2.
    f.addSampleByDistance(3, 4, 1);
    f.addSampleByDistance(3, 4, 1);
    f.addSampleByDistance(3, 6, 1);
    EXPECT_EQ(f.intervals, (std::vector<double>{5.0, 2.0}));
}

// The pieces must form the natural cubic smoothing spline with weight
// λ = s⁴·N/L: C² joins, zero curvature at both ends, and each sample's
// deviation equal to λ times the jump of the third derivative there.
TEST(CurveFitter, FitIsTheNaturalSmoothingSpline)
{
    // Smoothing 0 makes λ 0, so the deviation check further down then demands plain interpolation.
    for (double s : {0.0, 0.03, 0.5, 2.0}) {
        for (bool byTime : {false, true}) {
            SCOPED_TRACE(testing::Message() << "s " << s << " time " << byTime);
            CurveFitter f;
            f.setSmoothing(s);
            const auto samples = wave(9, 0.7);
            if (byTime) {
                // Squared indices make the time steps grow as 0.013, 0.039, 0.065 and so on, which
                // exercises uneven spacing that equal steps would hide.
                f.begin(samples[0].x, samples[0].y, 0, 1);
                for (size_t i = 1; i < samples.size(); ++i)
                    f.addSample(samples[i].x, samples[i].y, 0.013 * static_cast<double>(i * i), 1);
            } else {
                f.beginByDistance(samples[0].x, samples[0].y, 1);
                for (size_t i = 1; i < samples.size(); ++i)
                    f.addSampleByDistance(samples[i].x, samples[i].y, 1);
            }
            ASSERT_TRUE(f.fit());
            const size_t n = f.xs.size();
            double length = 0;
            for (double h : f.intervals)
                length += h;
            // With s = 0.5, nine samples and times ending at 0.013 * 64 = 0.832, this gives 0.0625
            // * 9 / 0.832, about 0.676.
            const double lambda = s * s * s * s * static_cast<double>(n) / length;

            // The loop holds pointers so that the address tells which axis is being checked and
            // which sample array belongs to it.
            for (const auto* curvesAndValues : {&f.xCurves, &f.yCurves}) {
                const auto& c = *curvesAndValues;
                const auto& v = curvesAndValues == &f.xCurves ? f.xs : f.ys;
                // There is one entry per sample but one interval fewer. The last entry has no
                // piece of its own and serves as the end values that the final piece is compared
                // with.
                ASSERT_EQ(c.size(), n);
                const double scale = 1e-9 * (1.0 + std::abs(v[0]));
                EXPECT_EQ(c[0].v2, 0.0);
                for (size_t k = 0; k + 1 < n; ++k) {
                    const double h = f.intervals[k];
                    const double endValue = evalPiece(c[k], h);
                    const double endSlope = c[k].v1 + 2 * c[k].v2 * h + 3 * c[k].v3 * h * h;
                    // Half the second derivative, to match v2, which is also half of it. Comparing
                    // the full derivative with v2 would be off by a factor of two.
                    const double endCurve = c[k].v2 + 3 * c[k].v3 * h;
                    EXPECT_NEAR(endValue, c[k + 1].v0, scale) << k;
                    // The slope stored in the last entry is not checked, since no piece begins
                    // there.
                    if (k + 2 < n) {
                        EXPECT_NEAR(endSlope, c[k + 1].v1, scale * 10) << k;
                    }
                    EXPECT_NEAR(endCurve, c[k + 1].v2, scale * 10) << k; // last: natural end
                }
                for (size_t k = 0; k < n; ++k) {
                    // The third derivative of a piece is constant, 6 * v3, and counts as 0 outside
                    // the stroke. That is why the two end samples need only one neighbour.
                    const double dBefore = k > 0 ? c[k - 1].v3 : 0.0;
                    const double dAfter = k + 1 < n ? c[k].v3 : 0.0;
                    EXPECT_NEAR(v[k] - c[k].v0, 6 * lambda * (dAfter - dBefore), scale * 10) << k;
                }
            }
        }
    }
}

TEST(CurveFitter, SmoothingZeroInterpolatesTheSamples)
{
    CurveFitter f;
    f.setSmoothing(0.0);
    const auto samples = wave(8);
    const auto out = emitByDistance(f, samples);
    expectStartThenAdds(out);
    EXPECT_GT(out.size(), samples.size()); // the curve bends, so pieces subdivide
    // Each sample appears in the output, in order.
    size_t next = 0;
    // The index moves on only when the next awaited sample is met, so a sample that is missing or
    // out of order stops it short of the full count. Points added by subdivision are passed over.
    for (const Out& o : out) {
        if (next < samples.size() && std::abs(o.x - samples[next].x) < 1e-9
            && std::abs(o.y - samples[next].y) < 1e-9)
            ++next;
    }
    EXPECT_EQ(next, samples.size());
}

TEST(CurveFitter, SmoothedStartAndEndAreTheFittedEndValues)
{
    CurveFitter f;
    f.setSmoothing(1.0);
    const auto samples = wave(10);
    const auto out = emitByDistance(f, samples);
    ASSERT_GE(out.size(), 2u);
    // The start must be the fitted value itself, hence exact equality; the end is allowed
    // rounding.
    EXPECT_EQ(out.front().x, f.xCurves.front().v0);
    EXPECT_EQ(out.front().y, f.yCurves.front().v0);
    EXPECT_NE(out.front().y, samples.front().y); // smoothed, not the raw sample
    EXPECT_NEAR(out.back().x, f.xCurves.back().v0, 1e-9);
    EXPECT_NEAR(out.back().y, f.yCurves.back().v0, 1e-9);
}

TEST(CurveFitter, StraightEvenSamplesGiveOnePointPerPiece)
{
    CurveFitter f;
    std::vector<Sample> line;
    for (int i = 0; i < 12; ++i)
        line.push_back({2.0 * i, 1.0 * i, 1.0});
    // The fit of evenly spaced points on a line is that line, so no piece needs subdividing: 11
    // pieces give 11 added points plus the start, 12 in all.
    const auto out = emitByDistance(f, line);
    ASSERT_EQ(out.size(), line.size());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i].x, line[i].x, 1e-9);
        EXPECT_NEAR(out[i].y, line[i].y, 1e-9);
    }
}

// Every piece of the curve lies within the precision of the emitted polyline,
// and a coarser precision never needs more points.
TEST(CurveFitter, PrecisionBoundsTheDeviationAndTheCount)
{
    const auto samples = wave(12, 1.5);
    // Zero means that no precision has been tried yet. The list is ascending, so each later run
    // may use at most as many points as the one before.
    size_t previousCount = 0;
    for (double precision : {0.001, 0.01, 0.04, 0.2, 1.0, 5.0}) {
        SCOPED_TRACE(precision);
        CurveFitter f;
        f.setSmoothing(0.3);
        f.setPrecision(precision);
        const auto out = emitByDistance(f, samples);
        if (previousCount != 0) {
            EXPECT_LE(out.size(), previousCount);
        }
        previousCount = out.size();

        for (size_t k = 0; k < f.intervals.size(); ++k) {
            for (int j = 0; j <= 40; ++j) {
                const double u = f.intervals[k] * j / 40.0;
                const double x = evalPiece(f.xCurves[k], u), y = evalPiece(f.yCurves[k], u);
                // The nearest segment of the whole polyline counts, not just those of the same
                // piece. With fewer than two points the maximum stays in place and the check below
                // fails, as it should.
                double best = std::numeric_limits<double>::max();
                for (size_t i = 0; i + 1 < out.size(); ++i)
                    best = std::min(best, qz::segmentDistanceSquared(x, y, out[i].x, out[i].y, out[i + 1].x,
                                                                     out[i + 1].y));
                // Both sides are squared distances; the small factor only absorbs rounding.
                EXPECT_LE(best, precision * precision * (1 + 1e-9)) << "piece " << k << " u " << u;
            }
        }
    }
    // The loop above would also accept equal counts throughout, so this strict comparison shows
    // that the precision has an effect.
    CurveFitter fine, coarse;
    fine.setPrecision(0.001);
    coarse.setPrecision(1.0);
    EXPECT_GT(emitByDistance(fine, samples).size(), emitByDistance(coarse, samples).size());
}

// The carried value is interpolated along each piece: piece ends carry the
// sample's own value and points between stay within the piece's range.
TEST(CurveFitter, CarriedValueFollowsTheParameter)
{
    CurveFitter f;
    f.setPrecision(0.001);
    // The values become 0, 10, 40, 90, 160 and 250. They rise strictly, so each piece has its own
    // range and a point can be assigned to a piece by its value alone.
    auto samples = wave(6, 2.0);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i].w = 10.0 * static_cast<double>(i * i);
    const auto out = emitByDistance(f, samples);
    EXPECT_EQ(out.front().w, 0.0);
    EXPECT_EQ(out.back().w, samples.back().w);
    size_t piece = 0;
    for (size_t i = 1; i < out.size(); ++i) {
        EXPECT_GE(out[i].w, out[i - 1].w);
        EXPECT_GT(out[i].w, samples[piece].w);
        EXPECT_LE(out[i].w, samples[piece + 1].w);
        // Reaching the upper end exactly closes the piece. If a piece end carried a slightly
        // different value, the index would stay behind and the following checks would fail.
        if (out[i].w == samples[piece + 1].w)
            ++piece;
    }
    EXPECT_EQ(piece, samples.size() - 1);
}

TEST(CurveFitter, EmissionCanBeRepeatedAndBuffersAreReused)
{
    CurveFitter f;
    const auto first = emitByDistance(f, wave(40));
    RecordingSink again;
    f.emit(again);
    ASSERT_EQ(again.points.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again.points[i].x, first[i].x);
        EXPECT_EQ(again.points[i].y, first[i].y);
    }
    // Addresses are taken after the longer stroke. The shorter one fits into that capacity, so a
    // changed address would mean a new allocation.
    const double* xs = f.xs.data();
    const CubicCurve* curves = f.xCurves.data();
    emitByDistance(f, wave(20));
    EXPECT_EQ(f.xs.data(), xs);
    EXPECT_EQ(f.xCurves.data(), curves);
}

TEST(CurveFitter, BezierConversionAndSplit)
{
    // The same type has two readings here: polynomial coefficients with u in [0, 2] before the
    // conversion, and Bezier control values with t in [0, 1] after it.
    const CubicCurve piece{1.0, -2.0, 0.5, 0.25};
    const double h = 2.0;
    const CubicCurve b = piece.toBezier(h);
    // A Bezier with these control values traces the polynomial over [0, h].
    for (double t : {0.0, 0.25, 0.5, 1.0}) {
        const double mt = 1 - t;
        const double bez = mt * mt * mt * b.v0 + 3 * mt * mt * t * b.v1 + 3 * mt * t * t * b.v2 + t * t * t * b.v3;
        EXPECT_NEAR(bez, evalPiece(piece, t * h), 1e-12) << t;
    }
    CubicCurve left, right;
    b.split(left, right);
    EXPECT_EQ(left.v0, b.v0);
    EXPECT_EQ(right.v3, b.v3);
    // The halves must share their joint exactly, or the polyline could show a gap. At u = 1 the
    // polynomial gives 1 - 2 + 0.5 + 0.25 = -0.25.
    EXPECT_EQ(left.v3, right.v0);
    EXPECT_NEAR(left.v3, evalPiece(piece, h / 2), 1e-12);
}

TEST(CurveFitter, SegmentDistance)
{
    // The expected value is a squared distance: from (4, 4) the nearest point is B at (1, 0), so 9
    // + 16 = 25. For a chord of length 0 the distance to A is wanted, not a division by zero.
    struct Case {
        double px, py, ax, ay, bx, by, expected;
    };
    const Case cases[] = {
        {0, 1, -1, 0, 1, 0, 1.0},  // above the middle
        {-3, 0, -1, 0, 1, 0, 4.0}, // before A
        {4, 4, -1, 0, 1, 0, 25.0}, // beyond B
        {3, 4, 0, 0, 0, 0, 25.0},  // chord of length 0
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(qz::segmentDistanceSquared(c.px, c.py, c.ax, c.ay, c.bx, c.by), c.expected);
}

// A zero pivot (here: time running back, so two intervals cancel) makes the
// fit fail and the samples come out as they are.
TEST(CurveFitter, ZeroPivotFallsBackToTheSamples)
{
    CurveFitter f;
    // The times 0, 1, 0, 1 give the intervals 1, -1 and 1, whose first two sum to 0. With
    // smoothing 0, λ adds nothing that could lift the pivot away from 0.
    f.setSmoothing(0.0);
    f.begin(0, 0, 0, 1);
    f.addSample(1, 0, 1, 1);
    f.addSample(2, 1, 0, 1);
    f.addSample(3, 0, 1, 1);
    EXPECT_FALSE(f.fit());
    RecordingSink sink;
    f.emit(sink);
    ASSERT_EQ(sink.points.size(), 4u);
    EXPECT_EQ(sink.points[2].x, 2.0);
    EXPECT_EQ(sink.points[2].y, 1.0);
}

// Parameters and samples no caller should pass: emission must end, stay
// bounded and hand out finite points only.
TEST(CurveFitter, HostileInputEndsWithFinitePoints)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double smoothing;
        double precision;
        bool byTime;
        std::vector<double> times; // time flavour: one per sample
        std::vector<Sample> samples;
        bool expectFit;
    };
    const auto w = wave(6);
    const std::vector<double> evenTimes = {0, 1, 2, 3, 4, 5};
    // Some values fail by overflow: 1e200 to the fourth power is far past the largest double,
    // about 1.8e308, and so is the square of a coordinate of 1e300.
    const Case cases[] = {
        {"precision 0", 0.03, 0.0, false, {}, w, true},
        {"precision NaN", 0.03, nan, false, {}, w, true},
        {"precision infinite", 0.03, inf, false, {}, w, true},
        {"smoothing NaN", nan, 0.04, false, {}, w, false},
        {"smoothing infinite", inf, 0.04, false, {}, w, false},
        {"smoothing huge", 1e200, 0.04, false, {}, w, false},
        {"negative smoothing", -0.5, 0.04, false, {}, w, true},
        {"repeated times", 0.03, 0.04, true, {0, 1, 1, 2, 2, 3}, w, false},
        {"all times equal", 0.03, 0.04, true, {0, 0, 0, 0, 0, 0}, w, false},
        {"times run back", 0.03, 0.04, true, {0, -1, -2, -3, -4, -5}, w, false},
        {"NaN time", 0.03, 0.04, true, {0, 1, nan, 3, 4, 5}, w, false},
        {"tiny intervals", 0.03, 0.04, true, {0, 1e-300, 2e-300, 3e-300, 4e-300, 5e-300}, w, false},
        {"infinite sample", 0.03, 0.04, false, {}, {{0, 0, 1}, {1, 1, 1}, {inf, 2, 1}, {3, 0, 1}, {4, 1, 1}}, false},
        {"NaN sample", 0.03, 0.04, false, {}, {{0, 0, 1}, {nan, 1, 1}, {2, nan, 1}, {3, 0, 1}, {4, 1, 1}}, false},
        {"NaN first sample", 0.03, 0.04, false, {}, {{nan, 0, 1}, {1, 1, 1}, {2, 0, 1}, {3, 0, 1}, {4, 1, 1}}, false},
        {"huge coordinates", 0.03, 0.04, false, {}, {{0, 0, 1}, {1e300, 1e300, 1}, {-1e300, 1e300, 1}, {1e300, -1e300, 1}, {0, 1, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveFitter f;
        f.setSmoothing(c.smoothing);
        f.setPrecision(c.precision);
        if (c.byTime) {
            f.begin(c.samples[0].x, c.samples[0].y, c.times[0], 1);
            for (size_t i = 1; i < c.samples.size(); ++i)
                f.addSample(c.samples[i].x, c.samples[i].y, c.times[i], 1);
        } else {
            f.beginByDistance(c.samples[0].x, c.samples[0].y, 1);
            for (size_t i = 1; i < c.samples.size(); ++i)
                f.addSampleByDistance(c.samples[i].x, c.samples[i].y, 1);
        }
        const int n = f.sampleCount();
        // The drop rules can leave fewer samples than were passed in. Below four the expected fit
        // result says nothing, so it is not consulted.
        if (n >= 4) {
            EXPECT_EQ(f.fit(), c.expectFit);
        }
        RecordingSink sink;
        f.emit(sink);
        // Each of the n - 1 pieces can be halved at most maxSubdivisionDepth times, giving up to 2
        // to that power points, and the start adds one more.
        const size_t bound = static_cast<size_t>(n - 1) * (size_t{1} << CurveFitter::maxSubdivisionDepth) + 1;
        EXPECT_LE(sink.points.size(), bound);
        for (const Out& o : sink.points) {
            EXPECT_TRUE(std::isfinite(o.x) && std::isfinite(o.y)) << o.x << ", " << o.y;
        }
        // No points at all is acceptable here. If there are some, the first must still arrive
        // through start, even when earlier samples were left out.
        if (!sink.points.empty()) {
            EXPECT_TRUE(sink.points.front().start);
        }
    }
}

TEST(CurveFitter, ReserveIsBoundedAndHarmless)
{
    CurveFitter f;
    f.reserve(-5);
    f.reserve(0);
    // Taken literally, this would ask for 16 GB for one vector of doubles. The request must be
    // capped, here at no more than 2097152 entries.
    f.reserve(2'000'000'000);
    EXPECT_LE(f.xs.capacity(), size_t{1} << 21);
    f.reserve(100);
    EXPECT_GE(f.values.capacity(), 100u);
    EXPECT_EQ(f.sampleCount(), 0);
}

} // namespace
