// Shape recognition through the loaded engine, read back the way the
// application reads a recognized document: every segment, range, candidate,
// label and primitive copied into plain records, every object it got
// released and each release checked.
#pragma once

#include "engine/engine_fixture.h"
#include "engine/include/qz_engine_shape.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace qztest {

// Two floats side by side make 8 bytes, which is the stride addStrokes passes to the engine.
// Another field here would break that call.
struct ShapePointXY {
    float x, y;
};
using Points = std::vector<ShapePointXY>;

// A line leaves decorations and angles at 0; the decorated kinds fill them, first end at index 0
// and second or last end at index 1.
struct ReadPrimitive {
    qzTypeId type = 0;
    std::vector<float> values; // 4 for lines, 7 for arcs
    int32_t decorations[2] = {0, 0};
    float angles[2] = {0, 0};
};

// The type decides which fields mean anything. A recognized shape fills the label, scores and
// primitives, a scratch-out fills erased, and other kinds keep the defaults.
struct ReadCandidate {
    qzTypeId type = 0;
    std::string label;
    // Separates a candidate without a label from one whose label is an empty text.
    bool hasLabel = false;
    // A score of -1 means that none was read.
    float score = -1, normalizedScore = -1;
    std::vector<ReadPrimitive> primitives;
    std::vector<qzInkRangeF> erased;
};

struct ReadSegment {
    std::vector<qzInkRangeF> ranges;
    std::vector<ReadCandidate> candidates;
    int32_t selected = -1;
};

// Fixture strokes, made from their description.
inline Points linePoints(ShapePointXY from, ShapePointXY to, int steps = 20)
{
    Points points;
    // Both ends are included, so there are steps + 1 points. From (10, 10) to (110, 30) in 20
    // steps, i = 1 gives (15, 11). steps must be at least 1, since 0 would divide 0 by 0.
    for (int i = 0; i <= steps; ++i) {
        // Worked out from the index and not added up, so t is exactly 1 at the last point and no
        // error builds up along the way.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        points.push_back({from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)});
    }
    return points;
}

// Once round, starting and ending at angle 0.
inline Points ellipsePoints(ShapePointXY centre, float rx, float ry, int steps = 32)
{
    Points points;
    for (int i = 0; i <= steps; ++i) {
        // The angle is kept in double and the offset narrowed to float at the end. With centre
        // (50, 50), radii of 20 and 32 steps, i = 8 is a quarter turn and gives (50, 70).
        const double a = 2 * std::numbers::pi * i / steps;
        points.push_back(
            {centre.x + static_cast<float>(rx * std::cos(a)), centre.y + static_cast<float>(ry * std::sin(a))});
    }
    return points;
}

// A point equal to the one just before it is dropped, so a piece that starts where the last one
// ended adds that corner once. The comparison is exact and looks at neighbours alone: an outline
// that returns to its start keeps its closing point.
inline Points joined(std::initializer_list<Points> pieces)
{
    Points out;
    for (const Points& piece : pieces)
        for (const ShapePointXY& p : piece)
            if (out.empty() || p.x != out.back().x || p.y != out.back().y)
                out.push_back(p);
    return out;
}

class ShapeTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the tables below are looked up in the engine it
        // prepares.
        EngineTest::SetUp();
        attachments = &table<qzAttachmentsTable>(QZ_IF_ATTACHMENTS);
        labels = &table<qzShapeLabelTable>(QZ_IF_SHAPE_LABEL);
        models = &table<qzShapeModelsTable>(QZ_IF_SHAPE_MODELS);
        documents = &table<qzShapeDocumentTable>(QZ_IF_SHAPE_DOCUMENT);
        lines = &table<qzShapeLineTable>(QZ_IF_SHAPE_LINE);
        decoratedLines = &table<qzShapeDecoratedLineTable>(QZ_IF_SHAPE_DECORATED_LINE);
        arcs = &table<qzShapeArcTable>(QZ_IF_SHAPE_ARC);
        decoratedArcs = &table<qzShapeDecoratedArcTable>(QZ_IF_SHAPE_DECORATED_ARC);
        segments = &table<qzShapeSegmentTable>(QZ_IF_SHAPE_SEGMENT);
        candidates = &table<qzShapeCandidateTable>(QZ_IF_SHAPE_CANDIDATE);
        scratchOuts = &table<qzShapeScratchOutTable>(QZ_IF_SHAPE_SCRATCH_OUT);
        processes = &table<qzShapeProcessTable>(QZ_IF_SHAPE_PROCESS);
    }

    // A shape resource with these members besides the marker and the type.
    qzObject shapeResource(const nlohmann::json& members = nlohmann::json::object()) const
    {
        // update replaces keys that are already there, so members may also override the marker or
        // the type. It works on the top level alone and does not merge nested objects.
        nlohmann::json document = {{"qzres", 1}, {"type", "shape"}};
        document.update(members);
        return load(document.dump());
    }
    qzObject shapeAnswer(const nlohmann::json& segments) const
    {
        // The segments are placed unchanged under an answer of kind "shape", and the rest of the
        // resource is built as for any other.
        return shapeResource({{"answer", {{"kind", "shape"}, {"segments", segments}}}});
    }

    // The caller owns the reference and has to release it. A failed creation is recorded but null
    // is still returned, so the test goes on unless it asserts for itself.
    qzObject newObject(qzTypeId type) const
    {
        qzObject object = api.CreateObject(engine, type);
        EXPECT_NE(object, nullptr) << type << " " << std::hex << error();
        return object;
    }

    // Strokes sent as the application sends them: interleaved points, strides of 8.
    void addStrokes(qzObject document, const std::vector<Points>& strokes) const
    {
        // x and y are read from the same array: with a stride of 8 bytes the x values lie at
        // offsets 0, 8, 16 and the y values at 4, 12, 20. A stroke needs at least one point,
        // because the address of its first is taken.
        for (const Points& stroke : strokes)
            EXPECT_EQ(documents->addStroke(engine, document, &stroke[0].x, 8, &stroke[0].y, 8,
                                           static_cast<int32_t>(stroke.size())),
                      1)
                << std::hex << error();
    }

    void setFloat(qzObject object, qzPropertyId id, float value) const
    {
        // The size goes with the pointer, as the property call takes untyped bytes.
        EXPECT_EQ(api.SetProperty(engine, object, id, &value, sizeof value), 1) << std::hex << id << " " << error();
    }

    // One field: recognizer and beautifier with the resource, a document of
    // the strokes, both run; the document's segments as records. Settings
    // are applied to the recognizer before the run.
    std::vector<ReadSegment> recognize(qzObject resource, const std::vector<Points>& strokes,
                                       float rejectSensitivity = 0.5f, float scratchOutSensitivity = 0.5f,
                                       float alignmentStrength = 0.5f) const
    {
        qzObject recognizer = newObject(QZ_T_SHAPE_RECOGNIZER);
        qzObject beautifier = newObject(QZ_T_SHAPE_BEAUTIFIER);
        // The resource stays the caller's: it is attached to both but not released here, so one
        // resource can serve several calls.
        EXPECT_EQ(attachments->attach(engine, recognizer, resource), 1);
        EXPECT_EQ(attachments->attach(engine, beautifier, resource), 1);
        qzObject document = newObject(QZ_T_SHAPE_DOCUMENT);
        addStrokes(document, strokes);
        setFloat(beautifier, QZ_PROP_SHAPE_ALIGNMENT_STRENGTH, alignmentStrength);
        setFloat(recognizer, QZ_PROP_SHAPE_REJECT_SENSITIVITY, rejectSensitivity);
        setFloat(recognizer, QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY, scratchOutSensitivity);
        // The recognizer runs before the beautifier because it creates the segments. Both have
        // their settings by now.
        EXPECT_EQ(processes->process(engine, recognizer, document, nullptr, nullptr), 1) << std::hex << error();
        EXPECT_EQ(processes->process(engine, beautifier, document, nullptr, nullptr), 1) << std::hex << error();
        // Both producers are released before the document is read, so each call also checks that
        // the results do not depend on them.
        release(beautifier);
        release(recognizer);
        std::vector<ReadSegment> read = readSegments(document);
        release(document);
        return read;
    }

    qzObject utf8Charset() const
    {
        // The name struct is passed with its size as creation data. The charset belongs to the
        // caller, who releases it.
        const qzCharsetName name{"UTF-8"};
        return api.CreateObjectEx(engine, QZ_T_CHARSET, &name, sizeof name);
    }

    // The two calls of a label: measure, then a buffer of that length.
    std::string labelOf(qzObject labelled, qzObject charset) const
    {
        // With no bytes to write to, the first call reports the length needed.
        qzTextBuffer buffer{nullptr, 0};
        EXPECT_EQ(labels->label(engine, labelled, charset, &buffer), 1) << std::hex << error();
        // The string gets exactly that length. No terminator is counted: "circle" comes back as 6
        // characters, which is why the tests can compare labels directly.
        std::string text(buffer.length, '\0');
        buffer.bytes = text.data();
        EXPECT_EQ(labels->label(engine, labelled, charset, &buffer), 1) << std::hex << error();
        // The second call must report the same length as the first, or the text would be cut short
        // or padded with zeros.
        EXPECT_EQ(buffer.length, text.size());
        return text;
    }

    std::vector<ReadSegment> readSegments(qzObject document) const
    {
        std::vector<ReadSegment> out;
        // A failed count is negative. The loop then does not run and the result is empty, with the
        // failure already recorded.
        const int32_t n = documents->segmentCount(engine, document);
        EXPECT_GE(n, 0) << std::hex << error();
        for (int32_t i = 0; i < n; ++i) {
            qzObject segment = documents->segmentAt(engine, document, i);
            EXPECT_NE(segment, nullptr) << std::hex << error();
            // A null segment cannot be read any further. Stopping leaves fewer records than the
            // document counts, so a size check in the test fails too.
            if (segment == nullptr)
                break;
            // The record is a full copy, so the segment can be released straight after it.
            out.push_back(readSegment(segment));
            release(segment);
        }
        return out;
    }

    // The segment is still the caller's and is not released here; the candidates fetched from it
    // are.
    ReadSegment readSegment(qzObject segment) const
    {
        ReadSegment read;
        const int32_t r = segments->inkRangeCount(engine, segment);
        EXPECT_GE(r, 1);
        // A failed count may be negative, and cast to size_t it would ask for an enormous vector.
        // The vector gets its full size first because the engine writes into its elements.
        read.ranges.resize(static_cast<size_t>(std::max(r, 0)));
        for (int32_t i = 0; i < r; ++i)
            EXPECT_EQ(segments->inkRangeAt(engine, segment, i, &read.ranges[static_cast<size_t>(i)]), 1);
        const int32_t c = segments->candidateCount(engine, segment);
        // Even a segment with no recognized shape is expected to hold a candidate, such as a
        // reject.
        EXPECT_GE(c, 1);
        read.selected = segments->selectedCandidateIndex(engine, segment);
        EXPECT_GE(read.selected, 0);
        for (int32_t g = 0; g < c; ++g) {
            qzObject candidate = segments->candidateAt(engine, segment, g);
            EXPECT_NE(candidate, nullptr);
            if (candidate == nullptr)
                break;
            read.candidates.push_back(readCandidate(candidate));
            release(candidate);
        }
        return read;
    }

    ReadCandidate readCandidate(qzObject candidate) const
    {
        ReadCandidate read;
        // The type is asked first because the calls for labels and scores and those for erased
        // ranges apply to different kinds of candidate.
        read.type = api.GetType(engine, candidate);
        if (read.type == QZ_T_SHAPE_RECOGNIZED) {
            qzObject charset = utf8Charset();
            // Null is a valid answer here. The error code is what tells a shape without a label
            // from a call that failed, so it is checked in the other branch before another engine
            // call is made.
            if (qzObject label = candidates->label(engine, candidate)) {
                read.hasLabel = true;
                read.label = labelOf(label, charset);
                release(label);
            } else {
                EXPECT_EQ(error(), QZ_E_NO_ERROR) << "no label is no failure";
            }
            release(charset);
            read.score = candidates->score(engine, candidate);
            read.normalizedScore = candidates->normalizedScore(engine, candidate);
            // Zero primitives are accepted, unlike segments, which must have at least one range
            // and one candidate.
            const int32_t p = candidates->primitiveCount(engine, candidate);
            EXPECT_GE(p, 0);
            for (int32_t j = 0; j < p; ++j) {
                qzObject primitive = candidates->primitiveAt(engine, candidate, j);
                EXPECT_NE(primitive, nullptr);
                if (primitive == nullptr)
                    break;
                read.primitives.push_back(readPrimitive(primitive));
                release(primitive);
            }
        } else if (read.type == QZ_T_SHAPE_SCRATCH_OUT) {
            // A scratch-out must erase something, so at least one range is expected. The clamp
            // below guards the resize as it does for ink ranges.
            const int32_t e = scratchOuts->erasedRangeCount(engine, candidate);
            EXPECT_GE(e, 1);
            read.erased.resize(static_cast<size_t>(std::max(e, 0)));
            for (int32_t j = 0; j < e; ++j)
                EXPECT_EQ(scratchOuts->erasedRangeAt(engine, candidate, j, &read.erased[static_cast<size_t>(j)]), 1);
        }
        return read;
    }

    // The values are flattened into one vector so that tests can compare any kind of primitive
    // with a plain list. The order set here is the one expected values must follow.
    ReadPrimitive readPrimitive(qzObject primitive) const
    {
        ReadPrimitive read;
        read.type = api.GetType(engine, primitive);
        switch (read.type) {
        case QZ_T_SHAPE_LINE: {
            float v[4];
            EXPECT_EQ(lines->points(engine, primitive, v), 1);
            read.values.assign(v, v + 4);
            break;
        }
        case QZ_T_SHAPE_DECORATED_LINE: {
            qzDecoratedLine line;
            EXPECT_EQ(decoratedLines->decoratedLine(engine, primitive, &line), 1);
            // Same order as for a plain line, so both kinds compare alike.
            read.values = {line.x1, line.y1, line.x2, line.y2};
            read.decorations[0] = line.firstDecoration;
            read.decorations[1] = line.secondDecoration;
            // The tangent angles are not part of the struct and take a call for each end.
            EXPECT_EQ(decoratedLines->firstTangentAngle(engine, primitive, &read.angles[0]), 1);
            EXPECT_EQ(decoratedLines->secondTangentAngle(engine, primitive, &read.angles[1]), 1);
            break;
        }
        case QZ_T_SHAPE_ARC: {
            qzArc a;
            EXPECT_EQ(arcs->arc(engine, primitive, &a), 1);
            // Centre, smaller and larger radius, orientation, start, sweep. A circle of radius 20
            // round (50, 50) reads 50, 50, 20, 20, 0, 0 and a full turn.
            read.values = {a.cx, a.cy, a.minRadius, a.maxRadius, a.orientation, a.startAngle, a.sweepAngle};
            break;
        }
        case QZ_T_SHAPE_DECORATED_ARC: {
            qzDecoratedArc d;
            EXPECT_EQ(decoratedArcs->decoratedArc(engine, primitive, &d), 1);
            const qzArc& a = d.arc;
            // The arc inside the decorated one is laid out as for a plain arc; the decorations go
            // into their own fields.
            read.values = {a.cx, a.cy, a.minRadius, a.maxRadius, a.orientation, a.startAngle, a.sweepAngle};
            read.decorations[0] = d.firstDecoration;
            read.decorations[1] = d.lastDecoration;
            EXPECT_EQ(decoratedArcs->firstTangentAngle(engine, primitive, &read.angles[0]), 1);
            EXPECT_EQ(decoratedArcs->lastTangentAngle(engine, primitive, &read.angles[1]), 1);
            break;
        }
        // An unknown type fails the test but does not stop it, and the record keeps its type with
        // no values.
        default:
            ADD_FAILURE() << "primitive of type " << read.type;
        }
        return read;
    }

    // The labels of a segment's candidates, "scratch-out" and "reject" for those kinds.
    static std::vector<std::string> labelsOf(const ReadSegment& segment)
    {
        // Order follows the candidates, so index 0 here is candidate 0. "reject" is the fallback
        // for a type that is none of the three tested, and a recognized shape without a label
        // gives an empty string.
        std::vector<std::string> out;
        for (const ReadCandidate& c : segment.candidates)
            out.push_back(c.type == QZ_T_SHAPE_RECOGNIZED    ? c.label
                          : c.type == QZ_T_SHAPE_SCRATCH_OUT ? "scratch-out"
                          : c.type == QZ_T_SHAPE_ERASED      ? "erased"
                                                             : "reject");
        return out;
    }

    // The tables are borrowed from the engine and never freed here. They are null until SetUp has
    // run, so the helpers above cannot be used from a constructor.
    const qzAttachmentsTable* attachments = nullptr;
    const qzShapeLabelTable* labels = nullptr;
    const qzShapeModelsTable* models = nullptr;
    const qzShapeDocumentTable* documents = nullptr;
    const qzShapeLineTable* lines = nullptr;
    const qzShapeDecoratedLineTable* decoratedLines = nullptr;
    const qzShapeArcTable* arcs = nullptr;
    const qzShapeDecoratedArcTable* decoratedArcs = nullptr;
    const qzShapeSegmentTable* segments = nullptr;
    const qzShapeCandidateTable* candidates = nullptr;
    const qzShapeScratchOutTable* scratchOuts = nullptr;
    const qzShapeProcessTable* processes = nullptr;
};

} // namespace qztest
