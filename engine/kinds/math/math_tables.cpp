// The interface tables of the math document, the recognition run, the parse
// tree's nodes and the corrections. Most slots read one list or record of
// their object: one template per way of reading serves them all.
#include "engine/kinds/math/math_tables.h"

#include "engine/core/call.h"
#include "engine/core/registry.h"
#include "engine/core/text.h"
#include "engine/kinds/math/math_document.h"
#include "engine/kinds/math/math_recognizer.h"

#include <algorithm>
#include <climits>

namespace qzengine {

namespace {

// A slot's name for the trace, as a template argument.
template <size_t N>
struct SlotName {
    // A string literal cannot be a template argument itself, but an object with a public copy of
    // its characters can. N includes the closing zero, so "5100/7" gives N = 7 and text stays
    // usable as a C string.
    constexpr SlotName(const char (&text)[N]) { std::copy_n(text, N, this->text); }
    char text[N];
};

// The result refers into the list itself, so the list must outlive its use. rangeAt keeps it
// across several statements, which needs a list accessor that returns a reference and not a copy.
template <class T>
const T& at(const std::vector<T>& items, int32_t index)
{
    // With 3 items the indexes 0 to 2 pass, while -1 and 3 are refused; an empty list refuses
    // every index, 0 included.
    require(index >= 0 && static_cast<size_t>(index) < items.size(), QZ_E_INDEX_OUT_OF_BOUNDS);
    return items[static_cast<size_t>(index)];
}

// The number of items of a list.
template <SlotName Name, class T, auto List>
int32_t countOf(qzEngine e, qzObject o)
{
    return slot<T>(Name.text, e, o, int32_t{-1}, [](Engine&, T& object) {
        // The size is capped before the cast, so a longer list cannot wrap round to a negative
        // count and be taken for the -1 above.
        return static_cast<int32_t>(std::min<size_t>((object.*List)().size(), INT32_MAX));
    });
}

// An object of a list, a new reference; an absent one is null with error 0.
template <SlotName Name, class T, auto List>
qzObject objectAt(qzEngine e, qzObject o, int32_t index)
{
    // The check concerns the position only: a null entry within the list goes on to handOut, an
    // index past the end is an error. This keeps an absent rule child apart from a wrong index.
    return slot<T>(
        Name.text, e, o, qzObject{},
        [&](Engine& engine, T& object) { return engine.handOut(at((object.*List)(), index)); }, index);
}

// Copies one range into the caller's struct. The index is checked before the buffer, so a call
// wrong in both reports the index; out is written only after both checks.
template <SlotName Name, class T, auto List>
qzBool rangeAt(qzEngine e, qzObject o, int32_t index, qzInkRangeF* out)
{
    return slot<T>(
        Name.text, e, o, qzBool{0},
        [&](Engine&, T& object) {
            const qzInkRangeF& range = at((object.*List)(), index);
            require(out != nullptr, QZ_E_INVALID_USER_BUFFER);
            *out = range;
            return qzBool{1};
        },
        index);
}

// A text in the charset asked for, through the output protocol.
template <SlotName Name, class T, auto Text>
qzBool textOf(qzEngine e, qzObject o, qzObject charset, qzTextBuffer* buffer)
{
    return slot<T>(
        Name.text, e, o, qzBool{0},
        [&](Engine& engine, T& object) {
            // The charset is an argument and so is resolved before answerText starts: if charsetOf
            // raises an error, the buffer has not been touched.
            answerText(buffer, (object.*Text)(), charsetOf(engine, charset));
            return qzBool{1};
        },
        charset);
}

// A record of 32-bit values copied out.
template <SlotName Name, class T, auto Record>
qzBool recordOf(qzEngine e, qzObject o, int32_t* out)
{
    // The caller passes no length. The whole record is copied, so out must have room for as many
    // values as the accessor's array holds.
    return slot<T>(Name.text, e, o, qzBool{0}, [&](Engine&, T& object) {
        require(out != nullptr, QZ_E_INVALID_USER_BUFFER);
        const auto& values = (object.*Record)();
        std::copy(values.begin(), values.end(), out);
        return qzBool{1};
    });
}

// The selection is returned as the object holds it, without a comparison with the candidate count.
// It may therefore be an index that the candidate slots refuse.
template <SlotName Name, class T>
int32_t selectedOf(qzEngine e, qzObject o)
{
    return slot<T>(Name.text, e, o, int32_t{-1}, [](Engine&, T& object) { return object.selected(); });
}

// Each coordinate has its own pointer and stride. This layer checks none of them, nor n; addStroke
// receives them as they came.
qzBool documentAddStroke(qzEngine e, qzObject d, const float* x, int32_t xStride, const float* y, int32_t yStride,
                         int32_t n)
{
    return slot<MathDocument>(
        "5100/1", e, d, qzBool{0},
        [&](Engine&, MathDocument& document) {
            document.addStroke(x, xStride, y, yStride, n);
            return qzBool{1};
        },
        xStride, yStride, n);
}

// The candidates are resolved to their type before addCharacter is entered, so an error from
// objectAs leaves the document as it was. The four floats form the box in the order x, y, w, h.
qzBool documentAddCharacter(qzEngine e, qzObject d, qzObject candidates, float x, float y, float w, float h)
{
    return slot<MathDocument>(
        "5100/2", e, d, qzBool{0},
        [&](Engine& engine, MathDocument& document) {
            document.addCharacter(engine.objectAs<CharacterCandidates>(candidates), {x, y, w, h});
            return qzBool{1};
        },
        candidates, x, y, w, h);
}

// Tests the same tree() that documentParseTree hands out, so the two agree as long as nothing
// changes the document between the calls.
int32_t documentHasResult(qzEngine e, qzObject d)
{
    return slot<MathDocument>("5100/5", e, d, int32_t{-1},
                              [](Engine&, MathDocument& document) { return document.tree() ? 1 : 0; });
}

// Having no tree is not refused here: handOut receives whatever tree() gives, empty or not.
// hasResult is the slot that tells the two states apart.
qzObject documentParseTree(qzEngine e, qzObject d)
{
    return slot<MathDocument>("5100/6", e, d, qzObject{},
                              [](Engine& engine, MathDocument& document) { return engine.handOut(document.tree()); });
}

qzBool recognize(qzEngine e, qzObject r, qzObject d, void* progressCallback, void* userData)
{
    return slot<MathRecognizer>(
        "5103/0", e, r, qzBool{0},
        [&](Engine& engine, MathRecognizer& recognizer) {
            // A null document is passed on as a null pointer without a lookup, which leaves the
            // decision about it to the recognizer. Any other handle must resolve to a MathDocument
            // before the run starts.
            recognizer.recognize(engine, d == nullptr ? nullptr : &engine.objectAs<MathDocument>(d));
            return qzBool{1};
        },
        d, progressCallback, userData);
}

// Label and score are fields of one candidate record, so the same number given here and to
// terminalCandidateLabel speaks of the same candidate.
float terminalCandidateScore(qzEngine e, qzObject t, int32_t candidate)
{
    return slot<MathTerminal>(
        "5104/5", e, t, -1.0f,
        [&](Engine&, MathTerminal& terminal) { return at(terminal.candidates(), candidate).score; }, candidate);
}

qzBool terminalCandidateLabel(qzEngine e, qzObject t, int32_t candidate, qzObject charset, qzTextBuffer* buffer)
{
    return slot<MathTerminal>(
        "5104/4", e, t, qzBool{0},
        [&](Engine& engine, MathTerminal& terminal) {
            answerText(buffer, at(terminal.candidates(), candidate).label, charsetOf(engine, charset));
            return qzBool{1};
        },
        candidate, charset);
}

// Designators must follow the order in which the struct declares its fields, and a field left out
// would be null. The slot names are plain text that nothing compares with the position.
constexpr qzMathDocumentTable kDocumentTable = {
    .addStroke = documentAddStroke,
    .addCharacter = documentAddCharacter,
    .hasResult = documentHasResult,
    .parseTree = documentParseTree,
    .correctionCount = countOf<"5100/7", MathDocument, &MathDocument::corrections>,
    .correctionAt = objectAt<"5100/8", MathDocument, &MathDocument::corrections>};
constexpr qzMathRecognitionTable kRecognitionTable = {recognize};
// This table is filled by position, so the order must be that of the struct's fields. Swapping
// 5104/1 and 5104/3 would still compile, both being counts, and would answer for the wrong list.
constexpr qzMathTerminalTable kTerminalTable = {
    textOf<"5104/0", MathTerminal, &MathTerminal::symbolName>,
    countOf<"5104/1", MathTerminal, &MathTerminal::ranges>,
    rangeAt<"5104/2", MathTerminal, &MathTerminal::ranges>,
    countOf<"5104/3", MathTerminal, &MathTerminal::candidates>,
    terminalCandidateLabel,
    terminalCandidateScore,
    selectedOf<"5104/6", MathTerminal>};
// Candidates here are objects and go out through objectAt. A terminal's candidates are records,
// which is why its table has separate slots for label and score instead.
constexpr qzMathNonTerminalTable kNonTerminalTable = {
    .inkRangeCount = countOf<"5105/1", MathNonTerminal, &MathNonTerminal::ranges>,
    .inkRangeAt = rangeAt<"5105/2", MathNonTerminal, &MathNonTerminal::ranges>,
    .candidateCount = countOf<"5105/3", MathNonTerminal, &MathNonTerminal::candidates>,
    .candidateAt = objectAt<"5105/4", MathNonTerminal, &MathNonTerminal::candidates>,
    .selectedCandidate = selectedOf<"5105/5", MathNonTerminal>};
constexpr qzMathRuleTable kRuleTable = {textOf<"5106/0", MathRule, &MathRule::name>,
                                        countOf<"5106/1", MathRule, &MathRule::children>,
                                        objectAt<"5106/2", MathRule, &MathRule::children>};
// Scratch and erased ranges have slots of identical signatures, so the compiler cannot notice if
// the two pairs change places.
constexpr qzMathCorrectionTable kCorrectionTable = {countOf<"5107/0", MathCorrection, &MathCorrection::scratch>,
                                                    rangeAt<"5107/1", MathCorrection, &MathCorrection::scratch>,
                                                    countOf<"5107/2", MathCorrection, &MathCorrection::erased>,
                                                    rangeAt<"5107/3", MathCorrection, &MathCorrection::erased>};
constexpr qzMathCellTable kCellTable = {recordOf<"5108/0", MathCell, &MathCell::record>};
constexpr qzMathLineTable kLineTable = {recordOf<"5109/0", MathLine, &MathLine::record>};
constexpr qzMathGridTable kGridTable = {recordOf<"5110/0", MathGridRule, &MathGridRule::grid>};

} // namespace

// The registry is given addresses. The tables are constants of static storage, so these pointers
// stay valid for the whole run of the program.
void registerMathTables(Registry& registry)
{
    registry.addInterface(QZ_IF_MATH_DOCUMENT, &kDocumentTable);
    registry.addInterface(QZ_IF_MATH_RECOGNITION, &kRecognitionTable);
    registry.addInterface(QZ_IF_MATH_TERMINAL, &kTerminalTable);
    registry.addInterface(QZ_IF_MATH_NONTERMINAL, &kNonTerminalTable);
    registry.addInterface(QZ_IF_MATH_RULE, &kRuleTable);
    registry.addInterface(QZ_IF_MATH_CORRECTION, &kCorrectionTable);
    registry.addInterface(QZ_IF_MATH_CELL, &kCellTable);
    registry.addInterface(QZ_IF_MATH_LINE, &kLineTable);
    registry.addInterface(QZ_IF_MATH_GRID, &kGridTable);
}

} // namespace qzengine
