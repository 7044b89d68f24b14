// The interface tables of shape recognition: models, documents, segments,
// candidates, labels and primitives, and the run of 4111.
#include "engine/kinds/shape/shape_tables.h"

#include "engine/core/call.h"
#include "engine/core/text.h"
#include "engine/kinds/shape/shape_objects.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace qzengine {

namespace {

// Upper bound of a stride in bytes.
constexpr int32_t kMaxStride = 1024 * 1024;

int32_t countOf(size_t size)
{
    // Clamped, because a larger size would turn negative in the cast and could pass for the -1
    // that the counting slots use as their fallback.
    return static_cast<int32_t>(std::min<size_t>(size, INT32_MAX));
}

template <class Item>
const Item& itemAt(const std::vector<Item>& items, int32_t index)
{
    // The sign is tested before the cast. The result refers into the vector, so the vector has to
    // live as long as the reference is used.
    require(index >= 0 && static_cast<size_t>(index) < items.size(), QZ_E_INDEX_OUT_OF_BOUNDS);
    return items[static_cast<size_t>(index)];
}

template <class Out>
Out& outOf(Out* out)
{
    // Shared null check for the caller's result pointers, so that each slot can write through a
    // reference.
    require(out != nullptr, QZ_E_INVALID_USER_BUFFER);
    return *out;
}

// Objects of one class that stand for several types answer only their own
// type's interface.
template <class T>
T& ofType(T& object, qzTypeId type)
{
    // For example, a decorated line asked through 4104 has the right class, ShapePrimitiveObject,
    // but the wrong type, and is refused.
    require(object.type() == type, QZ_E_INVALID_OBJECT);
    return object;
}

// --- 4100: label ---

qzBool label(qzEngine e, qzObject o, qzObject charset, qzTextBuffer* out)
{
    return slot<ShapeLabelled>(
        "4100/0", e, o, qzBool{0},
        [&](Engine& engine, ShapeLabelled& labelled) {
            // Works on the ShapeLabelled base, so one body serves the labels of candidates and the
            // recognizer's models.
            answerText(out, labelled.labelText(), charsetOf(engine, charset));
            return qzBool{1};
        },
        charset);
}

// --- 4102: models ---

ShapeModel& modelOf(Engine& engine, ShapeRecognizer& recognizer, qzObject model)
{
    ShapeModel& found = engine.objectAs<ShapeModel>(model);
    const auto& models = recognizer.models();
    // Compared by address: a model counts only if it is one of this recognizer's own objects, so
    // an equal label on another recognizer's model does not help.
    const bool own =
        std::any_of(models.begin(), models.end(), [&](const Ref<ShapeModel>& m) { return m.get() == &found; });
    require(own, QZ_E_INVALID_OBJECT);
    return found;
}

int32_t modelCount(qzEngine e, qzObject rec)
{
    return slot<ShapeRecognizer>("4102/0", e, rec, int32_t{-1}, [](Engine&, ShapeRecognizer& recognizer) {
        return countOf(recognizer.models().size());
    });
}

qzObject modelAt(qzEngine e, qzObject rec, int32_t index)
{
    return slot<ShapeRecognizer>(
        "4102/1", e, rec, qzObject{},
        [&](Engine&, ShapeRecognizer& recognizer) { return itemAt(recognizer.models(), index)->token(); }, index);
}

float modelSensitivity(qzEngine e, qzObject rec, qzObject model)
{
    // The fallback of -1 lies outside what setModelSensitivity accepts, so it cannot be taken for
    // a stored weight.
    return slot<ShapeRecognizer>(
        "4102/2", e, rec, -1.0f,
        [&](Engine& engine, ShapeRecognizer& recognizer) { return modelOf(engine, recognizer, model).sensitivity(); },
        model);
}

qzBool setModelSensitivity(qzEngine e, qzObject rec, qzObject model, float weight)
{
    return slot<ShapeRecognizer>(
        "4102/3", e, rec, qzBool{0},
        [&](Engine& engine, ShapeRecognizer& recognizer) {
            // The model is looked up first, so a foreign model is reported as such even when the
            // weight is bad as well.
            ShapeModel& target = modelOf(engine, recognizer, model);
            // Rejects NaN, infinities and negative weights. Zero is allowed: it is the value that
            // puts a model's label among the disabled ones in ShapeRules.
            require(std::isfinite(weight) && weight >= 0, QZ_E_INVALID_ARGUMENT);
            target.setSensitivity(weight);
            return qzBool{1};
        },
        model, weight);
}

// --- 4103: document ---

qzBool addStroke(qzEngine e, qzObject doc, const float* x, int32_t xStride, const float* y, int32_t yStride,
                 int32_t count)
{
    return slot<ShapeDocument>(
        "4103/1", e, doc, qzBool{0},
        [&](Engine&, ShapeDocument& document) {
            // All checks on the arguments come before the first read and before memory is taken
            // for the points.
            require(x != nullptr && y != nullptr && count >= 1, QZ_E_INVALID_ARGUMENT);
            // Strides are in bytes and at least the size of one float. Interleaved x, y pairs are
            // passed as two pointers one float apart, both with stride 8.
            require(xStride >= 4 && xStride <= kMaxStride && yStride >= 4 && yStride <= kMaxStride,
                    QZ_E_INVALID_ARGUMENT);
            // count is at least 1 here, so the cast cannot turn a negative number into a huge
            // size.
            require(static_cast<size_t>(count) <= kMaxShapeStrokePoints, QZ_E_INPUT_LIMIT_EXCEEDED);
            const auto at = [](const float* base, int32_t stride, int32_t i) {
                float v;
                // Copied bytewise because a stride such as 5 leaves values unaligned. The offset
                // is widened before multiplying: at the largest stride, point 2048 starts at byte
                // 2147483648, one more than an int32_t holds.
                std::memcpy(&v, reinterpret_cast<const char*>(base) + static_cast<ptrdiff_t>(i) * stride, sizeof v);
                return v;
            };
            ShapeStroke stroke(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i) {
                stroke[static_cast<size_t>(i)] = {at(x, xStride, i), at(y, yStride, i)};
                // Each point is checked while the stroke is still local, so a bad value late in
                // the input cannot leave half a stroke in the document.
                require(std::isfinite(stroke[static_cast<size_t>(i)].x) &&
                            std::isfinite(stroke[static_cast<size_t>(i)].y),
                        QZ_E_INVALID_ARGUMENT);
            }
            document.addStroke(std::move(stroke));
            return qzBool{1};
        },
        xStride, yStride, count);
}

int32_t segmentCount(qzEngine e, qzObject doc)
{
    return slot<ShapeDocument>("4103/5", e, doc, int32_t{-1},
                               [](Engine&, ShapeDocument& document) { return countOf(document.segments().size()); });
}

qzObject segmentAt(qzEngine e, qzObject doc, int32_t index)
{
    return slot<ShapeDocument>(
        "4103/6", e, doc, qzObject{},
        [&](Engine& engine, ShapeDocument& document) {
            // Each call makes a new object around the shared segment value; asking twice for one
            // index gives two objects with the same content.
            return engine.handOut(makeShapeSegment(engine, itemAt(document.segments(), index)));
        },
        index);
}

// --- 4104-4107: primitives ---

const ShapePrimitive& primitiveOf(ShapePrimitiveObject& object, qzTypeId type)
{
    // The type check that the primitive slots share, as lines and arcs, plain or decorated, are
    // all ShapePrimitiveObject.
    return ofType(object, type).primitive();
}

qzBool linePoints(qzEngine e, qzObject o, float out[4])
{
    return slot<ShapePrimitiveObject>("4104/0", e, o, qzBool{0}, [&](Engine&, ShapePrimitiveObject& object) {
        const ShapePrimitive& line = primitiveOf(object, QZ_T_SHAPE_LINE);
        // A line uses only the first four of the seven values. outOf checks the pointer before
        // copy_n writes four floats, so the caller must provide room for all of them.
        std::copy_n(line.values.begin(), 4, &outOf(out));
        return qzBool{1};
    });
}

qzBool decoratedLine(qzEngine e, qzObject o, qzDecoratedLine* out)
{
    return slot<ShapePrimitiveObject>("4105/0", e, o, qzBool{0}, [&](Engine&, ShapePrimitiveObject& object) {
        const ShapePrimitive& line = primitiveOf(object, QZ_T_SHAPE_DECORATED_LINE);
        const auto& v = line.values;
        outOf(out) = {v[0], v[1], v[2], v[3], line.decorations[0], line.decorations[1]};
        return qzBool{1};
    });
}

// Tangent angle `end` (0 first, 1 second/last) of a decorated primitive.
qzBool tangentAngle(const char* name, qzEngine e, qzObject o, qzTypeId type, size_t end, float* out)
{
    return slot<ShapePrimitiveObject>(name, e, o, qzBool{0}, [&](Engine&, ShapePrimitiveObject& object) {
        // end is not checked: it has to be 0 or 1, as the four callers below pass it. They also
        // pass the type, so that 4105 does not answer for arcs nor 4107 for lines.
        outOf(out) = primitiveOf(object, type).angles[end];
        return qzBool{1};
    });
}

qzBool lineFirstAngle(qzEngine e, qzObject o, float* out)
{
    return tangentAngle("4105/2", e, o, QZ_T_SHAPE_DECORATED_LINE, 0, out);
}

qzBool lineSecondAngle(qzEngine e, qzObject o, float* out)
{
    return tangentAngle("4105/3", e, o, QZ_T_SHAPE_DECORATED_LINE, 1, out);
}

qzArc arcOf(const ShapePrimitive& p)
{
    const auto& v = p.values;
    // Filled by position in the order of ShapePrimitive::values: centre, smaller radius, larger
    // radius, orientation, start angle, sweep angle. Both arc slots use it, so they cannot differ
    // in that order.
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

qzBool arc(qzEngine e, qzObject o, qzArc* out)
{
    return slot<ShapePrimitiveObject>("4106/0", e, o, qzBool{0}, [&](Engine&, ShapePrimitiveObject& object) {
        outOf(out) = arcOf(primitiveOf(object, QZ_T_SHAPE_ARC));
        return qzBool{1};
    });
}

qzBool decoratedArc(qzEngine e, qzObject o, qzDecoratedArc* out)
{
    return slot<ShapePrimitiveObject>("4107/0", e, o, qzBool{0}, [&](Engine&, ShapePrimitiveObject& object) {
        const ShapePrimitive& p = primitiveOf(object, QZ_T_SHAPE_DECORATED_ARC);
        // The plain arc comes first, then the decorations of the first and the last end.
        outOf(out) = {arcOf(p), p.decorations[0], p.decorations[1]};
        return qzBool{1};
    });
}

qzBool arcFirstAngle(qzEngine e, qzObject o, float* out)
{
    return tangentAngle("4107/2", e, o, QZ_T_SHAPE_DECORATED_ARC, 0, out);
}

qzBool arcLastAngle(qzEngine e, qzObject o, float* out)
{
    return tangentAngle("4107/3", e, o, QZ_T_SHAPE_DECORATED_ARC, 1, out);
}

// --- 4108: segment ---

int32_t inkRangeCount(qzEngine e, qzObject s)
{
    return slot<ShapeSegmentObject>("4108/0", e, s, int32_t{-1}, [](Engine&, ShapeSegmentObject& segment) {
        return countOf(segment.segment()->ranges.size());
    });
}

qzBool inkRangeAt(qzEngine e, qzObject s, int32_t index, qzInkRangeF* out)
{
    return slot<ShapeSegmentObject>(
        "4108/1", e, s, qzBool{0},
        [&](Engine&, ShapeSegmentObject& segment) {
            // The right side of an assignment is evaluated first, so a bad index is reported ahead
            // of a null out, and nothing is written in either case.
            outOf(out) = itemAt(segment.segment()->ranges, index);
            return qzBool{1};
        },
        index);
}

int32_t candidateCount(qzEngine e, qzObject s)
{
    return slot<ShapeSegmentObject>("4108/2", e, s, int32_t{-1}, [](Engine&, ShapeSegmentObject& segment) {
        return countOf(segment.segment()->candidates.size());
    });
}

qzObject candidateAt(qzEngine e, qzObject s, int32_t index)
{
    return slot<ShapeSegmentObject>(
        "4108/3", e, s, qzObject{},
        [&](Engine& engine, ShapeSegmentObject& segment) {
            const auto& whole = segment.segment();
            // Shares the segment's value, which keeps it alive.
            std::shared_ptr<const ShapeCandidate> candidate(whole, &itemAt(whole->candidates, index));
            // The new object takes its type from the candidate, which decides whether the 4109 or
            // the 4110 slots answer for it.
            return engine.handOut(engine.make<ShapeCandidateObject>(std::move(candidate)));
        },
        index);
}

int32_t selectedCandidateIndex(qzEngine e, qzObject s)
{
    return slot<ShapeSegmentObject>("4108/4", e, s, int32_t{-1},
                                    [](Engine&, ShapeSegmentObject& segment) { return segment.segment()->selected; });
}

// --- 4109: recognized shape ---

const std::shared_ptr<const ShapeCandidate>& recognized(ShapeCandidateObject& object)
{
    // Every 4109 slot goes through here, so scratch-outs and rejects, which share the class, are
    // refused instead of answering with an empty label or a score of 0.
    return ofType(object, QZ_T_SHAPE_RECOGNIZED).candidate();
}

qzObject candidateLabel(qzEngine e, qzObject c)
{
    return slot<ShapeCandidateObject>("4109/0", e, c, qzObject{},
                                      [](Engine& engine, ShapeCandidateObject& object) -> qzObject {
                                          const auto& candidate = recognized(object);
                                          // A missing label is a valid answer, not an error: the
                                          // caller gets a null object.
                                          if (!candidate->label)
                                              return nullptr;
                                          // The label object owns a copy of the text, so it does
                                          // not depend on the candidate.
                                          return engine.handOut(engine.make<ShapeLabel>(*candidate->label));
                                      });
}

float candidateScore(qzEngine e, qzObject c)
{
    return slot<ShapeCandidateObject>("4109/1", e, c, -1.0f,
                                      [](Engine&, ShapeCandidateObject& object) { return recognized(object)->score; });
}

float candidateNormalizedScore(qzEngine e, qzObject c)
{
    return slot<ShapeCandidateObject>("4109/2", e, c, -1.0f, [](Engine&, ShapeCandidateObject& object) {
        return recognized(object)->normalizedScore;
    });
}

int32_t primitiveCount(qzEngine e, qzObject c)
{
    return slot<ShapeCandidateObject>("4109/3", e, c, int32_t{-1}, [](Engine&, ShapeCandidateObject& object) {
        return countOf(recognized(object)->primitives.size());
    });
}

qzObject primitiveAt(qzEngine e, qzObject c, int32_t index)
{
    return slot<ShapeCandidateObject>(
        "4109/4", e, c, qzObject{},
        [&](Engine& engine, ShapeCandidateObject& object) {
            const auto& candidate = recognized(object);
            // Points at the primitive but shares ownership with the candidate, whose pointer in
            // turn keeps the whole segment. The primitive therefore stays valid after the segment
            // and candidate objects are released.
            std::shared_ptr<const ShapePrimitive> primitive(candidate, &itemAt(candidate->primitives, index));
            return engine.handOut(engine.make<ShapePrimitiveObject>(std::move(primitive)));
        },
        index);
}

// --- 4110: scratch-out ---

const std::vector<qzInkRangeF>& erasedOf(ShapeCandidateObject& object)
{
    // Counterpart of recognized() for 4110: only scratch-outs pass, so an empty erased list of
    // another candidate type is never reported as a count of 0.
    return ofType(object, QZ_T_SHAPE_SCRATCH_OUT).candidate()->erased;
}

int32_t erasedRangeCount(qzEngine e, qzObject c)
{
    return slot<ShapeCandidateObject>("4110/0", e, c, int32_t{-1}, [](Engine&, ShapeCandidateObject& object) {
        return countOf(erasedOf(object).size());
    });
}

qzBool erasedRangeAt(qzEngine e, qzObject c, int32_t index, qzInkRangeF* out)
{
    return slot<ShapeCandidateObject>(
        "4110/1", e, c, qzBool{0},
        [&](Engine&, ShapeCandidateObject& object) {
            outOf(out) = itemAt(erasedOf(object), index);
            return qzBool{1};
        },
        index);
}

// --- 4111: process ---

qzBool process(qzEngine e, qzObject o, qzObject doc, void* progressCallback, void* userData)
{
    return slot<ShapeProcessor>(
        "4111/0", e, o, qzBool{0},
        [&](Engine& engine, ShapeProcessor& processor) {
            // Recognizer and beautifier both register this interface, and the ShapeProcessor base
            // picks the work to do. The slot itself returns just a flag; segments are read from
            // the document with 4103/5 and 4103/6.
            processor.process(engine.objectAs<ShapeDocument>(doc));
            return qzBool{1};
        },
        doc, progressCallback, userData);
}

// The registry is given the addresses of these tables, so they sit at namespace scope, where they
// last as long as the program.
constexpr qzShapeLabelTable kLabelTable = {label};
constexpr qzShapeModelsTable kModelsTable = {modelCount, modelAt, modelSensitivity, setModelSensitivity};
// Filled by name; a member that is not named gets its empty value, a null pointer for a function.
constexpr qzShapeDocumentTable kDocumentTable = {
    .addStroke = addStroke, .segmentCount = segmentCount, .segmentAt = segmentAt};
constexpr qzShapeLineTable kLineTable = {linePoints};
constexpr qzShapeDecoratedLineTable kDecoratedLineTable = {
    .decoratedLine = decoratedLine, .firstTangentAngle = lineFirstAngle, .secondTangentAngle = lineSecondAngle};
constexpr qzShapeArcTable kArcTable = {arc};
constexpr qzShapeDecoratedArcTable kDecoratedArcTable = {
    .decoratedArc = decoratedArc, .firstTangentAngle = arcFirstAngle, .lastTangentAngle = arcLastAngle};
constexpr qzShapeSegmentTable kSegmentTable = {inkRangeCount, inkRangeAt, candidateCount, candidateAt,
                                               selectedCandidateIndex};
// Filled by position, so the order must match the struct. candidateScore and
// candidateNormalizedScore have the same signature: the compiler would not notice if they were
// swapped.
constexpr qzShapeCandidateTable kCandidateTable = {candidateLabel, candidateScore, candidateNormalizedScore,
                                                   primitiveCount, primitiveAt};
constexpr qzShapeScratchOutTable kScratchOutTable = {erasedRangeCount, erasedRangeAt};
constexpr qzShapeProcessTable kProcessTable = {process};

} // namespace

void registerShapeTables(Registry& registry)
{
    // Each shape interface id that registerKind_shape lists for a type needs its table here; a new
    // interface has to be added in both places.
    registry.addInterface(QZ_IF_SHAPE_LABEL, &kLabelTable);
    registry.addInterface(QZ_IF_SHAPE_MODELS, &kModelsTable);
    registry.addInterface(QZ_IF_SHAPE_DOCUMENT, &kDocumentTable);
    registry.addInterface(QZ_IF_SHAPE_LINE, &kLineTable);
    registry.addInterface(QZ_IF_SHAPE_DECORATED_LINE, &kDecoratedLineTable);
    registry.addInterface(QZ_IF_SHAPE_ARC, &kArcTable);
    registry.addInterface(QZ_IF_SHAPE_DECORATED_ARC, &kDecoratedArcTable);
    registry.addInterface(QZ_IF_SHAPE_SEGMENT, &kSegmentTable);
    registry.addInterface(QZ_IF_SHAPE_CANDIDATE, &kCandidateTable);
    registry.addInterface(QZ_IF_SHAPE_SCRATCH_OUT, &kScratchOutTable);
    registry.addInterface(QZ_IF_SHAPE_PROCESS, &kProcessTable);
}

} // namespace qzengine
