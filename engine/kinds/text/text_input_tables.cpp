// The tables of the ink input (154, 159, 160), of string candidates (171),
// and of the services that reach an input's layout: the object support and
// the layout reader.
#include "engine/kinds/text/text_input.h"

#include "engine/core/call.h"
#include "engine/core/character_candidates.h"
#include "engine/core/registry.h"
#include "engine/core/stroke_points.h"
#include "engine/core/text.h"


namespace qzengine {

namespace {

// --- 154, 159 ---

qzBool clearInput(qzEngine e, qzObject input, int32_t flag)
{
    // The flag makes no difference to what is cleared: rows, open units, resolution and guides all
    // go.
    return slot<TextInput>(
        "154/0", e, input, qzBool{0},
        [](Engine&, TextInput& target) {
            target.clear();
            return qzBool{1};
        },
        flag);
}

qzBool startInputUnit(qzEngine e, qzObject input, uint32_t unitType)
{
    return slot<TextInput>(
        "159/1", e, input, qzBool{0},
        [&](Engine&, TextInput& target) {
            // The type is checked in startUnit, which also refuses a new row once the layout holds
            // kMaxInputRows.
            target.startUnit(unitType);
            return qzBool{1};
        },
        unitType);
}

qzBool endInputUnit(qzEngine e, qzObject input, uint32_t unitType)
{
    return slot<TextInput>(
        "159/2", e, input, qzBool{0},
        [&](Engine&, TextInput& target) {
            // Must name the innermost open unit: after starting a line and then a word, the word
            // has to end first. A mismatch leaves the unit open.
            target.endUnit(unitType);
            return qzBool{1};
        },
        unitType);
}

// --- 160 ---

qzBool addString(qzEngine e, qzObject input, qzObject charset, const qzText* label)
{
    return slot<TextInput>(
        "160/3", e, input, qzBool{0},
        [&](Engine& engine, TextInput& target) {
            LayoutItem item{.kind = QZ_ITEM_STRING};
            // A plain string becomes an item with a single alternative of probability 1, so it
            // reads the same way as an item with several candidates. The text is read before
            // addItem runs, so text that cannot be read adds nothing.
            item.texts.push_back({readText(label, charsetOf(engine, charset)), 1.0f});
            target.addItem(std::move(item));
            return qzBool{1};
        },
        charset, label);
}

qzBool setCoordinateResolution(qzEngine e, qzObject input, float dpi)
{
    return slot<TextInput>(
        "160/4", e, input, qzBool{0},
        [&](Engine&, TextInput& target) {
            // Only NaN and infinities are refused; zero and negative values are stored as given.
            target.setResolution(finite(dpi));
            return qzBool{1};
        },
        dpi);
}

qzBool setGuideBox(qzEngine e, qzObject input, float x, float y, float width, float height)
{
    return slot<TextInput>(
        "160/5", e, input, qzBool{0},
        [&](Engine&, TextInput& target) {
            // All four numbers are checked before the setter runs, so one bad value leaves the
            // previous box whole. The sign of width and height is not tested.
            target.setGuideBox({finite(x), finite(y), finite(width), finite(height)});
            return qzBool{1};
        },
        x, y, width, height);
}

// The six forms of guide lines: one line (count 1) or several (count >= 2),
// with 3, 4 or 6 numbers.
qzBool guideLines(const char* name, qzEngine e, qzObject input, int32_t count, bool several, float first,
                  float gap, float toMid, float toAscender, float toDescender)
{
    return slot<TextInput>(
        name, e, input, qzBool{0},
        [&](Engine&, TextInput& target) {
            // The single-line forms pass 1 themselves, so this can only refuse the forms that take
            // a count from the caller: asking those for one line fails, and so do 0 and negative
            // counts.
            require(several ? count >= 2 : count == 1, QZ_E_INVALID_ARGUMENT);
            // The count shares the float array with the measures; a float holds whole numbers
            // exactly up to 16777216. The new lines replace the earlier ones completely, since
            // each form fills all six places.
            target.setGuideLines({static_cast<float>(count), finite(first), finite(gap), finite(toMid),
                                  finite(toAscender), finite(toDescender)});
            return qzBool{1};
        },
        count, first, gap, toMid, toAscender, toDescender);
}

qzBool setGuideLine(qzEngine e, qzObject input, float first)
{
    // A single line has nothing to be spaced from, so the three single-line forms pass a gap of 0.
    return guideLines("160/6", e, input, 1, false, first, 0, 0, 0, 0);
}
qzBool setGuideLineMid(qzEngine e, qzObject input, float first, float toMid)
{
    return guideLines("160/7", e, input, 1, false, first, 0, toMid, 0, 0);
}
qzBool setGuideLineFull(qzEngine e, qzObject input, float first, float toMid, float toAsc, float toDesc)
{
    return guideLines("160/8", e, input, 1, false, first, 0, toMid, toAsc, toDesc);
}
qzBool setGuideLines(qzEngine e, qzObject input, int32_t count, float first, float gap)
{
    return guideLines("160/9", e, input, count, true, first, gap, 0, 0, 0);
}
qzBool setGuideLinesMid(qzEngine e, qzObject input, int32_t count, float first, float gap, float toMid)
{
    return guideLines("160/10", e, input, count, true, first, gap, toMid, 0, 0);
}
qzBool setGuideLinesFull(qzEngine e, qzObject input, int32_t count, float first, float gap, float toMid,
                         float toAsc, float toDesc)
{
    return guideLines("160/11", e, input, count, true, first, gap, toMid, toAsc, toDesc);
}

qzBool addStroke(qzEngine e, qzObject input, const float* x, int32_t xStride, const float* y, int32_t yStride,
                 int32_t count, int32_t strokeId)
{
    return slot<TextInput>(
        "160/13", e, input, qzBool{0},
        [&](Engine&, TextInput& target) {
            // The points are gathered into x, y pairs first, and addItem then tests them against
            // the stroke and input limits. The stroke id is stored as given and not compared with
            // earlier ones, so two strokes may carry the same id.
            target.addItem(
                {.kind = QZ_ITEM_POINTS, .points = readStridedPoints(x, xStride, y, yStride, count),
                 .strokeId = strokeId});
            return qzBool{1};
        },
        xStride, yStride, count, strokeId);
}

qzBool addCharacter(qzEngine e, qzObject input, qzObject candidates, float x, float y, float width, float height)
{
    return slot<TextInput>(
        "160/14", e, input, qzBool{0},
        [&](Engine& engine, TextInput& target) {
            // The alternatives are copied out of the list, so the item does not depend on the list
            // afterwards. A list without candidates is refused by alternativesOf, and a coordinate
            // that is not finite by finite; either way the input stays as it was.
            target.addItem({.kind = QZ_ITEM_BOXED_CHARACTER,
                            .box = {finite(x), finite(y), finite(width), finite(height)},
                            .texts = alternativesOf(engine.objectAs<CharacterCandidates>(candidates))});
            return qzBool{1};
        },
        candidates, x, y, width, height);
}

qzBool addStringCandidates(qzEngine e, qzObject input, qzObject candidates)
{
    return slot<TextInput>(
        "160/15", e, input, qzBool{0},
        [&](Engine& engine, TextInput& target) {
            const StringCandidates& list = engine.objectAs<StringCandidates>(candidates);
            // An item must have something to read: bestAlternative answers index 0 even for an
            // empty list, which would then point past the end.
            require(!list.candidates().empty(), QZ_E_INVALID_ARGUMENT);
            // Copies the alternatives, so candidates added to the list later do not reach this
            // item.
            target.addItem({.kind = QZ_ITEM_STRING, .texts = list.candidates()});
            return qzBool{1};
        },
        candidates);
}

// --- 171 ---

qzBool addStringCandidate(qzEngine e, qzObject list, qzObject charset, const qzText* text, float probability)
{
    return slot<StringCandidates>(
        "171/1", e, list, qzBool{0},
        [&](Engine& engine, StringCandidates& target) {
            // The target here is the candidate list, not an input; the text reaches an input only
            // through addStringCandidates, which needs at least one candidate. The list applies an
            // input's text limit itself, so it cannot outgrow what an input could take.
            target.add(readText(text, charsetOf(engine, charset)), probability);
            return qzBool{1};
        },
        charset, text, probability);
}

// --- object support ---

qzObject nativeObject(qzEngine e, qzObject input)
{
    return call(
        "support/0", e, qzObject{},
        [&](Engine& engine) -> qzObject {
            // Goes through call and a cast, not slot<TextInput>, so that an object of another type
            // gives null and not an error. Inputs derived from TextInput pass the cast as well.
            // The snapshot is dropped at the input's next change, so a caller that wants it longer
            // must use retainNative.
            auto* source = dynamic_cast<TextInput*>(&engine.object(input));
            // Borrowed: the input keeps its reference.
            return source ? source->snapshot(engine).token() : nullptr;
        },
        input);
}

uintptr_t kindDescriptor(qzEngine e, int32_t kind)
{
    // The descriptor is the type number itself, widened by way of uint32_t so that a negative kind
    // is not sign-extended: -1 becomes 4294967295, which still passes the range test in isKindOf.
    return call(
        "support/1", e, uintptr_t{0}, [&](Engine&) { return static_cast<uintptr_t>(static_cast<uint32_t>(kind)); },
        kind);
}

qzBool isKindOf(qzEngine e, qzObject native, uintptr_t kind)
{
    return slot<InputLayout>(
        "support/2", e, native, qzBool{0},
        [&](Engine& engine, InputLayout& layout) {
            // Asks about the type of the input the snapshot was taken from, not about the
            // snapshot's own type. The range is tested before the cast to qzTypeId, and the
            // registry is not asked when it fails.
            return qzBool{kind <= UINT32_MAX &&
                          engine.registry().compatible(layout.inputType(), static_cast<qzTypeId>(kind))};
        },
        kind);
}

qzObject retainNative(qzEngine e, qzObject native)
{
    return slot<InputLayout>("support/3", e, native, qzObject{}, [](Engine&, InputLayout& layout) {
        // Gives the caller a reference of its own on the same object and returns the same token.
        // From then on the snapshot shares its layout with the input, whose next change copies the
        // layout first, so what the caller reads stays the same.
        layout.acquireForCaller();
        return layout.token();
    });
}

qzBool releaseNative(qzEngine e, qzObject native)
{
    return slot<InputLayout>("support/4", e, native, qzBool{0}, [](Engine&, InputLayout& layout) {
        // Undoes one retainNative. The input's own hold on its snapshot is separate, so a refused
        // release is reported as an error and not passed over.
        require(layout.releaseForCaller(), QZ_E_NO_SUCH_OBJECT);
        return qzBool{1};
    });
}

// --- the layout reader ---

const LayoutItem& itemAt(const InputLayout& layout, int32_t row, int32_t index)
{
    // LayoutData::item answers null for a negative index as well as for one past the end, so this
    // single test covers both for row and item. The reference points into the layout and is good
    // only as long as that lives.
    const LayoutItem* item = layout.layout().item(row, index);
    require(item != nullptr, QZ_E_INDEX_OUT_OF_BOUNDS);
    return *item;
}

int32_t rowCount(qzEngine e, qzObject l)
{
    // Uses -1 as the fallback because 0 is a real answer: a cleared input has no rows. The cast
    // loses nothing, as an input stops at 32767 rows.
    return slot<InputLayout>("layout/0", e, l, int32_t{-1},
                             [](Engine&, InputLayout& layout) { return static_cast<int32_t>(layout.layout().rows.size()); });
}

int32_t itemCount(qzEngine e, qzObject l, int32_t row)
{
    return slot<InputLayout>(
        "layout/1", e, l, int32_t{-1},
        [&](Engine&, InputLayout& layout) {
            const auto& rows = layout.layout().rows;
            require(row >= 0 && static_cast<size_t>(row) < rows.size(), QZ_E_INDEX_OUT_OF_BOUNDS);
            // Typed text is left out: a row with two strokes and one typed text answers 2,
            // although the layout's itemCount total went up by 3.
            return static_cast<int32_t>(rows[static_cast<size_t>(row)].items.size());
        },
        row);
}

int32_t itemKind(qzEngine e, qzObject l, int32_t row, int32_t index)
{
    return slot<InputLayout>(
        "layout/2", e, l, int32_t{-1}, [&](Engine&, InputLayout& layout) { return itemAt(layout, row, index).kind; },
        row, index);
}

qzBool itemPoints(qzEngine e, qzObject l, int32_t row, int32_t index, const float** xy, int32_t* count)
{
    return slot<InputLayout>(
        "layout/3", e, l, qzBool{0},
        [&](Engine&, InputLayout& layout) {
            // Both pointers are tested before the lookup, and nothing is written until the item is
            // found, so a failed call leaves the caller's variables alone.
            require(xy != nullptr && count != nullptr, QZ_E_INVALID_USER_BUFFER);
            // The points are lent, not copied: the pointer is good while the layout object is
            // held, which for one that was not retained ends at the input's next change. The count
            // is in pairs, so 6 floats give 3. An item without points succeeds with null and 0.
            const LayoutItem& item = itemAt(layout, row, index);
            *xy = item.points.empty() ? nullptr : item.points.data();
            *count = static_cast<int32_t>(item.points.size() / 2);
            return qzBool{1};
        },
        row, index);
}

qzBool itemBox(qzEngine e, qzObject l, int32_t row, int32_t index, float box[4])
{
    return slot<InputLayout>(
        "layout/4", e, l, qzBool{0},
        [&](Engine&, InputLayout& layout) {
            require(box != nullptr, QZ_E_INVALID_USER_BUFFER);
            const LayoutItem& item = itemAt(layout, row, index);
            // Other items carry a box of zeros, which would look like a real box at the origin, so
            // asking for theirs is an error.
            require(item.kind == QZ_ITEM_BOXED_CHARACTER, QZ_E_INVALID_ARGUMENT);
            std::copy(item.box.begin(), item.box.end(), box);
            return qzBool{1};
        },
        row, index);
}

// Filled by position, so the functions must stand in the order of the table's members.
constexpr qzInputClearTable kClearTable = {clearInput};
constexpr qzInputUnitsTable kUnitsTable = {.startInputUnit = startInputUnit, .endInputUnit = endInputUnit};
constexpr qzInputTable kInputTable = {.addString = addString,
                                      .setCoordinateResolution = setCoordinateResolution,
                                      .setGuideBox = setGuideBox,
                                      .setGuideLine = setGuideLine,
                                      .setGuideLineMid = setGuideLineMid,
                                      .setGuideLineFull = setGuideLineFull,
                                      .setGuideLines = setGuideLines,
                                      .setGuideLinesMid = setGuideLinesMid,
                                      .setGuideLinesFull = setGuideLinesFull,
                                      .addStroke = addStroke,
                                      .addCharacter = addCharacter,
                                      .addStringCandidates = addStringCandidates};
constexpr qzStringCandidatesTable kStringCandidatesTable = {.addCandidate = addStringCandidate};
// Also filled by position; nativeObject and retainNative share a signature, so swapping them would
// still compile.
constexpr qzObjectSupportTable kObjectSupportTable = {nativeObject, kindDescriptor, isKindOf, retainNative,
                                                      releaseNative};
constexpr qzInputLayoutTable kInputLayoutTable = {rowCount, itemCount, itemKind, itemPoints, itemBox};

} // namespace

void registerTextInput(Registry& registry)
{
    // The abstract kind has no create function; it serves as the parent through which the ink
    // input is registered as an input.
    registry.addType({.id = QZ_T_INPUT_KIND, .abstract = true});
    registry.addType({.id = QZ_T_TEXT_INPUT,
                      .parents = {QZ_T_INPUT_KIND},
                      .interfaces = {QZ_IF_INPUT_CLEAR, QZ_IF_INPUT_UNITS, QZ_IF_INPUT},
                      .create = TextInput::create});
    registry.addType({.id = QZ_T_STRING_CANDIDATES,
                      .interfaces = {QZ_IF_STRING_CANDIDATES},
                      .create = [](Engine& engine) -> Ref<Object> { return engine.make<StringCandidates>(); }});
    // Registered without a create function because a layout object needs a layout and an input
    // type, which TextInput::snapshot supplies.
    registry.addType({.id = QZ_T_INPUT_LAYOUT, .interfaces = {QZ_IF_INPUT_LAYOUT}});
    // The registry is given addresses, which stay good because the tables have static storage.
    registry.addInterface(QZ_IF_INPUT_CLEAR, &kClearTable);
    registry.addInterface(QZ_IF_INPUT_UNITS, &kUnitsTable);
    registry.addInterface(QZ_IF_INPUT, &kInputTable);
    registry.addInterface(QZ_IF_STRING_CANDIDATES, &kStringCandidatesTable);
    // No type registered here lists this interface: its functions take the object they work on as
    // an argument.
    registry.addInterface(QZ_IF_OBJECT_SUPPORT, &kObjectSupportTable);
    registry.addInterface(QZ_IF_INPUT_LAYOUT, &kInputLayoutTable);
}

} // namespace qzengine
