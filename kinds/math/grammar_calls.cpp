/*
 * Creates grammar symbols and defines them through the engine's function tables. The helpers for
 * pairs, stacks, cells and names share one pattern: make a non-terminal, attach a rule to it
 * through rule(), and return it for use in a larger rule. A symbol of -1 or a refused rule becomes
 * an exception, so callers get only usable symbols back.
 */
#include "kinds/math/grammar_calls.h"

namespace quillane {

int32_t GrammarCalls::terminal(std::string_view name, std::string_view text)
{
    const auto* table = engineInterface<qzMathGrammarTable>(engine_, QZ_IF_MATH_GRAMMAR);
    // The length is passed along, so the views need no terminating zero. nonTerminal() does need
    // one.
    const qzText nameText{name.data(), name.size()};
    const qzText textText{text.data(), text.size()};
    // A missing table is treated like a refused symbol, and both end in the same exception.
    const int32_t symbol = table ? table->createTerminal(engine_, grammar_, nullptr, &nameText, &textText) : -1;
    if (symbol == -1)
        throw std::runtime_error("failed to create terminal symbol");
    return symbol;
}

int32_t GrammarCalls::nonTerminal(const char* name)
{
    const auto* table = engineInterface<qzMathGrammarTable>(engine_, QZ_IF_MATH_GRAMMAR);
    const qzText nameText{name, QZ_TEXT_ZERO_TERMINATED};
    const int32_t symbol = table ? table->createNonTerminal(engine_, grammar_, nullptr, &nameText) : -1;
    if (symbol == -1)
        throw std::runtime_error("failed to create non terminal symbol");
    return symbol;
}

int32_t GrammarCalls::horizontalPair(int32_t left, int32_t right)
{
    const int32_t pair = nonTerminal("horizontal pair");
    rule(&qzMathGrammarTable::horizontalPair, "failed to add horizontal pair rule", pair, left, right);
    return pair;
}

int32_t GrammarCalls::columnarPair(int32_t left, int32_t right, const char* failure)
{
    const int32_t pair = nonTerminal("columnar horizontal pair");
    // The member pointer's type selects the table: this one belongs to the columnar interface, the
    // one in horizontalPair() to the general interface.
    rule(&qzMathColumnarGrammarTable::horizontalPair, failure, pair, left, right);
    return pair;
}

int32_t GrammarCalls::columnarStack(int32_t top, int32_t bottom, const char* failure)
{
    const int32_t pair = nonTerminal("columnar vertical pair");
    rule(&qzMathColumnarGrammarTable::verticalPair, failure, pair, top, bottom);
    return pair;
}

int32_t GrammarCalls::cell(int32_t symbol, int64_t firstColumn, int64_t lastColumn, int64_t firstRow, int64_t lastRow)
{
    const int32_t placed = nonTerminal("cell");
    rule(&qzMathColumnarGrammarTable::cell, "failed to add cell rule", placed, symbol, firstColumn, lastColumn,
         firstRow, lastRow);
    return placed;
}

int32_t GrammarCalls::named(int32_t symbol, const char* name)
{
    const int32_t identity = nonTerminal(name);
    // The name is used twice, for the new non-terminal and as an argument of the rule itself.
    rule(&qzMathColumnarGrammarTable::namedIdentity, "failed to add named identity rule", identity, symbol, name);
    return identity;
}

} // namespace quillane
