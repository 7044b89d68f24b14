#include "engine/kinds/math/math_grammar.h"

#include "engine/core/call.h"
#include "engine/core/registry.h"
#include "engine/core/text.h"
#include "engine/include/qz_engine_math.h"
#include "engine/kinds/math/math_tree.h"

#include <nlohmann/json.hpp>

namespace qzengine {

namespace {

// Symbols, rules and starts of one grammar together; a formula's grammar
// holds a few per character.
constexpr size_t kMaxGrammarEntries = 1000000;

std::string jsonQuoted(const std::string& text) { return nlohmann::json(text).dump(); }

} // namespace

MathGrammar::MathGrammar() : Object(QZ_T_MATH_GRAMMAR) {}

void MathGrammar::count()
{
    require(entries_ < kMaxGrammarEntries, QZ_E_LIMIT_EXCEEDED);
    ++entries_;
}

int32_t MathGrammar::createTerminal(std::string name, std::string text)
{
    count();
    const auto id = static_cast<int32_t>(symbols_.size());
    dump_ += "terminal " + std::to_string(id) + " " + jsonQuoted(name) + " " + jsonQuoted(text) + "\n";
    symbols_.push_back({true, std::move(name), std::move(text)});
    return id;
}

int32_t MathGrammar::createNonTerminal(std::string name)
{
    count();
    const auto id = static_cast<int32_t>(symbols_.size());
    dump_ += "nonterminal " + std::to_string(id) + " " + jsonQuoted(name) + "\n";
    symbols_.push_back({false, std::move(name), {}});
    return id;
}

void MathGrammar::addRule(Rule rule)
{
    require(exists(rule.lhs) && !symbols_[static_cast<size_t>(rule.lhs)].terminal, QZ_E_INVALID_ARGUMENT);
    for (int32_t symbol : rule.symbols)
        require(exists(symbol), QZ_E_INVALID_ARGUMENT);
    count();
    std::string line = "rule " + std::to_string(rule.interface) + "/" + std::to_string(rule.slot) + " " +
                       std::to_string(rule.lhs);
    for (int32_t symbol : rule.symbols)
        line += " " + std::to_string(symbol);
    for (int32_t value : rule.values)
        line += " " + std::to_string(value);
    if (rule.interface == QZ_IF_MATH_COLUMNAR_GRAMMAR && rule.slot == 15)
        line += " " + jsonQuoted(rule.name);
    dump_ += line + "\n";
    rules_.push_back(std::move(rule));
}

void MathGrammar::setStart(int32_t symbol)
{
    require(exists(symbol), QZ_E_INVALID_ARGUMENT);
    count();
    dump_ += "start " + std::to_string(symbol) + "\n";
    start_ = symbol;
}

namespace {

int32_t createTerminal(qzEngine e, qzObject g, void* arg, const qzText* name, const qzText* text)
{
    return slot<MathGrammar>(
        "5102/0", e, g, int32_t{-1},
        [&](Engine&, MathGrammar& grammar) {
            std::string symbolName = readText(name, Charset::Encoding::Utf8, kMaxSymbolNameBytes);
            return grammar.createTerminal(std::move(symbolName),
                                          readText(text, Charset::Encoding::Utf8, kMaxLabelBytes));
        },
        arg, name, text);
}

int32_t createNonTerminal(qzEngine e, qzObject g, void* arg, const qzText* name)
{
    return slot<MathGrammar>(
        "5102/1", e, g, int32_t{-1},
        [&](Engine&, MathGrammar& grammar) {
            return grammar.createNonTerminal(readText(name, Charset::Encoding::Utf8, kMaxRuleNameBytes));
        },
        arg, name);
}

// A rule of slot Slot of interface Interface whose arguments after the lhs
// are all symbols.
template <qzInterfaceId Interface, int32_t Slot, class... Symbols>
qzBool symbolRule(qzEngine e, qzObject g, int32_t lhs, Symbols... symbols)
{
    static const std::string name = std::to_string(Interface) + "/" + std::to_string(Slot);
    return slot<MathGrammar>(
        name.c_str(), e, g, qzBool{0},
        [&](Engine&, MathGrammar& grammar) {
            grammar.addRule({Interface, Slot, lhs, {symbols...}, {}, {}});
            return qzBool{1};
        },
        lhs, symbols...);
}

template <int32_t Slot>
qzBool rule1(qzEngine e, qzObject g, int32_t lhs, int32_t a)
{
    return symbolRule<QZ_IF_MATH_GRAMMAR, Slot>(e, g, lhs, a);
}
template <int32_t Slot>
qzBool rule2(qzEngine e, qzObject g, int32_t lhs, int32_t a, int32_t b)
{
    return symbolRule<QZ_IF_MATH_GRAMMAR, Slot>(e, g, lhs, a, b);
}
template <int32_t Slot>
qzBool rule3(qzEngine e, qzObject g, int32_t lhs, int32_t a, int32_t b, int32_t c)
{
    return symbolRule<QZ_IF_MATH_GRAMMAR, Slot>(e, g, lhs, a, b, c);
}
template <int32_t Slot>
qzBool columnar1(qzEngine e, qzObject g, int32_t lhs, int32_t a)
{
    return symbolRule<QZ_IF_MATH_COLUMNAR_GRAMMAR, Slot>(e, g, lhs, a);
}
template <int32_t Slot>
qzBool columnar2(qzEngine e, qzObject g, int32_t lhs, int32_t a, int32_t b)
{
    return symbolRule<QZ_IF_MATH_COLUMNAR_GRAMMAR, Slot>(e, g, lhs, a, b);
}

qzBool setStart(qzEngine e, qzObject g, int32_t symbol)
{
    return slot<MathGrammar>(
        "5102/13", e, g, qzBool{0},
        [&](Engine&, MathGrammar& grammar) {
            grammar.setStart(symbol);
            return qzBool{1};
        },
        symbol);
}

qzBool horizontalPairCarry(qzEngine e, qzObject g, int32_t lhs, int32_t left, int32_t right, qzBool leftBelow,
                           qzBool leftAbove, qzBool rightBelow, qzBool rightAbove)
{
    return slot<MathGrammar>(
        "5097/1", e, g, qzBool{0},
        [&](Engine&, MathGrammar& grammar) {
            grammar.addRule({QZ_IF_MATH_COLUMNAR_GRAMMAR, 1, lhs, {left, right},
                             {leftBelow, leftAbove, rightBelow, rightAbove}, {}});
            return qzBool{1};
        },
        lhs, left, right, leftBelow, leftAbove, rightBelow, rightAbove);
}

qzBool horizontalPairDivision(qzEngine e, qzObject g, int32_t lhs, int32_t left, int32_t right, int32_t mode,
                              qzBool flag)
{
    return slot<MathGrammar>(
        "5097/2", e, g, qzBool{0},
        [&](Engine&, MathGrammar& grammar) {
            grammar.addRule({QZ_IF_MATH_COLUMNAR_GRAMMAR, 2, lhs, {left, right}, {mode, flag}, {}});
            return qzBool{1};
        },
        lhs, left, right, mode, flag);
}

qzBool cell(qzEngine e, qzObject g, int32_t lhs, int32_t symbol, int32_t firstColumn, int32_t lastColumn,
            int32_t firstRow, int32_t lastRow)
{
    return slot<MathGrammar>(
        "5097/14", e, g, qzBool{0},
        [&](Engine&, MathGrammar& grammar) {
            grammar.addRule({QZ_IF_MATH_COLUMNAR_GRAMMAR, 14, lhs, {symbol},
                             {firstColumn, lastColumn, firstRow, lastRow}, {}});
            return qzBool{1};
        },
        lhs, symbol, firstColumn, lastColumn, firstRow, lastRow);
}

qzBool namedIdentity(qzEngine e, qzObject g, int32_t lhs, int32_t symbol, const char* name)
{
    return slot<MathGrammar>(
        "5097/15", e, g, qzBool{0},
        [&](Engine&, MathGrammar& grammar) {
            require(name != nullptr, QZ_E_INVALID_ARGUMENT);
            const qzText text{name, QZ_TEXT_ZERO_TERMINATED};
            grammar.addRule({QZ_IF_MATH_COLUMNAR_GRAMMAR, 15, lhs, {symbol}, {},
                             readText(&text, Charset::Encoding::Utf8, kMaxRuleNameBytes)});
            return qzBool{1};
        },
        lhs, symbol, name);
}

constexpr qzMathGrammarTable kGrammarTable = {
    createTerminal, createNonTerminal, rule1<2>, rule2<3>,  rule3<4>,  rule2<5>,  rule1<6>,  rule2<7>, rule2<8>,
    rule3<9>,       rule2<10>,         rule2<11>, rule3<12>, setStart, rule2<14>, rule2<15>, rule2<16>};

constexpr qzMathColumnarGrammarTable kColumnarTable = {
    columnar2<0>, horizontalPairCarry, horizontalPairDivision, columnar2<3>, columnar2<4>, columnar2<5>,
    columnar2<6>, columnar2<7>,        columnar2<8>,           columnar2<9>, columnar2<10>, columnar2<11>,
    columnar1<12>, columnar1<13>,      cell,                   namedIdentity};

} // namespace

void registerMathGrammar(Registry& registry)
{
    registry.addType({.id = QZ_T_MATH_GRAMMAR,
                      .interfaces = {QZ_IF_MATH_GRAMMAR, QZ_IF_MATH_COLUMNAR_GRAMMAR},
                      .create = [](Engine& engine) -> Ref<Object> { return engine.make<MathGrammar>(); }});
    registry.addInterface(QZ_IF_MATH_GRAMMAR, &kGrammarTable);
    registry.addInterface(QZ_IF_MATH_COLUMNAR_GRAMMAR, &kColumnarTable);
}

} // namespace qzengine
