/*
 * Checks the stored form and the editing rules of the ink model: fixed-point fields, strokes, ink,
 * pages, documents and bounding boxes. Values go in through setters and edits in millimetres, and
 * where a field is fixed point the tests compare the stored integer, because rounding and wrapping
 * show there. Rules with many edge cases are tables of inputs and expected results run through one
 * loop. Each test builds its own objects, so the tests share no state and need no order.
 */
#include "ink_model.h"
#include "fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qz;

TEST(InkModel, Defaults)
{
    InkStroke s;
    // Scales keep 16 fractional bits, so 65536 is 1.0 and a new stroke starts with the identity
    // transform.
    EXPECT_EQ(s.scaleX, 65536);
    EXPECT_EQ(s.scaleY, 65536);
    EXPECT_EQ(s.scaleXY, 0);
    EXPECT_EQ(s.scaleYX, 0);
    EXPECT_EQ(s.translationX, 0);
    EXPECT_EQ(s.translationY, 0);
    EXPECT_EQ(s.timeRate, 75);
    EXPECT_EQ(s.maxPressure, 1);
    EXPECT_EQ(s.thickness, 128);
    EXPECT_EQ(s.alpha, 255);
    EXPECT_EQ(s.red, 0);
    EXPECT_EQ(s.green, 0);
    EXPECT_EQ(s.blue, 0);
    EXPECT_EQ(s.startTime, 0);
    EXPECT_TRUE(s.points.empty());

    InkPage page;
    // Sizes keep 8 fractional bits: 210 mm * 256 = 53760 and 297 mm * 256 = 76032.
    EXPECT_EQ(page.width, 53760);
    EXPECT_EQ(page.height, 76032);
    EXPECT_EQ(page.address, (std::array<uint16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(page.strokes.strokeCount(), 0);
}

TEST(InkModel, PageIsItsInk)
{
    InkPage page;
    // The cast from InkPage to Ink below holds only while strokes sits at offset 0; a member
    // placed before it would shift the address.
    EXPECT_EQ(static_cast<void*>(&page), static_cast<void*>(&page.strokes));
    EXPECT_EQ(reinterpret_cast<Ink*>(&page), &page.strokes);
}

struct RoundingCase {
    double value;
    int bits;
    int32_t stored;
};

TEST(FixedPoint, RoundsHalfUpAndSaturates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Halves go towards positive infinity: -0.5 / 256 scales to -0.5 and stores 0, and -1.5 stores
    // -1, where rounding away from zero would give -1 and -2.
    const RoundingCase cases[] = {
        {1.5, 16, 98304},      {-0.25, 16, -16384},     {0.1, 16, 6554},
        {-0.001, 8, 0},        {0.3, 8, 77},            {-0.5 / 256, 8, 0},
        {0.5 / 256, 8, 1},     {-1.5 / 256, 8, -1},     {210, 8, 53760},
        {nan, 16, 0},          {inf, 8, INT32_MAX},     {-inf, 8, INT32_MIN},
        {1e30, 16, INT32_MAX}, {-1e30, 16, INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toFixed(c.value, c.bits), c.stored) << c.value << " at " << c.bits << " bits";
}

TEST(InkModel, AttributeSettersRound)
{
    InkStroke s;
    s.setThickness(0.3);
    EXPECT_EQ(s.thickness, 77);
    EXPECT_NEAR(s.getThickness(), 0.30078, 1e-5);
    s.setScale(1.5, -0.25);
    EXPECT_EQ(s.scaleX, 98304);
    EXPECT_EQ(s.scaleY, -16384);
    s.setScaleXY(0.5, -1.0);
    EXPECT_EQ(s.scaleXY, 32768);
    EXPECT_EQ(s.scaleYX, -65536);
    s.setTranslation(-0.001, 2.0);
    EXPECT_EQ(s.translationX, 0);
    EXPECT_EQ(s.translationY, 512);

    // 8.8 keeps the rounded value in 16 bits: 200 mm wraps.
    s.setThickness(200.0);
    // 51200 - 65536 = -14336. Saturation acts at 32 bits, and narrowing to 16 bits then drops the
    // high bits.
    EXPECT_EQ(s.thickness, static_cast<int16_t>(51200 & 0xFFFF));
    s.setThickness(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.thickness, 0);

    InkPage page;
    page.setSize(100.5, 50.25);
    EXPECT_EQ(page.width, 25728);
    EXPECT_EQ(page.height, 12864);
    EXPECT_DOUBLE_EQ(page.getWidth(), 100.5);
}

TEST(InkModel, AddPointTimeAndPressureRules)
{
    struct Case {
        std::vector<InkPoint> in;
        std::vector<int16_t> times;
        std::vector<int16_t> pressures;
    };
    // A time that does not exceed the stored time before it becomes that time plus one: 10, 5, 5
    // turns into 10, 11, 12, and 20 then stands. The sum wraps in 16 bits, so 32767 is followed by
    // -32768. The first point has nothing to compare with and keeps even -300. A pressure of 0 is
    // stored as 1, while -7 and 900 pass unchanged.
    const Case cases[] = {
        {{{0, 0, 10, 5}, {0, 0, 5, 5}, {0, 0, 5, 5}, {0, 0, 20, 5}}, {10, 11, 12, 20}, {5, 5, 5, 5}},
        {{{0, 0, -300, 0}}, {-300}, {1}},
        {{{0, 0, 32767, 1}, {0, 0, 32767, 1}}, {32767, -32768}, {1, 1}},
        {{{0, 0, 32767, 1}, {0, 0, 100, 1}}, {32767, -32768}, {1, 1}},
        {{{0, 0, 1, -7}, {0, 0, 2, 0}, {0, 0, 3, 900}}, {1, 2, 3}, {-7, 1, 900}},
    };
    for (const auto& c : cases) {
        InkStroke s;
        for (const auto& p : c.in)
            s.addPoint(p);
        ASSERT_EQ(s.pointCount(), static_cast<int>(c.times.size()));
        for (size_t i = 0; i < c.times.size(); ++i) {
            EXPECT_EQ(s.points[i].t, c.times[i]) << "point " << i;
            EXPECT_EQ(s.points[i].p, c.pressures[i]) << "point " << i;
        }
    }
}

TEST(InkModel, PieceConstructor)
{
    struct Case {
        int16_t rate;
        int first, last;
        int64_t startTime;
        size_t count;
    };
    // The start time moves by the index of the first kept point, not by its stored time: 3 * 1000
    // / 100 adds 30 although that point has t = 9, and 2 * 1000 / 75 adds 26 with the fraction
    // cut. A rate of zero or below leaves the start time alone. A last index of -1 means up to the
    // final point, so 3 to -1 keeps 7 of the 10.
    const Case cases[] = {
        {100, 3, -1, 1030, 7},
        {75, 2, 5, 1026, 4},
        {0, 4, 4, 1000, 1},
        {-5, 4, 6, 1000, 3},
    };
    InkStroke source;
    source.startTime = 1000;
    source.red = 9;
    source.setThickness(1.25);
    for (int i = 0; i < 10; ++i)
        source.addPoint({static_cast<int16_t>(i), static_cast<int16_t>(2 * i), static_cast<int16_t>(i * 3), 4});
    for (const auto& c : cases) {
        source.timeRate = c.rate;
        InkStroke piece(source, c.first, c.last);
        EXPECT_EQ(piece.startTime, c.startTime) << "rate " << c.rate;
        ASSERT_EQ(piece.points.size(), c.count);
        EXPECT_EQ(piece.points[0].x, c.first);
        EXPECT_EQ(piece.points[0].t, c.first * 3) << "points keep their times";
        EXPECT_EQ(piece.red, 9);
        EXPECT_EQ(piece.thickness, source.thickness);
        EXPECT_EQ(piece.timeRate, c.rate);
    }
}

TEST(InkModel, InkStrokeListEdits)
{
    Ink ink;
    for (int i = 0; i < 3; ++i) {
        InkStroke s;
        s.red = static_cast<uint8_t>(i);
        ink.addStroke(s);
    }
    ink.removeStroke(1);
    ASSERT_EQ(ink.strokeCount(), 2);
    EXPECT_EQ(ink[1].red, 2);

    ink.append(ink); // appending to itself copies the strokes as they were
    ASSERT_EQ(ink.strokeCount(), 4);
    EXPECT_EQ(ink[2].red, 0);
    EXPECT_EQ(ink[3].red, 2);

    Ink other;
    other.addStroke(InkStroke());
    other.addStroke(InkStroke());
    other[0].red = 50;
    other[1].red = 51;
    // Stroke 0 gives way to both strokes of other and the rest move back: the reds 0, 2, 0, 2
    // become 50, 51, 2, 0, 2.
    ink.replaceStroke(0, other);
    ASSERT_EQ(ink.strokeCount(), 5);
    EXPECT_EQ(ink[0].red, 50);
    EXPECT_EQ(ink[1].red, 51);
    EXPECT_EQ(ink[2].red, 2);

    ink.removeLast();
    EXPECT_EQ(ink.strokeCount(), 4);
    ink.clear();
    EXPECT_EQ(ink.strokeCount(), 0);
}

TEST(InkModel, DocumentPagesAreCopies)
{
    InkDocument doc;
    InkPage page;
    page.address = {1, 2, 3, 4};
    doc.insertPage(page, 0);
    ASSERT_EQ(doc.pageCount(), 1);

    page.width = 7;
    page.strokes.addStroke(InkStroke());
    EXPECT_EQ(doc.pages[0].width, 53760);
    EXPECT_EQ(doc.pages[0].strokes.strokeCount(), 0);

    // A page of the document itself, added while the vector grows.
    doc.pages[0].strokes.addStroke(InkStroke());
    // The argument refers into the vector that addPage enlarges, so its page must be copied before
    // a reallocation destroys the old element.
    for (int i = 0; i < 20; ++i)
        doc.addPage(doc.pages[0]);
    ASSERT_EQ(doc.pageCount(), 21);
    EXPECT_EQ(doc.pages[20].address, (std::array<uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(doc.pages[20].strokes.strokeCount(), 1);

    doc.insertPage(page, 1);
    EXPECT_EQ(doc.pages[1].width, 7);
    doc.insertPage(page, doc.pageCount());
    EXPECT_EQ(doc.pages.back().width, 7);
    doc.removePage(1);
    EXPECT_EQ(doc.pages[1].width, 53760);
}

TEST(BoundingBox, EmptyBoxRules)
{
    BoundingBox box;
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(box.xMin, DBL_MAX);
    EXPECT_EQ(box.yMax, -DBL_MAX);
    EXPECT_FALSE(box.contains(0, 0));

    box.inflate(1, 1, 1, 1);
    // Doubling DBL_MAX would overflow to infinity, so the exact limits checked below show that an
    // empty box is left as it is.
    box.scale(0, 0, 2, 2);
    box.translate(5, 5);
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(box.xMin, DBL_MAX);
    EXPECT_EQ(box.xMax, -DBL_MAX);

    box.add(BoundingBox());
    EXPECT_TRUE(box.isEmpty());

    box.add(2, 3);
    EXPECT_FALSE(box.isEmpty());
    EXPECT_EQ(box.xMin, 2);
    EXPECT_EQ(box.xMax, 2);
    EXPECT_TRUE(box.contains(2, 3));

    box.clear();
    EXPECT_FALSE(box.contains(2, 3));
}

TEST(BoundingBox, Operations)
{
    BoundingBox box;
    box.add(0, 0);
    box.add(10, 20);
    EXPECT_TRUE(box.contains(10, 20)) << "edges are inside";
    EXPECT_TRUE(box.contains(0, 0));
    EXPECT_FALSE(box.contains(10.001, 5));

    EXPECT_TRUE(box.contains(BoundingBox(1, 1, 10, 20)));
    EXPECT_FALSE(box.contains(BoundingBox(-1, 1, 5, 5)));

    BoundingBox other(-5, 2, 3, 30);
    box.add(other);
    EXPECT_EQ(box.xMin, -5);
    EXPECT_EQ(box.yMin, 0);
    EXPECT_EQ(box.xMax, 10);
    EXPECT_EQ(box.yMax, 30);

    // The amounts belong to xMin, yMin, xMax and yMax in that order, and positive ones push the
    // edge outwards: -5 - 1, 0 - 2, 10 + 3, 30 + 4.
    box.inflate(1, 2, 3, 4);
    EXPECT_EQ(box.xMin, -6);
    EXPECT_EQ(box.yMin, -2);
    EXPECT_EQ(box.xMax, 13);
    EXPECT_EQ(box.yMax, 34);

    box.translate(1, -1);
    EXPECT_EQ(box.xMin, -5);
    EXPECT_EQ(box.yMax, 33);

    BoundingBox s(0, 0, 10, 10);
    // Distances from the centre are multiplied: the x edges go to 5 - 5 * 2 = -5 and 5 + 5 * 2 =
    // 15, the y edges to 5 - 2.5 and 5 + 2.5.
    s.scale(5, 5, 2, 0.5);
    EXPECT_EQ(s.xMin, -5);
    EXPECT_EQ(s.xMax, 15);
    EXPECT_EQ(s.yMin, 2.5);
    EXPECT_EQ(s.yMax, 7.5);
}

TEST(InkModel, StrokeTransform)
{
    InkStroke s;
    s.setScale(2.0, 3.0);
    s.setScaleXY(0.5, 0.25);
    s.setTranslation(10, 20);
    // scaleXY carries y into the result for x, and scaleYX carries x into the result for y; the
    // sums are 22 and 45.
    EXPECT_DOUBLE_EQ(s.transformX(4, 8), 2 * 4 + 0.5 * 8 + 10);
    EXPECT_DOUBLE_EQ(s.transformY(4, 8), 0.25 * 4 + 3 * 8 + 20);

    EXPECT_FALSE(s.hasPressure());
    EXPECT_FALSE(s.hasTimes());
    s.addPoint({0, 0, 0, 1});
    // Times 0 and 1 and a pressure of 1 are what addPoint would supply for zeros, so they do not
    // count as recorded data. The jump to 5 and the pressure of 3 below do.
    s.addPoint({0, 0, 1, 1});
    EXPECT_FALSE(s.hasTimes());
    s.addPoint({0, 0, 5, 3});
    EXPECT_TRUE(s.hasTimes());
    EXPECT_TRUE(s.hasPressure());
    s.removePoint(2);
    EXPECT_EQ(s.pointCount(), 2);
}
