// The engine's own recognition of drawn strokes (lines, circles, ellipses,
// arrows, polylines, scratch-outs), the settings and model sensitivities that
// switch its rules off, and the beautifier's snapping of lines.
#include "shape_fixture.h"

#include <algorithm>
#include <numbers>

using qztest::ellipsePoints;
using qztest::joined;
using qztest::linePoints;
using qztest::Points;
using qztest::ReadSegment;
using qztest::ShapeTest;

namespace {

using Labels = std::vector<std::string>;

// Eight points sweeping left and right over the box (0, 40) - (100, 60).
const Points kZigZag = {{0, 40}, {100, 42}, {0, 45}, {100, 48}, {0, 52}, {100, 55}, {0, 58}, {100, 60}};
// Runs level through the middle of the zig-zag's box, so every sweep from one side to the other
// passes over its ink. The scratch-out test expects it erased up to point 20, its last.
const Points kLevelLine = linePoints({0, 50}, {100, 50});

// Wraps the base fixture's recognition so that a test passes strokes and gets back plain segments
// to compare, without handling the resource itself.
class ShapeRecognitionTest : public ShapeTest {
protected:
    // Alignment defaults to 0, which leaves lines as drawn, so tests of the geometry can compare
    // coordinates with the stroke's own points. Only the beautifier test passes another strength.
    std::vector<ReadSegment> recognizeWith(const std::vector<Points>& strokes, float reject = 0.5f,
                                           float scratchOut = 0.5f, float alignment = 0.0f) const
    {
        // The resource has to live through the whole recognition and is released once the segments
        // have been read, so each call starts from a newly loaded resource and no setting carries
        // over from one call to the next.
        qzObject resource = shapeResource();
        std::vector<ReadSegment> read = recognize(resource, strokes, reject, scratchOut, alignment);
        release(resource);
        return read;
    }
};

// Compares one primitive's numbers within 1e-3. A wrong count ends only this helper, since ASSERT
// returns from the function it stands in; the calling test goes on with its next check.
void expectValues(const qztest::ReadPrimitive& p, const std::vector<float>& expected, const std::string& what)
{
    // Must come before the loop, which indexes p.values by the expected size.
    ASSERT_EQ(p.values.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(p.values[i], expected[i], 1e-3) << what << " value " << i;
}

// Table test of single strokes. Each must give one segment whose candidates are the shape and then
// "reject", and the shape's primitives must match in number, type and values.
TEST_F(ShapeRecognitionTest, EachStrokeBecomesTheShapeItsGeometrySays)
{
    // A full turn as a float, the last value of a closed arc. The seven arc values read: centre x
    // and y, the shorter radius, the longer radius, the direction of the longer axis, the start
    // and the sweep.
    const float full = 6.2831855f;
    // Direction of the longer axis of a tall ellipse. Radii 10 across and 30 down are listed as
    // 10, 30 with this quarter turn, while 40 across and 15 down become 15, 40 with direction 0.
    const float upright = static_cast<float>(std::numbers::pi / 2);
    // In each row `types` and `values` run in parallel, one entry per primitive. The near misses
    // matter: a last point 1.4 units back from the end leaves a line that ends at that point,
    // while one 5 units back at 30 degrees (4.33 along, 2.5 aside) makes an arrow that ends at the
    // tip. Radii 20 and 17 still count as a circle but keep both values. One lone point gives two
    // zero-length lines, eight equal points a single one.
    const struct {
        const char* what;
        Points stroke;
        std::string label;
        std::vector<qzTypeId> types;
        std::vector<std::vector<float>> values;
    } cases[] = {
        {"line", linePoints({0, 0}, {100, 20}), "line", {QZ_T_SHAPE_LINE}, {{0, 0, 100, 20}}},
        {"line with a tick of the pen at its end",
         joined({linePoints({0, 0}, {100, 0}), {{99, 1}}}),
         "line",
         {QZ_T_SHAPE_LINE},
         {{0, 0, 99, 1}}},
        {"two points", {{5, 5}, {6, 9}}, "line", {QZ_T_SHAPE_LINE}, {{5, 5, 6, 9}}},
        {"circle", ellipsePoints({50, 50}, 20, 20), "circle", {QZ_T_SHAPE_ARC}, {{50, 50, 20, 20, 0, 0, full}}},
        {"round enough", ellipsePoints({0, 0}, 20, 17), "circle", {QZ_T_SHAPE_ARC}, {{0, 0, 17, 20, 0, 0, full}}},
        {"wide ellipse", ellipsePoints({50, 50}, 40, 15), "ellipse", {QZ_T_SHAPE_ARC}, {{50, 50, 15, 40, 0, 0, full}}},
        {"tall ellipse",
         ellipsePoints({10, 20}, 10, 30),
         "ellipse",
         {QZ_T_SHAPE_ARC},
         {{10, 20, 10, 30, upright, 0, full}}},
        {"arrow",
         joined({linePoints({0, 0}, {100, 0}), {{95.669873f, 2.5f}}}),
         "arrow",
         {QZ_T_SHAPE_DECORATED_LINE},
         {{0, 0, 100, 0}}},
        {"arrow pointing down",
         joined({linePoints({0, 0}, {0, 100}), {{2.5f, 95.669873f}}}),
         "arrow",
         {QZ_T_SHAPE_DECORATED_LINE},
         {{0, 0, 0, 100}}},
        {"a V",
         joined({linePoints({0, 0}, {50, 50}), linePoints({50, 50}, {100, 0})}),
         "polyline",
         {QZ_T_SHAPE_LINE, QZ_T_SHAPE_LINE},
         {{0, 0, 50, 50}, {50, 50, 100, 0}}},
        {"a dot", {{7, 8}}, "polyline", {QZ_T_SHAPE_LINE, QZ_T_SHAPE_LINE}, {{7, 8, 7, 8}, {7, 8, 7, 8}}},
        {"eight points on one spot", Points(8, {3, 3}), "line", {QZ_T_SHAPE_LINE}, {{3, 3, 3, 3}}},
        {"a zig-zag over nothing",
         kZigZag,
         "polyline",
         {QZ_T_SHAPE_LINE, QZ_T_SHAPE_LINE},
         {{0, 40, 100, 42}, {100, 42, 100, 60}}},
    };
    // Each stroke is recognized alone, so there is no earlier ink and the zig-zag has to come out
    // as a polyline. Its points (100, 42) and (0, 58) lie equally far from the chord between its
    // ends, and the earlier one is the expected corner.
    for (const auto& c : cases) {
        const std::vector<ReadSegment> read = recognizeWith({c.stroke});
        ASSERT_EQ(read.size(), 1u) << c.what;
        EXPECT_EQ(labelsOf(read[0]), (Labels{c.label, "reject"})) << c.what;
        // The shape comes first and "reject" second, as the label check above has established.
        const auto& shape = read[0].candidates[0];
        // Guards the loop below, which indexes the primitives by the number of expected types.
        ASSERT_EQ(shape.primitives.size(), c.types.size()) << c.what;
        for (size_t j = 0; j < c.types.size(); ++j) {
            EXPECT_EQ(shape.primitives[j].type, c.types[j]) << c.what;
            expectValues(shape.primitives[j], c.values[j], c.what);
        }
    }
}

// Checks the parts of a decorated line that the table test leaves out: which end carries the head
// and which way the head points.
TEST_F(ShapeRecognitionTest, AnArrowHeadSitsAtTheTipAlongTheShaft)
{
    // The shaft runs from (10, 10) to (70, 90), 100 units long, and the pen then goes back 3.2
    // units to (68, 87.5). Neither axis is favoured, so a head angle taken from the wrong
    // coordinate would show.
    const Points arrow = joined({linePoints({10, 10}, {10 + 60, 10 + 80}), {{68.0f, 87.5f}}});
    const std::vector<ReadSegment> read = recognizeWith({arrow});
    ASSERT_EQ(labelsOf(read[0]), (Labels{"arrow", "reject"}));
    const auto& head = read[0].candidates[0].primitives[0];
    // Index 0 is the start of the line and index 1 its end. The stroke turns back at its end, so
    // the start stays bare.
    EXPECT_EQ(head.decorations[0], 0);
    EXPECT_EQ(head.decorations[1], QZ_SHAPE_DECORATION_ARROW);
    // Direction of the shaft from start to tip, about 0.927 radians. Both ends are expected to
    // hold it, even the one without a head.
    const float angle = static_cast<float>(std::atan2(80.0, 60.0));
    EXPECT_NEAR(head.angles[0], angle, 1e-5);
    EXPECT_NEAR(head.angles[1], angle, 1e-5);
}

// A scratch-out depends on the order of the strokes: the same zig-zag erases ink drawn before it
// and is a mere polyline when it comes first.
TEST_F(ShapeRecognitionTest, AZigZagOverEarlierInkScratchesItOut)
{
    const Points far = linePoints({500, 500}, {600, 500});
    // Ten steps give points 0 to 10, so its erased range must end at 10, where the level line's
    // ends at 20. The differing ends show that each range takes its length from its own stroke.
    const Points crossing = linePoints({50, 0}, {50, 100}, 10);
    const std::vector<ReadSegment> read = recognizeWith({kLevelLine, far, crossing, kZigZag});
    ASSERT_EQ(read.size(), 4u);
    const ReadSegment& scratch = read[3];
    // The polyline reading stays as the second choice behind the scratch-out, so the segment still
    // offers the zig-zag as a drawing.
    EXPECT_EQ(labelsOf(scratch), (Labels{"scratch-out", "polyline", "reject"}));
    ASSERT_EQ(scratch.candidates[0].erased.size(), 2u) << "the level line and the crossing one, not the far one";
    // Erased entries name strokes by their index in the document, in ascending order: 0, then 2,
    // with the far stroke 1 left out. Each range covers its stroke from the first point to the
    // last.
    EXPECT_EQ(scratch.candidates[0].erased[0].stroke, 0);
    EXPECT_EQ(scratch.candidates[0].erased[0].firstPoint, 0.0f);
    EXPECT_EQ(scratch.candidates[0].erased[0].lastPoint, 20.0f);
    EXPECT_EQ(scratch.candidates[0].erased[1].stroke, 2);
    EXPECT_EQ(scratch.candidates[0].erased[1].lastPoint, 10.0f);
    EXPECT_EQ(scratch.selected, 0);
    EXPECT_EQ(labelsOf(read[0]), (Labels{"line", "reject"})) << "the ink under it keeps its own segment";

    // A zig-zag drawn first has nothing to scratch out; later ink does not count.
    const std::vector<ReadSegment> first = recognizeWith({kZigZag, kLevelLine});
    EXPECT_EQ(labelsOf(first[0]), (Labels{"polyline", "reject"}));
}

// Pins the upper bound of 256 erased strokes and which ones are kept when more ink lies under the
// zig-zag.
TEST_F(ShapeRecognitionTest, AScratchOutOverAPageOfInkErasesItsLatestStrokesOnly)
{
    std::vector<Points> strokes;
    // The strokes lie at heights 45 to 47.99, all inside the zig-zag's box, so it is the bound and
    // not the geometry that leaves some out.
    for (int i = 0; i < 300; ++i)
        strokes.push_back(linePoints({10, 45 + i * 0.01f}, {20, 45 + i * 0.01f}, 2));
    strokes.push_back(kZigZag);
    const std::vector<ReadSegment> read = recognizeWith(strokes);
    ASSERT_EQ(read.size(), 301u);
    // `at` throws when there is no candidate, where operator[] would read past the end.
    const auto& erased = read.back().candidates.at(0).erased;
    ASSERT_EQ(erased.size(), 256u);
    // Of strokes 0 to 299 the last 256 remain, so the first one erased is 300 - 256 = 44. The list
    // still runs from the oldest to the latest.
    EXPECT_EQ(erased.front().stroke, 44);
    EXPECT_EQ(erased.back().stroke, 299);
}

// Runs the same four strokes under each row of settings. A zero sensitivity takes a rule or the
// reject candidate out, and the stroke then falls to the next rule that accepts it.
TEST_F(ShapeRecognitionTest, SensitivitiesOfZeroSwitchRulesOff)
{
    const Points circle = ellipsePoints({0, 0}, 30, 30);
    const Points arrow = joined({linePoints({0, 0}, {100, 0}), {{95.669873f, 2.5f}}});
    // Passes through the box (0, 20) - (30, 40) of the zig-zag below, which therefore has ink to
    // scratch out in the rows that allow it.
    const Points line = linePoints({0, 0}, {30, 60});
    // The rows show where a stroke goes when its rule is off: a circle becomes a polyline, not an
    // ellipse; an arrow becomes a line, and a polyline once lines are off too. Polyline is the
    // last resort and applies even at sensitivity 0.
    const struct {
        const char* what;
        std::vector<std::string> disabled;
        float reject, scratchOut;
        std::vector<Labels> expected; // circle, arrow, line, zig-zag over the line
    } cases[] = {
        {"defaults",
         {},
         0.5f,
         0.5f,
         {{"circle", "reject"}, {"arrow", "reject"}, {"line", "reject"}, {"scratch-out", "polyline", "reject"}}},
        {"no reject", {}, 0.0f, 0.5f, {{"circle"}, {"arrow"}, {"line"}, {"scratch-out", "polyline"}}},
        {"no scratch-out",
         {},
         0.5f,
         0.0f,
         {{"circle", "reject"}, {"arrow", "reject"}, {"line", "reject"}, {"polyline", "reject"}}},
        {"reject above one still counts",
         {},
         2.5f,
         0.5f,
         {{"circle", "reject"}, {"arrow", "reject"}, {"line", "reject"}, {"scratch-out", "polyline", "reject"}}},
        {"no circle", {"circle"}, 0.0f, 0.0f, {{"polyline"}, {"arrow"}, {"line"}, {"polyline"}}},
        {"no arrow", {"arrow"}, 0.0f, 0.0f, {{"circle"}, {"line"}, {"line"}, {"polyline"}}},
        {"no line nor arrow", {"arrow", "line"}, 0.0f, 0.0f, {{"circle"}, {"polyline"}, {"polyline"}, {"polyline"}}},
        {"no polyline: it still applies", {"polyline"}, 0.0f, 0.0f, {{"circle"}, {"arrow"}, {"line"}, {"polyline"}}},
    };
    for (const auto& c : cases) {
        // Resource and recognizer are made anew for each row, so a model switched off in one row
        // is not still off in the next.
        qzObject resource = shapeResource();
        qzObject recognizer = newObject(QZ_T_SHAPE_RECOGNIZER);
        ASSERT_EQ(attachments->attach(engine, recognizer, resource), 1);
        qzObject charset = utf8Charset();
        for (int32_t i = 0; i < models->modelCount(engine, recognizer); ++i) {
            qzObject model = models->modelAt(engine, recognizer, i);
            const std::string label = labelOf(model, charset);
            // Models are picked by their label rather than their index, so the rows do not depend
            // on the order in which the resource lists them.
            if (std::find(c.disabled.begin(), c.disabled.end(), label) != c.disabled.end()) {
                EXPECT_EQ(models->setModelSensitivity(engine, recognizer, model, 0.0f), 1);
            }
        }
        release(charset);
        setFloat(recognizer, QZ_PROP_SHAPE_REJECT_SENSITIVITY, c.reject);
        setFloat(recognizer, QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY, c.scratchOut);
        qzObject document = newObject(QZ_T_SHAPE_DOCUMENT);
        const Points zigZag = {{0, 20}, {30, 22}, {0, 25}, {30, 28}, {0, 32}, {30, 35}, {0, 38}, {30, 40}};
        // The order has to match that of the labels in `expected`, and the zig-zag must come last,
        // since it scratches out only ink drawn before it.
        addStrokes(document, {circle, arrow, line, zigZag});
        EXPECT_EQ(processes->process(engine, recognizer, document, nullptr, nullptr), 1);
        const std::vector<ReadSegment> read = readSegments(document);
        ASSERT_EQ(read.size(), 4u) << c.what;
        for (size_t s = 0; s < read.size(); ++s)
            EXPECT_EQ(labelsOf(read[s]), c.expected[s]) << c.what << ", stroke " << s;
        for (qzObject o : {document, recognizer, resource})
            release(o);
    }
}

// Near an axis a line is moved to the mean of its two ends across that axis, and its extent along
// the axis is kept.
TEST_F(ShapeRecognitionTest, TheBeautifierLaysNearlyLevelAndUprightLinesOntoTheirAxis)
{
    // Rises 5 over 100, about 3 degrees, and is expected at the mean height 2.5. The slanted line,
    // at about 17 degrees, must stay untouched.
    const Points almostLevel = linePoints({0, 0}, {100, 5});
    const Points almostUpright = linePoints({0, 0}, {3, 100});
    const Points slanted = linePoints({0, 0}, {100, 30});
    const Points arrow = joined({linePoints({0, 0}, {100, 4}), {{95.7f, 6.5f}}});
    // The first leg rises only 2 over 50, which would be near enough to level for a line of its
    // own. As part of a polyline it must not move, or it would come away from the second leg at
    // (50, 2).
    const Points vee = joined({linePoints({0, 0}, {50, 2}), linePoints({50, 2}, {50, 60})});

    const std::vector<ReadSegment> tidy =
        recognizeWith({almostLevel, almostUpright, slanted, arrow, vee}, 0.5f, 0.5f, 0.5f);
    ASSERT_EQ(tidy.size(), 5u);
    expectValues(tidy[0].candidates[0].primitives[0], {0, 2.5f, 100, 2.5f}, "almost level");
    expectValues(tidy[1].candidates[0].primitives[0], {1.5f, 0, 1.5f, 100}, "almost upright");
    expectValues(tidy[2].candidates[0].primitives[0], {0, 0, 100, 30}, "slanted stays");
    ASSERT_EQ(labelsOf(tidy[3]), (Labels{"arrow", "reject"}));
    const auto& head = tidy[3].candidates[0].primitives[0];
    expectValues(head, {0, 2, 100, 2}, "arrow");
    EXPECT_EQ(head.angles[0], 0.0f) << "its head turns with it";
    EXPECT_EQ(head.angles[1], 0.0f);
    ASSERT_EQ(labelsOf(tidy[4]), (Labels{"polyline", "reject"}));
    expectValues(tidy[4].candidates[0].primitives[0], {0, 0, 50, 2}, "a polyline keeps its corner");

    // Same stroke with strength 0: the ends stay at heights 0 and 5, so the shift seen above comes
    // from the alignment setting.
    const std::vector<ReadSegment> asDrawn = recognizeWith({almostLevel}, 0.5f, 0.5f, 0.0f);
    expectValues(asDrawn[0].candidates[0].primitives[0], {0, 0, 100, 5}, "no alignment strength");
}

// The beautifier works on segments that a recognizer has made. Without any, the run still succeeds
// and makes none itself.
TEST_F(ShapeRecognitionTest, ABeautifierBeforeAnyRecognitionChangesNothing)
{
    qzObject resource = shapeResource();
    qzObject beautifier = newObject(QZ_T_SHAPE_BEAUTIFIER);
    EXPECT_EQ(attachments->attach(engine, beautifier, resource), 1);
    qzObject document = newObject(QZ_T_SHAPE_DOCUMENT);
    // Nearly level, so that it is a stroke the beautifier would move if it had a segment.
    addStrokes(document, {linePoints({0, 0}, {100, 1})});
    EXPECT_EQ(processes->process(engine, beautifier, document, nullptr, nullptr), 1);
    EXPECT_EQ(documents->segmentCount(engine, document), 0);
    for (qzObject o : {document, beautifier, resource})
        release(o);
}

// With no strokes the run yields an empty list of segments.
TEST_F(ShapeRecognitionTest, AnEmptyDocumentHasNoSegments)
{
    EXPECT_TRUE(recognizeWith({}).empty());
}

} // namespace
