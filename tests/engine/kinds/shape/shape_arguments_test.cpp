// What the shape objects refuse: strokes the engine cannot take, indexes out
// of range, out pointers that are missing, objects of the wrong kind, and
// settings of the wrong size or owner. Each refusal names its reason and
// changes nothing.
#include "shape_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

using qztest::linePoints;
using qztest::Points;
using qztest::ShapeTest;

namespace {

// Gives each test a fresh set of handles of every kind to misuse. The scripted answer fixes the
// counts that the index checks rely on: one segment with one range, three candidates, two
// primitives in the shape and one erased range.
class ShapeArgumentsTest : public ShapeTest {
protected:
    // A recognized document of one line, its segment, its shape and a reject.
    void SetUp() override
    {
        // Must come first: the engine and the interface pointers used below are set up by the
        // base.
        ShapeTest::SetUp();
        // The order here is the order of the indexes below: candidate 0 is the shape, 1 the
        // scratch-out, 2 the reject; primitive 0 is the line and 1 the arc.
        qzObject resource = shapeAnswer(nlohmann::json::parse(R"([{"ranges": [[0, 0, -1]], "candidates": [
            {"type": 4012, "label": "line", "primitives": [{"line": [0, 0, 1, 1]}, {"arc": [0, 0, 1, 1, 0, 0, 1]}]},
            {"type": 4013, "erased": [[0, 0, 1]]}, {"type": 4015}]}])"));
        recognizer = newObject(QZ_T_SHAPE_RECOGNIZER);
        attachments->attach(engine, recognizer, resource);
        // The attachment is enough for the run below, so the test keeps no handle to the resource.
        release(resource);
        document = newObject(QZ_T_SHAPE_DOCUMENT);
        addStrokes(document, {linePoints({0, 0}, {10, 0})});
        processes->process(engine, recognizer, document, nullptr, nullptr);
        segment = documents->segmentAt(engine, document, 0);
        shape = segments->candidateAt(engine, segment, 0);
        scratch = segments->candidateAt(engine, segment, 1);
        reject = segments->candidateAt(engine, segment, 2);
        line = candidates->primitiveAt(engine, shape, 0);
        arc = candidates->primitiveAt(engine, shape, 1);
        // The arc is the last link of the chain: it exists only if the run, the segment and the
        // shape did, so this one check covers them. When it fails, GoogleTest skips the test body
        // but still calls TearDown.
        ASSERT_NE(arc, nullptr) << std::hex << error();
    }
    void TearDown() override
    {
        // Handles may be null after a failed SetUp, hence the check. Primitives go first, then
        // candidates, segment and document, and the recognizer last.
        for (qzObject o : {arc, line, reject, scratch, shape, segment, document, recognizer})
            if (o)
                release(o);
        // Last, because releasing needs the engine that the base looks after.
        ShapeTest::TearDown();
    }

    // Null from the start, so that TearDown can tell what was never obtained.
    qzObject recognizer = nullptr, document = nullptr, segment = nullptr, shape = nullptr, scratch = nullptr,
             reject = nullptr, line = nullptr, arc = nullptr;
};

// Tries each bad stroke on one document, then adds two good ones and recognizes them. A refused
// stroke that had been stored in part would show up as an extra segment or as different points.
TEST_F(ShapeArgumentsTest, StrokesTheDocumentRefuses)
{
    const float xs[4] = {0, 1, 2, 3};
    const float ys[4] = {0, 1, 2, 3};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Points stored as x, y pairs: x starts at float 0 and y at float 1, and a stride of 8 bytes
    // steps over a whole pair.
    const float bad[2][2] = {{0, nan}, {1, inf}};
    // Strides are in bytes, so 4 means tightly packed floats and 3 would make them overlap. The
    // stride beyond 1 MiB is refused even for a single point, where it would never be stepped. The
    // arrays hold only four floats, so the count of 1000001 has to be refused before any point is
    // read.
    const struct {
        const char* what;
        const float* x;
        int32_t xStride;
        const float* y;
        int32_t yStride;
        int32_t count;
        qzErrorCode code;
    } cases[] = {
        {"no points", xs, 4, ys, 4, 0, QZ_E_INVALID_ARGUMENT},
        {"a negative count", xs, 4, ys, 4, -1, QZ_E_INVALID_ARGUMENT},
        {"no x", nullptr, 4, ys, 4, 1, QZ_E_INVALID_ARGUMENT},
        {"no y", xs, 4, nullptr, 4, 1, QZ_E_INVALID_ARGUMENT},
        {"a stride of 0", xs, 0, ys, 4, 2, QZ_E_INVALID_ARGUMENT},
        {"a stride shorter than a float", xs, 4, ys, 3, 2, QZ_E_INVALID_ARGUMENT},
        {"a negative stride", xs, -4, ys, 4, 2, QZ_E_INVALID_ARGUMENT},
        {"a stride beyond 1 MiB", xs, 4, ys, 1024 * 1024 + 1, 1, QZ_E_INVALID_ARGUMENT},
        {"not a number", &bad[0][0], 8, &bad[0][1], 8, 1, QZ_E_INVALID_ARGUMENT},
        {"an infinite coordinate", &bad[0][0], 8, &bad[0][1], 8, 2, QZ_E_INVALID_ARGUMENT},
        {"more than a million points", xs, 4, ys, 4, 1000001, QZ_E_INPUT_LIMIT_EXCEEDED},
    };
    qzObject fresh = newObject(QZ_T_SHAPE_DOCUMENT);
    for (const auto& c : cases) {
        // The error is read right after the call, before the next stroke can replace it.
        EXPECT_EQ(documents->addStroke(engine, fresh, c.x, c.xStride, c.y, c.yStride, c.count), 0) << c.what;
        EXPECT_EQ(error(), c.code) << c.what;
    }
    // Separate arrays, strides of a float: the stroke counts as sent.
    EXPECT_EQ(documents->addStroke(engine, fresh, xs, 4, ys, 4, 4), 1);
    // The same stroke again. Equal strokes are not merged, which is why two segments are expected
    // below.
    EXPECT_EQ(documents->addStroke(engine, fresh, xs, 4, ys, 4, 4), 1);
    // A resource without a scripted answer, so the engine recognizes the strokes itself and the
    // result depends on the points it really stored.
    qzObject resource = shapeResource();
    qzObject own = newObject(QZ_T_SHAPE_RECOGNIZER);
    attachments->attach(engine, own, resource);
    EXPECT_EQ(processes->process(engine, own, fresh, nullptr, nullptr), 1);
    const auto read = readSegments(fresh);
    ASSERT_EQ(read.size(), 2u) << "refused strokes left nothing behind";
    EXPECT_EQ(read[0].candidates[0].label, "line");
    // The line runs from the first point (0, 0) to the last (3, 3), so both arrays were read with
    // the right stride to their ends.
    EXPECT_EQ(read[0].candidates[0].primitives[0].values, (std::vector<float>{0, 0, 3, 3}));
    for (qzObject o : {own, resource, fresh})
        release(o);
}

// Fills a document to its limit with strokes of one point, the smallest count accepted, which
// keeps the total far below the limit on points in a stroke.
TEST_F(ShapeArgumentsTest, NoMoreThanOneHundredThousandStrokes)
{
    qzObject fresh = newObject(QZ_T_SHAPE_DOCUMENT);
    const float xy[2] = {1, 2};
    // ASSERT, so that an early refusal stops at its index and does not report a failure for each
    // remaining stroke.
    for (int i = 0; i < 100000; ++i)
        ASSERT_EQ(documents->addStroke(engine, fresh, &xy[0], 8, &xy[1], 8, 1), 1) << i;
    // Exactly the stroke that was accepted 100000 times, so the number of strokes is the only
    // possible reason for the refusal.
    EXPECT_EQ(documents->addStroke(engine, fresh, &xy[0], 8, &xy[1], 8, 1), 0);
    EXPECT_EQ(error(), QZ_E_INPUT_LIMIT_EXCEEDED);
    release(fresh);
}

// Each case makes one wrong call and compares the result with that call's failure value. The loop
// then reads the error, so every entry checks both the result and the reason.
TEST_F(ShapeArgumentsTest, IndexesOutOfRangeAndMissingOutPointers)
{
    qzInkRangeF range;
    float four[4];
    float angle;
    qzArc a;
    qzDecoratedLine dline;
    qzDecoratedArc darc;
    // The failure value depends on what is returned: null for an object, 0 for a call that fills
    // an out pointer, -1 for a count or an index, -1.0f for a score. The locals above only give
    // the calls somewhere to write and are not read. Indexes are tried at -1 or at the count
    // itself, and missing pointers with a valid index, so that only one thing is wrong. A null
    // object is told apart from one of the wrong kind by its own error.
    const struct {
        const char* what;
        std::function<bool()> fails;
        qzErrorCode code;
    } cases[] = {
        {"segment -1", [&] { return documents->segmentAt(engine, document, -1) == nullptr; }, QZ_E_INDEX_OUT_OF_BOUNDS},
        {"segment 1", [&] { return documents->segmentAt(engine, document, 1) == nullptr; }, QZ_E_INDEX_OUT_OF_BOUNDS},
        {"range 1", [&] { return segments->inkRangeAt(engine, segment, 1, &range) == 0; }, QZ_E_INDEX_OUT_OF_BOUNDS},
        {"range -1", [&] { return segments->inkRangeAt(engine, segment, -1, &range) == 0; }, QZ_E_INDEX_OUT_OF_BOUNDS},
        {"range into nothing", [&] { return segments->inkRangeAt(engine, segment, 0, nullptr) == 0; },
         QZ_E_INVALID_USER_BUFFER},
        {"candidate 3", [&] { return segments->candidateAt(engine, segment, 3) == nullptr; }, QZ_E_INDEX_OUT_OF_BOUNDS},
        {"primitive 2", [&] { return candidates->primitiveAt(engine, shape, 2) == nullptr; }, QZ_E_INDEX_OUT_OF_BOUNDS},
        {"primitive -1", [&] { return candidates->primitiveAt(engine, shape, -1) == nullptr; },
         QZ_E_INDEX_OUT_OF_BOUNDS},
        {"erased 1", [&] { return scratchOuts->erasedRangeAt(engine, scratch, 1, &range) == 0; },
         QZ_E_INDEX_OUT_OF_BOUNDS},
        {"erased into nothing", [&] { return scratchOuts->erasedRangeAt(engine, scratch, 0, nullptr) == 0; },
         QZ_E_INVALID_USER_BUFFER},
        {"line into nothing", [&] { return lines->points(engine, line, nullptr) == 0; }, QZ_E_INVALID_USER_BUFFER},
        {"arc into nothing", [&] { return arcs->arc(engine, arc, nullptr) == 0; }, QZ_E_INVALID_USER_BUFFER},
        // Each primitive answers its own type's interface only.
        {"a line as an arc", [&] { return arcs->arc(engine, line, &a) == 0; }, QZ_E_INVALID_OBJECT},
        {"an arc as a line", [&] { return lines->points(engine, arc, four) == 0; }, QZ_E_INVALID_OBJECT},
        {"a line as decorated", [&] { return decoratedLines->decoratedLine(engine, line, &dline) == 0; },
         QZ_E_INVALID_OBJECT},
        {"a line's tangent", [&] { return decoratedLines->firstTangentAngle(engine, line, &angle) == 0; },
         QZ_E_INVALID_OBJECT},
        {"an arc as decorated", [&] { return decoratedArcs->decoratedArc(engine, arc, &darc) == 0; },
         QZ_E_INVALID_OBJECT},
        {"an arc's tangent", [&] { return decoratedArcs->lastTangentAngle(engine, arc, &angle) == 0; },
         QZ_E_INVALID_OBJECT},
        // Candidates answer by their type too.
        {"a reject's score", [&] { return candidates->score(engine, reject) == -1.0f; }, QZ_E_INVALID_OBJECT},
        {"a scratch-out's primitives", [&] { return candidates->primitiveCount(engine, scratch) == -1; },
         QZ_E_INVALID_OBJECT},
        {"a shape's erased ink", [&] { return scratchOuts->erasedRangeCount(engine, shape) == -1; },
         QZ_E_INVALID_OBJECT},
        {"a reject's label", [&] { return candidates->label(engine, reject) == nullptr; }, QZ_E_INVALID_OBJECT},
        {"a segment as a candidate", [&] { return candidates->normalizedScore(engine, segment) == -1.0f; },
         QZ_E_INVALID_OBJECT},
        {"a document as a segment", [&] { return segments->candidateCount(engine, document) == -1; },
         QZ_E_INVALID_OBJECT},
        {"a segment as a document", [&] { return documents->segmentCount(engine, segment) == -1; },
         QZ_E_INVALID_OBJECT},
        {"no segment", [&] { return segments->selectedCandidateIndex(engine, nullptr) == -1; }, QZ_E_NO_SUCH_OBJECT},
    };
    for (const auto& c : cases) {
        // This must come before the error check: the call is made only when fails() is invoked.
        EXPECT_TRUE(c.fails()) << c.what;
        EXPECT_EQ(error(), c.code) << c.what;
    }
}

// Uses a recognizer and a beautifier with nothing attached for the refused runs, the refused
// attachments and the settings, next to the fixture's recognized document.
TEST_F(ShapeArgumentsTest, RunsAttachmentsAndSettingsThatAreRefused)
{
    qzObject bare = newObject(QZ_T_SHAPE_RECOGNIZER);
    qzObject bareBeautifier = newObject(QZ_T_SHAPE_BEAUTIFIER);
    for (qzObject processor : {bare, bareBeautifier}) {
        // The document is the one SetUp recognized, so it is valid and still has its segment. The
        // missing attachment is the only reason to refuse.
        EXPECT_EQ(processes->process(engine, processor, document, nullptr, nullptr), 0);
        EXPECT_EQ(error(), QZ_E_MISSING_SHAPE_KNOWLEDGE);
    }
    // The segment is the one from SetUp. This differs from a run that fails through a scripted run
    // error, after which no segments are left.
    EXPECT_EQ(documents->segmentCount(engine, document), 1) << "a refused run leaves the last one's segments";

    // Only shape resources attach; a document is no document of a run.
    qzObject text = load(R"({"qzres": 1, "type": "text"})");
    // Three objects that exist but do not fit: a resource of another type, a document and another
    // processor.
    for (qzObject other : {text, document, bareBeautifier}) {
        EXPECT_EQ(attachments->attach(engine, bare, other), 0);
        EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    }
    // Refused objects are not counted, so the recognizer is as bare as before.
    EXPECT_EQ(attachments->attachmentCount(engine, bare), 0);
    // This recognizer has its resource, so the refusal can only be about the document argument:
    // first an object of the wrong kind, then null. After that a document takes the processor's
    // place.
    EXPECT_EQ(processes->process(engine, recognizer, segment, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);
    EXPECT_EQ(processes->process(engine, recognizer, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_NO_SUCH_OBJECT);
    EXPECT_EQ(processes->process(engine, document, document, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);

    // Settings: defaults of 0.5, four bytes, each on its own object's type.
    float value = 0;
    // The two sensitivities belong to the recognizer and the three strengths to the beautifier.
    // Asking the other object gives "no such property" even though the id itself is known.
    for (qzPropertyId id : {QZ_PROP_SHAPE_REJECT_SENSITIVITY, QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY}) {
        EXPECT_EQ(api.GetProperty(engine, bare, id, &value, 4), 1);
        EXPECT_EQ(value, 0.5f);
        EXPECT_EQ(api.GetProperty(engine, bareBeautifier, id, &value, 4), 0);
        EXPECT_EQ(error(), QZ_E_NO_SUCH_PROPERTY);
    }
    for (qzPropertyId id :
         {QZ_PROP_SHAPE_ALIGNMENT_STRENGTH, QZ_PROP_SHAPE_CONGRUENCE_STRENGTH, QZ_PROP_SHAPE_CONNECTION_STRENGTH}) {
        EXPECT_EQ(api.GetProperty(engine, bareBeautifier, id, &value, 4), 1);
        EXPECT_EQ(value, 0.5f);
        // `value` holds a valid 0.5 of the right size here, so only the owner of the setting is
        // wrong.
        EXPECT_EQ(api.SetProperty(engine, bare, id, &value, 4), 0);
        EXPECT_EQ(error(), QZ_E_NO_SUCH_PROPERTY);
    }
    const double wide = 0.5;
    // The same number as the default but in 8 bytes. The size alone decides, and a double is not
    // converted.
    EXPECT_EQ(api.SetProperty(engine, bare, QZ_PROP_SHAPE_REJECT_SENSITIVITY, &wide, sizeof wide), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_SIZE);
    // Far from the default of 0.5, so reading it back shows that it was stored and neither ignored
    // nor clamped.
    setFloat(bare, QZ_PROP_SHAPE_REJECT_SENSITIVITY, 2.5f);
    EXPECT_EQ(api.GetProperty(engine, bare, QZ_PROP_SHAPE_REJECT_SENSITIVITY, &value, 4), 1);
    EXPECT_EQ(value, 2.5f) << "no range is checked";

    // What only the engine makes, and the types of what it made.
    for (qzTypeId type : {qzTypeId{QZ_T_SHAPE_LINE}, qzTypeId{QZ_T_SHAPE_RECOGNIZED}, QZ_T_SHAPE_SEGMENT,
                          QZ_T_SHAPE_LABEL, QZ_T_SHAPE_MODEL}) {
        // These types do exist, so the error is about the missing constructor. Such objects are
        // obtained from a run, a loaded resource or another object.
        EXPECT_EQ(api.CreateObject(engine, type), nullptr) << type;
        EXPECT_EQ(error(), QZ_E_NO_SUCH_CONSTRUCTOR) << type;
    }
    EXPECT_EQ(api.GetType(engine, segment), QZ_T_SHAPE_SEGMENT);
    // candidateAt returned both this and the reject, yet each reports its specific type. That is
    // what lets a caller choose the right interface for a candidate.
    EXPECT_EQ(api.GetType(engine, scratch), qzTypeId{QZ_T_SHAPE_SCRATCH_OUT});
    EXPECT_EQ(api.GetType(engine, reject), qzTypeId{QZ_T_SHAPE_REJECT});
    EXPECT_EQ(api.GetType(engine, arc), qzTypeId{QZ_T_SHAPE_ARC});
    EXPECT_EQ(api.GetType(engine, document), qzTypeId{QZ_T_SHAPE_DOCUMENT});

    // Only what this test made itself; the fixture's handles are released in TearDown.
    for (qzObject o : {text, bareBeautifier, bare})
        release(o);
}

} // namespace
