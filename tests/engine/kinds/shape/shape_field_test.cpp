// One shape field as the application runs it, call for call: the resource
// attached to a recognizer and a beautifier, strokes sent to a document, the
// settings and model sensitivities written, both runs, the document read back
// and kept by the result after everything else is released.
#include "shape_fixture.h"

#include <filesystem>
#include <fstream>

using qztest::joined;
using qztest::linePoints;
using qztest::Points;
using qztest::ReadSegment;
using qztest::ShapeTest;

namespace {

// The engine library sits four levels below the build folder, so the first parent_path drops the
// file name and the next three drop lin-x64, bin and engine.
std::string sampleResource()
{
    // <build>/engine/bin/lin-x64/libDravelinEngine.so -> <build>/resources/
    const auto build =
        std::filesystem::path(qztest::engineLibraryPath()).parent_path().parent_path().parent_path().parent_path();
    // Opened in binary so that the bytes reach the engine untranslated. A file that cannot be
    // opened is not reported here: the iterators are then at their end at once and the result is
    // an empty string, which the caller asserts against.
    std::ifstream in(build / "resources" / "shape.res", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// 21 points, a step of (5, 1) between neighbours, so the last point has index 20. The checks on
// lastPoint below depend on these point counts.
const Points kLine = linePoints({10, 10}, {110, 30});
// 33 points, the last one back at the start (70, 50), so the last index is 32.
const Points kCircle = qztest::ellipsePoints({50, 50}, 20, 20);
// A shaft and a barb of 5 turning back at 150 degrees.
const Points kArrow = joined({linePoints({0, 0}, {100, 0}), {{95.669873f, 2.5f}}});

// The model handle is lent by the recognizer: it is not released by whoever holds this record, and
// it must not be used once the recognizer is gone.
struct ModelInfo {
    std::string label;
    float sensitivity;
    qzObject model;
};

class ShapeFieldTest : public ShapeTest {
protected:
    // The model list as the application reads it before it sets sensitivities.
    std::vector<ModelInfo> shapeModels(qzObject recognizer, float& reject, float& scratchOut) const
    {
        // One charset serves the labels of the whole list and is released once the loop is done.
        qzObject charset = utf8Charset();
        EXPECT_NE(charset, nullptr);
        std::vector<ModelInfo> out;
        const int32_t n = models->modelCount(engine, recognizer);
        EXPECT_GE(n, 0);
        for (int32_t i = 0; i < n; ++i) {
            qzObject model = models->modelAt(engine, recognizer, i);
            EXPECT_NE(model, nullptr);
            // A sensitivity belongs to a pair of recognizer and model, so both go into the call.
            // The handle is kept so that a test can set the sensitivity of the model it finds by
            // label.
            out.push_back({labelOf(model, charset), models->modelSensitivity(engine, recognizer, model), model});
        }
        // The 4 is the size in bytes of the float that receives the value.
        EXPECT_EQ(api.GetProperty(engine, recognizer, QZ_PROP_SHAPE_REJECT_SENSITIVITY, &reject, 4), 1);
        EXPECT_EQ(api.GetProperty(engine, recognizer, QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY, &scratchOut, 4), 1);
        release(charset);
        return out;
    }
};

// The ASSERT leaves this helper alone, not the test that called it. It stands before the loop
// because the loop indexes actual by the length of expected.
void expectNear(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3) << what << " value " << i;
}

TEST_F(ShapeFieldTest, AFieldFromResourceToResultAsTheApplicationSendsIt)
{
    const std::string sample = sampleResource();
    ASSERT_FALSE(sample.empty()) << "the build ships resources/shape.res";
    qzObject resource = load(sample);
    ASSERT_NE(resource, nullptr) << std::hex << error();
    EXPECT_EQ(api.GetType(engine, resource), QZ_T_SHAPE_RESOURCE);

    qzObject recognizer = newObject(QZ_T_SHAPE_RECOGNIZER);
    ASSERT_EQ(attachments->attach(engine, recognizer, resource), 1);
    qzObject beautifier = newObject(QZ_T_SHAPE_BEAUTIFIER);
    ASSERT_EQ(attachments->attach(engine, beautifier, resource), 1);
    // The test gives up its reference before any run, so both processes below have to work from
    // what attach kept.
    release(resource);

    qzObject document = newObject(QZ_T_SHAPE_DOCUMENT);
    EXPECT_EQ(documents->segmentCount(engine, document), 0) << "nothing before a run";
    // The order matters: segment 0 is expected to be the line, 1 the circle and 2 the arrow.
    addStrokes(document, {kLine, kCircle, kArrow});

    // The five settings in the application's order: beautifier, then recognizer.
    setFloat(beautifier, QZ_PROP_SHAPE_ALIGNMENT_STRENGTH, 0.0f);
    setFloat(beautifier, QZ_PROP_SHAPE_CONGRUENCE_STRENGTH, 2.5f);
    setFloat(beautifier, QZ_PROP_SHAPE_CONNECTION_STRENGTH, 0.3f);
    setFloat(recognizer, QZ_PROP_SHAPE_REJECT_SENSITIVITY, 0.4f);
    setFloat(recognizer, QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY, 0.6f);

    // The values read back are compared exactly, since the same float goes in and comes out with
    // no arithmetic between.
    float reject = 0, scratchOut = 0;
    const std::vector<ModelInfo> found = shapeModels(recognizer, reject, scratchOut);
    EXPECT_EQ(reject, 0.4f);
    EXPECT_EQ(scratchOut, 0.6f);
    std::vector<std::string> names;
    for (const ModelInfo& m : found) {
        names.push_back(m.label);
        // The models stay at 0.5 although the recognizer's own two sensitivities were just set to
        // 0.4 and 0.6: the settings are kept apart from the model weights.
        EXPECT_EQ(m.sensitivity, 0.5f) << m.label;
    }
    // The order is part of the check. The list counts from 0, so "line" is found[4], the entry
    // whose weight is changed next.
    EXPECT_EQ(names, (std::vector<std::string>{"arc", "arrow", "circle", "ellipse", "line", "polyline", "rectangle",
                                               "triangle"}));
    // "SetModelDetectionSensitivity 0.75 Line": the application matches the label itself.
    EXPECT_EQ(models->setModelSensitivity(engine, recognizer, found[4].model, 0.75f), 1);
    EXPECT_EQ(models->modelSensitivity(engine, recognizer, found[4].model), 0.75f);

    // The recognizer has to run first, because it is what puts segments into the document for the
    // beautifier to work on.
    EXPECT_EQ(processes->process(engine, recognizer, document, nullptr, nullptr), 1) << std::hex << error();
    EXPECT_EQ(processes->process(engine, beautifier, document, nullptr, nullptr), 1) << std::hex << error();
    // Plain copies, so the checks further down need no engine object to be alive.
    const std::vector<ReadSegment> read = readSegments(document);

    // The result keeps its own reference; the recognizer lets go of everything.
    ASSERT_EQ(api.AcquireObject(engine, document), document);
    // This gives back the reference from newObject. The one from AcquireObject stays and keeps the
    // document readable until the last line of the test.
    release(document);
    release(beautifier);
    release(recognizer);

    // Asserted, not just expected, because the loop below uses the segment index to look into a
    // table of three rows.
    ASSERT_EQ(read.size(), 3u);
    // Values follow the order readPrimitive writes: two end points for a line; centre, both radii,
    // orientation, start and sweep for an arc. The circle's sweep of 6.2831855 is a full turn as a
    // float.
    const struct {
        std::vector<std::string> labels;
        qzTypeId primitive;
        std::vector<float> values;
    } expected[] = {
        {{"line", "reject"}, QZ_T_SHAPE_LINE, {10, 10, 110, 30}},
        {{"circle", "reject"}, QZ_T_SHAPE_ARC, {50, 50, 20, 20, 0, 0, 6.2831855f}},
        {{"arrow", "reject"}, QZ_T_SHAPE_DECORATED_LINE, {0, 0, 100, 0}},
    };
    for (size_t s = 0; s < read.size(); ++s) {
        const ReadSegment& segment = read[s];
        EXPECT_EQ(labelsOf(segment), expected[s].labels) << "segment " << s;
        ASSERT_EQ(segment.ranges.size(), 1u);
        EXPECT_EQ(segment.ranges[0].stroke, static_cast<int32_t>(s));
        EXPECT_EQ(segment.ranges[0].firstPoint, 0.0f);
        // Ranges are in point indices and include both ends, so a stroke of 21, 33 or 22 points
        // ends at 20, 32 or 21. The arrow has 22 because its barb adds one point to the shaft's
        // 21.
        EXPECT_EQ(segment.ranges[0].lastPoint, s == 0 ? 20.0f : s == 1 ? 32.0f : 21.0f);
        EXPECT_EQ(segment.selected, 0);
        // The recognized shape comes first and the reject after it, so index 0 is both the
        // selected candidate and the one with primitives.
        const auto& shape = segment.candidates[0];
        EXPECT_EQ(shape.score, 0.9f);
        EXPECT_EQ(shape.normalizedScore, 0.9f);
        ASSERT_EQ(shape.primitives.size(), 1u) << "segment " << s;
        EXPECT_EQ(shape.primitives[0].type, expected[s].primitive);
        expectNear(shape.primitives[0].values, expected[s].values, expected[s].labels[0].c_str());
    }
    // The barb is at (100, 0), the second end, so that end carries the decoration and the first
    // has none. The barb's own point does not extend the line, and both angles are 0 for a shaft
    // along the x axis.
    const auto& arrow = read[2].candidates[0].primitives[0];
    EXPECT_EQ(arrow.decorations[0], 0);
    EXPECT_EQ(arrow.decorations[1], QZ_SHAPE_DECORATION_ARROW);
    EXPECT_EQ(arrow.angles[0], 0.0f);
    EXPECT_EQ(arrow.angles[1], 0.0f);

    // What the result reads later, with nothing of the field left but its document.
    const std::vector<ReadSegment> again = readSegments(document);
    ASSERT_EQ(again.size(), read.size());
    for (size_t s = 0; s < read.size(); ++s)
        EXPECT_EQ(labelsOf(again[s]), labelsOf(read[s]));
    release(document);
}

TEST_F(ShapeFieldTest, WhatWasHandedOutOutlivesItsProducersAndAnotherRun)
{
    qzObject resource = shapeResource();
    qzObject recognizer = newObject(QZ_T_SHAPE_RECOGNIZER);
    ASSERT_EQ(attachments->attach(engine, recognizer, resource), 1);
    release(resource);
    qzObject document = newObject(QZ_T_SHAPE_DOCUMENT);
    addStrokes(document, {kCircle});
    ASSERT_EQ(processes->process(engine, recognizer, document, nullptr, nullptr), 1);

    // Four handles, one from each level of the document. Each is a reference of its own, given
    // back at the end of the test after the document has gone.
    qzObject segment = documents->segmentAt(engine, document, 0);
    qzObject candidate = segments->candidateAt(engine, segment, 0);
    qzObject label = candidates->label(engine, candidate);
    qzObject primitive = candidates->primitiveAt(engine, candidate, 0);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(primitive, nullptr);

    // A second run over more ink replaces the document's segments ...
    addStrokes(document, {kLine});
    // With a reject sensitivity of 0 the new segments have no reject candidate. That tells the two
    // runs apart: the old segment must still count two candidates while the new circle segment has
    // one.
    setFloat(recognizer, QZ_PROP_SHAPE_REJECT_SENSITIVITY, 0.0f);
    ASSERT_EQ(processes->process(engine, recognizer, document, nullptr, nullptr), 1);
    const std::vector<ReadSegment> now = readSegments(document);
    // addStrokes adds to the ink already there, so the second run covers the circle and the line.
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(labelsOf(now[0]), (std::vector<std::string>{"circle"}));
    EXPECT_EQ(labelsOf(now[1]), (std::vector<std::string>{"line"}));

    // ... and the parts handed out before stay as they were, with their producers gone.
    release(recognizer);
    release(document);
    EXPECT_EQ(segments->candidateCount(engine, segment), 2) << "still with its reject";
    // A null charset is accepted too and still yields the plain text of this label.
    EXPECT_EQ(labelOf(label, nullptr), "circle");
    qzArc arc{};
    EXPECT_EQ(arcs->arc(engine, primitive, &arc), 1);
    EXPECT_NEAR(arc.maxRadius, 20, 1e-3);
    for (qzObject o : {primitive, label, candidate, segment})
        release(o);
}

TEST_F(ShapeFieldTest, ModelsComeFromTheFirstResourceThatNamesAnyAndAreLentNotGiven)
{
    // One resource without models, one with two and one with one. Attached in this order, a count
    // of 2 shows that the second is used: merging would give 3 and taking the last would give 1.
    qzObject plain = shapeResource();
    qzObject named = shapeResource({{"models", {"square", "Star"}}});
    qzObject other = shapeResource({{"models", {"hexagon"}}});
    qzObject recognizer = newObject(QZ_T_SHAPE_RECOGNIZER);
    EXPECT_EQ(models->modelCount(engine, recognizer), 8) << "the engine's own list before any resource";
    for (qzObject r : {plain, named, other}) {
        EXPECT_EQ(attachments->attach(engine, recognizer, r), 1);
        release(r);
    }
    qzObject charset = utf8Charset();
    ASSERT_EQ(models->modelCount(engine, recognizer), 2);
    qzObject first = models->modelAt(engine, recognizer, 0);
    // Names keep the order and the capitals of the resource; they are not sorted.
    EXPECT_EQ(labelOf(first, charset), "square");
    EXPECT_EQ(labelOf(models->modelAt(engine, recognizer, 1), charset), "Star");
    EXPECT_EQ(api.GetType(engine, first), QZ_T_SHAPE_MODEL);
    EXPECT_EQ(models->modelAt(engine, recognizer, 0), first) << "the same model every time";
    // Counted after model 1 has been read once, so the difference shows what a repeated read
    // costs.
    const int32_t alive = liveObjects();
    EXPECT_NE(models->modelAt(engine, recognizer, 1), nullptr);
    EXPECT_EQ(liveObjects(), alive) << "a lent model costs the caller no reference";

    // A model that is not the recognizer's, and weights the engine cannot use.
    qzObject stranger = newObject(QZ_T_SHAPE_RECOGNIZER);
    qzObject foreign = models->modelAt(engine, stranger, 0);
    // Weights below 0 are refused when set, so -1 cannot be mistaken for a real sensitivity. A
    // live model of another recognizer gives a different error from a null one.
    EXPECT_EQ(models->modelSensitivity(engine, recognizer, foreign), -1.0f);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(models->setModelSensitivity(engine, recognizer, foreign, 0.5f), 0);
    EXPECT_EQ(models->modelSensitivity(engine, recognizer, nullptr), -1.0f);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    for (float weight : {-0.5f, NAN, INFINITY}) {
        EXPECT_EQ(models->setModelSensitivity(engine, recognizer, first, weight), 0) << weight;
        EXPECT_EQ(error(), QZ_E_INVALID_ARGUMENT);
    }
    // The refused weights have left the earlier value in place.
    EXPECT_EQ(models->modelSensitivity(engine, recognizer, first), 0.5f);
    EXPECT_EQ(models->modelAt(engine, recognizer, 2), nullptr);
    EXPECT_EQ(error(), QZ_E_INDEX_OUT_OF_BOUNDS);
    EXPECT_EQ(models->modelAt(engine, recognizer, -1), nullptr);
    // A wrong kind of object gives -1, which keeps it distinct from a recognizer with no models.
    EXPECT_EQ(models->modelCount(engine, charset), -1);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);

    release(charset);
    // The stranger has to go as well, or its own models would still be counted below. The handles
    // first and foreign are dead from here on and are not released.
    release(stranger);
    release(recognizer);
    EXPECT_EQ(liveObjects(QZ_T_SHAPE_MODEL), 0) << "models go with their recognizer";
}

} // namespace
