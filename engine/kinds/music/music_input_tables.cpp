// The interface tables of the music document (9050) and recognizer (9052).
#include "engine/kinds/music/music_tables.h"

#include "engine/core/call.h"
#include "engine/kinds/music/music_document.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace qzengine::music {

namespace {

// As the upper end of a Domain this leaves an argument without a limit above. It also spells the
// lowest int32: -kAny - 1 is -2147483647 - 1, which stays in range at each step.
constexpr int32_t kAny = std::numeric_limits<int32_t>::max();
// Strides beyond this are no array of points.
constexpr int32_t kMaxStride = 1024 * 1024;

// The accepted values of an integer argument, both ends included.
struct Domain {
    int32_t low, high;
};

// One NaN or infinity among the values fails the whole call with INVALID_ARGUMENT. The callers run
// it before they touch the document, so a rejected call adds nothing.
void requireFinite(std::initializer_list<float> values)
{
    for (float value : values)
        require(std::isfinite(value), QZ_E_INVALID_ARGUMENT);
}

// The common body of the slots that add an element with a kind, up to four integers, one float and
// a box. The domains match element.values by position: the first domain checks values[0], the
// second values[1]. Integers without a domain go unchecked, so an adder must give one domain for
// each integer it fills in. The element is taken by value because the call completes it with its
// box.
qzBool addTyped(const char* name, qzEngine e, qzObject doc, TypedElement element, std::initializer_list<Domain> domains,
                float x, float y, float w, float h)
{
    return slot<MusicDocument>(
        name, e, doc, qzBool{0},
        [&](Engine&, MusicDocument& document) {
            size_t i = 0;
            for (const Domain& domain : domains) {
                // Both ends pass. With the bar style's domain {0, 4}, the values 0 and 4 are
                // accepted, while -1 and 5 fail with INVALID_ARGUMENT.
                require(element.values[i] >= domain.low && element.values[i] <= domain.high, QZ_E_INVALID_ARGUMENT);
                ++i;
            }
            // The number is the clef's anchor or the beam's gap. It is checked along with the box,
            // so those two adders need no check of their own.
            requireFinite({element.number, x, y, w, h});
            element.box = {x, y, w, h};
            document.addElement(element);
            return qzBool{1};
        },
        element.values[0], element.values[1], element.values[2], element.values[3], element.number, x, y, w, h);
}

qzBool reset(qzEngine e, qzObject doc)
{
    return slot<MusicDocument>("9050/0", e, doc, qzBool{0}, [](Engine&, MusicDocument& document) {
        document.reset();
        return qzBool{1};
    });
}

// Only the two floats are checked here; the count goes to the document as it was given.
qzBool addStaff(qzEngine e, qzObject doc, uint32_t count, float top, float gap)
{
    return slot<MusicDocument>(
        "9050/1", e, doc, qzBool{0},
        [&](Engine&, MusicDocument& document) {
            requireFinite({top, gap});
            document.addStaff({count, top, gap});
            return qzBool{1};
        },
        count, top, gap);
}

// Gathers points from two strided arrays into one vector laid out x0, y0, x1, y1 and so on.
// Strides count bytes, not floats, so both pointers may point into one array of records: with
// records of 12 bytes and both strides 12, point 2 is read 24 bytes after each pointer.
qzBool addStroke(qzEngine e, qzObject doc, const float* x, int32_t xStride, const float* y, int32_t yStride,
                 int32_t count)
{
    return slot<MusicDocument>(
        "9050/2", e, doc, qzBool{0},
        [&](Engine&, MusicDocument& document) {
            // This has to come before the cast in the next check. A count of -1 cast to size_t
            // would be huge and would be reported as INPUT_LIMIT_EXCEEDED instead of
            // INVALID_ARGUMENT. Both checks come before the vector is allocated.
            require(count >= 1, QZ_E_INVALID_ARGUMENT);
            require(static_cast<size_t>(count) <= kMaxStrokePoints, QZ_E_INPUT_LIMIT_EXCEEDED);
            require(x != nullptr && y != nullptr, QZ_E_INVALID_ARGUMENT);
            // Four bytes is the size of one float, so neighbouring values of an array can't
            // overlap. Zero and negative strides are refused, and arrays are read forwards only.
            require(xStride >= 4 && xStride <= kMaxStride && yStride >= 4 && yStride <= kMaxStride,
                    QZ_E_INVALID_ARGUMENT);
            std::vector<float> points(2 * static_cast<size_t>(count));
            const auto* xBytes = reinterpret_cast<const unsigned char*>(x);
            const auto* yBytes = reinterpret_cast<const unsigned char*>(y);
            for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
                // The stride need not be a multiple of four, so the address may not be aligned for
                // a float. Copying the bytes works at any address, where reading through a float
                // pointer would not.
                std::memcpy(&points[2 * i], xBytes + i * static_cast<size_t>(xStride), sizeof(float));
                std::memcpy(&points[2 * i + 1], yBytes + i * static_cast<size_t>(yStride), sizeof(float));
                // A bad point may turn up halfway through the loop. The points are still in the
                // local vector then, so the document never receives part of a stroke.
                requireFinite({points[2 * i], points[2 * i + 1]});
            }
            document.addStroke(std::move(points));
            return qzBool{1};
        },
        xStride, yStride, count);
}

qzBool addDecoration(qzEngine e, qzObject doc, int32_t symbol, int32_t placement, float x, float y, float w, float h)
{
    return addTyped("9050/3", e, doc, {ElementKind::Decoration, {symbol, placement}}, {{0, 15}, {0, 1}}, x, y, w, h);
}

qzBool addBar(qzEngine e, qzObject doc, int32_t style, int32_t repeat, float x, float y, float w, float h)
{
    return addTyped("9050/4", e, doc, {ElementKind::Bar, {style, repeat}}, {{0, 4}, {0, 2}}, x, y, w, h);
}

qzBool addClef(qzEngine e, qzObject doc, int32_t symbol, int32_t octave, float yAnchor, float x, float y, float w,
               float h)
{
    // The octave's domain spans the whole int32 range and so accepts every value. It keeps the
    // list in step with the two integers of the element. The anchor travels as the element's
    // number.
    return addTyped("9050/5", e, doc, {ElementKind::Clef, {symbol, octave}, yAnchor}, {{0, 2}, {-kAny - 1, kAny}}, x,
                    y, w, h);
}

qzBool addAccidental(qzEngine e, qzObject doc, int32_t type, float x, float y, float w, float h)
{
    return addTyped("9050/6", e, doc, {ElementKind::Accidental, {type}}, {{0, 4}}, x, y, w, h);
}

qzBool addTimeSignature(qzEngine e, qzObject doc, int32_t type, float x, float y, float w, float h)
{
    return addTyped("9050/7", e, doc, {ElementKind::TimeSignature, {type}}, {{0, 2}}, x, y, w, h);
}

qzBool addHead(qzEngine e, qzObject doc, int32_t type, float x, float y, float w, float h)
{
    return addTyped("9050/8", e, doc, {ElementKind::Head, {type}}, {{0, 1}}, x, y, w, h);
}

qzBool addStem(qzEngine e, qzObject doc, int32_t type, float x, float y, float w, float h)
{
    return addTyped("9050/9", e, doc, {ElementKind::Stem, {type}}, {{0, 9}}, x, y, w, h);
}

qzBool addBeam(qzEngine e, qzObject doc, int32_t placement, int32_t leftCount, int32_t rightCount, int32_t slope,
               float gap, float x, float y, float w, float h)
{
    // The only adder that fills all four integers. The two counts may be anything from zero up,
    // and the gap travels as the element's number.
    return addTyped("9050/10", e, doc, {ElementKind::Beam, {placement, leftCount, rightCount, slope}, gap},
                    {{0, 1}, {0, kAny}, {0, kAny}, {0, 2}}, x, y, w, h);
}

qzBool addDots(qzEngine e, qzObject doc, int32_t count, float x, float y, float w, float h)
{
    return addTyped("9050/11", e, doc, {ElementKind::Dots, {count}}, {{0, kAny}}, x, y, w, h);
}

qzBool addTieOrSlur(qzEngine e, qzObject doc, int32_t placement, float x, float y, float w, float h)
{
    return addTyped("9050/12", e, doc, {ElementKind::TieOrSlur, {placement}}, {{0, 1}}, x, y, w, h);
}

qzBool addLedgerLine(qzEngine e, qzObject doc, float x, float y, float w, float h)
{
    // A ledger line has no integers, so the domain list is empty and only the floats are checked.
    return addTyped("9050/13", e, doc, {ElementKind::LedgerLine}, {}, x, y, w, h);
}

qzBool addRest(qzEngine e, qzObject doc, int32_t type, float x, float y, float w, float h)
{
    return addTyped("9050/14", e, doc, {ElementKind::Rest, {type}}, {{0, 6}}, x, y, w, h);
}

// Takes an object handle rather than integers, so it can't go through addTyped. The handle is
// resolved to its candidates first, then the box is checked, and only then is the document
// changed.
qzBool addCharacter(qzEngine e, qzObject doc, qzObject candidates, float x, float y, float w, float h)
{
    return slot<MusicDocument>(
        "9050/15", e, doc, qzBool{0},
        [&](Engine& engine, MusicDocument& document) {
            const auto& list = engine.objectAs<CharacterCandidates>(candidates);
            requireFinite({x, y, w, h});
            document.addCharacter(list, {x, y, w, h});
            return qzBool{1};
        },
        candidates, x, y, w, h);
}

qzObject score(qzEngine e, qzObject doc)
{
    return slot<MusicDocument>("9050/18", e, doc, qzObject{},
                               [](Engine& engine, MusicDocument& document) { return engine.handOut(document.score); });
}

int32_t correctionCount(qzEngine e, qzObject doc)
{
    // Failure gives -1, so 0 tells the caller that the document was read and holds no corrections.
    return slot<MusicDocument>("9050/19", e, doc, int32_t{-1}, [](Engine&, MusicDocument& document) {
        return static_cast<int32_t>(document.corrections.size());
    });
}

qzObject correctionAt(qzEngine e, qzObject doc, int32_t index)
{
    return slot<MusicDocument>(
        "9050/20", e, doc, qzObject{},
        [&](Engine& engine, MusicDocument& document) {
            // The sign is tested before the cast. With three corrections, indexes 0 to 2 are
            // accepted, while -1 and 3 fail with INDEX_OUT_OF_BOUNDS.
            require(index >= 0 && static_cast<size_t>(index) < document.corrections.size(),
                    QZ_E_INDEX_OUT_OF_BOUNDS);
            return engine.handOut(document.corrections[static_cast<size_t>(index)]);
        },
        index);
}

qzBool addArpeggiate(qzEngine e, qzObject doc, int32_t type, float x, float y, float w, float h)
{
    return addTyped("9050/21", e, doc, {ElementKind::Arpeggiate, {type}}, {{0, 3}}, x, y, w, h);
}

qzBool addTupletBracket(qzEngine e, qzObject doc, int32_t type, float x, float y, float w, float h)
{
    return addTyped("9050/22", e, doc, {ElementKind::TupletBracket, {type}}, {{0, 3}}, x, y, w, h);
}

qzBool recognize(qzEngine e, qzObject r, qzObject doc, void* progressCallback, void* userData)
{
    return slot<MusicRecognizer>(
        "9052/0", e, r, qzBool{0},
        [&](Engine& engine, MusicRecognizer& recognizer) {
            // A zero handle becomes a null document, which the recognizer receives as such; any
            // other handle is resolved as a MusicDocument.
            MusicDocument* document = doc ? &engine.objectAs<MusicDocument>(doc) : nullptr;
            recognizer.recognize(engine, document);
            return qzBool{1};
        },
        doc, progressCallback, userData);
}

// Naming the members ties each function to its place in the table. The names must follow the order
// in which the struct declares them, and a pointer member that isn't named is null.
constexpr qzMusicDocumentTable kDocumentTable = {
    .reset = reset,
    .addStaff = addStaff,
    .addStroke = addStroke,
    .addDecoration = addDecoration,
    .addBar = addBar,
    .addClef = addClef,
    .addAccidental = addAccidental,
    .addTimeSignature = addTimeSignature,
    .addHead = addHead,
    .addStem = addStem,
    .addBeam = addBeam,
    .addDots = addDots,
    .addTieOrSlur = addTieOrSlur,
    .addLedgerLine = addLedgerLine,
    .addRest = addRest,
    .addCharacter = addCharacter,
    .score = score,
    .correctionCount = correctionCount,
    .correctionAt = correctionAt,
    .addArpeggiate = addArpeggiate,
    .addTupletBracket = addTupletBracket,
};
constexpr qzMusicRecognizerTable kRecognizerTable = {recognize};

} // namespace

void registerMusicInputTables(Registry& registry)
{
    // The registry gets the addresses of the tables. They are constants at namespace scope, so the
    // pointers stay valid for as long as the program runs.
    registry.addInterface(QZ_IF_MUSIC_DOCUMENT, &kDocumentTable);
    registry.addInterface(QZ_IF_MUSIC_RECOGNIZER, &kRecognizerTable);
}

} // namespace qzengine::music
