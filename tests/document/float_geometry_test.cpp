/*
 * Pins down the arithmetic of boxes, distances and strokes, mostly through tables of inputs with
 * results worked out by hand. A box with a negative width or height is unset and acts as the empty
 * value, which an empty stroke gives as its bounding box. Strokes are transformed, measured, cut
 * by index, drawn and sent; recording painters and receivers turn those calls into strings that
 * can be compared. The text form is written and read back last, including input that must leave
 * the target unchanged.
 */
#include "document/document_receiver.h"
#include "document/float_geometry.h"
#include "recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <utility>

using namespace quillane;
using quillane::testing::RecordingPainter;
using quillane::testing::RecordingReceiver;


TEST(FloatBox, NewAndResetBoxesAreUnset)
{
    FloatBox box(1, 2, 3, 4);
    EXPECT_FALSE(box.isUnset());
    box.reset();
    EXPECT_EQ(box, FloatBox(0, 0, -1, -1));
    EXPECT_TRUE(FloatBox().isUnset());
    // One negative size is enough to make a box unset. A box of size 0 by 0 is set and stands for
    // a single point.
    EXPECT_TRUE(FloatBox(0, 0, 5, -0.5f).isUnset());
    EXPECT_FALSE(FloatBox(0, 0, 0, 0).isUnset());
    // The two-corner form derives the size: 4 - 1 = 3 wide and 8 - 2 = 6 high.
    EXPECT_EQ(FloatBox(Point{1, 2}, Point{4, 8}), FloatBox(1, 2, 3, 6));
}

TEST(FloatBox, ContainsPointWithBoundsIncluded)
{
    const FloatBox box(0, 0, 10, 10);
    struct Case {
        Point p;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{0, 0}, true}, {{10, 10}, true}, {{5, 0}, true}, {{-0.5f, 5}, false}, {{5, 10.5f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    // An unset box holds no point, not even its own origin, while a box of size 0 holds exactly
    // its position.
    EXPECT_FALSE(FloatBox().contains(Point{0, 0}));
    EXPECT_TRUE(FloatBox(3, 4, 0, 0).contains(Point{3, 4}));
}

TEST(FloatBox, ContainsBoxAndIntegerRectangle)
{
    const FloatBox box(0, 0, 10, 10);
    // Having no extent, an unset box counts as contained. The box in the third check fails because
    // its right edge is 1 + 10 = 11.
    EXPECT_TRUE(box.contains(FloatBox()));
    EXPECT_TRUE(box.contains(FloatBox(0, 0, 10, 10)));
    EXPECT_FALSE(box.contains(FloatBox(1, 1, 10, 1)));

    EXPECT_TRUE(box.contains(IntRect{0, 0, 11, 11}));  // last column and row are 10
    EXPECT_FALSE(box.contains(IntRect{0, 0, 12, 11}));
    EXPECT_TRUE(box.contains(IntRect{50, 50, 0, 3}));  // an empty rectangle
    // Here x plus width exceeds the range of int. A sum wrapped to 32 bits would be -2 and could
    // pass for a column left of the right bound.
    EXPECT_FALSE(box.contains(IntRect{std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::max(), 1}));
}

TEST(FloatBox, UnitePoints)
{
    FloatBox box;
    // The first point becomes the whole box. Growing from the unset box's origin instead would
    // wrongly take in (0, 0).
    box.unite(Point{3, 4});
    EXPECT_EQ(box, FloatBox(3, 4, 0, 0));
    box.unite(Point{1, 6});
    EXPECT_EQ(box, FloatBox(1, 4, 2, 2));
    box.unite(Point{2, 5});
    EXPECT_EQ(box, FloatBox(1, 4, 2, 2));
}

TEST(FloatBox, UniteBoxes)
{
    struct Case {
        FloatBox box, other, expected;
    };
    // An unset box on either side leaves the other as the result. Otherwise the outer edges count:
    // boxes at 5 to 6 and 0 to 1 give 0 to 6, with the gap included.
    const std::vector<Case> cases = {
        {{0, 0, 2, 2}, {1, 1, 3, 3}, {0, 0, 4, 4}},
        {{0, 0, 2, 2}, {}, {0, 0, 2, 2}},
        {{}, {1, 1, 3, 3}, {1, 1, 3, 3}},
        {{}, {}, {}},
        {{5, 5, 1, 1}, {0, 0, 1, 1}, {0, 0, 6, 6}},
        {{0, 0, 10, 10}, {2, 2, 1, 1}, {0, 0, 10, 10}},
    };
    // Taken by copy, because uniteBoxes stores its result in the first box.
    for (Case c : cases) {
        uniteBoxes(c.box, c.other);
        EXPECT_EQ(c.box, c.expected);
    }
}

TEST(FloatBox, TransformsLeaveUnsetBoxesAlone)
{
    FloatBox box(1, 2, 3, 4);
    box.translate({1, 1});
    EXPECT_EQ(box, FloatBox(2, 3, 3, 4));
    // Position and size are both multiplied, so the box also moves away from the origin: x goes
    // from 2 to 4.
    box.scale(2);
    EXPECT_EQ(box, FloatBox(4, 6, 6, 8));
    // The fixed point is the box's own corner here, so the position stays and just the size
    // halves.
    box.scaleAbout(0.5f, {4, 6});
    EXPECT_EQ(box, FloatBox(4, 6, 3, 4));
    // The amounts are left, top, right and bottom. The position becomes 4 - 1 = 3 and 6 - 2 = 4,
    // the size 3 + 1 + 3 = 7 and 4 + 2 + 4 = 10.
    box.inflate(1, 2, 3, 4);
    EXPECT_EQ(box, FloatBox(3, 4, 7, 10));
    EXPECT_EQ(box.centre(), (Point{6.5f, 9}));

    FloatBox unset;
    unset.translate({1, 1});
    unset.scale(3);
    unset.scaleAbout(3, {1, 1});
    EXPECT_EQ(unset, FloatBox());
    unset.inflate(1, 1, 1, 1);  // inflation applies to unset boxes too
    // Both sizes go from -1 to -1 + 1 + 1 = 1, so the box is set afterwards.
    EXPECT_EQ(unset, FloatBox(-1, -1, 1, 1));
}

TEST(FloatBox, ResetIfSet)
{
    FloatBox set(1, 1, 2, 2);
    resetIfSet(set);
    EXPECT_EQ(set, FloatBox());
    // An unset box keeps its odd numbers instead of being brought to the standard unset form.
    FloatBox unset(7, 7, -2, 3);
    resetIfSet(unset);
    EXPECT_EQ(unset, FloatBox(7, 7, -2, 3));
}

TEST(FloatBox, ToIntRectTruncatesTowardZeroAndSaturates)
{
    EXPECT_EQ(FloatBox(1.9f, -1.9f, 2.5f, -0.5f).toIntRect(), (IntRect{1, -1, 2, 0}));
    // Converting a float beyond the range of int is undefined in C++, so the values have to be
    // limited before the cast.
    const IntRect huge = FloatBox(1e20f, -1e20f, 1, 1).toIntRect();
    EXPECT_EQ(huge.x, std::numeric_limits<int>::max());
    EXPECT_EQ(huge.y, std::numeric_limits<int>::min());
}

TEST(PointDistances, PointToSegment)
{
    struct Case {
        Point p, a, b;
        double expected;
    };
    // Results are squared distances: (1, -2) lies 2 from the segment and gives 4. Past an end,
    // that end is the nearest place, so (3, 0) is measured to (2, 0), not to the endless line.
    const std::vector<Case> cases = {
        {{0, 1}, {0, 0}, {2, 0}, 1},
        {{3, 0}, {0, 0}, {2, 0}, 1},
        {{-1, 0}, {0, 0}, {2, 0}, 1},
        {{1, -2}, {0, 0}, {2, 0}, 4},
        {{3, 4}, {0, 0}, {0, 0}, 25},  // a segment of length 0 is its start
        {{1, 1}, {0, 0}, {2, 2}, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(pointSegmentDistance(c.p, c.a, c.b), c.expected);
    EXPECT_DOUBLE_EQ(pointDistanceSquared({0, 0}, {3, 4}), 25);
}

TEST(PointDistances, SegmentToSegment)
{
    struct Case {
        Point p0, p1, q0, q1;
        double expected;
    };
    // These are squared as well: the collinear pair has a gap of 3 - 1 = 2 and gives 4. The
    // segments of length 0 have no direction, so a solution that divides by squared length needs a
    // separate path for them.
    const std::vector<Case> cases = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 0},    // crossing
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, 1},    // parallel
        {{0, 0}, {1, 0}, {3, 0}, {5, 0}, 4},    // collinear, apart
        {{0, 0}, {0, 0}, {1, -1}, {1, 1}, 1},   // first is a point
        {{0, 3}, {2, 3}, {1, 0}, {1, 0}, 9},    // second is a point
        {{0, 0}, {1, 0}, {2, 1}, {3, 5}, 2},    // nearest at two ends
        {{0, 0}, {4, 0}, {2, 1}, {2, 5}, 1},    // end of one to the inside of the other
    };
    for (const Case& c : cases)
        EXPECT_NEAR(segmentSegmentDistance(c.p0, c.p1, c.q0, c.q1), c.expected, 1e-12);
}

TEST(PointDistances, Interpolate)
{
    EXPECT_EQ(interpolatePoints({0, 0}, {2, 4}, 0.25), (Point{0.5f, 1}));
    EXPECT_EQ(interpolatePoints({1, 1}, {3, 3}, 1.0), (Point{3, 3}));
}

TEST(Stroke, SubCopyKeepsIndicesOnTheSource)
{
    const Stroke source{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    struct Case {
        int first, last;
        Stroke expected;
    };
    // Both indices are inclusive and -1 as the last means the final point. Indices outside are
    // moved onto the stroke where a part remains, so -5 to 0 gives the first point. A first index
    // past the last one or past the stroke gives an empty copy.
    const std::vector<Case> cases = {
        {1, 2, {{1, 1}, {2, 2}}},
        {2, -1, {{2, 2}, {3, 3}}},
        {0, 99, source},
        {-5, 0, {{0, 0}}},
        {3, 1, {}},
        {9, -1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stroke(source, c.first, c.last), c.expected) << c.first << ".." << c.last;
    EXPECT_TRUE(Stroke(Stroke(), 0, -1).empty());
}

TEST(Stroke, Transforms)
{
    Stroke s{{1, 2}, {3, 4}};
    s.translate({1, -1});
    EXPECT_EQ(s, (Stroke{{2, 1}, {4, 3}}));
    // Each axis has its own factor around the fixed point: (4, 3) becomes 2 + 2 * 2 = 6 and 1 + 2
    // * 3 = 7.
    s.scale({2, 1}, 2, 3);
    EXPECT_EQ(s, (Stroke{{2, 1}, {6, 7}}));
    // Here the coordinates are multiplied by the factor and the given point is then added: (6, 7)
    // becomes (3, 3.5) and then (4, 4.5).
    s.scaleAbout(0.5f, {1, 1});
    EXPECT_EQ(s, (Stroke{{2, 1.5f}, {4, 4.5f}}));
}

TEST(Stroke, LengthAndSegments)
{
    const Stroke s{{0, 0}, {3, 4}, {3, 4}, {3, 0}};
    EXPECT_DOUBLE_EQ(strokeLength(s), 9);
    EXPECT_DOUBLE_EQ(strokeLength(Stroke{{1, 1}}), 0);
    // The index names the point at which the segment ends, so 1 is the piece from (0, 0) to (3,
    // 4). Index 0 has no point before it and 4 lies past the end; both give 0.
    EXPECT_FLOAT_EQ(segmentLength(s, 1), 5);
    EXPECT_FLOAT_EQ(segmentLength(s, 2), 0);
    EXPECT_FLOAT_EQ(segmentLength(s, 0), 0);
    EXPECT_FLOAT_EQ(segmentLength(s, 4), 0);
}

TEST(Stroke, ResampleSpreadsPointsOrLeavesTheStroke)
{
    struct Case {
        Stroke stroke;
        int n;
        Stroke expected;
    };
    const Stroke line{{0, 0}, {4, 0}};
    const Stroke still{{2, 2}, {2, 2}, {2, 2}};
    // Points are spaced evenly along the path, ends included. The bent stroke has length 1 + 3 =
    // 4, so five points lie 4 / 4 = 1 apart and one falls on the bend.
    const std::vector<Case> cases = {
        {line, 3, {{0, 0}, {2, 0}, {4, 0}}},
        {line, 2, {{0, 0}, {4, 0}}},
        {{{0, 0}, {1, 0}, {1, 3}}, 5, {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {line, 1, line},   // fewer than two points cannot be spread
        {line, 0, line},
        {line, -3, line},
        {still, 4, still}, // no length to spread over
        {{{5, 5}}, 3, {{5, 5}}},
        {{}, 3, {}},
    };
    for (Case c : cases) {
        c.stroke.resample(c.n);
        // The sizes must agree before the loop below indexes both strokes.
        ASSERT_EQ(c.stroke.size(), c.expected.size()) << "n=" << c.n;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(c.stroke[i].x, c.expected[i].x, 1e-5);
            EXPECT_NEAR(c.stroke[i].y, c.expected[i].y, 1e-5);
        }
    }
}

TEST(Stroke, BoundingBoxes)
{
    const Stroke s{{1, 5}, {3, 2}, {-1, 4}};
    EXPECT_EQ(s.boundingBox(), FloatBox(-1, 2, 4, 3));
    EXPECT_TRUE(Stroke().boundingBox().isUnset());

    struct Case {
        int first, last;
        FloatBox expected;
    };
    // Indices follow the rules of the partial copy: 1 to -1 covers (3, 2) and (-1, 4), which gives
    // x from -1 to 3 and y from 2 to 4. A range without points gives an unset box.
    const std::vector<Case> cases = {
        {0, 1, {1, 2, 2, 3}},
        {1, -1, {-1, 2, 4, 2}},
        {2, 2, {-1, 4, 0, 0}},
        {2, 1, {}},
        {-3, 0, {1, 5, 0, 0}},
        {1, 50, {-1, 2, 4, 2}},
        {7, 9, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.boundingBoxOfPart(c.first, c.last), c.expected) << c.first << ".." << c.last;
    EXPECT_TRUE(Stroke().boundingBoxOfPart(0, -1).isUnset());
}

TEST(Stroke, CentroidIsLengthWeightedAndAbsentWhenEmpty)
{
    // Segment midpoints are weighted by segment length: (1, 0) and (2, 1), both with weight 2,
    // average to (1.5, 0.5).
    EXPECT_EQ(Stroke({{0, 0}, {2, 0}, {2, 2}}).centroid(), (Point{1.5f, 0.5f}));
    EXPECT_EQ(Stroke({{4, 4}, {4, 4}}).centroid(), (Point{4, 4}));
    EXPECT_EQ(Stroke({{7, 8}}).centroid(), (Point{7, 8}));
    // The repeated point adds a segment of length 0 and so no weight. A plain mean of the points
    // would give (0, 2).
    EXPECT_EQ(Stroke({{0, 0}, {0, 0}, {0, 6}}).centroid(), (Point{0, 3}));
    EXPECT_FALSE(Stroke().centroid().has_value());
    // Points all at one place are that place, even where their lengths
    // would not be numbers.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Stroke({{inf, 1}, {inf, 1}, {inf, 1}}).centroid(), (Point{inf, 1}));
}

// The centroid's lengths are worked out several at a time; its value must
// stay the one summing segment by segment gives, bit for bit, for every length
// of stroke around the runs it works in and for values that are no numbers.
TEST(Stroke, CentroidIsTheSumSegmentBySegmentBitForBit)
{
    // The plain form of the calculation, one segment after another. Its mix of float and double is
    // part of the expected value, since changing the precision of any step can change the last
    // bits.
    const auto reference = [](const Stroke& s) -> std::optional<Point> {
        if (s.empty())
            return std::nullopt;
        bool single = true;
        double total = 0.0, sumX = 0.0, sumY = 0.0;
        for (std::size_t k = 0; k + 1 < s.size(); ++k) {
            const Point a = s[k], b = s[k + 1];
            // Stays true while all points so far equal the first. It is tested apart from the
            // total because equal infinite coordinates give a NaN length, not 0.
            single = single && b == s.front();
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float l = std::sqrt(dx * dx + dy * dy);
            total += l;
            // The sum of both ends is twice the midpoint, which the division by 2 * total evens
            // out. Widening before the addition keeps 3e38 + 3e38 from overflowing a float.
            sumX += (double(a.x) + b.x) * l;
            sumY += (double(a.y) + b.y) * l;
        }
        // A total of 0 also occurs for distinct points whose squared distances underflow. Dividing
        // by it would give NaN, so the first point is returned.
        if (single || total == 0.0)
            return s.front();
        return Point{static_cast<float>(sumX / (2.0 * total)), static_cast<float>(sumY / (2.0 * total))};
    };
    // Bit for bit, but any NaN for a NaN: which one a sum keeps depends on
    // the order of its operands, which the compiler may turn.
    const auto bits = [](const std::optional<Point>& p) {
        std::array<std::uint32_t, 2> b{};
        if (p) {
            std::memcpy(b.data(), &*p, sizeof b);
            // With the sign masked off, a word above 0x7F800000, the pattern of infinity, is a NaN
            // and is replaced by one fixed NaN. Infinities keep their sign, and 0 and -0 stay
            // different.
            for (std::uint32_t& word : b)
                if ((word & 0x7FFFFFFFu) > 0x7F800000u)
                    word = 0x7FC00000u;
        }
        // The flag keeps an absent centroid apart from the point (0, 0), whose bits are all zero
        // too.
        return std::pair(p.has_value(), b);
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float specials[] = {0.0f, -0.0f, 1e-40f, -3.5f, 1e30f, 3e38f, inf, -inf, nan};
    // The fixed seed makes a failing length and variant come back when the same build runs again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2000.0f, 2000.0f);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(specials) - 1);
    // A stroke of n points has n - 1 segments, so 64, 65 and 66 points test 63, 64 and 65
    // segments. Variant 0 keeps the random points unchanged.
    for (const std::size_t length : {1u, 2u, 3u, 4u, 5u, 6u, 63u, 64u, 65u, 66u, 127u, 129u, 200u}) {
        for (int variant = 0; variant < 6; ++variant) {
            Stroke s;
            for (std::size_t k = 0; k < length; ++k)
                s.push_back({coordinate(random), coordinate(random)});
            if (variant == 1 && length > 2)  // a special value somewhere
                s[length / 2].y = specials[pick(random)];
            // The one differing point comes last, so a check for equal points that stops early
            // would miss it.
            if (variant == 2)  // every point the first but the last
                std::fill(s.begin(), s.end() - 1, s.front());
            // Squares of about 1e-60 underflow to 0 in a float, which gives a total of 0 although
            // the points differ.
            if (variant == 3)  // points too close for a float length
                for (std::size_t k = 0; k < length; ++k)
                    s[k] = {1e-30f * static_cast<float>(k % 3), 0.0f};
            if (variant == 4)  // all at one place
                std::fill(s.begin(), s.end(), Point{inf, 2.0f});
            if (variant == 5)
                for (Point& p : s)
                    p.x = specials[pick(random)];
            EXPECT_EQ(bits(s.centroid()), bits(reference(s))) << "length " << length << ", variant " << variant;
        }
    }
}

TEST(Stroke, DistanceToPoint)
{
    const Stroke s{{0, 0}, {10, 0}, {10, 10}};
    // The second argument is an upper bound, in squared units like the result. From (50, 50) the
    // true value is 40 * 40 + 40 * 40 = 3200, so the bound of 100 comes back; an empty stroke also
    // returns its bound.
    EXPECT_DOUBLE_EQ(s.distanceSquaredTo({5, 2}, 100), 4);
    EXPECT_DOUBLE_EQ(s.distanceSquaredTo({12, 5}, 100), 4);
    EXPECT_DOUBLE_EQ(s.distanceSquaredTo({50, 50}, 100), 100);  // never more than the bound
    EXPECT_DOUBLE_EQ(Stroke({{1, 1}}).distanceSquaredTo({4, 5}, 1), 25);  // a single point ignores the bound
    EXPECT_DOUBLE_EQ(Stroke().distanceSquaredTo({4, 5}, 7), 7);
}

TEST(Stroke, SinglePositionAndInside)
{
    // Having no points counts as a single position, so a caller that needs a point has to test for
    // emptiness separately.
    EXPECT_TRUE(Stroke().isSinglePosition());
    EXPECT_TRUE(Stroke({{1, 1}, {1, 1}}).isSinglePosition());
    EXPECT_FALSE(Stroke({{1, 1}, {1, 2}}).isSinglePosition());

    const FloatBox box(0, 0, 10, 10);
    EXPECT_TRUE(Stroke({{0, 0}, {10, 10}}).isInside(box));
    EXPECT_FALSE(Stroke({{0, 0}, {10, 10.5f}}).isInside(box));
    EXPECT_FALSE(Stroke().isInside(box));  // an empty stroke is inside nothing
}

TEST(Stroke, SendsItsPoints)
{
    RecordingReceiver receiver;
    Stroke({{1, 2}, {3.5f, 4}}).sendTo(receiver);
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"startStroke", "addPoint 1 2", "addPoint 3.5 4", "endStroke"}));
}

TEST(StrokeDrawing, DrawMarksSinglePointsOnRequest)
{
    struct Case {
        Stroke stroke;
        bool mark;
        std::vector<std::string> calls;
    };
    // The polyline is sent even for one point, and the mark is an extra call after it. An empty
    // stroke makes no call at all.
    const std::vector<Case> cases = {
        {{{1, 2}, {3, 4}}, true, {"polyline (1 2) (3 4)"}},
        {{{1, 2}}, true, {"polyline (1 2)", "point (1 2)"}},
        {{{1, 2}}, false, {"polyline (1 2)"}},
        {{}, true, {}},
    };
    for (const Case& c : cases) {
        RecordingPainter painter;
        c.stroke.draw(painter, c.mark);
        EXPECT_EQ(painter.calls, c.calls);
    }
}

TEST(StrokeDrawing, DrawPartBetweenFractionalPositions)
{
    const Stroke s{{0, 0}, {2, 0}, {4, 0}};
    struct Case {
        float start, end;
        std::vector<std::string> calls;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The whole part of a position is a point index and the fraction is the way to the next point.
    // From 0.5 to 1.5 the line starts at (1, 0), passes point 1 at (2, 0) and ends at (3, 0). With
    // the end kept on the stroke, 2 to 9 shrinks to length 0 and draws nothing. Comparisons with
    // NaN are false, so a check that merely looks for a bad order would let it through.
    const std::vector<Case> cases = {
        {0.5f, 1.5f, {"polyline (1 0) (2 0) (3 0)"}},
        {0, 2, {"polyline (0 0) (2 0) (4 0)"}},
        {0.25f, 0.75f, {"polyline (0.5 0) (1.5 0)"}},
        {1, 1, {}},       // a part of length 0
        {1.5f, 1, {}},
        {-0.5f, 1, {}},
        {1, 7.5f, {"polyline (2 0) (4 0)"}},  // an end beyond the stroke is kept on it
        {2, 9, {}},
        {5, 9, {}},
        {nan, 1, {}},
        {0, nan, {}},
    };
    for (const Case& c : cases) {
        RecordingPainter painter;
        s.drawPart(painter, c.start, c.end);
        EXPECT_EQ(painter.calls, c.calls) << c.start << ".." << c.end;
    }
    RecordingPainter painter;
    Stroke().drawPart(painter, 0, 1);
    Stroke({{1, 1}}).drawPart(painter, 0, 1);
    EXPECT_TRUE(painter.calls.empty());
}

TEST(StrokeDrawing, PointsAndMarkers)
{
    const Stroke s{{0, 0}, {1, 1}, {2, 2}};
    RecordingPainter points;
    // The first point is left out: drawing starts at index 1.
    s.drawPoints(points);
    EXPECT_EQ(points.calls, (std::vector<std::string>{"point (1 1)", "point (2 2)"}));

    RecordingPainter markers;
    // Markers start at index 1, and the end of 5 is cut to the last point. The second call has its
    // range reversed and adds nothing to the same recording.
    drawPointMarkers(s, markers, 1, 5);
    drawPointMarkers(s, markers, 2, 1);
    EXPECT_EQ(markers.calls, (std::vector<std::string>{"marker (1 1) 2 2", "marker (2 2) 2 2"}));
}

TEST(StrokeText, WritesCountThenPointLines)
{
    std::wostringstream out;
    // The line break comes before each point, so none follows the last one and an empty stroke is
    // just its count.
    writeStroke(out, Stroke{{1, 2}, {3, 4}, {5.5f, 6}});
    EXPECT_EQ(out.str(), L"3\n1 2\n3 4\n5.5 6");

    std::ostringstream narrow;
    writeStroke(narrow, Stroke());
    EXPECT_EQ(narrow.str(), "0");
}

TEST(StrokeText, ReadFailsWithoutChangingTheStroke)
{
    struct Case {
        std::wstring text;
        bool ok;
        Stroke expected;
    };
    // Not empty, so that a stroke left alone differs from one correctly read as empty from "0".
    const Stroke before{{9, 9}};
    // The stroke is replaced as a whole or not at all, even when some points were read before the
    // failure. The count 99999999999 does not fit a 32-bit int. 2147483647 does, but storage
    // reserved on its word would take about 16 GB at 8 bytes a point.
    const std::vector<Case> cases = {
        {L"2\n1 2\n3 4", true, {{1, 2}, {3, 4}}},
        {L"0", true, {}},
        {L" 1  -1.5e2 .25 ", true, {{-150, 0.25f}}},
        {L"2\n1 2\n3", false, before},   // a lone x
        {L"-1\n1 2", false, before},
        {L"x", false, before},
        {L"", false, before},
        {L"99999999999 1 2", false, before},
        {L"2147483647\n1 2\n3 4", false, before},  // announces far more than it holds
    };
    for (const Case& c : cases) {
        std::wistringstream in(c.text);
        Stroke stroke = before;
        readStroke(in, stroke);
        EXPECT_EQ(!in.fail(), c.ok) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(stroke, c.expected) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(StrokeText, PointsReadAndWriteTheClassicWayWhateverTheLocale)
{
    std::wostringstream out;
    // This locale would write the decimal point as a comma. The numbers must ignore it, and the
    // stream must have it back afterwards, because it belongs to the caller.
    out.imbue(quillane::testing::commaLocale());
    writeStroke(out, Stroke{{1234.5f, 0.25f}});
    EXPECT_EQ(out.str(), L"1\n1234.5 0.25");
    EXPECT_EQ(std::use_facet<std::numpunct<wchar_t>>(out.getloc()).decimal_point(), L',');  // restored

    std::istringstream in("1\n1234.5 0.25");
    in.imbue(quillane::testing::commaLocale());
    Stroke stroke;
    readStroke(in, stroke);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(stroke, (Stroke{{1234.5f, 0.25f}}));

    Point p;
    std::wistringstream point(L"x 1");
    // The x fails before any number is read, and the point keeps its value.
    readPoint(point, p);
    EXPECT_TRUE(point.fail());
    EXPECT_EQ(p, Point{});
}
