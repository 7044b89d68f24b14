/*
 * Reads the engine's math parse tree through its interface tables and turns names into enums. Each
 * reader fetches its table first and answers with an empty holder, -1 or false when the table is
 * missing. Texts pass through readText, which owns the character set for the length of one read.
 * resolveRule combines the node kind, candidate, child and name readers to walk down to the rule a
 * node stands for.
 */
#include "kinds/math/math_parse_tree.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quillane {

namespace {

qzObject createCharset(qzEngine engine, MathCharset charset)
{
    if (charset == MathCharset::Utf8)
        return createUtf8Charset(engine);
    const qzCharsetName name{"UTF-32"};
    return engineApi().qzCreateObjectEx(engine, QZ_T_CHARSET, &name, sizeof name);
}

// One read through a fresh character set, released right after it.
template <class Read>
std::int32_t readText(qzEngine engine, MathCharset charset, char* buffer, std::int32_t capacity, Read&& read)
{
    // A negative capacity would become a huge unsigned one in the cast below, so it is refused
    // before an engine object is made.
    if (capacity < 0)
        return -1;
    const EngineObjectRef held = heldMathObject(engine, createCharset(engine, charset));
    if (held.object() == nullptr)
        return -1;
    qzTextBuffer text{buffer, static_cast<std::uint64_t>(capacity)};
    // The length is checked even after a successful call, because readMathRule builds a view of
    // that many bytes: 1030 reported for a buffer of 1024 gives -1, not a view past its end. The
    // check also makes the narrowing cast below lossless.
    if (!read(held.object(), &text) || text.length > static_cast<std::uint64_t>(capacity))
        return -1;
    return static_cast<std::int32_t>(text.length);
}

bool withinGrid(const std::int32_t* values, int count)
{
    // Both bounds are inclusive: 0 and 1024 pass, -1 and 1025 fail.
    for (int i = 0; i < count; ++i)
        if (values[i] < 0 || values[i] > kMaxMathGridExtent)
            return false;
    return true;
}

} // namespace

qzTypeId mathNodeType(qzEngine engine, qzObject node)
{
    return engineApi().qzGetType(engine, node);
}

MathNodeKind mathNodeKind(qzEngine engine, qzObject node)
{
    const EngineApi& api = engineApi();
    const qzTypeId type = api.qzGetType(engine, node);
    // The terminal type is compared exactly, the other two through the engine's compatibility
    // test. A type compatible with both would count as a non-terminal, as that test comes first.
    if (type == QZ_T_MATH_TERMINAL)
        return MathNodeKind::Terminal;
    if (api.qzIsCompatible(engine, type, QZ_T_MATH_NONTERMINAL))
        return MathNodeKind::NonTerminal;
    if (api.qzIsCompatible(engine, type, QZ_T_MATH_RULE))
        return MathNodeKind::Rule;
    return MathNodeKind::Other;
}

EngineObjectRef selectedCandidate(qzEngine engine, qzObject node)
{
    const auto* table = engineInterface<qzMathNonTerminalTable>(engine, QZ_IF_MATH_NONTERMINAL);
    if (table == nullptr)
        return {};
    // A negative index stands for no selection and must not reach candidateAt.
    const std::int32_t selected = table->selectedCandidate(engine, node);
    if (selected < 0)
        return {};
    return heldMathObject(engine, table->candidateAt(engine, node, selected));
}

EngineObjectRef ruleChild(qzEngine engine, qzObject rule, std::int32_t index)
{
    const auto* table = engineInterface<qzMathRuleTable>(engine, QZ_IF_MATH_RULE);
    if (table == nullptr)
        return {};
    return heldMathObject(engine, table->childAt(engine, rule, index));
}

std::int32_t ruleChildCount(qzEngine engine, qzObject rule)
{
    const auto* table = engineInterface<qzMathRuleTable>(engine, QZ_IF_MATH_RULE);
    // A loop up to -1 simply runs zero times, so a caller that must tell failure from a rule
    // without children has to test for it.
    return table == nullptr ? -1 : table->childCount(engine, rule);
}

std::int32_t readTerminalLabel(qzEngine engine, qzObject terminal, MathCharset charset, char* buffer,
                               std::int32_t capacity)
{
    const auto* table = engineInterface<qzMathTerminalTable>(engine, QZ_IF_MATH_TERMINAL);
    if (table == nullptr)
        return -1;
    const std::int32_t selected = table->selectedCandidate(engine, terminal);
    if (selected < 0)
        return -1;
    // The lambda supplies just the engine call; readText makes the character set and checks the
    // length. Capturing by reference works because the lambda runs before readText returns.
    return readText(engine, charset, buffer, capacity, [&](qzObject set, qzTextBuffer* text) {
        return table->candidateLabel(engine, terminal, selected, set, text) != 0;
    });
}

std::int32_t readRuleName(qzEngine engine, qzObject rule, char* buffer, std::int32_t capacity)
{
    const auto* table = engineInterface<qzMathRuleTable>(engine, QZ_IF_MATH_RULE);
    if (table == nullptr)
        return -1;
    // The name is read as UTF-8 so that its bytes can be compared directly with the keywords in
    // mathRuleOfName.
    return readText(engine, MathCharset::Utf8, buffer, capacity, [&](qzObject set, qzTextBuffer* text) {
        return table->name(engine, rule, set, text) != 0;
    });
}

std::int32_t readSymbolName(qzEngine engine, qzObject terminal, char* buffer, std::int32_t capacity)
{
    const auto* table = engineInterface<qzMathTerminalTable>(engine, QZ_IF_MATH_TERMINAL);
    if (table == nullptr)
        return -1;
    return readText(engine, MathCharset::Utf8, buffer, capacity, [&](qzObject set, qzTextBuffer* text) {
        return table->symbolName(engine, terminal, set, text) != 0;
    });
}

bool readCellRecord(qzEngine engine, qzObject cell, std::int32_t record[4])
{
    const auto* table = engineInterface<qzMathCellTable>(engine, QZ_IF_MATH_CELL);
    // The range test runs only after the engine has filled the record. On false the record may
    // hold values out of range, so callers must not use it.
    return table != nullptr && table->cell(engine, cell, record) != 0 && withinGrid(record, 4);
}

bool readLineRecord(qzEngine engine, qzObject line, std::int32_t record[4])
{
    const auto* table = engineInterface<qzMathLineTable>(engine, QZ_IF_MATH_LINE);
    // The orientation in record[0] is no grid coordinate and stays out of the range test; the
    // position and the two columns after it are checked.
    return table != nullptr && table->line(engine, line, record) != 0 && withinGrid(record + 1, 3);
}

bool readGridRecord(qzEngine engine, qzObject rule, std::int32_t record[2])
{
    const auto* table = engineInterface<qzMathGridTable>(engine, QZ_IF_MATH_GRID);
    return table != nullptr && table->grid(engine, rule, record) != 0 && withinGrid(record, 2);
}

MathRule mathRuleOfName(std::string_view name)
{
    static constexpr struct {
        std::string_view name;
        MathRule rule;
    } keywords[] = {
        {"identity", MathRule::Identity},
        {"horizontal pair", MathRule::HorizontalPair},
        {"fence", MathRule::Fence},
        {"fraction", MathRule::Fraction},
        {"sqrt", MathRule::Sqrt},
        {"subscript", MathRule::Subscript},
        {"superscript", MathRule::Superscript},
        {"subsuperscript", MathRule::Subsuperscript},
        {"underscript", MathRule::Underscript},
        {"overscript", MathRule::Overscript},
        {"underoverscript", MathRule::Underoverscript},
        {"presuperscript", MathRule::Presuperscript},
        {"vertical pair", MathRule::VerticalPair},
        {"left fence", MathRule::LeftFence},
        {"presubscript", MathRule::Presubscript},
        {"overlap", MathRule::Overlap},
    };
    // Whole names are compared, with case: "left fence" does not match "fence", and "Fence"
    // matches nothing.
    for (const auto& keyword : keywords)
        if (name == keyword.name)
            return keyword.rule;
    // A substring test, so "columnar division french" lands here; columnarLayoutOfName then tells
    // the styles apart.
    if (name.find("columnar") != std::string_view::npos)
        return MathRule::Columnar;
    if (name == "vertical list")
        return MathRule::VerticalList;
    if (name == "table")
        return MathRule::Table;
    return MathRule::Unknown;
}

ColumnarLayout columnarLayoutOfName(std::string_view name)
{
    if (name == "columnar division english")
        return ColumnarLayout::English;
    if (name == "columnar division french")
        return ColumnarLayout::French;
    if (name == "columnar division dutch")
        return ColumnarLayout::Dutch;
    if (name == "columnar division indian")
        return ColumnarLayout::Indian;
    if (name == "columnar division german")
        return ColumnarLayout::German;
    // Names that are not columnar at all, such as "fence", end here too, so the layout means
    // something only when the rule is Columnar.
    return ColumnarLayout::Stack;
}

MathRuleName readMathRule(qzEngine engine, qzObject rule, std::int32_t nameCapacity)
{
    char name[1024];
    // The caller's capacity is capped at the local buffer: 4096 becomes 1024, while 256 stays 256
    // and makes a longer name fail.
    const std::int32_t length = readRuleName(engine, rule, name, std::min<std::int32_t>(nameCapacity, sizeof name));
    if (length < 0)
        return {};
    const std::string_view text(name, static_cast<std::size_t>(length));
    // The result holds enums only, so nothing in it refers to the local buffer after the return.
    return {true, mathRuleOfName(text), columnarLayoutOfName(text)};
}

void reportMathWriterError(const char* writer, const char* message)
{
    std::fprintf(stderr, "%s: error: %s\n", writer, message);
    std::fflush(stderr);
}

ResolvedRule resolveRule(qzEngine engine, qzObject node, std::initializer_list<MathRule> names,
                         std::int32_t nameCapacity, const char* writer)
{
    EngineObjectRef held;  // the node reached below the caller's, when any
    qzObject current = node;
    // With Fraction wanted, a choice whose candidate is an identity around a fraction takes three
    // rounds: to the candidate, to the identity's child, then the match. The bound ends a walk
    // that never settles, which fails without a message.
    for (std::int32_t depth = 0; depth < kMaxMathTreeDepth; ++depth) {
        switch (mathNodeKind(engine, current)) {
        case MathNodeKind::Terminal:
            return {true, {}};
        case MathNodeKind::NonTerminal: {
            EngineObjectRef candidate = selectedCandidate(engine, current);
            if (candidate.object() == nullptr)
                return {};
            // The candidate already has its own reference when this assignment lets go of the node
            // above it, so the walk never stands on a released object.
            held = std::move(candidate);
            break;
        }
        case MathNodeKind::Rule: {
            const MathRuleName name = readMathRule(engine, current, nameCapacity);
            if (!name.read)
                return {};
            if (name.rule == MathRule::Identity) {
                EngineObjectRef child = ruleChild(engine, current, 0);
                if (child.object() == nullptr)
                    return {};
                held = std::move(child);
                break;
            }
            for (MathRule wanted : names)
                if (name.rule == wanted)
                    return {true, acquireEngineObject(borrowedEngine(engine), current)};
            return {true, {}};
        }
        case MathNodeKind::Other:
            reportMathWriterError(writer, "unknown node type");
            return {};
        }
        // The break statements above leave only the switch, so both descending cases arrive here
        // with a non-null object in held.
        current = held.object();
    }
    return {};
}

} // namespace quillane
