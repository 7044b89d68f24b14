/*
 * Copies the engine's shape results and a recognizer's shape models into plain structures that no
 * longer depend on the engine's result objects. A document is read from the top down: segments,
 * their ink ranges and candidates, then each candidate's primitives or erased ranges. Each level
 * takes a reference, reads through it and releases it with a check before going on to the next
 * item. Nearly every failed engine call ends the read with an exception naming the call; labels of
 * candidates are the exception and become empty. One LabelReader serves a whole document, so its
 * tables and character set are set up once.
 */
#include "kinds/shape/shape_document.h"

#include "engine/include/qz_engine_shape.h"
#include "recognition/engine_calls.h"
#include "document/quillane_exception.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillane {

namespace {

// Never returns, which is why the switches below can end a case with it and need no break.
[[noreturn]] void fail(const std::string& message)
{
    throw QuillaneException(message);
}

// The message of a failure is made only when the check fails: the reads run
// for every segment of a page.
void require(bool ok, const char* message)
{
    if (!ok)
        fail(message);
}

// For messages that contain an index or a count: the callable runs only on failure, so no string
// is built on the normal path. Literals and character pointers still reach the overload above,
// because a non-template function wins when both match equally well.
template <class MakeMessage>
void require(bool ok, MakeMessage&& message)
{
    if (!ok)
        fail(message());
}

// Releases the reference the reader took, checked: a refused release is a
// failure of the read.
void releaseChecked(EngineObjectRef& object, const char* message)
{
    const qzEngine engine = object.engine();
    // detach hands the reference over to this one call, so the object must not be used through the
    // reference afterwards. The engine is fetched first because the call needs both.
    require(engineApi().qzReleaseObject(engine, object.detach()) != 0, message);
}

template <class Table>
const Table* tableOf(qzEngine engine, qzInterfaceId id)
{
    // Null when the engine does not offer the interface; the caller decides whether that is an
    // error.
    return engineInterface<Table>(engine, id);
}

template <class Table>
const Table& tableOrFail(qzEngine engine, qzInterfaceId id, const char* message)
{
    // Reports a missing interface with the message of the call that needed it, so callers see one
    // kind of failure for both.
    const Table* table = tableOf<Table>(engine, id);
    require(table != nullptr, message);
    return *table;
}

// A label read through one UTF-8 character set for a whole read, made when
// first needed.
class LabelReader {
public:
    explicit LabelReader(qzEngine engine) : engine_(engine), held_(borrowedEngine(engine)) {}

    std::string label(qzObject candidate)
    {
        // The flag, not the pointers, records that the lookup was done. A missing interface leaves
        // a null pointer, and testing that instead would repeat the lookup for every label.
        if (!tablesRead_) {
            shapes_ = tableOf<qzShapeCandidateTable>(engine_, QZ_IF_SHAPE_CANDIDATE);
            labels_ = tableOf<qzShapeLabelTable>(engine_, QZ_IF_SHAPE_LABEL);
            tablesRead_ = true;
        }
        if (shapes_ == nullptr || labels_ == nullptr)
            return {};
        // If creation fails the reference stays empty, this label comes out empty, and the next
        // call tries again.
        if (charset_.object() == nullptr)
            charset_ = EngineObjectRef(held_, createUtf8Charset(engine_));
        // The label object belongs to this call alone, while the character set is kept for the
        // labels that follow.
        const EngineObjectRef label(held_, shapes_->label(engine_, candidate));
        std::string text;
        if (charset_.object() == nullptr || label.object() == nullptr ||
            !readEngineText(
                [&](qzTextBuffer* buffer) {
                    return labels_->label(engine_, label.object(), charset_.object(), buffer) != 0;
                },
                text))
            return {};
        // Up to the first zero byte, as a C text would end.
        if (const std::size_t zero = text.find('\0'); zero != std::string::npos)
            text.resize(zero);
        return text;
    }

private:
    qzEngine engine_;
    EngineHandle held_;
    bool tablesRead_ = false;
    const qzShapeCandidateTable* shapes_ = nullptr;
    const qzShapeLabelTable* labels_ = nullptr;
    EngineObjectRef charset_;
};

// Room for the count the engine gives, within reason: a count is only a
// hint until every item of it has been read.
template <class Item>
void reserveForCount(std::vector<Item>& items, std::int32_t count)
{
    // A count of 1,000,000 reserves room for 65,536 further items and the vector grows from there,
    // so a wrong count cannot demand a huge allocation up front.
    constexpr std::int32_t kHintLimit = 1 << 16;
    if (count > 0)
        items.reserve(items.size() + static_cast<std::size_t>(std::min(count, kHintLimit)));
}

ShapeInkRange inkRange(const qzInkRangeF& range)
{
    return {range.stroke, range.firstPoint, range.lastPoint};
}

ShapePrimitive readPrimitive(qzEngine engine, qzObject primitive)
{
    const qzTypeId type = engineApi().qzGetType(engine, primitive);
    require(type != QZ_NO_TYPE, "getShapeDocument() qzGetType(primitive) failed");
    // The values array is shared by all kinds: lines fill four entries and arcs seven. A user must
    // look at kind before reading it.
    ShapePrimitive read;
    switch (type) {
    case QZ_T_SHAPE_LINE: {
        const auto& lines = tableOrFail<qzShapeLineTable>(engine, QZ_IF_SHAPE_LINE, "getShapeDocument() getPoints() failed");
        float points[4] = {};
        require(lines.points(engine, primitive, points) != 0, "getShapeDocument() getPoints() failed");
        read.kind = ShapePrimitive::line;
        std::copy(points, points + 4, read.values);
        break;
    }
    case QZ_T_SHAPE_DECORATED_LINE: {
        const char* const failed = "getShapeDocument() getDecoratedLine() failed";
        const auto& lines = tableOrFail<qzShapeDecoratedLineTable>(engine, QZ_IF_SHAPE_DECORATED_LINE, failed);
        qzDecoratedLine line{};
        require(lines.decoratedLine(engine, primitive, &line) != 0, failed);
        // The tangent angles are not part of the line structure and take a call of their own for
        // each end. Index 0 is the first end here and in the decorations.
        require(lines.firstTangentAngle(engine, primitive, &read.tangentAngles[0]) != 0, "getP1TangentAngle() failed");
        require(lines.secondTangentAngle(engine, primitive, &read.tangentAngles[1]) != 0, "getP2TangentAngle() failed");
        read.kind = ShapePrimitive::decoratedLine;
        const float points[4] = {line.x1, line.y1, line.x2, line.y2};
        std::copy(points, points + 4, read.values);
        read.decorations[0] = line.firstDecoration;
        read.decorations[1] = line.secondDecoration;
        break;
    }
    case QZ_T_SHAPE_ARC: {
        const char* const failed = "getShapeDocument() getArc() failed";
        const auto& arcs = tableOrFail<qzShapeArcTable>(engine, QZ_IF_SHAPE_ARC, failed);
        qzArc arc{};
        require(arcs.arc(engine, primitive, &arc) != 0, failed);
        read.kind = ShapePrimitive::arc;
        // This order must stay the same as in the decorated arc below, so that both kinds of arc
        // can be read by the same positions.
        const float values[7] = {arc.cx, arc.cy, arc.minRadius, arc.maxRadius, arc.orientation, arc.startAngle,
                                 arc.sweepAngle};
        std::copy(values, values + 7, read.values);
        break;
    }
    case QZ_T_SHAPE_DECORATED_ARC: {
        const char* const failed = "getShapeDocument() getDecoratedArc() failed";
        const auto& arcs = tableOrFail<qzShapeDecoratedArcTable>(engine, QZ_IF_SHAPE_DECORATED_ARC, failed);
        qzDecoratedArc decorated{};
        require(arcs.decoratedArc(engine, primitive, &decorated) != 0, failed);
        require(arcs.firstTangentAngle(engine, primitive, &read.tangentAngles[0]) != 0,
                "getFirstTangentAngle() failed");
        require(arcs.lastTangentAngle(engine, primitive, &read.tangentAngles[1]) != 0,
                "getLastTangentAngle() failed");
        read.kind = ShapePrimitive::decoratedArc;
        // A decorated arc contains a plain one, so its seven values are stored exactly as for an
        // undecorated arc.
        const qzArc& arc = decorated.arc;
        const float values[7] = {arc.cx, arc.cy, arc.minRadius, arc.maxRadius, arc.orientation, arc.startAngle,
                                 arc.sweepAngle};
        std::copy(values, values + 7, read.values);
        read.decorations[0] = decorated.firstDecoration;
        read.decorations[1] = decorated.lastDecoration;
        break;
    }
    default:
        // An unknown primitive ends the whole read, since there is no kind under which its values
        // could be stored.
        fail("getShapeDocument() qzGetType() returned unknown primitiveType: " +
             std::to_string(static_cast<std::int32_t>(type)));
    }
    return read;
}

void readRecognizedShape(qzEngine engine, qzObject shape, ShapeCandidate& candidate, LabelReader& labels)
{
    const auto& shapes = tableOrFail<qzShapeCandidateTable>(engine, QZ_IF_SHAPE_CANDIDATE,
                                                            "getShapeDocument() getPrimitiveCount() failed");
    // Cannot fail the read: a candidate whose label is unavailable keeps an empty one, and its
    // scores and primitives are still read.
    candidate.label = labels.label(shape);
    candidate.score = shapes.score(engine, shape);
    candidate.normalizedScore = shapes.normalizedScore(engine, shape);
    const std::int32_t count = shapes.primitiveCount(engine, shape);
    // Zero is a valid answer and leaves the candidate without primitives.
    require(count != -1, "getShapeDocument() getPrimitiveCount() failed");
    const EngineHandle held = borrowedEngine(engine);
    reserveForCount(candidate.primitives, count);
    for (std::int32_t j = 0; j < count; ++j) {
        EngineObjectRef primitive(held, shapes.primitiveAt(engine, shape, j));
        require(primitive.object() != nullptr,
                [&] { return "getShapeDocument() getPrimitiveAt(" + std::to_string(j) + ") failed"; });
        // readPrimitive returns a copy of the values, so the primitive can be released straight
        // after.
        candidate.primitives.push_back(readPrimitive(engine, primitive.object()));
        releaseChecked(primitive, "qzReleaseObject(primitive) returned false");
    }
}

// Label and scores are fixed here rather than asked of the engine; what is read is the ink that
// the gesture erases.
void readScratchOut(qzEngine engine, qzObject shape, ShapeCandidate& candidate)
{
    candidate.label = "scratch-out";
    candidate.score = 1.0f;
    candidate.normalizedScore = 1.0f;
    const qzShapeScratchOutTable* scratchOuts = tableOf<qzShapeScratchOutTable>(engine, QZ_IF_SHAPE_SCRATCH_OUT);
    // A missing interface is turned into -1, so the check below covers it together with a failed
    // call and an empty list. Past that check the table pointer is known not to be null.
    const std::int32_t count = scratchOuts ? scratchOuts->erasedRangeCount(engine, shape) : -1;
    require(count >= 1, [&] {
        return "getShapeDocument() getErasedInkRangeCount() returned " + std::to_string(count) + " erased ink ranges";
    });
    candidate.erasedRanges.resize(static_cast<std::size_t>(count));
    for (std::int32_t j = 0; j < count; ++j) {
        qzInkRangeF range{};
        require(scratchOuts->erasedRangeAt(engine, shape, j, &range) != 0,
                [&] { return "getShapeDocument() getErasedInkRangeAt(" + std::to_string(j) + ") failed"; });
        candidate.erasedRanges[static_cast<std::size_t>(j)] = inkRange(range);
    }
}

void readSegment(qzEngine engine, qzObject segment, ShapeSegment& out, LabelReader& labels)
{
    const qzShapeSegmentTable* segments = tableOf<qzShapeSegmentTable>(engine, QZ_IF_SHAPE_SEGMENT);
    const std::int32_t ranges = segments ? segments->inkRangeCount(engine, segment) : -1;
    // A segment must cover some ink: zero ranges is as much a failure as -1. The check also guards
    // the cast to an unsigned size below, where -1 would become an enormous number.
    require(ranges >= 1,
            [&] { return "getShapeDocument() getInkRangeCount() returned " + std::to_string(ranges) + " ink ranges"; });
    out.inkRanges.resize(static_cast<std::size_t>(ranges));
    for (std::int32_t i = 0; i < ranges; ++i) {
        qzInkRangeF range{};
        require(segments->inkRangeAt(engine, segment, i, &range) != 0,
                [&] { return "getShapeDocument() getInkRangeAt(" + std::to_string(i) + ") failed"; });
        out.inkRanges[static_cast<std::size_t>(i)] = inkRange(range);
    }
    const std::int32_t count = segments->candidateCount(engine, segment);
    require(count != -1, "getShapeDocument() getCandidateCount() failed");
    // Counts below -1 are as unusable as -1; none would size the list.
    require(count >= 0, "getShapeDocument() getCandidateCount() failed");
    // The list gets its final size before any candidate is read, so the references taken in the
    // loop stay valid. Candidates from an earlier use of the same segment are dropped.
    out.candidates.assign(static_cast<std::size_t>(count), ShapeCandidate());
    out.selectedCandidate = segments->selectedCandidateIndex(engine, segment);
    // Tested before the empty list is, so a segment with no candidates and a selected index of -1
    // is reported as a failed index call, not as a count of 0.
    require(out.selectedCandidate != -1, "getShapeDocument() getSelectedCandidateIndex() failed");
    require(count != 0, "getShapeDocument() getCandidateCount() returned 0");
    const EngineHandle held = borrowedEngine(engine);
    for (std::int32_t g = 0; g < count; ++g) {
        EngineObjectRef shape(held, segments->candidateAt(engine, segment, g));
        require(shape.object() != nullptr,
                [&] { return "getShapeDocument() getCandidateAt(" + std::to_string(g) + ") failed"; });
        ShapeCandidate& candidate = out.candidates[static_cast<std::size_t>(g)];
        const qzTypeId type = engineApi().qzGetType(engine, shape.object());
        switch (type) {
        case QZ_NO_TYPE:
            // fail throws, so control cannot run on into the next case.
            fail("getShapeDocument() qzGetType(shape) failed");
        case QZ_T_SHAPE_RECOGNIZED:
            readRecognizedShape(engine, shape.object(), candidate, labels);
            break;
        case QZ_T_SHAPE_SCRATCH_OUT:
            readScratchOut(engine, shape.object(), candidate);
            break;
        // These two carry no details to read; the label tells them apart, and the full scores
        // match those given to a scratch-out.
        case QZ_T_SHAPE_ERASED:
        case QZ_T_SHAPE_REJECT:
            candidate.label = type == QZ_T_SHAPE_ERASED ? "erased" : "reject";
            candidate.score = 1.0f;
            candidate.normalizedScore = 1.0f;
            break;
        default:
            // Unlike an unknown primitive, an unknown candidate type is let through with default
            // values. Its place in the list is kept, so the selected index still points at the
            // right candidate.
            break;
        }
        releaseChecked(shape, "qzReleaseObject(shape) returned false");
    }
}

} // namespace

// Appends to the list and leaves what it already holds. When a read throws, the segments finished
// before it remain in the list, so the caller must not take a partly filled list for a whole
// document.
void readShapeSegments(qzEngine engine, qzObject document, std::vector<ShapeSegment>& segments)
{
    const char* const countFailed = "getShapeDocument() getSegmentCount() failed";
    const auto& documents = tableOrFail<qzShapeDocumentTable>(engine, QZ_IF_SHAPE_DOCUMENT, countFailed);
    const std::int32_t count = documents.segmentCount(engine, document);
    require(count != -1, countFailed);
    const EngineHandle held = borrowedEngine(engine);
    LabelReader labels(engine);
    reserveForCount(segments, count);
    for (std::int32_t i = 0; i < count; ++i) {
        EngineObjectRef segment(held, documents.segmentAt(engine, document, i));
        require(segment.object() != nullptr,
                [&] { return "getShapeDocument() getSegmentAt(" + std::to_string(i) + ") failed"; });
        // Filled apart from the list and moved in only once complete, so a segment whose reading
        // fails is never appended.
        ShapeSegment read;
        readSegment(engine, segment.object(), read, labels);
        segments.push_back(std::move(read));
        releaseChecked(segment, "qzReleaseObject(shapeSegment) returned false");
    }
}

// Reads a single segment under the same rules. The ranges and candidates in the target are
// replaced, and after an exception it may be half filled.
void getShapeDocument(qzEngine engine, qzObject segment, ShapeSegment& out)
{
    LabelReader labels(engine);
    readSegment(engine, segment, out, labels);
}

std::string getCandidateLabel(qzEngine engine, qzObject candidate)
{
    // Sets up the tables and the character set anew for this one label. Code that reads many
    // labels should share one LabelReader, as readShapeSegments does.
    return LabelReader(engine).label(candidate);
}

void getShapeModels(qzEngine engine, qzObject recognizer, ShapeModelList& list)
{
    const EngineHandle held = borrowedEngine(engine);
    const EngineObjectRef charset(held, createUtf8Charset(engine));
    // Here the character set is required from the start, so its absence is an error even for a
    // recognizer without models.
    require(charset.object() != nullptr, "getShapeModels(): create charset failed");
    const char* const countFailed = "getShapeModels(): getModelCount() failed";
    const auto& models = tableOrFail<qzShapeModelsTable>(engine, QZ_IF_SHAPE_MODELS, countFailed);
    const std::int32_t count = models.modelCount(engine, recognizer);
    require(count >= 0, countFailed);
    // Replaces the models from an earlier call; from here on an exception leaves the list partly
    // filled.
    list.models.assign(static_cast<std::size_t>(count), ShapeModelInfo());
    // Null is not yet an error: it is tested in the loop, so a recognizer without models passes
    // without the label interface.
    const qzShapeLabelTable* labels = tableOf<qzShapeLabelTable>(engine, QZ_IF_SHAPE_LABEL);
    for (std::int32_t i = 0; i < count; ++i) {
        ShapeModelInfo& info = list.models[static_cast<std::size_t>(i)];
        info.model = models.modelAt(engine, recognizer, i);
        require(info.model != nullptr,
                [&] { return "getShapeModels(): getModelAt(" + std::to_string(i) + ") failed"; });
        std::string label;
        // A model must have a readable label, whereas a candidate may go without one.
        require(labels != nullptr && readEngineText(
                                         [&](qzTextBuffer* buffer) {
                                             return labels->label(engine, info.model, charset.object(), buffer) != 0;
                                         },
                                         label),
                "getShapeModels() / getLabel() failed");
        // Cuts at the first zero byte; when there is none, find gives npos and substr keeps the
        // whole text.
        info.label = label.substr(0, label.find('\0'));
        info.detectionSensitivity = models.modelSensitivity(engine, recognizer, info.model);
        // The engine's failure value is exactly -1, so the exact comparison of floats is intended.
        require(info.detectionSensitivity != -1.0f, "getShapeModels(): getModelDetectionSensitivity() failed");
    }
    // The reject and scratch-out sensitivities belong to the recognizer as a whole, so they are
    // read once as properties after the models.
    require(getEngineProperty(engine, recognizer, QZ_PROP_SHAPE_REJECT_SENSITIVITY, list.rejectSensitivity),
            "getShapeModels(): getRejectDetectionSensitivity() failed");
    require(getEngineProperty(engine, recognizer, QZ_PROP_SHAPE_SCRATCH_OUT_SENSITIVITY, list.scratchOutSensitivity),
            "getShapeModels(): getScratchOutDetectionSensitivity() failed");
}

} // namespace quillane
