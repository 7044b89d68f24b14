#include "document/stroke_list.h"
#include "recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace quillane;
using quillane::testing::RecordingPainter;
using quillane::testing::RecordingReceiver;

// Strokes told apart by their first x.
static StrokeList numbered(std::initializer_list<float> firstXs)
{
    StrokeList list;
    for (float x : firstXs)
        list.push_back(Stroke{{x, 0}, {x, 1}});
    return list;
}

// An empty stroke shows as -1, so the lists labelled here should use first x values of 0 or more.
static std::vector<float> firstXs(const StrokeList& list)
{
    std::vector<float> xs;
    for (const Stroke& s : list)
        xs.push_back(s.empty() ? -1.0f : s.front().x);
    return xs;
}

TEST(StrokeList, Edits)
{
    StrokeList list(3);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[2].empty());
    // A negative count gives an empty list instead of being converted to a huge unsigned size.
    EXPECT_TRUE(StrokeList(-2).empty());

    list = numbered({0, 1, 2, 3});
    list.insert(1, Stroke{{9, 0}});
    EXPECT_EQ(firstXs(list), (std::vector<float>{0, 9, 1, 2, 3}));
    list.erase(1);
    // The end index is exclusive: from 0, 1, 2, 3 this removes 1 and 2 and keeps 3.
    list.erase(1, 3);
    EXPECT_EQ(firstXs(list), (std::vector<float>{0, 3}));
    const StrokeList more = numbered({7, 8});
    list.insert(1, more.begin(), more.end());
    list.append(Stroke{{5, 5}});
    EXPECT_EQ(firstXs(list), (std::vector<float>{0, 7, 8, 3, 5}));
    // Four strokes of two points and the appended one of a single point make 9.
    EXPECT_EQ(list.pointCount(), 9);
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(StrokeList, TranslateAndScaleAll)
{
    StrokeList list{Stroke{{1, 2}}, Stroke{{3, 4}, {5, 6}}};
    list.translate({1, 1});
    // Scaling is about the origin and acts on the moved points: (1,2) becomes (2,3), then (4,6).
    list.scale(2);
    EXPECT_EQ(list, (StrokeList{Stroke{{4, 6}}, Stroke{{8, 10}, {12, 14}}}));
}

TEST(StrokeList, TranslateFrom)
{
    struct Case {
        int first;
        Point d;
        bool moved;
        std::vector<float> xs;
    };
    // The strokes from the given index to the end move, and a negative index counts as 0. The
    // result is false when nothing moves, either because the offset is zero or because index 3 is
    // already past the three strokes.
    const std::vector<Case> cases = {
        {1, {10, 0}, true, {0, 11, 12}},
        {0, {1, 0}, true, {1, 2, 3}},
        {2, {0, 0}, false, {0, 1, 2}},
        {3, {1, 0}, false, {0, 1, 2}},
        {-1, {1, 0}, true, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        StrokeList list = numbered({0, 1, 2});
        EXPECT_EQ(list.translateFrom(c.first, c.d), c.moved) << c.first;
        EXPECT_EQ(firstXs(list), c.xs) << c.first;
    }
}

TEST(StrokeList, TranslateAndScaleSelected)
{
    struct Case {
        SelectionBits bits;
        Point d;
        bool moved;
        std::vector<float> xs;
    };
    const std::vector<Case> cases = {
        {{false, true, true}, {10, 0}, true, {0, 11, 12}},
        {{true, true, true}, {0, 0}, false, {0, 1, 2}},
        {{false, false, false}, {1, 0}, false, {0, 1, 2}},
        {{}, {1, 0}, false, {0, 1, 2}},
        {{true}, {5, 0}, true, {5, 1, 2}},  // shorter bits: the rest are clear
        {{false, false, true, true, true}, {5, 0}, true, {0, 1, 7}},  // bits past the list name nothing
    };
    for (const Case& c : cases) {
        StrokeList list = numbered({0, 1, 2});
        EXPECT_EQ(list.translateSelected(c.bits, c.d), c.moved);
        EXPECT_EQ(firstXs(list), c.xs);
    }

    StrokeList list{Stroke{{1, 1}, {3, 5}}, Stroke{{4, 4}}};
    // The distance from the fixed point (1,1) is multiplied per axis: (3,5) goes to x = 1 + 0 * 2
    // = 1 and y = 1 + 2 * 4 = 9.
    EXPECT_TRUE(list.scaleSelected({true, false}, {1, 1}, 0, 2));  // flattened onto x = 1
    EXPECT_EQ(list, (StrokeList{Stroke{{1, 1}, {1, 9}}, Stroke{{4, 4}}}));
    // One zero factor flattens a stroke, but two would collapse it to a point, so that is refused.
    EXPECT_FALSE(list.scaleSelected({true, true}, {0, 0}, 0, 0));
    EXPECT_FALSE(list.scaleSelected({false, false}, {0, 0}, 2, 2));
    EXPECT_EQ(list, (StrokeList{Stroke{{1, 1}, {1, 9}}, Stroke{{4, 4}}}));
}

TEST(StrokeList, UnskewMakesTheMeanSlantVerticalAroundTheSameCentre)
{
    StrokeList list{Stroke{{0, 0}, {1, 2}}, Stroke{{50, 50}, {60, 70}}};
    list.unskew({true, false});
    ASSERT_EQ(list[0].size(), 2u);
    EXPECT_NEAR(list[0][0].x, 0.5, 1e-5);
    // The stroke is turned, not sheared. Its length, the root of 5, is kept and centred on
    // (0.5,1), whereas a shear would leave y at 0 and 2.
    EXPECT_NEAR(list[0][0].y, 1 - std::sqrt(5.0) / 2, 1e-5);
    EXPECT_NEAR(list[0][1].x, 0.5, 1e-5);
    EXPECT_NEAR(list[0][1].y, 1 + std::sqrt(5.0) / 2, 1e-5);
    EXPECT_EQ(list[1], (Stroke{{50, 50}, {60, 70}}));  // not selected

    // None of these strokes gives a slant to correct. A rise of 1 over a run of 10 still counts as
    // flat, and a single point or an empty stroke has no segment at all.
    const std::vector<StrokeList> unchanged = {
        {Stroke{{0, 0}, {10, 0}, {20, 1}}},  // only flat segments
        {Stroke{{0, 0}, {0, 10}}},           // already vertical: no slant
        {Stroke{{3, 3}}, Stroke()},
    };
    for (StrokeList l : unchanged) {
        const StrokeList before = l;
        l.unskew(SelectionBits(l.size(), true));
        EXPECT_EQ(l, before);
    }
}

TEST(StrokeList, UnskewCountsDownwardSegmentsLikeUpwardOnes)
{
    StrokeList up{Stroke{{0, 0}, {1, 2}}};
    StrokeList down{Stroke{{1, 2}, {0, 0}}};
    up.unskew({true});
    down.unskew({true});
    // The two strokes run in opposite directions, so the first point of one matches the second of
    // the other.
    EXPECT_NEAR(up[0][0].x, down[0][1].x, 1e-5);
    EXPECT_NEAR(up[0][1].y, down[0][0].y, 1e-5);
}

TEST(StrokeList, EraserPiecesAndTheirUndo)
{
    const StrokeList original = numbered({0, 1, 2, 3});
    const SelectionBits bits{false, true, false, true};
    // One entry belongs to each selected stroke, in order: stroke 1 falls into two pieces and
    // stroke 3 is erased completely.
    const std::vector<StrokeList> pieces = {numbered({10, 11}), StrokeList()};
    const std::vector<Stroke> removed = {original[1], original[3]};

    StrokeList list = original;
    list.replaceSelectedByPieces(bits, pieces);
    EXPECT_EQ(firstXs(list), (std::vector<float>{0, 10, 11, 2}));
    // The bits still refer to positions in the original list. The sizes of the piece lists tell
    // how many strokes to take out at each selected place before the removed stroke goes back.
    list.restoreSelected(bits, removed, pieces);
    EXPECT_EQ(list, original);

    // Lists that do not match the selection change nothing.
    list.replaceSelectedByPieces(bits, {numbered({10})});
    EXPECT_EQ(list, original);
    list.restoreSelected(bits, {original[1]}, pieces);
    EXPECT_EQ(list, original);
}

TEST(StrokeList, BoundingBoxes)
{
    EXPECT_TRUE(StrokeList().boundingBox().isUnset());
    EXPECT_TRUE(StrokeList(3).boundingBox().isUnset());
    const StrokeList list{Stroke{{0, 0}, {1, 1}, {2, 5}}, Stroke(), Stroke{{4, 2}, {6, 3}}, Stroke{{-1, 9}, {8, 9}}};
    // The last two numbers are width and height: x runs from -1 to 8 and y from 0 to 9, so both
    // are 9. The empty stroke adds nothing.
    EXPECT_EQ(list.boundingBox(), FloatBox(-1, 0, 9, 9));

    struct Case {
        StrokeRange range;
        FloatBox expected;
    };
    // Both ends are inclusive. The second row covers (2,5) and (4,2), which gives a box at 2,2
    // with width 2 and height 3. A negative first stroke starts at the first one, and a reversed
    // range gives an unset box, which differs from the zero-sized box of a single point.
    const std::vector<Case> cases = {
        {{0, 1, 0, 2}, {1, 1, 1, 4}},
        {{0, 2, 2, 0}, {2, 2, 2, 3}},
        {{0, 0, 3, 0}, {-1, 0, 7, 9}},
        {{1, 0, 1, 5}, {}},        // an empty stroke
        {{2, 1, 7, 0}, {-1, 3, 9, 6}},  // a last stroke past the list: to the list's end
        {{3, 1, 9, 0}, {8, 9, 0, 0}},
        {{-4, 0, 0, 0}, {0, 0, 0, 0}},
        {{3, 0, 0, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.boundingBoxOfRange(c.range), c.expected)
            << c.range.firstStroke << "," << c.range.firstPoint << " " << c.range.lastStroke << "," << c.range.lastPoint;
    EXPECT_TRUE(StrokeList().boundingBoxOfRange({0, 0, 0, 0}).isUnset());
}

TEST(StrokeList, HitTest)
{
    const StrokeList list{Stroke{{0, 0}, {10, 0}}, Stroke{{0, 4}, {10, 4}}, Stroke{{20, 20}}};
    struct Case {
        Point p;
        double maxDistance;
        int expected;
    };
    // The distance is taken to the segments, not just to the points: (5,1) is 1 away from stroke 0
    // and 3 from stroke 1.
    const std::vector<Case> cases = {
        {{5, 1}, 3, 0},
        {{5, 3}, 3, 1},
        {{5, 2}, 3, 1},    // equally near: the higher index wins
        {{5, 2}, 2, -1},   // exactly at the limit is not closer
        {{5, 2}, 0, -1},
        {{20, 21}, 2, 2},  // a one-point stroke
        {{100, 100}, 5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.hitTest(c.p, c.maxDistance), c.expected) << c.p.x << "," << c.p.y << " " << c.maxDistance;
    EXPECT_EQ(StrokeList().hitTest({0, 0}, 100), -1);
}

TEST(StrokeList, Ranges)
{
    const StrokeRange range{1, 5, 3, 2};
    EXPECT_TRUE(range.contains(1, 5));
    // The stroke index is compared first, so point 0 of stroke 2 is inside although the range
    // starts at point 5 of stroke 1.
    EXPECT_TRUE(range.contains(2, 0));
    EXPECT_TRUE(range.contains(3, 2));
    EXPECT_FALSE(range.contains(1, 4));
    EXPECT_FALSE(range.contains(3, 3));

    // The order is list, stroke and position for both ends. The conversion drops the list numbers
    // 4 and 5 and cuts the positions, so 2.75 becomes 2 and 0.5 becomes 0.
    const StrokeListRange listRange{4, 1, 2.75f, 5, 3, 0.5f};
    const StrokeRange truncated = listRange.toStrokeRange();
    EXPECT_EQ(truncated.firstStroke, 1);
    EXPECT_EQ(truncated.firstPoint, 2);
    EXPECT_EQ(truncated.lastStroke, 3);
    EXPECT_EQ(truncated.lastPoint, 0);
}

TEST(StrokeList, SendsEveryStroke)
{
    RecordingReceiver receiver;
    StrokeList{Stroke{{1, 2}}, Stroke()}.sendTo(receiver);
    EXPECT_EQ(receiver.events,
              (std::vector<std::string>{"startStroke", "addPoint 1 2", "endStroke", "startStroke", "endStroke"}));
}

TEST(StrokeListDrawing, PenColoursAndStrokes)
{
    const StrokeList list{Stroke{{1, 1}}, Stroke{{2, 2}, {3, 3}}};
    RecordingPainter emphasised;
    // With both flags set the one-point stroke gets an extra point call, which the longer stroke
    // does not need.
    list.draw(emphasised, true, true);
    EXPECT_EQ(emphasised.calls, (std::vector<std::string>{"pen a0 1 solid", "polyline (1 1)", "point (1 1)",
                                                          "polyline (2 2) (3 3)"}));
    RecordingPainter plain;
    list.draw(plain, false, false);
    EXPECT_EQ(plain.calls, (std::vector<std::string>{"pen 7878a0 1 solid", "polyline (1 1)", "polyline (2 2) (3 3)"}));
}

TEST(StrokeListDrawing, DrawsTheCoveredPartsOfARange)
{
    const StrokeList list{Stroke{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, Stroke{{0, 1}, {2, 1}, {4, 1}, {6, 1}},
                          Stroke{{0, 2}, {1, 2}}};
    struct Case {
        StrokeListRange range;
        int listIndex;
        std::vector<std::string> calls;
    };
    // A fractional position lies between two points: on stroke 1, position 0.5 is (1,1) and 2.5 is
    // (5,1). The last argument says which list of the range is being drawn, so the first list runs
    // to its end and lists outside the range draw nothing. In the row starting at position 9, the
    // start is held at the last point of stroke 1, leaving no line there.
    const std::vector<Case> cases = {
        {{0, 1, 0.5f, 0, 1, 2.5f}, 0, {"polyline (1 1) (2 1) (4 1) (5 1)"}},
        {{0, 0, 2, 0, 1, 1}, 0, {"polyline (2 0) (3 0)", "polyline (0 1) (2 1)"}},
        {{0, 2, 0, 1, 0, 0}, 0, {"polyline (0 2) (1 2)"}},  // runs on into the next list
        {{0, 0, 0, 2, 0, 1}, 1, {"polyline (0 0) (1 0) (2 0) (3 0)", "polyline (0 1) (2 1) (4 1) (6 1)",
                                 "polyline (0 2) (1 2)"}},  // a middle list is drawn whole
        {{1, 0, 0, 2, 0, 0}, 0, {}},
        {{0, 0, 0, 0, 0, 0}, 1, {}},
        // Positions from outside are kept on the strokes.
        {{0, 0, -3, 0, 0, 40}, 0, {"polyline (0 0) (1 0) (2 0) (3 0)"}},
        {{0, 1, 9, 0, 2, 0.5f}, 0, {"polyline (0 2) (0.5 2)"}},
        {{0, 5, 0, 0, 9, 1}, 0, {}},
    };
    for (const Case& c : cases) {
        RecordingPainter painter;
        drawStrokesInRange(list, painter, c.range, c.listIndex);
        EXPECT_EQ(painter.calls, c.calls);
    }
}

TEST(StrokeListText, WritesAndReadsBack)
{
    const StrokeList list{Stroke{{1, 2}, {3, 4}}, Stroke{{5, 6}}};
    std::wostringstream out;
    writeStrokeList(out, list);
    EXPECT_EQ(out.str(), L"2\n2\n1 2\n3 4\n1\n5 6");

    std::wistringstream in(out.str());
    StrokeList read;
    readStrokeList(in, read);
    // The text ends right after the last digit, so reading it may reach the end of the stream.
    // That does not count as a failure.
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(read, list);
}

TEST(StrokeListText, ReadFailsWithoutChangingTheList)
{
    struct Case {
        std::string text;
        bool ok;
        std::size_t count;
    };
    // On failing rows the count of 1 is the stroke put in beforehand. The third text holds a
    // complete first stroke, but it must be dropped with the broken second one.
    const std::vector<Case> cases = {
        {"0", true, 0},
        {"1\n0", true, 1},
        {"2\n1\n1 2\n1\n3", false, 1},
        {"-1", false, 1},
        {"1\n-1", false, 1},
        {"", false, 1},
        {"2147483647\n1\n1 2", false, 1},   // announces far more than it holds
        {"1\n2147483647\n1 2", false, 1},
    };
    for (const Case& c : cases) {
        // A narrow stream here and a wide one in the round trip: the reader has to work with both.
        std::istringstream in(c.text);
        StrokeList list{Stroke{{9, 9}}};
        readStrokeList(in, list);
        EXPECT_EQ(!in.fail(), c.ok) << c.text;
        EXPECT_EQ(list.size(), c.count) << c.text;
        if (!c.ok) {
            EXPECT_EQ(list, (StrokeList{Stroke{{9, 9}}})) << c.text;
        }
    }
}
