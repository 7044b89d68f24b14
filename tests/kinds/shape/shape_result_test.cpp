// A recognized shape document read back into records: scripted answers give
// every primitive and candidate kind exactly; objects of the wrong kind give
// the readers' messages; the result's hit box and its own document.
#include "tests/kinds/shape/shape_kind_fixture.h"

#include "engine/include/qz_engine_shape.h"
#include "recognition/engine_calls.h"

using namespace quillane;
using nlohmann::json;

namespace {

// Feeds the recognizer scripted engine answers, so the records can be compared exactly instead of
// within the tolerances a drawn shape needs.
class ShapeResultTest : public qztest::ShapeKindTest {
protected:
    // Writes the segments as a resource, runs it on the strokes and returns the only result. The
    // reference points into the context, so it must not be used once the context is gone.
    const ShapeRecognitionResult& recognize(const json& segments, const std::wstring& strokes)
    {
        writeShapeAnswer("answer.res", segments);
        const std::string thrown = runShape(L"AddResource answer.res\n" + strokes);
        // Checks that do not stop the test, since a fatal gtest check needs a function returning
        // void. After a failed run the result is therefore still asked for.
        EXPECT_EQ(thrown, "");
        EXPECT_EQ(context->resultCount(), 1u);
        return shapeResult(0);
    }

    // Reads count values from the start of the array without a check, so count must not exceed its
    // size.
    std::vector<float> values(const ShapePrimitive& primitive, std::size_t count)
    {
        return std::vector<float>(primitive.values, primitive.values + count);
    }
};

// Stroke 0 runs level from (0, 0) to (30, 0), stroke 1 from (0, 10) over (5, 20) to (10, 40). The
// hit tests below depend on these points.
const std::wstring kTwoStrokes = L"AddStroke 0 0 10 0 20 0 30 0\nAddStroke 0 10 5 20 10 40\n";

} // namespace

TEST_F(ShapeResultTest, ScriptedAnswersAreReadExactly)
{
    // The JSON library turns a braced list into an object when every element is a pair beginning
    // with a string, and into an array otherwise. The outermost braces are thus an array of one
    // segment, and each range is a plain array of stroke, first and last point.
    const json segments = {
        {{"ranges", {{0, 0.5, 2.5}, {1, 0, 2}}},
         {"selected", 1},
         {"candidates",
          {{{"type", 4012},
            {"label", "rectangle"},
            {"score", 0.25},
            {"nscore", 0.75},
            {"primitives",
             {{{"line", {1, 2, 3, 4}}},
              {{"dline", {5, 6, 7, 8}}, {"decorations", {1, 7}}, {"angles", {0.5, -0.5}}},
              {{"arc", {10, 20, 3, 6, 0.25, 1, -2}}},
              {{"darc", {11, 21, 4, 8, 0.5, 2, 3}}, {"decorations", {0, 1}}, {"angles", {1.5, 2.5}}}}}},
           {{"type", 4013}, {"erased", {{0, 1, 3}, {1, 0.5, 1.5}}}},
           {{"type", 4014}},
           {{"type", 4015}},
           {{"type", 4012}}}}},
    };
    const ShapeRecognitionResult& result = recognize(segments, kTwoStrokes);
    ASSERT_EQ(result.segments().size(), 1u);
    const ShapeSegment& segment = result.segments()[0];
    // Ranges keep their fractions when read; rounding to whole points is left to those who use
    // them.
    EXPECT_EQ(segment.inkRanges, (std::vector<ShapeInkRange>{{0, 0.5f, 2.5f}, {1, 0.0f, 2.0f}}));
    EXPECT_EQ(segment.selectedCandidate, 1);
    ASSERT_EQ(segment.candidates.size(), 5u);

    const ShapeCandidate& shape = segment.candidates[0];
    EXPECT_EQ(shape.label, "rectangle");
    EXPECT_EQ(shape.score, 0.25f);
    EXPECT_EQ(shape.normalizedScore, 0.75f);
    ASSERT_EQ(shape.primitives.size(), 4u);
    EXPECT_EQ(shape.primitives[0].kind, ShapePrimitive::line);
    // A line fills four of the values. All seven are compared to show that the other three stay
    // zero.
    EXPECT_EQ(values(shape.primitives[0], 7), (std::vector<float>{1, 2, 3, 4, 0, 0, 0}));
    EXPECT_EQ(shape.primitives[1].kind, ShapePrimitive::decoratedLine);
    EXPECT_EQ(values(shape.primitives[1], 4), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(shape.primitives[1].decorations[0], 1);
    EXPECT_EQ(shape.primitives[1].decorations[1], 7);  // kept as read
    EXPECT_EQ(shape.primitives[1].tangentAngles[0], 0.5f);
    EXPECT_EQ(shape.primitives[1].tangentAngles[1], -0.5f);
    EXPECT_EQ(shape.primitives[2].kind, ShapePrimitive::arc);
    // The sweep keeps its sign, so an arc drawn the other way round stays so.
    EXPECT_EQ(values(shape.primitives[2], 7), (std::vector<float>{10, 20, 3, 6, 0.25f, 1, -2}));
    EXPECT_EQ(shape.primitives[3].kind, ShapePrimitive::decoratedArc);
    EXPECT_EQ(values(shape.primitives[3], 7), (std::vector<float>{11, 21, 4, 8, 0.5f, 2, 3}));
    EXPECT_EQ(shape.primitives[3].decorations[1], 1);
    EXPECT_EQ(shape.primitives[3].tangentAngles[1], 2.5f);

    const ShapeCandidate& scratch = segment.candidates[1];
    EXPECT_EQ(scratch.label, "scratch-out");
    // What a scratch-out erases is kept apart from the segment's own ink ranges, which say where
    // the scratch itself was drawn.
    EXPECT_EQ(scratch.erasedRanges, (std::vector<ShapeInkRange>{{0, 1.0f, 3.0f}, {1, 0.5f, 1.5f}}));
    struct Plain {
        std::size_t index;
        std::string label;
    };
    // These three kinds carry no label or scores in the answer; the label comes from the
    // candidate's type, and both scores read as 1.
    for (const Plain& plain : {Plain{1, "scratch-out"}, Plain{2, "erased"}, Plain{3, "reject"}}) {
        const ShapeCandidate& candidate = segment.candidates[plain.index];
        EXPECT_EQ(candidate.label, plain.label);
        EXPECT_EQ(candidate.score, 1.0f);
        EXPECT_EQ(candidate.normalizedScore, 1.0f);
        EXPECT_TRUE(candidate.primitives.empty());
    }
    // A recognized shape without a label reads as the empty text.
    EXPECT_EQ(segment.candidates[4].label, "");
    EXPECT_TRUE(segment.candidates[4].primitives.empty());
}

TEST_F(ShapeResultTest, ResultHitsTheBoxOfItsSegmentsInkEdgesIncluded)
{
    // The second stroke's points 0 to 1 only, from a range 0.2 .. 0.6.
    const json segments = {{{"ranges", {{0, 1, 2}}}, {"candidates", {{{"type", 4015}}}}},
                           {{"ranges", {{1, 0.2, 0.6}}}, {"candidates", {{{"type", 4015}}}}}};
    // The first segment covers (10, 0) to (20, 0), the second (0, 10) to (5, 20), and the result's
    // box is the one around both: 0 to 20 in x and in y.
    const ShapeRecognitionResult& result = recognize(segments, kTwoStrokes);
    struct Case {
        Point point;
        bool inside;
    };
    // The point (0, 20) is a hit although no ink lies there, since the box counts and not the
    // strokes. (30, 0) and (10, 40) are points of the ink but outside the segments' ranges, so
    // they miss.
    const Case cases[] = {
        {{10, 0}, true},   {{20, 0}, true},   {{5, 20}, true},   {{0, 20}, true},  // corners and edges
        {{30, 0}, false},  {{10, 40}, false}, {{20, 20.5f}, false}, {{-0.1f, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(result.containsPoint(c.point), c.inside) << c.point.x << " " << c.point.y;

    // 0.4 goes down to point 0 and 1.2 up to point 2, so the box reaches x = 20.
    const std::vector<ShapeInkRange> fractional{{0, 0.4f, 1.2f}};
    const FloatBox box = result.inkRangesBoundingBox(fractional);
    EXPECT_EQ(box.x, 0.0f);  // points 0 to 2 of the stroke
    EXPECT_EQ(box.width, 20.0f);
    // A range naming a stroke the ink does not have adds nothing, and a box to which nothing was
    // added stays unset.
    EXPECT_TRUE(result.inkRangesBoundingBox({{5, 0, 1}}).isUnset());
}

TEST_F(ShapeResultTest, NoSegmentMeansNoHit)
{
    // An explicit empty array, as a default-made JSON value would be null and not a list without
    // segments.
    const ShapeRecognitionResult& result = recognize(json::array(), kTwoStrokes);
    EXPECT_TRUE(result.segments().empty());
    EXPECT_FALSE(result.isEmpty());
    // All three points lie on the strokes: ink that belongs to no segment cannot be hit.
    for (const Point point : {Point{0, 0}, Point{10, 0}, Point{5, 20}})
        EXPECT_FALSE(result.containsPoint(point));
}

TEST_F(ShapeResultTest, ResultKeepsItsDocumentAfterTheRun)
{
    const ShapeRecognitionResult& result = recognize(json::array(), kTwoStrokes);
    // With the recognizer and its engine objects gone, the document lives on only if the result
    // holds it itself. The type is then asked of the engine to show that the object still answers.
    shapeRecognizer.reset();
    const qzEngine e = context->engine().get();
    ASSERT_NE(result.document().object(), nullptr);
    EXPECT_EQ(engineApi().qzGetType(e, result.document().object()), QZ_T_SHAPE_DOCUMENT);
}

TEST_F(ShapeResultTest, ReadersNameTheStepThatFailed)
{
    context = std::make_unique<RecognitionContext>();
    const EngineHandle& engine = context->engine();
    const qzEngine e = engine.get();
    // A real engine object of the wrong type: the engine can refuse each question about it, and
    // the readers have to turn that refusal into a message.
    const EngineObjectRef beautifier = createCheckedEngineObject(engine, QZ_T_SHAPE_BEAUTIFIER);
    std::vector<ShapeSegment> segments;
    EXPECT_EQ(qztest::thrownBy([&] { readShapeSegments(e, beautifier.object(), segments); }),
              "getShapeDocument() getSegmentCount() failed");
    ShapeSegment segment;
    // A negative count is the engine's sign of failure and must be caught before it is used as a
    // loop bound or a size; the message repeats it.
    EXPECT_EQ(qztest::thrownBy([&] { getShapeDocument(e, beautifier.object(), segment); }),
              "getShapeDocument() getInkRangeCount() returned -1 ink ranges");
    ShapeModelList models;
    EXPECT_EQ(qztest::thrownBy([&] { getShapeModels(e, beautifier.object(), models); }),
              "getShapeModels(): getModelCount() failed");
    // The label reader is the exception: it gives the empty text instead of throwing, just as for
    // a shape that has no label.
    EXPECT_EQ(getCandidateLabel(e, beautifier.object()), "");
}

TEST_F(ShapeResultTest, ModelListHasTheEnginesModelsAndSensitivities)
{
    context = std::make_unique<RecognitionContext>();
    const EngineHandle& engine = context->engine();
    const qzEngine e = engine.get();
    const EngineObjectRef recognizer = createCheckedEngineObject(engine, QZ_T_SHAPE_RECOGNIZER);
    // Moved away from the default of 0.5 so that the two sensitivities of the list differ; a
    // reader that mixed them up would fail below.
    ASSERT_TRUE(setEngineProperty(e, recognizer.object(), QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY, 0.25f));
    ShapeModelList models;
    getShapeModels(e, recognizer.object(), models);
    std::vector<std::string> labels;
    for (const ShapeModelInfo& model : models.models) {
        labels.push_back(model.label);
        EXPECT_EQ(model.detectionSensitivity, 0.5f);
        EXPECT_NE(model.model, nullptr);
    }
    // The comparison fixes the order as well as the set, so a model added to the engine has to be
    // entered here in its place.
    EXPECT_EQ(labels, (std::vector<std::string>{"arc", "arrow", "circle", "ellipse", "line", "polyline", "rectangle",
                                                "triangle"}));
    EXPECT_EQ(models.rejectSensitivity, 0.5f);
    EXPECT_EQ(models.scratchOutSensitivity, 0.25f);
}
