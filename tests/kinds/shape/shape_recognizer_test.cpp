// The shape recognizer on scripts: which fields it recognizes, the engine
// objects and calls its lines and field ends make, the settings it writes,
// the primitives the default recognition gives for drawn shapes, and the
// messages of its failures.
#include "tests/kinds/shape/shape_kind_fixture.h"
#include "tests/document/carried_line.h"

#include "engine/include/qz_engine_shape.h"
#include "recognition/engine_calls.h"

using namespace quillane;
using qztest::arrow;
using qztest::round;
using qztest::straight;
using qztest::strokeLine;
using qztest::widePath;

namespace {

using Labels = std::vector<std::string>;

// Keeps the order of the candidates, so comparing the list also checks that the recognized shape
// stands ahead of the reject.
Labels labelsOf(const ShapeSegment& segment)
{
    Labels labels;
    for (const ShapeCandidate& candidate : segment.candidates)
        labels.push_back(candidate.label);
    return labels;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ShapeRecognizerTest : public qztest::ShapeKindTest {};

} // namespace

TEST_F(ShapeRecognizerTest, DrawnLineCircleAndArrowBecomeTheirPrimitives)
{
    // The script has no StartField and no EndField, yet its lines make one field: the result has
    // the fixed name "Field" and an empty label.
    ASSERT_EQ(runShape(L"AddResource shapes.res\n" + strokeLine(straight({10, 10}, {110, 10})) +
                       strokeLine(round({200, 50}, 40, 40)) + strokeLine(arrow({300, 100}, {360, 20}))),
              "");
    ASSERT_EQ(context->resultCount(), 1u);
    const ShapeRecognitionResult& result = shapeResult(0);
    EXPECT_EQ(result.name(), L"Field");
    EXPECT_EQ(result.label(), L"");
    EXPECT_GE(result.score(), 0.0);  // the time the engine took
    EXPECT_FALSE(result.isEmpty());
    // All strokes of a field stand in a single stroke list, and the stroke numbers in the ink
    // ranges count within it.
    ASSERT_EQ(result.ink().size(), 1u);
    EXPECT_EQ(result.ink()[0].size(), 3u);

    const auto& segments = result.segments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(labelsOf(segments[0]), (Labels{"line", "reject"}));
    EXPECT_EQ(labelsOf(segments[1]), (Labels{"circle", "reject"}));
    EXPECT_EQ(labelsOf(segments[2]), (Labels{"arrow", "reject"}));
    // The engine's answer is one segment per stroke in the order drawn, so segment s must name
    // stroke s. The reject candidate closes each list with both scores at 1 and no primitives.
    for (std::int32_t s = 0; s < 3; ++s) {
        EXPECT_EQ(segments[s].selectedCandidate, 0);
        ASSERT_EQ(segments[s].inkRanges.size(), 1u);
        EXPECT_EQ(segments[s].inkRanges[0].stroke, s);
        EXPECT_FLOAT_EQ(segments[s].candidates[0].score, 0.9f);
        const ShapeCandidate& reject = segments[s].candidates[1];
        EXPECT_EQ(reject.score, 1.0f);
        EXPECT_EQ(reject.normalizedScore, 1.0f);
        EXPECT_TRUE(reject.primitives.empty());
    }
    // Points are numbered from 0: a line drawn in 20 steps has 21 points and ends at number 20.
    EXPECT_EQ(segments[0].inkRanges[0].lastPoint, 20.0f);

    // The checked access throws on an empty list, so a shape without primitives fails the test
    // instead of reading past the end.
    const ShapePrimitive& line = segments[0].candidates[0].primitives.at(0);
    EXPECT_EQ(line.kind, ShapePrimitive::line);
    // Snapped level by the beautifier; within a hair of the drawn ends.
    EXPECT_NEAR(line.values[0], 10, 0.01);
    EXPECT_NEAR(line.values[1], 10, 0.01);
    EXPECT_NEAR(line.values[2], 110, 0.01);
    EXPECT_NEAR(line.values[3], 10, 0.01);

    // A circle has no kind of its own: it is an arc with two equal radii and a sweep of a full
    // turn.
    const ShapePrimitive& circle = segments[1].candidates[0].primitives.at(0);
    EXPECT_EQ(circle.kind, ShapePrimitive::arc);
    EXPECT_NEAR(circle.values[0], 200, 0.5);
    EXPECT_NEAR(circle.values[1], 50, 0.5);
    EXPECT_NEAR(circle.values[2], 40, 0.5);
    EXPECT_NEAR(circle.values[3], 40, 0.5);
    EXPECT_NEAR(circle.values[6], 6.2831855, 1e-4);

    // The arrow is one decorated line with a head at its end only. The head's angle is the
    // direction of the shaft: from (300, 100) to (360, 20) is 60 across and -80 down, so
    // atan2(-80, 60), about -0.927. The end itself is compared loosely, as the stroke turns back a
    // little after its tip.
    const ShapePrimitive& head = segments[2].candidates[0].primitives.at(0);
    EXPECT_EQ(head.kind, ShapePrimitive::decoratedLine);
    EXPECT_EQ(head.decorations[0], 0);
    EXPECT_EQ(head.decorations[1], 1);
    EXPECT_NEAR(head.values[0], 300, 0.01);
    EXPECT_NEAR(head.values[3], 20, 1.0);
    EXPECT_NEAR(head.tangentAngles[1], std::atan2(-80.0, 60.0), 1e-4);
}

TEST_F(ShapeRecognizerTest, OnlyFieldsWithAResourceAndAStrokeAreRecognized)
{
    // Tracing must be on before the run, or the calls that make the objects are not recorded.
    traceCalls();
    const std::wstring stroke = strokeLine(straight({0, 0}, {50, 0}));
    // Five fields, of which the last two have both a resource and a stroke. No EndField stands
    // between them: a StartField also ends the field before it.
    ASSERT_EQ(runShape(L"endfield\n"                                       // nothing at all
                       L"StartField resourced\nAddResource shapes.res\n"    // no stroke
                       L"StartField inked\n" + stroke +                     // no resource
                       L"StartField both\nAddResource shapes.res\n" + stroke +
                       L"StartField again\nAddResource shapes.res\n" + stroke),  // closed by the run's EndField
              "");
    EXPECT_EQ(context->resultCount(), 2u);
    // Every field makes its own objects: two fields' resources, three documents.
    EXPECT_EQ(traced("qzCreateObject"),
              (std::vector<std::string>{"qzCreateObject 4002 ->", "qzCreateObject 4003 ->", "qzCreateObject 4004 ->",
                                        "qzCreateObject 4002 ->", "qzCreateObject 4003 ->", "qzCreateObject 4004 ->",
                                        "qzCreateObject 4002 ->", "qzCreateObject 4003 ->",
                                        "qzCreateObject 4004 ->"}));
    EXPECT_EQ(traced("4111/0").size(), 4u);  // recognizer and beautifier, twice
    // The fixture's teardown finds every object of every field released but
    // the results' documents, which go with the context.
}

TEST_F(ShapeRecognizerTest, AnEmptyStrokeJoinsTheInkButIsNotSent)
{
    traceCalls();
    // The 7 after "addstroke2" is not a coordinate: the six numbers behind it make the three
    // points. The last line has two whole numbers for a point and a lone 6.
    ASSERT_EQ(runShape(L"AddResource shapes.res\nAddStroke\naddstroke2 7 0 0 30 0 60 0\nAddStroke 5 5 6"), "");
    ASSERT_EQ(context->resultCount(), 1u);
    const ShapeRecognitionResult& result = shapeResult(0);
    ASSERT_EQ(result.ink().size(), 1u);
    // The x without its y is dropped.
    EXPECT_EQ(result.ink()[0], (StrokeList{Stroke(), Stroke{{0, 0}, {30, 0}, {60, 0}}, Stroke{{5, 5}}}));
    // One call for each stroke that has points: three strokes are in the ink, two reach the
    // engine.
    EXPECT_EQ(traced("4103/1").size(), 2u);
}

TEST_F(ShapeRecognizerTest, SettingsAreWrittenAtTheFieldEndWithoutARangeCheck)
{
    traceCalls();
    // Starts at a value the engine is not expected to give, so a read that never happened would
    // show.
    float alignment = -1.0f;
    float reject = -1.0f;
    // The properties are read while the field's objects are still there. The callback runs for
    // each result and overwrites the same two variables, so after the run they hold what the
    // second field had.
    onResult = [&](RecognitionResult&) {
        const qzEngine e = context->engine().get();
        getEngineProperty(e, shapeRecognizer->getBeautifier(), QZ_PROP_SHAPE_ALIGNMENT_STRENGTH, alignment);
        getEngineProperty(e, shapeRecognizer->getShapeRecognizer(), QZ_PROP_SHAPE_REJECT_SENSITIVITY, reject);
    };
    // Covers a setting given twice, one that is not a number, and one above 100; the second field
    // gives no settings.
    ASSERT_EQ(runShape(L"SetRejectDetectionSensitivity 10\nSetRejectDetectionSensitivity 0\n"
                       L"SetScratchOutDetectionSensitivity 40\nSetBeautifierConnectionStrength x\n"
                       L"SetBeautifierAlignmentStrength 250\nSetBeautifierCongruenceStrength 30\n"
                       L"AddResource shapes.res\n" + strokeLine(straight({0, 0}, {50, 0})) +
                       // The next field starts with nothing set.
                       L"StartField next\nAddResource shapes.res\n" + strokeLine(straight({0, 0}, {50, 0}))),
              "");
    const auto id = [](qzPropertyId property) { return "qzSetProperty " + std::to_string(property) + " 4 -> 1"; };
    // Four writes for six lines. The two reject lines end in one write, the strength "x" in none,
    // and the second field adds nothing. The order is that of the field end, not of the script,
    // where the reject lines come first.
    EXPECT_EQ(traced("qzSetProperty"),
              (std::vector<std::string>{id(QZ_PROP_SHAPE_ALIGNMENT_STRENGTH), id(QZ_PROP_SHAPE_CONGRUENCE_STRENGTH),
                                        id(QZ_PROP_SHAPE_REJECT_SENSITIVITY),
                                        id(QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY)}));
    ASSERT_EQ(context->resultCount(), 2u);
    // The last result's objects had the engine's defaults.
    EXPECT_EQ(alignment, 0.5f);
    EXPECT_EQ(reject, 0.5f);
    // The first field's reject sensitivity of 0 (the second line won) drops the reject candidate.
    EXPECT_EQ(labelsOf(shapeResult(0).segments().at(0)), Labels{"line"});
    // Without a setting the reject candidate is back, so the 0 of the first field did not carry
    // over.
    EXPECT_EQ(labelsOf(shapeResult(1).segments().at(0)), (Labels{"line", "reject"}));

    // Replaced so that only the alignment is read in the run below.
    onResult = [&](RecognitionResult&) {
        getEngineProperty(context->engine().get(), shapeRecognizer->getBeautifier(),
                          QZ_PROP_SHAPE_ALIGNMENT_STRENGTH, alignment);
    };
    // Settings are given in hundredths: 250 reaches the engine as 2.5, neither refused nor cut to
    // 1.
    ASSERT_EQ(runShape(L"SetBeautifierAlignmentStrength 250\nAddResource shapes.res\nAddStroke 0 0 9 9\n"), "");
    EXPECT_EQ(alignment, 2.5f);
}

TEST_F(ShapeRecognizerTest, ModelSensitivitiesMatchLabelsIgnoringCase)
{
    // Slanted but straight, so the engine answers "line" as long as that model is not switched
    // off.
    const std::wstring stroke = strokeLine(straight({0, 0}, {50, 30}));
    struct Case {
        std::wstring lines;
        std::string label;
    };
    // A label is found whatever its case, and the last line for it wins: 0 and then 0.7 leaves the
    // model on. An unknown label, a negative value and a line without a label change nothing.
    const Case cases[] = {
        {L"", "line"},
        // A model at 0 is never produced: the straight stroke falls through.
        {L"SetModelDetectionSensitivity 0 LINE\n", "polyline"},
        {L"SetModelDetectionSensitivity 0 line\nSetModelDetectionSensitivity 0.7 Line\n", "line"},
        {L"SetModelDetectionSensitivity 0 hexagon\n", "line"},
        {L"SetModelDetectionSensitivity -1 line\n", "line"},
        {L"SetModelDetectionSensitivity 0\n", "line"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(runShape(c.lines + L"AddResource shapes.res\n" + stroke), "") << narrowToUtf8(c.lines);
        // The fixture keeps its context from one run to the next, so the count also shows that no
        // earlier result is left; otherwise index 0 could be the answer of the case before.
        ASSERT_EQ(context->resultCount(), 1u);
        EXPECT_EQ(shapeResult(0).segments().at(0).candidates.at(0).label, c.label) << narrowToUtf8(c.lines);
    }
}

TEST_F(ShapeRecognizerTest, CommandWordsIgnoreCaseButKeepUnderscores)
{
    // The lines go straight to the recognizer without a script run, so the test makes the context
    // and the recognizer that runShape would have made.
    context = std::make_unique<RecognitionContext>();
    shapeRecognizer = makeShapeRecognizer(*context);
    struct Case {
        std::wstring command;
        bool own;
    };
    // The flag is what processLine returns: true for a command this recognizer takes, false for
    // one it leaves alone. An underscore makes another word, so "Add_ResDir" is not "AddResDir".
    const Case cases[] = {
        {L"ADDRESDIR", true},   {L"Add_ResDir", false}, {L"SETBEAUTIFIERALIGNMENTSTRENGTH", true},
        {L"endField", true},    {L"AddStroke2", true},  {L"createengine", false},
        {L"startinputunit", false}, {L"endinputunit", false}, {L"AddCharacter", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shapeRecognizer->processLine(ScriptLine(c.command, L"")), c.own) << narrowToUtf8(c.command);
    // "AddResource" in capitals loads and attaches like the word itself.
    EXPECT_EQ(qztest::thrownBy([&] {
                  shapeRecognizer->processLine(ScriptLine(L"ADDRESOURCE", widePath(temp.path() / "res/shapes.res")));
              }),
              "nothing thrown");
    // The engine's recognizer object exists once the resource is attached, so this shows that the
    // capitals did the work and were not merely accepted.
    EXPECT_NE(shapeRecognizer->getShapeRecognizer(), nullptr);
    // Declined by its return value, without an exception, although the word differs from a known
    // command by a single underscore.
    EXPECT_FALSE(shapeRecognizer->processLine(ScriptLine(L"Add_Resource", L"shapes.res")));
}

TEST_F(ShapeRecognizerTest, FailuresNameTheirLine)
{
    struct Case {
        std::wstring script;
        std::string message;
    };
    // Each message is the script line as written, a colon, and the cause. The refused library path
    // never gets as far as being opened as an engine.
    const Case cases[] = {
        {L"AddResource missing.res", "AddResource missing.res: Cannot open file missing.res!"},
        // A text resource is no shape knowledge: the engine refuses to attach it.
        {L"AddResource words.res", "AddResource words.res: INVALID_OBJECT!"},
        {L"LoadDravelinEngine /tmp/other.so", "LoadDravelinEngine /tmp/other.so: engine library not allowed!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runShape(c.script), c.message);
        // A line that fails ends the run before its field is recognized, so no result is left
        // behind.
        EXPECT_EQ(context->resultCount(), 0u);
    }
    // The configured library is taken.
    EXPECT_EQ(runShape(L"LoadDravelinEngine " + widePath(qztest::engineLibraryPath())), "");
}

// A stroke line that carries its stroke gives it as carried, without its
// text being read.
TEST_F(ShapeRecognizerTest, StrokeLinesGiveTheStrokeTheyCarry)
{
    Script script = Script::parse(L"AddResource shapes.res\n");
    // The text and the carried stroke differ on purpose: read from the text, the stroke could not
    // have these three points.
    script.append(quillane::testing::carryingLine(2, Stroke{{10, 10}, {60, 10}, {110, 10}}, L"9 90 90"));
    ASSERT_EQ(runShape(script), "");
    ASSERT_EQ(context->resultCount(), 1u);
    EXPECT_EQ(shapeResult(0).ink(), (std::vector<StrokeList>{StrokeList{Stroke{{10, 10}, {60, 10}, {110, 10}}}}));
}
