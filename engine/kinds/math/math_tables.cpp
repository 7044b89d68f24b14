// The interface tables of the math document, the recognition run, the parse
// tree's nodes and the corrections.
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

int32_t count(size_t size) { return static_cast<int32_t>(std::min<size_t>(size, INT32_MAX)); }

template <class T>
const T& at(const std::vector<T>& items, int32_t index)
{
    require(index >= 0 && static_cast<size_t>(index) < items.size(), QZ_E_INDEX_OUT_OF_BOUNDS);
    return items[static_cast<size_t>(index)];
}

qzBool rangeAt(const std::vector<qzInkRangeF>& ranges, int32_t index, qzInkRangeF* out)
{
    const qzInkRangeF& range = at(ranges, index);
    require(out != nullptr, QZ_E_INVALID_USER_BUFFER);
    *out = range;
    return 1;
}

template <size_t N>
qzBool record(const std::array<int32_t, N>& values, int32_t* out)
{
    require(out != nullptr, QZ_E_INVALID_USER_BUFFER);
    std::copy(values.begin(), values.end(), out);
    return 1;
}

// --- 5100: document ---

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

int32_t documentHasResult(qzEngine e, qzObject d)
{
    return slot<MathDocument>("5100/5", e, d, int32_t{-1},
                              [](Engine&, MathDocument& document) { return document.tree() ? 1 : 0; });
}

qzObject documentParseTree(qzEngine e, qzObject d)
{
    return slot<MathDocument>("5100/6", e, d, qzObject{},
                              [](Engine& engine, MathDocument& document) { return engine.handOut(document.tree()); });
}

int32_t documentCorrectionCount(qzEngine e, qzObject d)
{
    return slot<MathDocument>("5100/7", e, d, int32_t{-1},
                              [](Engine&, MathDocument& document) { return count(document.corrections().size()); });
}

qzObject documentCorrectionAt(qzEngine e, qzObject d, int32_t index)
{
    return slot<MathDocument>(
        "5100/8", e, d, qzObject{},
        [&](Engine& engine, MathDocument& document) { return engine.handOut(at(document.corrections(), index)); },
        index);
}

// --- 5103: recognition ---

qzBool recognize(qzEngine e, qzObject r, qzObject d, void* progressCallback, void* userData)
{
    return slot<MathRecognizer>(
        "5103/0", e, r, qzBool{0},
        [&](Engine& engine, MathRecognizer& recognizer) {
            recognizer.recognize(engine, d == nullptr ? nullptr : &engine.objectAs<MathDocument>(d));
            return qzBool{1};
        },
        d, progressCallback, userData);
}

// --- 5104: terminal ---

qzBool terminalSymbolName(qzEngine e, qzObject t, qzObject charset, qzTextBuffer* buffer)
{
    return slot<MathTerminal>(
        "5104/0", e, t, qzBool{0},
        [&](Engine& engine, MathTerminal& terminal) {
            answerText(buffer, terminal.symbolName(), charsetOf(engine, charset));
            return qzBool{1};
        },
        charset);
}

int32_t terminalRangeCount(qzEngine e, qzObject t)
{
    return slot<MathTerminal>("5104/1", e, t, int32_t{-1},
                              [](Engine&, MathTerminal& terminal) { return count(terminal.ranges().size()); });
}

qzBool terminalRangeAt(qzEngine e, qzObject t, int32_t index, qzInkRangeF* out)
{
    return slot<MathTerminal>(
        "5104/2", e, t, qzBool{0},
        [&](Engine&, MathTerminal& terminal) { return rangeAt(terminal.ranges(), index, out); }, index);
}

int32_t terminalCandidateCount(qzEngine e, qzObject t)
{
    return slot<MathTerminal>("5104/3", e, t, int32_t{-1},
                              [](Engine&, MathTerminal& terminal) { return count(terminal.candidates().size()); });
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

float terminalCandidateScore(qzEngine e, qzObject t, int32_t candidate)
{
    return slot<MathTerminal>(
        "5104/5", e, t, -1.0f,
        [&](Engine&, MathTerminal& terminal) { return at(terminal.candidates(), candidate).score; }, candidate);
}

int32_t terminalSelected(qzEngine e, qzObject t)
{
    return slot<MathTerminal>("5104/6", e, t, int32_t{-1},
                              [](Engine&, MathTerminal& terminal) { return terminal.selected(); });
}

// --- 5105: non-terminal, cell, line ---

int32_t choiceRangeCount(qzEngine e, qzObject n)
{
    return slot<MathNonTerminal>("5105/1", e, n, int32_t{-1},
                                 [](Engine&, MathNonTerminal& node) { return count(node.ranges().size()); });
}

qzBool choiceRangeAt(qzEngine e, qzObject n, int32_t index, qzInkRangeF* out)
{
    return slot<MathNonTerminal>(
        "5105/2", e, n, qzBool{0}, [&](Engine&, MathNonTerminal& node) { return rangeAt(node.ranges(), index, out); },
        index);
}

int32_t choiceCandidateCount(qzEngine e, qzObject n)
{
    return slot<MathNonTerminal>("5105/3", e, n, int32_t{-1},
                                 [](Engine&, MathNonTerminal& node) { return count(node.candidates().size()); });
}

qzObject choiceCandidateAt(qzEngine e, qzObject n, int32_t index)
{
    return slot<MathNonTerminal>(
        "5105/4", e, n, qzObject{},
        [&](Engine& engine, MathNonTerminal& node) { return engine.handOut(at(node.candidates(), index)); }, index);
}

int32_t choiceSelected(qzEngine e, qzObject n)
{
    return slot<MathNonTerminal>("5105/5", e, n, int32_t{-1},
                                 [](Engine&, MathNonTerminal& node) { return node.selected(); });
}

// --- 5106: rule ---

qzBool ruleName(qzEngine e, qzObject r, qzObject charset, qzTextBuffer* buffer)
{
    return slot<MathRule>(
        "5106/0", e, r, qzBool{0},
        [&](Engine& engine, MathRule& rule) {
            answerText(buffer, rule.name(), charsetOf(engine, charset));
            return qzBool{1};
        },
        charset);
}

int32_t ruleChildCount(qzEngine e, qzObject r)
{
    return slot<MathRule>("5106/1", e, r, int32_t{-1},
                          [](Engine&, MathRule& rule) { return count(rule.children().size()); });
}

qzObject ruleChildAt(qzEngine e, qzObject r, int32_t index)
{
    return slot<MathRule>(
        "5106/2", e, r, qzObject{},
        [&](Engine& engine, MathRule& rule) { return engine.handOut(at(rule.children(), index)); }, index);
}

// --- 5107: correction ---

int32_t correctionScratchCount(qzEngine e, qzObject k)
{
    return slot<MathCorrection>("5107/0", e, k, int32_t{-1},
                                [](Engine&, MathCorrection& correction) { return count(correction.scratch().size()); });
}

qzBool correctionScratchAt(qzEngine e, qzObject k, int32_t index, qzInkRangeF* out)
{
    return slot<MathCorrection>(
        "5107/1", e, k, qzBool{0},
        [&](Engine&, MathCorrection& correction) { return rangeAt(correction.scratch(), index, out); }, index);
}

int32_t correctionErasedCount(qzEngine e, qzObject k)
{
    return slot<MathCorrection>("5107/2", e, k, int32_t{-1},
                                [](Engine&, MathCorrection& correction) { return count(correction.erased().size()); });
}

qzBool correctionErasedAt(qzEngine e, qzObject k, int32_t index, qzInkRangeF* out)
{
    return slot<MathCorrection>(
        "5107/3", e, k, qzBool{0},
        [&](Engine&, MathCorrection& correction) { return rangeAt(correction.erased(), index, out); }, index);
}

// --- 5108, 5109, 5110: places in a grid ---

qzBool cellRecord(qzEngine e, qzObject c, int32_t out[4])
{
    return slot<MathCell>("5108/0", e, c, qzBool{0},
                          [&](Engine&, MathCell& cell) { return record(cell.record(), out); });
}

qzBool lineRecord(qzEngine e, qzObject l, int32_t out[4])
{
    return slot<MathLine>("5109/0", e, l, qzBool{0},
                          [&](Engine&, MathLine& line) { return record(line.record(), out); });
}

qzBool gridRecord(qzEngine e, qzObject r, int32_t out[2])
{
    return slot<MathGridRule>("5110/0", e, r, qzBool{0},
                              [&](Engine&, MathGridRule& rule) { return record(rule.grid(), out); });
}

constexpr qzMathDocumentTable kDocumentTable = {.addStroke = documentAddStroke,
                                                .addCharacter = documentAddCharacter,
                                                .hasResult = documentHasResult,
                                                .parseTree = documentParseTree,
                                                .correctionCount = documentCorrectionCount,
                                                .correctionAt = documentCorrectionAt};
constexpr qzMathRecognitionTable kRecognitionTable = {recognize};
constexpr qzMathTerminalTable kTerminalTable = {terminalSymbolName,     terminalRangeCount,     terminalRangeAt,
                                                terminalCandidateCount, terminalCandidateLabel, terminalCandidateScore,
                                                terminalSelected};
constexpr qzMathNonTerminalTable kNonTerminalTable = {.inkRangeCount = choiceRangeCount,
                                                      .inkRangeAt = choiceRangeAt,
                                                      .candidateCount = choiceCandidateCount,
                                                      .candidateAt = choiceCandidateAt,
                                                      .selectedCandidate = choiceSelected};
constexpr qzMathRuleTable kRuleTable = {ruleName, ruleChildCount, ruleChildAt};
constexpr qzMathCorrectionTable kCorrectionTable = {correctionScratchCount, correctionScratchAt,
                                                    correctionErasedCount, correctionErasedAt};
constexpr qzMathCellTable kCellTable = {cellRecord};
constexpr qzMathLineTable kLineTable = {lineRecord};
constexpr qzMathGridTable kGridTable = {gridRecord};

} // namespace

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
