/*
 * Checks the resampler that turns a stroke into output points, driven through its C functions. A
 * test creates a resampler for short, long or float output, may change its resolution, precision
 * or smoothing, passes a stroke to resample or rescale, and reads the points back through pointers
 * and byte strides. Resampling fits a curve and may add or drop points, while rescaling just
 * converts the stored ones. The output belongs to the resampler and is replaced by later calls, so
 * the helper copies it out before a test compares it.
 */
#include "ink_resampler.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ink_model.h"
#include "qz.h"

namespace {

enum class Kind { Short, Long, Float };

const char* kindName(Kind k) { return k == Kind::Short ? "short" : k == Kind::Long ? "long" : "float"; }

// Ties the C destroy function to unique_ptr, so the resampler is also released when an ASSERT
// leaves the test early.
struct ResamplerDeleter {
    void operator()(QzInkResampler* r) const { qzInkResamplerDestroy(r); }
};
using Handle = std::unique_ptr<QzInkResampler, ResamplerDeleter>;

Handle create(Kind k)
{
    switch (k) {
    case Kind::Short: return Handle(qzCreateInkResamplerShort());
    case Kind::Long: return Handle(qzCreateInkResamplerLong());
    case Kind::Float: return Handle(qzCreateInkResamplerFloat());
    }
    return nullptr;
}

struct Pt {
    double x, y;
};

// Reads the output the way a C caller does: pointer plus byte stride.
std::vector<Pt> output(Kind k, const QzInkResampler* r)
{
    // An empty output has null pointers and a count of 0, so the loop below never reads through
    // them.
    std::vector<Pt> out;
    const int n = qzInkResamplerGetPointCount(r);
    const auto* xs = static_cast<const unsigned char*>(qzInkResamplerGetX(r));
    const auto* ys = static_cast<const unsigned char*>(qzInkResamplerGetY(r));
    const int xStride = qzInkResamplerGetXByteStride(r), yStride = qzInkResamplerGetYByteStride(r);
    // The kind has to match the one the resampler was created with, since the bytes carry no type.
    // memcpy reads them without assuming alignment or breaking aliasing rules.
    auto read = [k](const unsigned char* p) -> double {
        if (k == Kind::Short) {
            int16_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        if (k == Kind::Long) {
            int32_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        float v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    for (int i = 0; i < n; ++i)
        out.push_back({read(xs + i * xStride), read(ys + i * yStride)});
    return out;
}

qz::InkStroke makeStroke(const std::vector<Pt>& device)
{
    // The coordinates are cut to int16_t, so callers pass whole numbers. Times rise by one, which
    // addPoint stores unchanged.
    qz::InkStroke s;
    int16_t t = 0;
    for (const Pt& p : device)
        s.addPoint({static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), t++, 1});
    return s;
}

// A stroke in whole millimetres at scale 1 that bends enough to be fitted.
qz::InkStroke wavyStroke(int n)
{
    std::vector<Pt> pts;
    // The points are 3 mm apart in x and swing up to 4 mm in y. Rounding keeps them whole, so ten
    // times a coordinate is an exact integer in the output.
    for (int i = 0; i < n; ++i)
        pts.push_back({3.0 * i, std::round(4.0 * std::sin(i * 0.8))});
    return makeStroke(pts);
}

const Kind allKinds[] = {Kind::Short, Kind::Long, Kind::Float};

TEST(InkResampler, LayoutOfTheThreeOutputTypes)
{
    struct Case {
        Kind kind;
        int stride;
        int yOffset;
    };
    const Case cases[] = {{Kind::Short, 4, 2}, {Kind::Long, 8, 4}, {Kind::Float, 8, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        Handle r = create(c.kind);
        ASSERT_NE(r, nullptr);
        // A new resampler has no points and null pointers, but its strides are already known
        // because they depend on the output type alone.
        EXPECT_EQ(qzInkResamplerGetPointCount(r.get()), 0);
        EXPECT_EQ(qzInkResamplerGetX(r.get()), nullptr);
        EXPECT_EQ(qzInkResamplerGetY(r.get()), nullptr);
        EXPECT_EQ(qzInkResamplerGetXByteStride(r.get()), c.stride);
        EXPECT_EQ(qzInkResamplerGetYByteStride(r.get()), c.stride);

        const qz::InkStroke s = makeStroke({{1, 2}, {5, 6}});
        qzInkStrokeRescale(&s, r.get());
        ASSERT_EQ(qzInkResamplerGetPointCount(r.get()), 2);
        const auto* x = static_cast<const char*>(qzInkResamplerGetX(r.get()));
        const auto* y = static_cast<const char*>(qzInkResamplerGetY(r.get()));
        // x and y alternate in one array of pairs: y starts one element after x, and the stride of
        // two elements leads to the next pair.
        EXPECT_EQ(y - x, c.yOffset);
        const auto out = output(c.kind, r.get());
        // Without a resolution being set, one millimetre is 10 output units, so (5, 6) becomes
        // (50, 60).
        EXPECT_EQ(out[1].x, 50.0);
        EXPECT_EQ(out[1].y, 60.0);
    }
}

// The one-point stroke at (12.34 mm, -5.67 mm): integers truncate toward zero.
TEST(InkResampler, OnePointStrokeConvertsItsPosition)
{
    qz::InkStroke s = makeStroke({{0, 0}});
    s.setTranslation(12.34, -5.67);
    for (Kind k : allKinds) {
        SCOPED_TRACE(kindName(k));
        Handle r = create(k);
        qzInkStrokeResample(&s, r.get());
        const auto out = output(k, r.get());
        ASSERT_EQ(out.size(), 1u);
        if (k == Kind::Float) {
            // The offsets are rounded to 1/256 mm first: 12.34 is stored as 3159, which gives
            // 123.398, and -5.67 as -1452, which gives -56.719. The second is off by almost 0.02,
            // hence the wider tolerance.
            EXPECT_NEAR(out[0].x, 123.4, 0.01);
            EXPECT_NEAR(out[0].y, -56.7, 0.03);
        } else {
            EXPECT_EQ(out[0].x, 123.0);
            EXPECT_EQ(out[0].y, -56.0);
        }
    }
}

TEST(InkResampler, EmptyStrokeKeepsThePreviousOutputButRescaleClears)
{
    const qz::InkStroke empty;
    const qz::InkStroke three = makeStroke({{0, 0}, {1, 0}, {2, 1}});
    Handle r = create(Kind::Long);
    qzInkStrokeResample(&three, r.get());
    ASSERT_EQ(qzInkResamplerGetPointCount(r.get()), 3);
    const void* x = qzInkResamplerGetX(r.get());
    // Resampling a stroke without points returns before touching the output, so even the pointer
    // stays the same. A caller that needs an empty result has to use rescale or check the stroke.
    qzInkStrokeResample(&empty, r.get());
    EXPECT_EQ(qzInkResamplerGetPointCount(r.get()), 3);
    EXPECT_EQ(qzInkResamplerGetX(r.get()), x);

    qzInkStrokeRescale(&empty, r.get());
    EXPECT_EQ(qzInkResamplerGetPointCount(r.get()), 0);
    EXPECT_EQ(qzInkResamplerGetX(r.get()), nullptr);
    EXPECT_EQ(qzInkResamplerGetY(r.get()), nullptr);
}

// Points 5 device units apart at a scale of 0.01 lie 0.05 mm apart: both
// truncate to the same output pair at 10 units per millimetre.
TEST(InkResampler, ConsecutiveEqualPairsAreDropped)
{
    qz::InkStroke close = makeStroke({{0, 0}, {5, 0}});
    // 5 * 0.01 mm * 10 is about 0.5, which both integer types cut to 0, the same as the first
    // point. Float keeps the difference and so keeps both points.
    close.setScale(0.01, 0.01);
    for (Kind k : {Kind::Short, Kind::Long}) {
        Handle r = create(k);
        qzInkStrokeResample(&close, r.get());
        EXPECT_EQ(qzInkResamplerGetPointCount(r.get()), 1) << kindName(k);
    }
    Handle f = create(Kind::Float);
    qzInkStrokeResample(&close, f.get());
    EXPECT_EQ(qzInkResamplerGetPointCount(f.get()), 2);

    // Only neighbours are compared: a return to an earlier pair is kept.
    const qz::InkStroke back = makeStroke({{0, 0}, {1, 0}, {1, 0}, {0, 0}});
    Handle r = create(Kind::Short);
    qzInkStrokeRescale(&back, r.get());
    const auto out = output(Kind::Short, r.get());
    // The second (1, 0) repeats its neighbour and goes, while the final (0, 0) differs from the
    // pair before it and stays: four points become three.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].x, 0.0);
}

TEST(InkResampler, ResolutionIsDotsPerInch)
{
    const qz::InkStroke s = makeStroke({{1, 2}, {3, 1}, {7, -4}});
    struct Case {
        double dpi;
        double unitsPerMm;
    };
    // The setter divides by 25.4, the millimetres in an inch, and the stored resolution is in
    // units per millimetre: 254 / 25.4 = 10. The sign is kept, so a negative value mirrors both
    // axes.
    const Case cases[] = {{254.0, 10.0}, {25.4, 1.0}, {2540.0, 100.0}, {-254.0, -10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        Handle r = create(Kind::Float);
        qzInkResamplerSetResolution(r.get(), c.dpi);
        EXPECT_EQ(static_cast<qz::InkResampler*>(r.get())->resolution, c.unitsPerMm);
        qzInkStrokeResample(&s, r.get());
        const auto out = output(Kind::Float, r.get());
        ASSERT_EQ(out.size(), 3u);
        EXPECT_FLOAT_EQ(out[2].x, 7 * c.unitsPerMm);
        EXPECT_FLOAT_EQ(out[2].y, -4 * c.unitsPerMm);
    }
}

// Three points pass the fitter unchanged, so they show the stroke transform.
TEST(InkResampler, PointsAreMappedThroughTheStrokeTransform)
{
    qz::InkStroke s = makeStroke({{100, 40}, {-30, 220}, {7, -9}});
    s.setScale(0.5, 0.25);
    s.setScaleXY(0.125, -0.0625);
    s.setTranslation(3.5, -1.25);
    Handle r = create(Kind::Float);
    qzInkStrokeResample(&s, r.get());
    const auto out = output(Kind::Float, r.get());
    ASSERT_EQ(out.size(), 3u);
    // The shear terms matter here: point (100, 40) gives x = 10 * (50 + 5 + 3.5) = 585 and y = 10
    // * (-6.25 + 10 - 1.25) = 25.
    for (size_t i = 0; i < 3; ++i) {
        const qz::InkPoint& p = s.points[i];
        EXPECT_FLOAT_EQ(out[i].x, 10 * (0.5 * p.x + 0.125 * p.y + 3.5));
        EXPECT_FLOAT_EQ(out[i].y, 10 * (-0.0625 * p.x + 0.25 * p.y - 1.25));
    }
}

TEST(InkResampler, SmoothingZeroPassesThroughEveryPoint)
{
    const qz::InkStroke s = wavyStroke(8);
    Handle r = create(Kind::Float);
    qzInkResamplerSetSmoothing(r.get(), 0.0);
    qzInkStrokeResample(&s, r.get());
    const auto out = output(Kind::Float, r.get());
    EXPECT_GT(out.size(), s.points.size());
    // Walks the output once and moves on to the next stroke point when an output point meets it.
    // Reaching the end proves that the stroke points all occur and in their order, with the added
    // curve points passed over.
    size_t next = 0;
    for (const Pt& o : out) {
        if (next < s.points.size() && std::abs(o.x - 10.0 * s.points[next].x) < 1e-3
            && std::abs(o.y - 10.0 * s.points[next].y) < 1e-3)
            ++next;
    }
    EXPECT_EQ(next, s.points.size());
}

TEST(InkResampler, RescaleDoesNotFit)
{
    const qz::InkStroke s = wavyStroke(8);
    Handle r = create(Kind::Long);
    // A strong smoothing would show up as moved points if rescale used the fitter.
    qzInkResamplerSetSmoothing(r.get(), 3.0);
    qzInkStrokeRescale(&s, r.get());
    const auto out = output(Kind::Long, r.get());
    ASSERT_EQ(out.size(), s.points.size());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].x, 10.0 * s.points[i].x);
        EXPECT_EQ(out[i].y, 10.0 * s.points[i].y);
    }
}

TEST(InkResampler, CoarserPrecisionGivesFewerPoints)
{
    const qz::InkStroke s = wavyStroke(20);
    // The highest int lets the first, finest precision pass the comparison. After that each count
    // may equal the one before but not exceed it.
    int previous = std::numeric_limits<int>::max();
    int finest = 0;
    for (double precision : {0.005, 0.04, 0.3, 2.0}) {
        Handle r = create(Kind::Float);
        qzInkResamplerSetPrecision(r.get(), precision);
        qzInkStrokeResample(&s, r.get());
        const int n = qzInkResamplerGetPointCount(r.get());
        EXPECT_LE(n, previous) << precision;
        if (finest == 0)
            finest = n;
        previous = n;
    }
    // Equal counts throughout would satisfy the loop, so this requires a real drop between the
    // finest and the coarsest precision.
    EXPECT_GT(finest, previous);
}

TEST(InkResampler, EachResamplingReplacesTheOutput)
{
    Handle r = create(Kind::Short);
    const qz::InkStroke longer = wavyStroke(30);
    const qz::InkStroke one = makeStroke({{4, 5}});
    qzInkStrokeResample(&longer, r.get());
    // The fit must first leave more than 30 points, so that leftovers would be noticed when the
    // one-point stroke follows.
    EXPECT_GT(qzInkResamplerGetPointCount(r.get()), 30);
    qzInkStrokeResample(&one, r.get());
    const auto out = output(Kind::Short, r.get());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 40.0);
    EXPECT_EQ(out[0].y, 50.0);
}

// Output conversion of resolution × millimetres, including values no output
// type can hold: 32-bit saturation first, then the 16-bit cut.
TEST(InkResampler, OutputConversion)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const float fmax = std::numeric_limits<float>::max();
    struct Case {
        double v;
        int16_t s;
        int32_t l;
        float f;
    };
    // The 16-bit result is the low half of the 32-bit one: 40000 - 65536 = -25536, and -40000 +
    // 65536 = 25536. 3e9 first stops at 2147483647, whose low 16 bits are all ones, so it becomes
    // -1, and -3e9 stops at the lowest value, whose low half is 0. NaN becomes 0 in the three
    // types, and float stops at its largest finite value, so infinity does not come through.
    const Case cases[] = {
        {123.9, 123, 123, 123.9f},
        {-56.7, -56, -56, -56.7f},
        {-0.9, 0, 0, -0.9f},
        {40000.0, -25536, 40000, 40000.0f},
        {-40000.5, 25536, -40000, -40000.5f},
        {3e9, -1, 2147483647, 3e9f},
        {-3e9, 0, -2147483647 - 1, -3e9f},
        {1e300, -1, 2147483647, fmax},
        {-inf, 0, -2147483647 - 1, -fmax},
        {nan, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(qz::toResampledUnit<int16_t>(c.v), c.s);
        EXPECT_EQ(qz::toResampledUnit<int32_t>(c.v), c.l);
        EXPECT_EQ(qz::toResampledUnit<float>(c.v), c.f);
    }
}

// Settings no caller should pass: resampling still ends with finite output.
TEST(InkResampler, HostileSettingsEndWithFiniteOutput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double dpi, precision, smoothing;
    };
    const Case cases[] = {
        {"precision 0", 254, 0.0, 0.03},
        {"precision NaN", 254, nan, 0.03},
        {"negative precision", 254, -0.04, 0.03},
        {"smoothing NaN", 254, 0.04, nan},
        {"smoothing infinite", 254, 0.04, inf},
        {"resolution 0", 0.0, 0.04, 0.03},
        {"resolution NaN", nan, 0.04, 0.03},
        {"resolution infinite", inf, 0.04, 0.03},
    };
    const qz::InkStroke s = wavyStroke(12);
    for (const Case& c : cases) {
        for (Kind k : allKinds) {
            SCOPED_TRACE(testing::Message() << c.name << " " << kindName(k));
            Handle r = create(k);
            qzInkResamplerSetResolution(r.get(), c.dpi);
            qzInkResamplerSetPrecision(r.get(), c.precision);
            qzInkResamplerSetSmoothing(r.get(), c.smoothing);
            qzInkStrokeResample(&s, r.get());
            const auto out = output(k, r.get());
            // Resolution 0 maps the stroke to (0, 0) throughout, and equal integer neighbours are
            // dropped, so a single point can be all that is left.
            EXPECT_GE(out.size(), 1u);
            // The 12 points form 11 segments. Halving a segment maxSubdivisionDepth times gives at
            // most 2 to that power pieces, and the start point adds one more. The limit shows that
            // subdivision ends even when the precision can never be met.
            EXPECT_LE(out.size(), (s.points.size() - 1) * (1u << qz::CurveFitter::maxSubdivisionDepth) + 1);
            // Integers read back as doubles are finite in any case, so this check has its effect
            // for the float output.
            for (const Pt& p : out)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
    }
}

TEST(InkResampler, NullHandlesAreIgnored)
{
    const qz::InkStroke s = makeStroke({{1, 1}});
    Handle r = create(Kind::Float);
    // The calls without a result pass by returning normally; the getters below must answer a null
    // handle with 0 or null.
    qzInkResamplerDestroy(nullptr);
    qzInkResamplerSetResolution(nullptr, 100);
    qzInkResamplerSetPrecision(nullptr, 1);
    qzInkResamplerSetSmoothing(nullptr, 1);
    qzInkStrokeResample(nullptr, r.get());
    qzInkStrokeResample(&s, nullptr);
    qzInkStrokeRescale(nullptr, r.get());
    qzInkStrokeRescale(&s, nullptr);
    EXPECT_EQ(qzInkResamplerGetPointCount(nullptr), 0);
    EXPECT_EQ(qzInkResamplerGetX(nullptr), nullptr);
    EXPECT_EQ(qzInkResamplerGetY(nullptr), nullptr);
    EXPECT_EQ(qzInkResamplerGetXByteStride(nullptr), 0);
    EXPECT_EQ(qzInkResamplerGetYByteStride(nullptr), 0);
    // None of the calls above had both a stroke and a resampler, so this one must still be empty.
    EXPECT_EQ(qzInkResamplerGetPointCount(r.get()), 0);
}

} // namespace
