// Scripted shape answers: a resource's answer comes back exactly (last points
// of -1 resolved against the document, everything else passed through, the
// beautifier leaving it alone), which resource answers, run errors, and the
// answers refused when they are loaded.
#include "shape_fixture.h"

using nlohmann::json;
using qztest::linePoints;
using qztest::Points;
using qztest::ReadSegment;
using qztest::ShapeTest;

namespace {

// Adds nothing to ShapeTest. The engine, the interface pointers and the helpers all come from the
// base, and the class only gives these tests a suite name of their own.
class ShapeAnswerTest : public ShapeTest {};

// Compares floats with == on purpose: a scripted number is stored, not computed, so 2.4 in the
// JSON must equal 2.4f to the bit. A tolerance would hide a value that had been adjusted on the
// way. The checks are EXPECT, so one wrong range reports all its wrong fields, and `what` tells
// which range it was.
void expectRange(const qzInkRangeF& range, int32_t stroke, float first, float last, const char* what)
{
    EXPECT_EQ(range.stroke, stroke) << what;
    EXPECT_EQ(range.firstPoint, first) << what;
    EXPECT_EQ(range.lastPoint, last) << what;
}

// Loads one scripted answer, runs it over two real strokes and compares what is read back field by
// field. The strokes matter only for resolving -1, and the numbers are chosen so that a default, a
// swap or a clamp would show.
TEST_F(ShapeAnswerTest, AScriptedAnswerComesBackExactly)
{
    // The first segment holds all four candidate types, and its second candidate all four
    // primitive kinds. The second segment holds numbers that make no sense for the input, to show
    // that they are kept.
    const json segments = json::parse(R"([
      {"ranges": [[0, 0, -1], [1, 2.4, 7.2]], "selected": 1,
       "candidates": [
         {"type": 4013, "erased": [[1, 0, -1], [5, 0, -1]]},
         {"type": 4012, "label": "arrow", "score": 0.25, "nscore": 0.75,
          "primitives": [{"line": [1, 2, 3, 4]},
                         {"dline": [0, 0.5, 100, 1], "decorations": [1, 7], "angles": [0.01, 3.14]},
                         {"arc": [50, 50, 10, 20, 0.5, 1, 7]},
                         {"darc": [1, 2, 3, 4, 5, 6, -7], "decorations": [0, 1], "angles": [-1, 2]}]},
         {"type": 4012, "label": "cercle d’été"},
         {"type": 4012},
         {"type": 4014}, {"type": 4015}]},
      {"ranges": [[-3, 0, 99]], "selected": 9,
       "candidates": [{"type": 4012, "primitives": [{"arc": [0, 0, 0, 0, 0, 0, 1e6]}]}]}
    ])");
    qzObject resource = shapeAnswer(segments);
    // ASSERT, because everything below needs the resource. The engine's error code is printed in
    // hex.
    ASSERT_NE(resource, nullptr) << std::hex << error();
    // A nearly level line that the beautifier would lay flat were it its own.
    const std::vector<ReadSegment> read =
        recognize(resource, {linePoints({0, 0}, {100, 1}), linePoints({0, 10}, {50, 10}, 10)}, 0.0f, 0.0f, 1.0f);
    release(resource);

    // The sizes are asserted before anything is indexed, so a short result ends the test instead
    // of reading past the end of a vector.
    ASSERT_EQ(read.size(), 2u);
    const ReadSegment& first = read[0];
    ASSERT_EQ(first.ranges.size(), 2u);
    // Stroke 0 is made with the default number of points and its last index is 20. Stroke 1 is
    // made with 10 and ends at index 10, which is what -1 becomes in its erased range further
    // down.
    expectRange(first.ranges[0], 0, 0, 20, "-1 is the last point of stroke 0");
    expectRange(first.ranges[1], 1, 2.4f, 7.2f, "fractions pass through");
    EXPECT_EQ(first.selected, 1);
    // Only "arrow" and "cercle d’été" are labels from the JSON. The names for types 4013, 4014 and
    // 4015 come from the helper, and a shape without a label reads as an empty string. Comparing
    // the whole list also pins the order of the candidates.
    EXPECT_EQ(labelsOf(first),
              (std::vector<std::string>{"scratch-out", "arrow", "cercle d’été", "", "erased", "reject"}));
    ASSERT_EQ(first.candidates[0].erased.size(), 2u);
    expectRange(first.candidates[0].erased[0], 1, 0, 10, "erased -1");
    // The document has strokes 0 and 1 only, so the -1 for stroke 5 has no last point to stand
    // for. It becomes 0 and does not stay -1.
    expectRange(first.candidates[0].erased[1], 5, 0, 0, "a stroke the document lacks ends at 0");

    const auto& arrow = first.candidates[1];
    // 0.25 and 0.75 differ from each other and from the defaults 0.9 and 0.5, so swapped or
    // ignored scores would fail here.
    EXPECT_EQ(arrow.score, 0.25f);
    EXPECT_EQ(arrow.normalizedScore, 0.75f);
    ASSERT_EQ(arrow.primitives.size(), 4u);
    EXPECT_EQ(arrow.primitives[0].type, QZ_T_SHAPE_LINE);
    EXPECT_EQ(arrow.primitives[0].values, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(arrow.primitives[1].type, QZ_T_SHAPE_DECORATED_LINE);
    EXPECT_EQ(arrow.primitives[1].values, (std::vector<float>{0, 0.5f, 100, 1})) << "not beautified";
    EXPECT_EQ(arrow.primitives[1].decorations[0], 1);
    EXPECT_EQ(arrow.primitives[1].decorations[1], 7);
    EXPECT_EQ(arrow.primitives[1].angles[0], 0.01f);
    EXPECT_EQ(arrow.primitives[1].angles[1], 3.14f);
    EXPECT_EQ(arrow.primitives[2].type, QZ_T_SHAPE_ARC);
    EXPECT_EQ(arrow.primitives[2].values, (std::vector<float>{50, 50, 10, 20, 0.5f, 1, 7}));
    EXPECT_EQ(arrow.primitives[3].type, QZ_T_SHAPE_DECORATED_ARC);
    EXPECT_EQ(arrow.primitives[3].values, (std::vector<float>{1, 2, 3, 4, 5, 6, -7}));
    EXPECT_EQ(arrow.primitives[3].decorations[1], 1);
    EXPECT_EQ(arrow.primitives[3].angles[0], -1.0f);
    EXPECT_EQ(arrow.primitives[3].angles[1], 2.0f);

    // Defaults: the first shape of a segment scores 0.9, the others 0.5; no label is none.
    EXPECT_EQ(first.candidates[2].score, 0.5f);
    // Neither score is given for this candidate, so both fall back to 0.5: "arrow" comes before it
    // as the segment's first shape.
    EXPECT_EQ(first.candidates[2].normalizedScore, 0.5f);
    EXPECT_TRUE(first.candidates[2].hasLabel);
    // The label text is empty here, as it would be for a label of "". Only hasLabel tells a
    // missing label from an empty one.
    EXPECT_FALSE(first.candidates[3].hasLabel);
    EXPECT_EQ(first.candidates[3].score, 0.5f);

    const ReadSegment& second = read[1];
    // Only -1 is resolved. 99 is not cut to the length of a stroke, and stroke -3 is not taken for
    // a special value.
    expectRange(second.ranges[0], -3, 0, 99, "strokes pass through, even ones the input lacks");
    EXPECT_EQ(second.selected, 9) << "even beyond the candidates";
    // This shape gives no score either, but it is the first in its segment and so gets 0.9.
    EXPECT_EQ(second.candidates[0].score, 0.9f);
    EXPECT_EQ(second.candidates[0].primitives[0].values[6], 1e6f);
}

// Walks the raw interfaces from document to label instead of using the reading helpers, because
// the charset object and the caller's buffer are what is tested here.
TEST_F(ShapeAnswerTest, LabelsInUtf32AndTheBufferProtocol)
{
    // The label is two code points that take 2 and 3 bytes in UTF-8. The expected sizes below
    // follow from that.
    qzObject resource = shapeAnswer(json::parse(R"([{"ranges": [[0, 0, -1]],
        "candidates": [{"type": 4012, "label": "é→"}]}])"));
    qzObject recognizer = newObject(QZ_T_SHAPE_RECOGNIZER);
    attachments->attach(engine, recognizer, resource);
    qzObject document = newObject(QZ_T_SHAPE_DOCUMENT);
    // The document has no strokes at all, yet the run succeeds and yields the scripted segment.
    ASSERT_EQ(processes->process(engine, recognizer, document, nullptr, nullptr), 1);
    qzObject segment = documents->segmentAt(engine, document, 0);
    qzObject candidate = segments->candidateAt(engine, segment, 0);
    qzObject label = candidates->label(engine, candidate);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(api.GetType(engine, label), QZ_T_SHAPE_LABEL);

    const qzCharsetName name{"UTF-32"};
    qzObject utf32 = api.CreateObjectEx(engine, QZ_T_CHARSET, &name, sizeof name);
    const std::string bytes = labelOf(label, utf32);
    // Three units of 4 bytes make 12. The assertion also protects the memcpy below, which reads
    // exactly that many bytes from the string.
    ASSERT_EQ(bytes.size(), 12u) << "a byte-order mark and two code points";
    char32_t units[3];
    // Copied rather than cast, since the bytes of a string need not be aligned for char32_t. The
    // units are then read in the host's byte order; in the other order the mark would not compare
    // equal to U+FEFF.
    std::memcpy(units, bytes.data(), sizeof units);
    EXPECT_EQ(units[0], U'\uFEFF');
    EXPECT_EQ(units[1], U'é');
    EXPECT_EQ(units[2], U'→');

    char small[4];
    qzTextBuffer tooSmall{small, sizeof small};
    // Without a charset object the text is UTF-8: 2 + 3 = 5 bytes, one more than the buffer holds.
    // The call fails but still writes the needed length, so a caller can allocate and ask again.
    EXPECT_EQ(labels->label(engine, label, nullptr, &tooSmall), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    EXPECT_EQ(tooSmall.length, 5u) << "the length needed";
    EXPECT_EQ(labels->label(engine, label, nullptr, nullptr), 0);
    EXPECT_EQ(error(), QZ_E_INVALID_USER_BUFFER);
    qzTextBuffer none{nullptr, 0};
    // The object is of the wrong kind and the buffer has no room; the error reported is the one
    // about the object.
    EXPECT_EQ(labels->label(engine, segment, nullptr, &none), 0) << "a segment has no label";
    EXPECT_EQ(error(), QZ_E_INVALID_OBJECT);

    // Each handle obtained above is released once, with label, candidate and segment going before
    // the document they came from.
    for (qzObject o : {utf32, label, candidate, segment, document, recognizer, resource})
        release(o);
}

// Each case attaches its resources in order to a recognizer and a beautifier and runs both. The
// first answer in that order is used, but a run error in any resource wins over an answer, even
// one attached earlier.
TEST_F(ShapeAnswerTest, TheFirstAttachedAnswerAndTheFirstRunErrorCount)
{
    // The two answers differ only in their label, so the label read back tells which resource
    // answered.
    const json one = json::parse(R"([{"ranges": [[0, 0, 0]], "candidates": [{"type": 4012, "label": "one"}]}])");
    const json two = json::parse(R"([{"ranges": [[0, 0, 0]], "candidates": [{"type": 4012, "label": "two"}]}])");
    // `resources` lists the members of each resource in the order of attachment, and an empty
    // object is a resource with no script. `label` is checked only where the run should succeed. A
    // run error may be given by name or by number.
    const struct {
        const char* what;
        std::vector<json> resources;
        qzErrorCode code;
        std::string label;
    } cases[] = {
        {"no answer: the engine's own", {json::object()}, QZ_E_NO_ERROR, "line"},
        {"the answer of the second",
         {json::object(), {{"answer", {{"kind", "shape"}, {"segments", two}}}}},
         QZ_E_NO_ERROR,
         "two"},
        {"the first of two answers",
         {{{"answer", {{"kind", "shape"}, {"segments", one}}}}, {{"answer", {{"kind", "shape"}, {"segments", two}}}}},
         QZ_E_NO_ERROR,
         "one"},
        {"a run error anywhere",
         {{{"answer", {{"kind", "shape"}, {"segments", one}}}}, {{"runError", "RUNTIME_ERROR"}}},
         QZ_E_RUNTIME_ERROR,
         ""},
        {"the first run error",
         {{{"runError", "MISSING_SHAPE_KNOWLEDGE"}}, {{"runError", 0x01000000}}},
         QZ_E_MISSING_SHAPE_KNOWLEDGE,
         ""},
    };
    for (const auto& c : cases) {
        // New processors for each case, so that no attachment carries over from the one before.
        qzObject recognizer = newObject(QZ_T_SHAPE_RECOGNIZER);
        qzObject beautifier = newObject(QZ_T_SHAPE_BEAUTIFIER);
        for (const json& members : c.resources) {
            qzObject resource = shapeResource(members);
            ASSERT_NE(resource, nullptr) << c.what << std::hex << error();
            EXPECT_EQ(attachments->attach(engine, recognizer, resource), 1);
            EXPECT_EQ(attachments->attach(engine, beautifier, resource), 1);
            // The test gives up its handle as soon as the resource is attached. The runs below
            // still find it through the attachments.
            release(resource);
        }
        qzObject document = newObject(QZ_T_SHAPE_DOCUMENT);
        // A straight diagonal, so that the case without a script has a plain "line" for the engine
        // itself to recognize.
        addStrokes(document, {linePoints({0, 0}, {10, 10})});
        const qzBool ran = processes->process(engine, recognizer, document, nullptr, nullptr);
        // The error is read before the beautifier runs, since that call reports an error of its
        // own.
        EXPECT_EQ(error(), c.code) << c.what;
        EXPECT_EQ(ran, c.code == QZ_E_NO_ERROR ? 1 : 0) << c.what;
        // With the same attachments the beautifier must succeed or fail exactly as the recognizer
        // did. The segments are read after it, so the label check also shows that it kept the
        // answer.
        EXPECT_EQ(processes->process(engine, beautifier, document, nullptr, nullptr), ran) << c.what;
        const std::vector<ReadSegment> read = readSegments(document);
        if (c.code == QZ_E_NO_ERROR) {
            ASSERT_EQ(read.size(), 1u) << c.what;
            EXPECT_EQ(read[0].candidates[0].label, c.label) << c.what;
        } else {
            EXPECT_TRUE(read.empty()) << c.what << ": a failed run leaves no segments";
        }
        for (qzObject o : {document, beautifier, recognizer})
            release(o);
    }
}

// Every entry is well-formed JSON, so the refusal comes from the loader's own checks. They must
// catch it at load, with no resource made, and not leave it to a later run.
TEST_F(ShapeAnswerTest, AnswersTheApplicationCouldNotReadAreRefusedAtLoad)
{
    // Builds a list of one segment from raw JSON text: segment("[]") gives [{"ranges": [[0, 0,
    // -1]], "candidates": []}]. `rest` replaces the ranges and may add further members.
    const auto segment = [](const char* candidates, const char* rest = R"("ranges": [[0, 0, -1]])") {
        return json::parse(std::string("[{") + rest + R"(, "candidates": )" + candidates + "}]");
    };
    // Wraps one candidate in an otherwise valid segment, as `primitive` does for one primitive in
    // a shape, so that the body passed in is the only thing that can be refused.
    const auto candidate = [&](const char* body) { return segment((std::string("[") + body + "]").c_str()); };
    const auto primitive = [&](const char* body) {
        return candidate((std::string(R"({"type": 4012, "primitives": [)") + body + "]}").c_str());
    };
    // The numeric cases sit just past a limit: 2147483648 is one more than an int32_t holds, and
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    const struct {
        const char* what;
        json answer; // the whole answer, or the segments only
    } cases[] = {
        {"no segments", json::parse(R"({"kind": "shape"})")},
        {"segments not a list", json::parse(R"({"kind": "shape", "segments": {"ranges": 1}})")},
        {"a member of no meaning", json::parse(R"({"kind": "shape", "segments": [], "strokes": 1})")},
        {"a segment without ranges", json::parse(R"([{"candidates": [{"type": 4015}]}])")},
        {"a segment with no range", segment(R"([{"type": 4015}])", R"("ranges": [])")},
        {"a range of two", segment(R"([{"type": 4015}])", R"("ranges": [[0, 1]])")},
        {"a stroke that is no integer", segment(R"([{"type": 4015}])", R"("ranges": [[1.5, 0, 1]])")},
        {"a stroke beyond 32 bits", segment(R"([{"type": 4015}])", R"("ranges": [[2147483648, 0, 1]])")},
        {"a point beyond a float", segment(R"([{"type": 4015}])", R"("ranges": [[0, 0, 1e39]])")},
        {"a point that is text", segment(R"([{"type": 4015}])", R"("ranges": [[0, "0", 1]])")},
        {"a negative selection", segment(R"([{"type": 4015}])", R"("ranges": [[0, 0, 1]], "selected": -1)")},
        {"a member of a segment of no meaning", segment(R"([{"type": 4015}])", R"("ranges": [[0, 0, 1]], "note": 1)")},
        {"a segment without candidates", json::parse(R"([{"ranges": [[0, 0, 1]]}])")},
        {"a segment with no candidate", segment("[]")},
        {"a candidate without type", candidate(R"({"label": "line"})")},
        {"a candidate of a primitive's type", candidate(R"({"type": 4006})")},
        {"a candidate of no type", candidate(R"({"type": -1})")},
        {"a scratch-out without erased ink", candidate(R"({"type": 4013})")},
        {"a scratch-out erasing nothing", candidate(R"({"type": 4013, "erased": []})")},
        {"a scratch-out with a label", candidate(R"({"type": 4013, "erased": [[0, 0, 1]], "label": "x"})")},
        {"a reject with primitives", candidate(R"({"type": 4015, "primitives": []})")},
        {"erased ink on a shape", candidate(R"({"type": 4012, "erased": [[0, 0, 1]]})")},
        {"a label that is no text", candidate(R"({"type": 4012, "label": 1})")},
        {"a score beyond a float", candidate(R"({"type": 4012, "score": -1e39})")},
        {"primitives not a list", candidate(R"({"type": 4012, "primitives": {"line": [0, 0, 1, 1]}})")},
        {"a line of three numbers", primitive(R"({"line": [0, 0, 1]})")},
        {"an arc of four numbers", primitive(R"({"arc": [0, 0, 1, 1]})")},
        {"a primitive of no kind", primitive(R"({"circle": [0, 0, 1]})")},
        {"two kinds in one", primitive(R"({"line": [0, 0, 1, 1], "arc": [0, 0, 1, 1, 0, 0, 1]})")},
        {"decorations on a plain line", primitive(R"({"line": [0, 0, 1, 1], "decorations": [0, 1]})")},
        {"three decorations", primitive(R"({"dline": [0, 0, 1, 1], "decorations": [0, 1, 0]})")},
        {"a decoration that is no integer", primitive(R"({"darc": [0, 0, 1, 1, 0, 0, 1], "decorations": [0, 0.5]})")},
        {"an angle that is text", primitive(R"({"dline": [0, 0, 1, 1], "angles": ["0", 1]})")},
    };
    for (const auto& c : cases) {
        // A list stands for the segments alone and is wrapped into a full answer. An object is
        // used as it is, which lets a case leave out or misuse "segments" itself.
        const json answer = c.answer.is_array() ? json{{"kind", "shape"}, {"segments", c.answer}} : c.answer;
        qzObject resource = shapeResource({{"answer", answer}});
        EXPECT_EQ(resource, nullptr) << c.what;
        EXPECT_EQ(error(), QZ_E_INVALID_CONFIGURATION) << c.what;
        // Reached with a resource only when a bad answer was accepted. Releasing it keeps that
        // failure from leaving an object behind for the remaining cases.
        if (resource)
            release(resource);
    }

    // At the edges of what is accepted.
    for (const json& accepted :
         {json::array(),
          segment(R"([{"type": 4015}])",
                  R"("ranges": [[-2147483648, -3.4028235e38, 3.4028235e38]], "selected": 2147483647)"),
          candidate(R"({"type": 4012, "label": ""})")}) {
        // Accepted are an empty list of segments, the ends of int32_t and float, and an empty
        // label. As a double, 3.4028235e38 lies slightly above the largest float and only rounds
        // to it, so a loader comparing the unrounded double with that limit would refuse it.
        qzObject resource = shapeAnswer(accepted);
        EXPECT_NE(resource, nullptr) << accepted.dump() << std::hex << error();
        if (resource)
            release(resource);
    }
}

} // namespace
