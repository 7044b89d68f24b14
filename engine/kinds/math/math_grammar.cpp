/*
 * Records a grammar as it is built through two C interface tables and writes each accepted call as
 * one line of a text dump. The table functions read the caller's arguments inside slot and pass
 * them to the MathGrammar methods, which check ids, charge the line against a size limit and then
 * store the entry. Symbols must exist before a rule or a start refers to them, since ids are
 * indexes into the symbol list. Apart from the named identity, the rule functions are generated
 * from templates by interface, slot and argument count.
 */
#include "engine/kinds/math/math_grammar.h"

#include "engine/core/call.h"
#include "engine/core/registry.h"
#include "engine/core/text.h"
#include "engine/include/qz_engine_math.h"
#include "engine/kinds/math/math_tree.h"

#include <string_view>
#include <utility>

namespace qzengine {

namespace {

// What one grammar may take: each symbol, rule and start counts its dump
// line and about what its record takes beside it. A formula's grammar holds
// a few short entries per character.
constexpr size_t kMaxGrammarBytes = 16 * 1024 * 1024;
constexpr size_t kEntryBytes = 128;

// One line of the dump: a word, then numbers and texts quoted as JSON
// strings, each after a blank.
class DumpLine {
public:
    explicit DumpLine(std::string_view word) : text_(word) {}
    DumpLine& operator<<(int64_t number)
    {
        text_ += ' ';
        text_ += std::to_string(number);
        return *this;
    }
    DumpLine& operator<<(std::string_view text)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        text_.reserve(text_.size() + text.size() + 3);
        text_ += " \"";
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                text_ += '\\';
                text_ += c;
            } else if (byte < 0x20) {
                text_ += "\\u00";
                text_ += kHex[byte >> 4];
                text_ += kHex[byte & 15];
            } else {
                text_ += c;
            }
        }
        text_ += '"';
        return *this;
    }
    // The finished line; the builder is spent.
    std::string line()
    {
        text_ += '\n';
        return std::move(text_);
    }

private:
    std::string text_;
};

} // namespace

MathGrammar::MathGrammar() : Object(QZ_T_MATH_GRAMMAR) {}

void MathGrammar::record(std::string line)
{
    const size_t cost = line.size() + kEntryBytes;
    // bytes_ never exceeds the limit, so the difference cannot wrap, and no sum is formed that
    // could overflow. A 20-byte line costs 148.
    require(cost <= kMaxGrammarBytes - bytes_, QZ_E_LIMIT_EXCEEDED);
    dump_ += line;
    bytes_ += cost;
}

int32_t MathGrammar::createTerminal(std::string name, std::string text)
{
    const auto id = static_cast<int32_t>(symbols_.size());
    // The id is the index the symbol will get. Recording comes first, so a line refused by the
    // limit leaves no symbol behind, and it copies name and text before the next line moves them
    // away.
    record((DumpLine("terminal") << id << name << text).line());
    symbols_.push_back({true, std::move(name), std::move(text)});
    return id;
}

int32_t MathGrammar::createNonTerminal(std::string name)
{
    const auto id = static_cast<int32_t>(symbols_.size());
    record((DumpLine("nonterminal") << id << name).line());
    symbols_.push_back({false, std::move(name), {}});
    return id;
}

void MathGrammar::addRule(Rule rule)
{
    // exists must stand first, since it guards the index into symbols_.
    require(exists(rule.lhs) && !symbols_[static_cast<size_t>(rule.lhs)].terminal, QZ_E_INVALID_ARGUMENT);
    for (int32_t symbol : rule.symbols)
        require(exists(symbol), QZ_E_INVALID_ARGUMENT);
    // Interface and slot are part of the opening word, so they stay unquoted: rule 5097/0 3 1 2
    // has lhs 3 and the symbols 1 and 2.
    DumpLine line("rule " + std::to_string(rule.interface) + "/" + std::to_string(rule.slot));
    line << rule.lhs;
    for (int32_t symbol : rule.symbols)
        line << symbol;
    for (int32_t value : rule.values)
        line << value;
    if (rule.interface == QZ_IF_MATH_COLUMNAR_GRAMMAR && rule.slot == 15)
        line << rule.name;
    record(line.line());
    rules_.push_back(std::move(rule));
}

void MathGrammar::setStart(int32_t symbol)
{
    require(exists(symbol), QZ_E_INVALID_ARGUMENT);
    record((DumpLine("start") << symbol).line());
    // A later call replaces the start, while the dump keeps a line for each call.
    start_ = symbol;
}

namespace {

int32_t createTerminal(qzEngine e, qzObject g, void* arg, const qzText* name, const qzText* text)
{
    return slot<MathGrammar>(
        "5102/0", e, g, int32_t{-1},
        [&](Engine&, MathGrammar& grammar) {
            // The arguments of one call are evaluated in an unspecified order. A statement of its
            // own has the name read before the text, so the name's error wins when both are
            // refused.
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

// Drops the index and yields T, so a pack of N indexes expands to N parameters of type T.
template <size_t, class T>
using Repeat = T;

// The slot of a rule whose arguments after the lhs are Symbols symbols, then
// plain values (flags, a mode, a cell's place), all 32-bit.
template <qzInterfaceId Interface, int32_t Slot, size_t Symbols, class Arguments>
struct RuleSlot;

template <qzInterfaceId Interface, int32_t Slot, size_t Symbols, size_t... K>
struct RuleSlot<Interface, Slot, Symbols, std::index_sequence<K...>> {
    static qzBool add(qzEngine e, qzObject g, int32_t lhs, Repeat<K, int32_t>... arguments)
    {
        // Each instantiation builds its name once, on its first call; being static, the string
        // keeps c_str() valid afterwards.
        static const std::string name = std::to_string(Interface) + "/" + std::to_string(Slot);
        return slot<MathGrammar>(
            name.c_str(), e, g, qzBool{0},
            [&](Engine&, MathGrammar& grammar) {
                const int32_t all[] = {arguments...};
                // The flat arguments are split by position: for columnar slot 1, with 2 symbols
                // and 4 values, all[0] and all[1] are symbols and all[2] to all[5] are values. The
                // inner braces hold iterator pairs, not elements.
                grammar.addRule({Interface, Slot, lhs, {all, all + Symbols}, {all + Symbols, all + sizeof...(K)}, {}});
                return qzBool{1};
            },
            lhs, arguments...);
    }
};

template <int32_t Slot, size_t Symbols>
constexpr auto rule = &RuleSlot<QZ_IF_MATH_GRAMMAR, Slot, Symbols, std::make_index_sequence<Symbols>>::add;
template <int32_t Slot, size_t Symbols, size_t Values = 0>
constexpr auto columnar =
    &RuleSlot<QZ_IF_MATH_COLUMNAR_GRAMMAR, Slot, Symbols, std::make_index_sequence<Symbols + Values>>::add;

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

qzBool namedIdentity(qzEngine e, qzObject g, int32_t lhs, int32_t symbol, const char* name)
{
    return slot<MathGrammar>(
        "5097/15", e, g, qzBool{0},
        [&](Engine&, MathGrammar& grammar) {
            require(name != nullptr, QZ_E_INVALID_ARGUMENT);
            // Wraps the C string in a qzText, so this name goes through the same readText as the
            // others.
            const qzText text{name, QZ_TEXT_ZERO_TERMINATED};
            grammar.addRule({QZ_IF_MATH_COLUMNAR_GRAMMAR, 15, lhs, {symbol}, {},
                             readText(&text, Charset::Encoding::Utf8, kMaxRuleNameBytes)});
            return qzBool{1};
        },
        lhs, symbol, name);
}

// An entry's place is its slot number, so rule<7, 2> must be the eighth entry. The dump takes the
// number from the template argument, which therefore has to agree with the place.
constexpr qzMathGrammarTable kGrammarTable = {
    createTerminal, createNonTerminal, rule<2, 1>,  rule<3, 2>,  rule<4, 3>, rule<5, 2>,  rule<6, 1>,
    rule<7, 2>,     rule<8, 2>,        rule<9, 3>,  rule<10, 2>, rule<11, 2>, rule<12, 3>, setStart,
    rule<14, 2>,    rule<15, 2>,       rule<16, 2>};

constexpr qzMathColumnarGrammarTable kColumnarTable = {
    columnar<0, 2>,  columnar<1, 2, 4>, columnar<2, 2, 2>, columnar<3, 2>,  columnar<4, 2>,    columnar<5, 2>,
    columnar<6, 2>,  columnar<7, 2>,    columnar<8, 2>,    columnar<9, 2>,  columnar<10, 2>,   columnar<11, 2>,
    columnar<12, 1>, columnar<13, 1>,   columnar<14, 1, 4>, namedIdentity};

} // namespace

void registerMathGrammar(Registry& registry)
{
    // One object serves both interfaces, so rules from either table share one symbol numbering and
    // one dump.
    registry.addType({.id = QZ_T_MATH_GRAMMAR,
                      .interfaces = {QZ_IF_MATH_GRAMMAR, QZ_IF_MATH_COLUMNAR_GRAMMAR},
                      .create = [](Engine& engine) -> Ref<Object> { return engine.make<MathGrammar>(); }});
    registry.addInterface(QZ_IF_MATH_GRAMMAR, &kGrammarTable);
    registry.addInterface(QZ_IF_MATH_COLUMNAR_GRAMMAR, &kColumnarTable);
}

} // namespace qzengine
