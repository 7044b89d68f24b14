// How shape results read in their tree and look on the page, without a
// display: item texts and the ink ranges read back from them, the point of
// an ellipse at an angle, and the painter calls of each candidate kind.
#include "kinds/shape/shape_drawing.h"

#include "document/stroke_list.h"
#include "tests/document/recording.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace quillane;
using quillane::testing::numberText;
using quillane::testing::pointText;
using quillane::testing::RecordingPainter;

namespace {

// The pairs follow the primitive's two ends: slot 0 of the decorations and of the angles belongs
// to the start, slot 1 to the end. Lines take four values (x and y of each end), arcs seven:
// centre, minimum and maximum radius, orientation, start angle and sweep.
ShapePrimitive primitive(std::int32_t kind, std::vector<float> values, std::array<std::int32_t, 2> decorations = {},
                         std::array<float, 2> angles = {})
{
    ShapePrimitive p;
    p.kind = kind;
    // The copy has no length check, so a caller must not pass more values than the array holds.
    std::copy(values.begin(), values.end(), p.values);
    p.decorations[0] = decorations[0];
    p.decorations[1] = decorations[1];
    p.tangentAngles[0] = angles[0];
    p.tangentAngles[1] = angles[1];
    return p;
}

// One stroke list of two level strokes, five points each at x = 0, 10, 20, 30, 40, the first at y
// = 0 and the second at y = 10. The ink expected of rejects below is worked out from these points,
// so a change here changes those texts.
std::vector<StrokeList> ink()
{
    StrokeList strokes;
    for (int s = 0; s < 2; ++s) {
        Stroke stroke;
        for (int k = 0; k < 5; ++k)
            stroke.push_back({10.0f * k, 10.0f * s});
        strokes.append(stroke);
    }
    return {strokes};
}

// Each call has a painter of its own, so the list returned holds the calls of this one candidate,
// in the order they were made, and pen changes count as calls too.
std::vector<std::string> drawn(const ShapeSegment& segment, const ShapeCandidate& candidate, bool highlighted,
                               bool emphasis)
{
    RecordingPainter painter;
    const std::vector<StrokeList> strokes = ink();
    ShapeDrawing(painter, strokes).drawCandidate(segment, candidate, highlighted, emphasis);
    return painter.calls;
}

} // namespace

TEST(ShapeTexts, ItemTextsOfCandidatesPrimitivesAndRanges)
{
    ShapeCandidate circle;
    circle.label = "circle";
    circle.score = 0.9f;
    // Has more digits than the text shows: three decimals make it 0.457, so the score is rounded,
    // not cut.
    circle.normalizedScore = 0.45678f;
    EXPECT_EQ(candidateText(circle, false), L"circle    (rs: 0.900, nrs: 0.457)");
    EXPECT_EQ(candidateText(circle, true), L"* circle    (rs: 0.900, nrs: 0.457)");
    // A candidate nobody filled in has no label and -1 for both scores; the four spaces after the
    // label stay.
    EXPECT_EQ(candidateText(ShapeCandidate(), false), L"    (rs: -1.000, nrs: -1.000)");
    EXPECT_EQ(segmentText(3), L"Segment 3");

    // 3.125 is exact in binary and lies halfway between two texts, and it is expected to go to the
    // even digit, 3.12.
    EXPECT_EQ(primitiveText(primitive(ShapePrimitive::line, {1, 2.5f, 3.125f, -4})),
              L"line: (1.00, 2.50), (3.12, -4.00)\n");
    // Of a decorated line only the heads are told, not the line itself. The decorations {0, 1}
    // leave the start bare, so the one head sits at the end point (3, 4).
    EXPECT_EQ(primitiveText(primitive(ShapePrimitive::decoratedLine, {1, 2, 3, 4}, {0, 1}, {0.5f, 0.25f})),
              L"arrow head: (3.00, 4.00), 0.50\n");
    const std::wstring arc = L"elliptic arc: (center.x=10.00, center.y=20.00), minRadius=3.00, maxRadius=6.00, "
                             L"orientation=0.25, startAngle=1.00, sweepAngle=-2.00, \n";
    EXPECT_EQ(primitiveText(primitive(ShapePrimitive::arc, {10, 20, 3, 6, 0.25f, 1, -2})), arc);
    // The heads of a decorated arc leave no trace in its text: it reads exactly as the plain arc,
    // trailing comma and space included.
    EXPECT_EQ(primitiveText(primitive(ShapePrimitive::decoratedArc, {10, 20, 3, 6, 0.25f, 1, -2}, {1, 1})), arc);

    // The first point is rounded down and the last one up, so the text never covers less than the
    // range: 3.2 to 16.5 reads 3 to 17, while the whole number 41 stays.
    EXPECT_EQ(inkRangesText({{0, 0.0f, 41.0f}, {1, 3.2f, 16.5f}}), L"Shape Ink range: 0:0 - 0:41, 1:3 - 1:17");
    EXPECT_EQ(inkRangesText({{2, 2.4f, 7.2f}}), L"Shape Ink range: 2:2 - 2:8");
}

TEST(ShapeTexts, InkRangesReadBackFromItemTexts)
{
    struct Case {
        std::wstring text;
        std::vector<ShapeInkRange> ranges;
    };
    // Traced for "2:4 - :9, :5 - 3:": the first range lacks its right stroke and stays with 2,
    // giving {2, 4, 9}; the second starts at 5, takes stroke 3 from its right end and, having no
    // last point, keeps the 9 from before. A range with no readable number at all yields nothing,
    // and words ahead of the prefix are passed over.
    const Case cases[] = {
        // The fractions are lost.
        {inkRangesText({{0, 0.0f, 41.0f}, {1, 3.2f, 16.5f}}), {{0, 0, 41}, {1, 3, 17}}},
        {L"Segment 0", {}},
        {L"Shape Ink range:", {}},
        // Parts left out repeat the range before; the right end's stroke wins.
        {L"Shape Ink range: 2:4 - :9, :5 - 3:", {{2, 4, 9}, {3, 5, 9}}},
        {L"Shape Ink range: 1:2 - 3:4", {{3, 2, 4}}},
        {L"Shape Ink range: x:y - z:w, 4:1 - 4:2", {{4, 1, 2}}},
        {L"Erased: Shape Ink range: 7:0 - 7:3", {{7, 0, 3}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInkRangesText(c.text), c.ranges) << std::string(c.text.begin(), c.text.end());
}

TEST(ShapeTexts, EllipsePointAtAnAngle)
{
    const float pi = 3.14159265f;
    struct Case {
        float a, b, phi, theta;
        Point expected;
    };
    // The angle is the one seen from the centre, counted from phi, not the ellipse's own
    // parameter. For radii 2 and 4 at pi / 4 the parameter t has tan t = 4 / 2 = 2, which puts the
    // point near (11.79, 21.79), equally far from the centre in x and y.
    const Case cases[] = {
        {5, 5, 0, pi / 3, {10 + 5 * 0.5f, 20 + 5 * std::sqrt(3.0f) / 2}},  // a circle
        {2, 4, 0, 0, {14, 20}},                                           // the maximum radius lies along phi
        {2, 4, 0, pi / 2, {10, 22}},
        {2, 4, pi / 2, 0, {10, 24}},
        {2, 4, 0, pi / 4, {10 + 4 * std::cos(std::atan(2.0f)), 20 + 2 * std::sin(std::atan(2.0f))}},
    };
    for (const Case& c : cases) {
        const Point p = ellipsePointAtAngle({10, 20}, c.a, c.b, c.phi, c.theta);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.theta;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.theta;
    }
}

// Emphasis chooses between red and blue, the highlight between the strong and the weaker shade.
TEST(ShapeDrawing, PenColoursFollowHighlightAndEmphasis)
{
    EXPECT_EQ(shapePenColour(true, true), 0xFF0000);
    EXPECT_EQ(shapePenColour(true, false), 0x0000A0);
    EXPECT_EQ(shapePenColour(false, true), 0x7F0000);
    EXPECT_EQ(shapePenColour(false, false), 0x7878A0);
}

TEST(ShapeDrawing, PrimitivesAreDrawnWithTheirArrowHeads)
{
    ShapeSegment segment;
    ShapeCandidate shape;
    shape.label = "arrow";
    // Only a decoration of 1 gives a head: the 2 at the end of the last line draws none. A head's
    // length argument is the length of its line, 50 for (30, 40) and 10 for (6, 8), and its angle
    // comes from the slot of its own end.
    shape.primitives = {primitive(ShapePrimitive::line, {0, 0, 3, 4}),
                        primitive(ShapePrimitive::decoratedLine, {0, 0, 30, 40}, {0, 1}, {0.5f, 0.75f}),
                        primitive(ShapePrimitive::decoratedLine, {0, 0, 6, 8}, {1, 2}, {0.5f, 0.75f})};
    EXPECT_EQ(drawn(segment, shape, false, false),
              (std::vector<std::string>{"pen 7878a0 1 solid", "line (0 0) (3 4)", "line (0 0) (30 40)",
                                        "arrow (30 40) 0.75 50", "line (0 0) (6 8)", "arrow (0 0) 0.5 10"}));

    // The arc with the maximum radius as x radius; the heads' length is the
    // swept share of the ellipse's perimeter.
    const float a = 3, b = 6, sweep = -3.14159265f;
    ShapeCandidate arc;
    arc.label = "arc";
    arc.primitives = {primitive(ShapePrimitive::arc, {10, 20, a, b, 0, 0, 1}),
                      primitive(ShapePrimitive::decoratedArc, {10, 20, a, b, 0, 0, sweep}, {1, 1}, {0.25f, 1.25f})};
    // Ramanujan's approximation of the perimeter: with radii 3 and 6 it is pi * (27 - sqrt(15 *
    // 21)), about 29.07, and half a turn takes half of that, about 14.53. The sweep is negative,
    // so its sign has to go before the share is taken.
    const float length = static_cast<float>(3.1415927 * (3 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b))) *
                                            (std::fabs(sweep) / 6.2831855));
    // The second head sits at start angle plus sweep, here half a turn from the first, close to
    // (4, 20).
    const Point end = ellipsePointAtAngle({10, 20}, a, b, 0, sweep);
    EXPECT_EQ(drawn(segment, arc, true, true),
              (std::vector<std::string>{"pen ff0000 1 solid", "arc (10 20) 6 3 0 0 1", "arc (10 20) 6 3 0 0 -3.14159",
                                        "arrow (16 20) 0.25 " + numberText(length),
                                        "arrow " + pointText(end) + " 1.25 " + numberText(length)}));

    // An arc of no size is left out: its heads would sit at 0/0.
    ShapeCandidate flat;
    flat.label = "arc";
    flat.primitives = {primitive(ShapePrimitive::decoratedArc, {10, 20, 0, 6, 0, 0, 1}, {1, 1})};
    // The pen is set before the primitives are looked at, so that one call remains.
    EXPECT_EQ(drawn(segment, flat, false, true), std::vector<std::string>{"pen 7f0000 1 solid"});
}

TEST(ShapeDrawing, RejectsScratchOutsAndErasuresShowTheirSegmentsInk)
{
    ShapeSegment segment;
    // Drawn ink is widened to whole points as in the range texts: 1.5 to 2.2 becomes points 1 to
    // 3. A range whose stroke does not exist is skipped without a call.
    segment.inkRanges = {{0, 1.5f, 2.2f}, {5, 0, 3}};  // the second names no stroke of the ink
    for (const char* label : {"reject", "scratch-out", "erased"}) {
        ShapeCandidate candidate;
        candidate.label = label;
        // Present to show that it is passed over: for these three labels the ink is drawn instead
        // of the primitives.
        candidate.primitives = {primitive(ShapePrimitive::line, {0, 0, 1, 1})};
        const std::vector<std::string> calls = drawn(segment, candidate, true, false);
        // Fatal, because the lines below index the list.
        ASSERT_EQ(calls.size(), 3u) << label;
        EXPECT_EQ(calls[0], "pen a0 1 solid");
        EXPECT_EQ(calls[1], "pen a0 1 solid");
        // Points 1 to 3 of the first stroke.
        EXPECT_EQ(calls[2], "polyline (10 0) (20 0) (30 0)") << label;
    }
}

TEST(ShapeDrawing, SelectedCandidatesOfEverySegment)
{
    ShapeCandidate line;
    line.label = "line";
    line.primitives = {primitive(ShapePrimitive::line, {0, 0, 1, 1})};
    ShapeCandidate other;
    other.label = "polyline";
    other.primitives = {primitive(ShapePrimitive::line, {5, 5, 6, 6})};
    ShapeSegment first;
    first.candidates = {other, line};
    first.selectedCandidate = 1;
    ShapeSegment outside = first;
    // One past the last of the two candidates. Such a segment does not even set the pen, which is
    // why a single pen call is expected below.
    outside.selectedCandidate = 2;  // draws nothing
    RecordingPainter painter;
    const std::vector<StrokeList> strokes = ink();
    ShapeDrawing(painter, strokes).drawSelectedCandidates({first, outside}, false);
    EXPECT_EQ(painter.calls, (std::vector<std::string>{"pen 7878a0 1 solid", "line (0 0) (1 1)"}));
}
