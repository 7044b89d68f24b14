/*
 * Checks the operations that change or measure whole strokes: moving, turning and scaling them,
 * simulating pressure and computing bounding boxes. The transform edits rewrite the six
 * fixed-point fields of a stroke, so the helpers capture those fields and compare them as exact
 * integers, while other tests follow the resulting positions in millimetres. Strokes come from two
 * small builders, one plain and one with a sheared, shifted transform that exposes mixed-up
 * fields. The tests keep no state between them and need no order.
 */
#include "ink_model.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace qz;

namespace {

struct Transform {
    int32_t sX, sY, sXY, sYX, tX, tY;
};

// The order must follow the members of Transform. They all have one type, so a swapped pair would
// still compile and make the comparisons misleading.
Transform transformOf(const InkStroke& s)
{
    return {s.scaleX, s.scaleY, s.scaleXY, s.scaleYX, s.translationX, s.translationY};
}

void expectTransform(const InkStroke& s, const Transform& t, const char* what)
{
    EXPECT_EQ(s.scaleX, t.sX) << what;
    EXPECT_EQ(s.scaleY, t.sY) << what;
    EXPECT_EQ(s.scaleXY, t.sXY) << what;
    EXPECT_EQ(s.scaleYX, t.sYX) << what;
    EXPECT_EQ(s.translationX, t.tX) << what;
    EXPECT_EQ(s.translationY, t.tY) << what;
}

// Coordinates have to fit int16_t. The points go in with time 0, which addPoint turns into 0, 1, 2
// and so on, and with the pressure 1 that counts as none.
InkStroke strokeOf(const std::vector<std::pair<int, int>>& xy)
{
    InkStroke s;
    for (const auto& [x, y] : xy)
        s.addPoint({static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 1});
    return s;
}

// A stroke with a sheared, translated transform so that every field matters.
InkStroke skewedStroke()
{
    // These scales and offsets are whole multiples of 1/65536 and 1/256, so storing them loses
    // nothing: 12.5 mm is 3200 and -3.75 mm is -960. Tests that compare exactly depend on this.
    InkStroke s = strokeOf({{10, -4}, {-7, 30}, {300, 12}});
    s.setScale(0.25, 0.5);
    s.setScaleXY(0.125, -0.0625);
    s.setTranslation(12.5, -3.75);
    return s;
}

} // namespace

TEST(TransformEdits, RoundIntoTheFixedPointFields)
{
    struct Case {
        const char* what;
        void (*edit)(InkStroke&);
        Transform expected;
    };
    // Offsets round to 1/256 mm: 0.001 * 256 = 0.256 gives 0, and 0.002 * 256 = 0.512 gives 1. A
    // half turn about (1, 2) sends the origin to (2, 4), hence 512 and 1024. Scaling about (1, 2)
    // by 2 and -0.5 moves the offset (3, 4) to 1 + 2 * 2 = 5 and 2 + 2 * -0.5 = 1. The x factor
    // also multiplies scaleXY and the y factor scaleYX: 0.5 * 3 = 1.5 and 0.25 * 2 = 0.5.
    const Case cases[] = {
        {"translate 0.001 rounds down", [](InkStroke& s) { s.translate(0.001, 0); }, {65536, 65536, 0, 0, 0, 0}},
        {"translate 0.002 rounds up", [](InkStroke& s) { s.translate(0.002, 0); }, {65536, 65536, 0, 0, 1, 0}},
        {"translate adds to the offset", [](InkStroke& s) { s.setTranslation(1, 2); s.translate(-0.5, 0.25); },
         {65536, 65536, 0, 0, 128, 576}},
        {"quarter turn: cos rounds to 0", [](InkStroke& s) { s.rotate(0, 0, std::numbers::pi / 2); },
         {0, 0, -65536, 65536, 0, 0}},
        {"half turn about (1, 2)", [](InkStroke& s) { s.rotate(1, 2, std::numbers::pi); },
         {-65536, -65536, 0, 0, 512, 1024}},
        {"scale about a centre", [](InkStroke& s) { s.setTranslation(3, 4); s.scale(1, 2, 2, -0.5); },
         {131072, -32768, 0, 0, 5 * 256, 1 * 256}},
        {"scale multiplies the shear by the same axis", [](InkStroke& s) { s.setScaleXY(0.5, 0.25); s.scale(0, 0, 3, 2); },
         {196608, 131072, 98304, 32768, 0, 0}},
    };
    for (const auto& c : cases) {
        InkStroke s;
        c.edit(s);
        expectTransform(s, c.expected, c.what);
    }
}

TEST(TransformEdits, RotationMovesPointsAboutTheCentre)
{
    // The expected positions are turned in floating point, while the stroke keeps rounded fields.
    // At a coordinate of 300, half a step of 1/65536 is about 0.0023 mm, and half a step of 1/256
    // in the offset adds about 0.002 mm, so 0.01 leaves some room without hiding a wrong term.
    const double cx = 4.5, cy = -2.25, angle = 0.7;
    InkStroke s = skewedStroke();
    const InkStroke before = s;
    s.rotate(cx, cy, angle);
    const double c = std::cos(angle), sn = std::sin(angle);
    for (int i = 0; i < s.pointCount(); ++i) {
        const MmPoint p = before.position(i);
        const MmPoint q = s.position(i);
        // Rounding to 1/65536 of the scale times coordinates up to 300.
        EXPECT_NEAR(q.x, c * (p.x - cx) - sn * (p.y - cy) + cx, 0.01) << i;
        EXPECT_NEAR(q.y, sn * (p.x - cx) + c * (p.y - cy) + cy, 0.01) << i;
    }
}

TEST(TransformEdits, RotateTowards)
{
    InkStroke same = skewedStroke();
    same.rotateTowards(1, 1, 5, 5, 5, 5);
    expectTransform(same, transformOf(skewedStroke()), "from equals to: nothing happens");

    InkStroke towards = skewedStroke();
    // Seen from the centre, the directions are (2, 0) and (0, 3). Their lengths differ, so this
    // also shows that just the angle between them counts and the stroke is not stretched.
    towards.rotateTowards(1, 1, 3, 1, 1, 4); // a quarter turn seen from (1, 1)
    InkStroke rotated = skewedStroke();
    rotated.rotate(1, 1, std::numbers::pi / 2);
    expectTransform(towards, transformOf(rotated), "quarter turn towards");
}

TEST(TransformEdits, QuarterTurnsMoveStoredIntegers)
{
    // Both sizes are exact in 1/256 mm. The turn can therefore swap, negate and subtract stored
    // integers without rounding, which is why the positions are compared to double precision and
    // not within a tolerance as for rotate.
    const double w = 100.5, h = 50.25;
    struct Case {
        int direction;
        double (*x)(const MmPoint&, double w, double h);
        double (*y)(const MmPoint&, double w, double h);
    };
    // Direction -1 takes (x, y) to (y, w - x) and direction 1 takes it to (h - y, x). Both keep a
    // point of the w by h page inside the turned page, which is h by w.
    const Case cases[] = {
        {-1, [](const MmPoint& p, double, double) { return p.y; }, [](const MmPoint& p, double w, double) { return w - p.x; }},
        {1, [](const MmPoint& p, double, double h) { return h - p.y; }, [](const MmPoint& p, double, double) { return p.x; }},
    };
    for (const auto& c : cases) {
        InkStroke s = skewedStroke();
        const InkStroke before = s;
        s.rotate90(c.direction, w, h);
        for (int i = 0; i < s.pointCount(); ++i) {
            const MmPoint p = before.position(i);
            const MmPoint q = s.position(i);
            EXPECT_DOUBLE_EQ(q.x, c.x(p, w, h)) << "direction " << c.direction << " point " << i;
            EXPECT_DOUBLE_EQ(q.y, c.y(p, w, h)) << "direction " << c.direction << " point " << i;
        }
    }

    // A quarter turn exchanges the page's sides, so the following call has to receive them
    // swapped. With unswapped sizes the offsets would not come back to their start.
    InkStroke s = skewedStroke();
    s.rotate90(1, w, h);
    s.rotate90(1, h, w);
    s.rotate90(-1, w, h);
    s.rotate90(-1, h, w);
    expectTransform(s, transformOf(skewedStroke()), "two turns each way restore the stroke");

    for (int direction : {0, 2, -2}) {
        InkStroke other = skewedStroke();
        other.rotate90(direction, w, h);
        expectTransform(other, transformOf(skewedStroke()), "other directions change nothing");
    }
}

TEST(TransformEdits, QuarterTurnSaturatesWhereIntegersWouldOverflow)
{
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    InkStroke s;
    s.scaleX = lo;
    s.scaleYX = lo;
    s.translationX = lo;
    s.translationY = lo;
    // Negating the lowest int32_t has no result in 32 bits, and 2560 minus it has none either, so
    // both stop at the highest value. The other two checked fields are plain moves of scaleX and
    // translationX and keep the lowest value.
    s.rotate90(1, 10, 10); // sX' = -sYX, tX' = round8(h) - tY
    EXPECT_EQ(s.scaleX, hi);
    EXPECT_EQ(s.scaleYX, lo);
    EXPECT_EQ(s.translationX, hi);
    EXPECT_EQ(s.translationY, lo);
}

TEST(TransformEdits, PageQuarterTurnSwapsSizeForEveryDirection)
{
    // The strokes turn inside the 210 x 297 page before its size is swapped;
    // skewedStroke() sits at (12.5, -3.75) mm.
    struct Case {
        int direction;
        int32_t tX, tY;
    };
    // The offsets (3200, -960) become (-960, w - 3200) for -1 and (h + 960, 3200) for 1, with w
    // and h as they were before the swap. Directions 0 and 5 leave the strokes in place, yet the
    // page's sides are still exchanged.
    const Case cases[] = {
        {-1, -960, (210 * 256) - 3200},
        {1, (297 * 256) + 960, 3200},
        {0, 3200, -960},
        {5, 3200, -960},
    };
    for (const auto& c : cases) {
        InkPage page;
        page.strokes.addStroke(skewedStroke());
        page.strokes.addStroke(skewedStroke());
        page.rotate90(c.direction);
        EXPECT_EQ(page.width, 76032) << c.direction;
        EXPECT_EQ(page.height, 53760) << c.direction;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(page.strokes[i].translationX, c.tX) << c.direction;
            EXPECT_EQ(page.strokes[i].translationY, c.tY) << c.direction;
        }
    }
}

TEST(SimulatedPressure, ProfilesByLengthAndFactor)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int points;
        double factor;
        int16_t maxPressure;
        std::vector<int16_t> pressures; // empty: points keep their pressure
    };
    // The part above 1 is divided by the factor: 129 is 1 + 128, and factor 2 makes it 1 + 64 =
    // 65. End points stay at 1, and a lone point gets 128. A tiny factor such as 1e-300 gives huge
    // quotients, so the cap at 256 has to act before the value is narrowed to 16 bits. A factor
    // that is zero, negative or NaN keeps the points' pressures and sets maxPressure to 1, while a
    // stroke without points still gets 256.
    const Case cases[] = {
        {5, 1, 256, {1, 129, 158, 129, 1}},
        {4, 1, 256, {1, 129, 129, 1}},
        {2, 1, 256, {1, 1}},
        {1, 1, 256, {128}},
        {0, 1, 256, {}},
        {5, 2, 256, {1, 65, 79, 65, 1}},
        {5, 0.25, 256, {1, 256, 256, 256, 1}}, // 513 and more are capped
        {5, 1e-300, 256, {1, 256, 256, 256, 1}},
        {5, INFINITY, 256, {1, 1, 1, 1, 1}},
        {5, 0, 1, {}},
        {5, -3, 1, {}},
        {5, nan, 1, {}},
    };
    for (const auto& c : cases) {
        InkStroke s;
        // A value no case expects, so a call that leaves maxPressure alone fails the check.
        s.maxPressure = 77;
        for (int i = 0; i < c.points; ++i)
            s.addPoint({0, 0, 0, 33});
        s.simulatePressure(c.factor);
        EXPECT_EQ(s.maxPressure, c.maxPressure) << c.points << " points, factor " << c.factor;
        for (int i = 0; i < c.points; ++i) {
            const int16_t want = c.pressures.empty() ? 33 : c.pressures[static_cast<size_t>(i)];
            EXPECT_EQ(s.points[static_cast<size_t>(i)].p, want)
                << c.points << " points, factor " << c.factor << ", point " << i;
        }
    }
}

TEST(BoundingBoxes, OfAStrokeOverAPointRange)
{
    InkStroke s = strokeOf({{0, 0}, {10, -5}, {20, 7}, {-3, 2}});
    s.setScale(0.5, 2);
    s.setTranslation(1, 1);
    struct Case {
        int first, last;
        BoundingBox box;
        bool empty;
    };
    // The points lie at (1, 1), (6, -9), (11, 15) and (-0.5, 5) mm after the transform. Any
    // negative last index means the final point, as -5 shows, but a last index below the first, as
    // in 2 to 1, gives an empty box.
    const Case cases[] = {
        {0, -1, {-0.5, -9, 11, 15}, false},
        {1, 2, {6, -9, 11, 15}, false},
        {2, 2, {11, 15, 11, 15}, false},
        {3, -5, {-0.5, 5, -0.5, 5}, false},
        {2, 1, {}, true},
        {0, 99, {-0.5, -9, 11, 15}, false}, // past the end: to the last point
    };
    for (const auto& c : cases) {
        const BoundingBox b = s.computeBoundingBox(c.first, c.last);
        EXPECT_EQ(b.isEmpty(), c.empty) << c.first << ".." << c.last;
        if (!c.empty) {
            EXPECT_DOUBLE_EQ(b.xMin, c.box.xMin) << c.first << ".." << c.last;
            EXPECT_DOUBLE_EQ(b.yMin, c.box.yMin) << c.first << ".." << c.last;
            EXPECT_DOUBLE_EQ(b.xMax, c.box.xMax) << c.first << ".." << c.last;
            EXPECT_DOUBLE_EQ(b.yMax, c.box.yMax) << c.first << ".." << c.last;
        }
    }
    EXPECT_TRUE(InkStroke().computeBoundingBox(0, -1).isEmpty());
}

TEST(BoundingBoxes, OfAnInkOverARange)
{
    // Stroke k has points at x = 10k + 0 .. 10k + 3, y = k.
    Ink ink;
    for (int k = 0; k < 3; ++k)
        ink.addStroke(strokeOf({{10 * k, k}, {10 * k + 1, k}, {10 * k + 2, k}, {10 * k + 3, k}}));
    struct Case {
        const char* what;
        bool whole;
        InkRange range;
        double xMin, xMax, yMin, yMax;
    };
    // The four numbers are first stroke, first point, last stroke and last point. The first point
    // limits just the first stroke and the last point just the last one: {0, 2, 2, 1} starts at x
    // = 2 in stroke 0 and ends at x = 21 in stroke 2. When both ends name one stroke, both limits
    // apply to it, so {1, 1, 1, 2} spans 11 to 12.
    const Case cases[] = {
        {"no range", true, {}, 0, 23, 0, 2},
        {"to the end", false, {0, 2, -1, -1}, 2, 23, 0, 2},
        {"first and last stroke limited", false, {0, 2, 2, 1}, 2, 21, 0, 2},
        {"one stroke uses both limits", false, {1, 1, 1, 2}, 11, 12, 1, 1},
        {"middle stroke whole", false, {0, 3, 2, 0}, 3, 20, 0, 2},
    };
    for (const auto& c : cases) {
        const BoundingBox b = ink.computeBoundingBox(c.whole ? nullptr : &c.range);
        EXPECT_DOUBLE_EQ(b.xMin, c.xMin) << c.what;
        EXPECT_DOUBLE_EQ(b.xMax, c.xMax) << c.what;
        EXPECT_DOUBLE_EQ(b.yMin, c.yMin) << c.what;
        EXPECT_DOUBLE_EQ(b.yMax, c.yMax) << c.what;
    }
    // A first stroke behind the last one selects nothing; the ends are not exchanged.
    const InkRange backwards{2, 0, 1, -1};
    EXPECT_TRUE(ink.computeBoundingBox(&backwards).isEmpty());
    EXPECT_TRUE(Ink().computeBoundingBox(nullptr).isEmpty());
    const InkRange all{0, 0, -1, -1};
    EXPECT_TRUE(Ink().computeBoundingBox(&all).isEmpty());
}
