// The slots of the analyzer's interfaces (2100 to 2108).
#include "engine/core/call.h"
#include "engine/core/registry.h"
#include "engine/kinds/analyzer/analyzer_objects.h"
#include "engine/kinds/text/text_result.h"

#include <cmath>
#include <cstring>

namespace qzengine {

namespace {

// Strides beyond this are no array of points.
constexpr int32_t kMaxStride = 1024 * 1024;

// Strides are in bytes from one value to the next. The least is 4, the size of one float, for
// tightly packed values; x and y interleaved in one array use 8. Zero and negative strides are
// refused, so the offsets computed from them only grow.
void checkPoints(const void* x, int32_t xStride, const void* y, int32_t yStride)
{
    require(x != nullptr && y != nullptr, QZ_E_INVALID_ARGUMENT);
    require(xStride >= 4 && xStride <= kMaxStride && yStride >= 4 && yStride <= kMaxStride, QZ_E_INVALID_ARGUMENT);
}

// Turns a caller's output pointer into a reference. Null gets the user buffer error here, while
// checkPoints reports null coordinates as an invalid argument.
template <class T>
T& out(T* pointer)
{
    require(pointer != nullptr, QZ_E_INVALID_USER_BUFFER);
    return *pointer;
}

// The negative test comes first, so the cast cannot turn -1 into a huge index. An empty list
// refuses every index. The result refers into the list and holds only while the list is unchanged.
template <class List>
const typename List::value_type& at(const List& list, int32_t index)
{
    require(index >= 0 && static_cast<size_t>(index) < list.size(), QZ_E_INDEX_OUT_OF_BOUNDS);
    return list[static_cast<size_t>(index)];
}

// The shapes of slot that every list of the analysis has: its size, an
// object of it, a range of it.
template <class T, class List>
int32_t countOf(const char* name, qzEngine e, qzObject o, List (*list)(const T&))
{
    // The owner type T is deduced from the accessor passed in, so handing over linesOf makes this
    // a slot of AnalyzerDocument. No list size is -1, which keeps that value distinct from a
    // count, even the 0 of an empty list.
    return slot<T>(name, e, o, int32_t{-1}, [&](Engine&, T& owner) { return static_cast<int32_t>(list(owner).size()); });
}

template <class T, class List>
qzObject objectOf(const char* name, qzEngine e, qzObject o, int32_t index, List (*list)(const T&))
{
    // The index is checked inside the slot's function, once the owner is known, because the bound
    // is the size of that owner's list.
    return slot<T>(
        name, e, o, qzObject{}, [&](Engine& engine, T& owner) { return engine.handOut(at(list(owner), index)); },
        index);
}

template <class T>
qzBool rangeOf(const char* name, qzEngine e, qzObject o, int32_t index, qzInkRangeF* range,
               const std::vector<qzInkRangeF>& (*list)(const T&))
{
    return slot<T>(
        name, e, o, qzBool{0},
        [&](Engine&, T& owner) {
            // The right side of an assignment is evaluated first, so a bad index is reported
            // before a null range, and nothing is written in either case.
            out(range) = at(list(owner), index);
            return qzBool{1};
        },
        index);
}

template <class T, size_t N, class V>
qzBool recordOf(const char* name, qzEngine e, qzObject o, V* record, const std::array<V, N>& (*value)(const T&))
{
    return slot<T>(name, e, o, qzBool{0}, [&](Engine&, T& owner) {
        // The length comes from the accessor's array, not from the caller: the seven floats of a
        // line's geometry copy 28 bytes. Only null can be detected here, so the caller must
        // provide room for N values.
        std::memcpy(&out(record), value(owner).data(), sizeof(V) * N);
        return qzBool{1};
    });
}

// --- 2100: document ---

qzBool addStroke(qzEngine e, qzObject doc, const float* x, int32_t xStride, const float* y, int32_t yStride,
                 int32_t count)
{
    return slot<AnalyzerDocument>(
        "2100/1", e, doc, qzBool{0},
        [&](Engine&, AnalyzerDocument& document) {
            checkPoints(x, xStride, y, yStride);
            require(count >= 1, QZ_E_INVALID_ARGUMENT);
            // The cast is sound because count is at least 1 by now. This limit is for one stroke;
            // the limits on the whole document are checked in AnalyzerDocument::addStroke.
            require(static_cast<size_t>(count) <= kMaxAnalyzerStrokePoints, QZ_E_INPUT_LIMIT_EXCEEDED);
            // Points gather in a local stroke that reaches the document only after the last one
            // has passed, so a non-finite value halfway through leaves the document as it was.
            ShapeStroke stroke(static_cast<size_t>(count));
            for (size_t i = 0; i < stroke.size(); ++i) {
                // memcpy is used since a stride need not be a multiple of 4 and the float may be
                // unaligned. The offset is computed in size_t: point 600000 at stride 4096 lies at
                // byte 2457600000, beyond int32_t.
                std::memcpy(&stroke[i].x, reinterpret_cast<const char*>(x) + i * static_cast<size_t>(xStride), 4);
                std::memcpy(&stroke[i].y, reinterpret_cast<const char*>(y) + i * static_cast<size_t>(yStride), 4);
                require(std::isfinite(stroke[i].x) && std::isfinite(stroke[i].y), QZ_E_INVALID_ARGUMENT);
            }
            document.addStroke(std::move(stroke));
            return qzBool{1};
        },
        xStride, yStride, count);
}

// The accessors are plain functions because the helpers deduce their types from a function
// pointer, which a lambda would not allow. They return references, so counting or indexing copies
// no list.
const std::vector<ShapeStroke>& strokesOf(const AnalyzerDocument& d) { return d.strokes(); }

int32_t strokeCount(qzEngine e, qzObject doc) { return countOf("2100/2", e, doc, strokesOf); }

// Works in two calls: with x and y both null it puts the number of points in count; with buffers,
// count comes in as their capacity in points and goes out as the number written. count is required
// both times.
qzBool strokePoints(qzEngine e, qzObject doc, int32_t index, float* x, int32_t xStride, float* y, int32_t yStride,
                    int32_t* count)
{
    return slot<AnalyzerDocument>(
        "2100/3", e, doc, qzBool{0},
        [&](Engine&, AnalyzerDocument& document) {
            const ShapeStroke& stroke = at(document.strokes(), index);
            int32_t& capacity = out(count);
            // When just one of the pointers is null this is no size query, and checkPoints refuses
            // it.
            if (x == nullptr && y == nullptr) {
                capacity = static_cast<int32_t>(stroke.size());
                return qzBool{1};
            }
            checkPoints(x, xStride, y, yStride);
            // The needed size is stored before failing, so the caller can enlarge its buffers and
            // try again: for 120 points and a capacity of 100, count becomes 120 and no coordinate
            // is written. The negative test must precede the cast, which would make -1 look like
            // ample room.
            if (capacity < 0 || static_cast<size_t>(capacity) < stroke.size()) {
                capacity = static_cast<int32_t>(stroke.size());
                fail(QZ_E_INVALID_USER_BUFFER);
            }
            for (size_t i = 0; i < stroke.size(); ++i) {
                // Writes just the four bytes of each value, so whatever the caller keeps between
                // the strided values is left alone.
                std::memcpy(reinterpret_cast<char*>(x) + i * static_cast<size_t>(xStride), &stroke[i].x, 4);
                std::memcpy(reinterpret_cast<char*>(y) + i * static_cast<size_t>(yStride), &stroke[i].y, 4);
            }
            capacity = static_cast<int32_t>(stroke.size());
            return qzBool{1};
        },
        index, xStride, yStride);
}

int32_t strokeType(qzEngine e, qzObject doc, int32_t index)
{
    return slot<AnalyzerDocument>(
        "2100/4", e, doc, int32_t{-1},
        [&](Engine&, AnalyzerDocument& document) {
            // Called for its range check alone. After a run over five strokes and two more sent,
            // indices 5 and 6 answer 0, while 7 fails as out of bounds.
            at(document.strokes(), index);
            // Strokes sent after the last run have no type yet.
            const std::vector<int32_t>& types = document.analysis().strokeTypes;
            return static_cast<size_t>(index) < types.size() ? types[static_cast<size_t>(index)] : 0;
        },
        index);
}

// These four read the analysis stored by the last run, so they are empty before the first one. A
// new run replaces the lists, and an index kept from an earlier run may then name another object
// or none.
const std::vector<Ref<AnalyzerTextLine>>& linesOf(const AnalyzerDocument& d) { return d.analysis().textLines; }
const std::vector<Ref<AnalyzerTable>>& tablesOf(const AnalyzerDocument& d) { return d.analysis().tables; }
const std::vector<Ref<AnalyzerShape>>& shapesOf(const AnalyzerDocument& d) { return d.analysis().shapes; }
const std::vector<Ref<AnalyzerGroup>>& groupsOf(const AnalyzerDocument& d) { return d.analysis().groups; }

int32_t textLineCount(qzEngine e, qzObject doc) { return countOf("2100/6", e, doc, linesOf); }
qzObject textLineAt(qzEngine e, qzObject doc, int32_t i) { return objectOf("2100/7", e, doc, i, linesOf); }
int32_t tableCount(qzEngine e, qzObject doc) { return countOf("2100/8", e, doc, tablesOf); }
qzObject tableAt(qzEngine e, qzObject doc, int32_t i) { return objectOf("2100/9", e, doc, i, tablesOf); }
int32_t shapeCount(qzEngine e, qzObject doc) { return countOf("2100/10", e, doc, shapesOf); }
qzObject shapeAt(qzEngine e, qzObject doc, int32_t i) { return objectOf("2100/11", e, doc, i, shapesOf); }
int32_t groupCount(qzEngine e, qzObject doc) { return countOf("2100/12", e, doc, groupsOf); }
qzObject groupAt(qzEngine e, qzObject doc, int32_t i) { return objectOf("2100/13", e, doc, i, groupsOf); }

qzBool setCoordinateResolution(qzEngine e, qzObject doc, float dpi)
{
    return slot<AnalyzerDocument>(
        "2100/14", e, doc, qzBool{0},
        [&](Engine&, AnalyzerDocument& document) {
            // Not-a-number and infinity are refused; any finite value is stored as given.
            require(std::isfinite(dpi), QZ_E_INVALID_ARGUMENT);
            document.setResolution(dpi);
            return qzBool{1};
        },
        dpi);
}

// --- 2101: analyzer ---

qzBool analyze(qzEngine e, qzObject analyzer, qzObject doc, void* progressCallback, void* userData)
{
    return slot<Analyzer>(
        "2101/0", e, analyzer, qzBool{0},
        [&](Engine& engine, Analyzer& target) {
            // The document is looked up here as an AnalyzerDocument, while the slot itself
            // resolves the analyzer. The run's results stay in the document, so callers read them
            // through the document's slots, not from the analyzer.
            target.analyze(engine, engine.objectAs<AnalyzerDocument>(doc));
            return qzBool{1};
        },
        doc, progressCallback, userData);
}

// --- 2102: underline ---

const std::array<int32_t, 2>& charactersOf(const AnalyzerUnderline& u) { return u.value().characters; }
const std::vector<qzInkRangeF>& underlineRangesOf(const AnalyzerUnderline& u) { return u.value().ranges; }

// Copies the two integers of the underline's character range in one step; the 2 in the parameter
// is only a pointer to the compiler, so the caller answers for the room.
qzBool characterRange(qzEngine e, qzObject u, int32_t range[2]) { return recordOf("2102/0", e, u, range, charactersOf); }
int32_t underlineRangeCount(qzEngine e, qzObject u) { return countOf("2102/1", e, u, underlineRangesOf); }
qzBool underlineRangeAt(qzEngine e, qzObject u, int32_t i, qzInkRangeF* r)
{
    return rangeOf("2102/2", e, u, i, r, underlineRangesOf);
}

// --- 2103: text line ---

const std::array<float, 7>& geometryOf(const AnalyzerTextLine& l) { return l.geometry(); }
const std::vector<Ref<AnalyzerUnderline>>& underlinesOf(const AnalyzerTextLine& l) { return l.underlines(); }
// These are ranges of the whole line; the ranges of an underline are read from the underline
// object itself.
const std::vector<qzInkRangeF>& lineRangesOf(const AnalyzerTextLine& l) { return l.ranges(); }

qzBool geometry(qzEngine e, qzObject l, float record[7]) { return recordOf("2103/0", e, l, record, geometryOf); }

qzObject labelSource(qzEngine e, qzObject l)
{
    return slot<AnalyzerTextLine>("2103/1", e, l, qzObject{}, [](Engine& engine, AnalyzerTextLine& line) -> qzObject {
        // A line nobody read has no label: an answer, not a failure.
        return line.label() ? engine.handOut(line.label()) : nullptr;
    });
}

int32_t underlineCount(qzEngine e, qzObject l) { return countOf("2103/2", e, l, underlinesOf); }
qzObject underlineAt(qzEngine e, qzObject l, int32_t i) { return objectOf("2103/3", e, l, i, underlinesOf); }
int32_t lineRangeCount(qzEngine e, qzObject l) { return countOf("2103/4", e, l, lineRangesOf); }
qzBool lineRangeAt(qzEngine e, qzObject l, int32_t i, qzInkRangeF* r) { return rangeOf("2103/5", e, l, i, r, lineRangesOf); }

// --- 2104, 2105: ruling line, cell ---

const std::array<float, 4>& endsOf(const AnalyzerRulingLine& r) { return r.ends(); }

qzBool ends(qzEngine e, qzObject r, float record[4]) { return recordOf("2104/0", e, r, record, endsOf); }

qzBool cell(qzEngine e, qzObject c, qzAnalyzerCell* record)
{
    return slot<AnalyzerCell>("2105/0", e, c, qzBool{0}, [&](Engine&, AnalyzerCell& target) {
        // The cell is kept as a whole record, so it is assigned directly instead of going through
        // recordOf, which copies arrays.
        out(record) = target.cell();
        return qzBool{1};
    });
}

// --- 2106: table ---

const std::array<int32_t, 2>& sizeOf(const AnalyzerTable& t) { return t.size(); }
const std::vector<qzInkRangeF>& tableRangesOf(const AnalyzerTable& t) { return t.ranges(); }
// Ruling lines and cells are objects of their own: a caller fetches one by index from the table
// and then reads its record through interface 2104 or 2105.
const std::vector<Ref<AnalyzerRulingLine>>& rulingLinesOf(const AnalyzerTable& t) { return t.rulingLines(); }
const std::vector<Ref<AnalyzerCell>>& cellsOf(const AnalyzerTable& t) { return t.cells(); }

qzBool tableSize(qzEngine e, qzObject t, int32_t record[2]) { return recordOf("2106/0", e, t, record, sizeOf); }
int32_t tableRangeCount(qzEngine e, qzObject t) { return countOf("2106/1", e, t, tableRangesOf); }
qzBool tableRangeAt(qzEngine e, qzObject t, int32_t i, qzInkRangeF* r)
{
    return rangeOf("2106/2", e, t, i, r, tableRangesOf);
}
int32_t rulingLineCount(qzEngine e, qzObject t) { return countOf("2106/3", e, t, rulingLinesOf); }
qzObject rulingLineAt(qzEngine e, qzObject t, int32_t i) { return objectOf("2106/4", e, t, i, rulingLinesOf); }
int32_t cellCount(qzEngine e, qzObject t) { return countOf("2106/5", e, t, cellsOf); }
qzObject cellAt(qzEngine e, qzObject t, int32_t i) { return objectOf("2106/6", e, t, i, cellsOf); }

// --- 2107, 2108: shape, group ---

qzObject shapeSegment(qzEngine e, qzObject s)
{
    return slot<AnalyzerShape>("2107/0", e, s, qzObject{},
                               [](Engine& engine, AnalyzerShape& shape) { return engine.handOut(shape.segment()); });
}

// Elements are held as plain Object references, unlike the typed lists above, so the list itself
// does not tell a caller which interface an element has.
const std::vector<Ref<Object>>& elementsOf(const AnalyzerGroup& g) { return g.elements(); }

int32_t groupType(qzEngine e, qzObject g)
{
    return slot<AnalyzerGroup>("2108/0", e, g, int32_t{-1},
                               [](Engine&, AnalyzerGroup& group) { return group.groupType(); });
}
int32_t elementCount(qzEngine e, qzObject g) { return countOf("2108/1", e, g, elementsOf); }
qzObject elementAt(qzEngine e, qzObject g, int32_t i) { return objectOf("2108/2", e, g, i, elementsOf); }

// The entries are named, and C++ requires them in the order in which the table type declares its
// members.
constexpr qzAnalyzerDocumentTable kDocumentTable = {.addStroke = addStroke,
                                                    .strokeCount = strokeCount,
                                                    .strokePoints = strokePoints,
                                                    .strokeType = strokeType,
                                                    .textLineCount = textLineCount,
                                                    .textLineAt = textLineAt,
                                                    .tableCount = tableCount,
                                                    .tableAt = tableAt,
                                                    .shapeCount = shapeCount,
                                                    .shapeAt = shapeAt,
                                                    .groupCount = groupCount,
                                                    .groupAt = groupAt,
                                                    .setCoordinateResolution = setCoordinateResolution};
constexpr qzAnalyzerTable kAnalyzerTable = {analyze};
constexpr qzAnalyzerUnderlineTable kUnderlineTable = {characterRange, underlineRangeCount, underlineRangeAt};
constexpr qzAnalyzerTextLineTable kTextLineTable = {geometry,       labelSource,    underlineCount,
                                                    underlineAt,    lineRangeCount, lineRangeAt};
constexpr qzAnalyzerRulingLineTable kRulingLineTable = {ends};
constexpr qzAnalyzerCellTable kCellTable = {cell};
// Filled by position. tableRangeCount, rulingLineCount and cellCount have the same signature, so
// swapping them would still compile and would answer one count for another; the order must follow
// the table type. The same holds for the two counts of kTextLineTable.
constexpr qzAnalyzerTableTable kTableTable = {tableSize,       tableRangeCount, tableRangeAt, rulingLineCount,
                                              rulingLineAt,    cellCount,       cellAt};
constexpr qzAnalyzerShapeTable kShapeTable = {shapeSegment};
constexpr qzAnalyzerGroupTable kGroupTable = {groupType, elementCount, elementAt};

} // namespace

// Passes the addresses of the tables above, which are constants with static storage and so stay
// valid for the whole run of the program. A table belongs under the id of its own interface, since
// callers reach the functions by position in it.
void registerAnalyzerTables(Registry& registry)
{
    registry.addInterface(QZ_IF_ANALYZER_DOCUMENT, &kDocumentTable);
    registry.addInterface(QZ_IF_ANALYZER, &kAnalyzerTable);
    registry.addInterface(QZ_IF_ANALYZER_UNDERLINE, &kUnderlineTable);
    registry.addInterface(QZ_IF_ANALYZER_TEXT_LINE, &kTextLineTable);
    registry.addInterface(QZ_IF_ANALYZER_RULING_LINE, &kRulingLineTable);
    registry.addInterface(QZ_IF_ANALYZER_CELL, &kCellTable);
    registry.addInterface(QZ_IF_ANALYZER_TABLE, &kTableTable);
    registry.addInterface(QZ_IF_ANALYZER_SHAPE, &kShapeTable);
    registry.addInterface(QZ_IF_ANALYZER_GROUP, &kGroupTable);
}

} // namespace qzengine
