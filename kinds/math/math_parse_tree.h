// Reading the engine's math parse tree the way every walker of it does (the
// LaTeX and MathML writers, the result tree): the kind of a node, the selected
// candidate of a choice, a rule's children, labels and names read into the
// caller's fixed buffers, the records of cells, lines and grids, the rule
// keywords, and resolveRule, which looks through choices and identities for
// the rule that a node stands for. Every object handed out is held, so that it
// is released once on every path; nothing here throws.
#pragma once

#include "engine/include/qz_engine_math.h"
#include "recognition/engine_calls.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace quillane {

enum class MathNodeKind { Terminal, NonTerminal, Rule, Other };

// Terminal: the type 5005 itself; non-terminal and rule: any type the engine
// calls compatible with 5006 or 5007 (cells and lines are non-terminals).
MathNodeKind mathNodeKind(qzEngine engine, qzObject node);
// The engine's type of the node (QZ_NO_TYPE when it cannot tell).
qzTypeId mathNodeType(qzEngine engine, qzObject node);

// A reference the writer owns, released when the holder goes.
inline EngineObjectRef heldMathObject(qzEngine engine, qzObject object)
{
    return EngineObjectRef(borrowedEngine(engine), object);
}

// The selected candidate of a non-terminal; empty when none is selected or
// the candidate cannot be had.
EngineObjectRef selectedCandidate(qzEngine engine, qzObject node);
// Child k of a rule; empty both when absent and when the call failed
// (engineReportsError tells them apart).
EngineObjectRef ruleChild(qzEngine engine, qzObject rule, std::int32_t index);
// -1 on failure.
std::int32_t ruleChildCount(qzEngine engine, qzObject rule);

enum class MathCharset { Utf8, Utf32 };

// Texts read into a buffer of the given capacity; the bytes written, or -1
// when the call fails or the text does not fit. The label is the selected
// candidate's.
std::int32_t readTerminalLabel(qzEngine engine, qzObject terminal, MathCharset charset, char* buffer,
                               std::int32_t capacity);
std::int32_t readRuleName(qzEngine engine, qzObject rule, char* buffer, std::int32_t capacity);
std::int32_t readSymbolName(qzEngine engine, qzObject terminal, char* buffer, std::int32_t capacity);

// Records hold rows and columns within the grids the engine makes (at most
// 1024 of each); one beyond them fails its read, so that no walk over rows
// and columns runs away.
inline constexpr std::int32_t kMaxMathGridExtent = 1024;
// first row, last row, first column, last column
bool readCellRecord(qzEngine engine, qzObject cell, std::int32_t record[4]);
// orientation (0 horizontal), position, first column, last column
bool readLineRecord(qzEngine engine, qzObject line, std::int32_t record[4]);
// rows, columns
bool readGridRecord(qzEngine engine, qzObject rule, std::int32_t record[2]);

// The rule keywords in the order a name is matched against them; any name
// holding "columnar" is a columnar layout.
enum class MathRule {
    Identity,
    HorizontalPair,
    Fence,
    Fraction,
    Sqrt,
    Subscript,
    Superscript,
    Subsuperscript,
    Underscript,
    Overscript,
    Underoverscript,
    Presuperscript,
    VerticalPair,
    LeftFence,
    Presubscript,
    Overlap,
    Columnar,
    VerticalList,
    Table,
    Unknown
};
MathRule mathRuleOfName(std::string_view name);

// The columnar layouts: a stack for the additions, subtractions and
// multiplications, a long division in one of five national styles.
enum class ColumnarLayout { Stack, English, French, Dutch, Indian, German };
ColumnarLayout columnarLayoutOfName(std::string_view name);

struct MathRuleName {
    bool read = false;  // false: the name could not be read
    MathRule rule = MathRule::Unknown;
    ColumnarLayout layout = ColumnarLayout::Stack;
};
// The rule's name read into nameCapacity bytes and classified.
MathRuleName readMathRule(qzEngine engine, qzObject rule, std::int32_t nameCapacity);

// "<writer>: error: <message>" on standard error, flushed at once.
void reportMathWriterError(const char* writer, const char* message);

struct ResolvedRule {
    bool ok = false;
    EngineObjectRef rule;  // empty: the node stands for none of the names
};
// Follows the node down through selected candidates and "identity" rules to
// the first node that is neither; a rule there with one of the names is
// handed out. A terminal, or a rule of another name, is ok with none; a node
// of no parse-tree type reports "unknown node type" for the writer and fails.
ResolvedRule resolveRule(qzEngine engine, qzObject node, std::initializer_list<MathRule> names,
                         std::int32_t nameCapacity, const char* writer);

// Walks nest one level per node; the engine's trees are at most 1024 deep,
// and deeper ones would only exhaust the stack.
inline constexpr std::int32_t kMaxMathTreeDepth = 2048;

} // namespace quillane
