/*
 * Turns a finished ColumnarTable into grammar symbols and rules, one grid row at a time. row()
 * walks the cells once, sorting them into signs, leading carries, operands and trailing carries,
 * then joins those parts from the inside out and puts the lines on top; rows() calls it for
 * successive rows and stacks the results. The table is only read here, so its cells must already
 * have their columns. The value -1 stands for a part not built yet. lineExtent() remembers its
 * last range in extent_, which holds only while those columns stay put.
 */
#include "kinds/math/columnar_grammar.h"

#include <algorithm>
#include <stdexcept>

namespace quillane {

int32_t ColumnarGrammar::row(std::size_t index, int64_t columnOffset, int64_t rowOffset, int64_t lineFrom,
                             int64_t lineTo)
{
    if (index >= table_.rows.size())
        return -1;
    const ColumnarRow& cells = table_.rows[index];
    // Only the placement is shifted. The line ranges and table lookups below keep using the plain
    // index.
    const int64_t placedRow = static_cast<int64_t>(index) + rowOffset;
    int32_t main = -1, leading = -1, trailing = -1, lines = -1;
    bool plain = false, carriesBelow = false, carriesAbove = false;
    std::vector<int32_t> signs;

    for (std::size_t k = 0; k < cells.cells.size(); ++k) {
        const ColumnarCell& cell = cells.cells[k];
        const int64_t column = cell.column + columnOffset;
        if (cell.operatorSign) {
            signs.push_back(calls_.cell(cell.symbol, column, column, placedRow, placedRow));
            continue;
        }
        // An empty place adds no symbol and leaves `plain` false, so a row of nothing but empty
        // places yields -1.
        if (cell.symbol == -1)
            continue;
        if (!cell.carryUp && !cell.carryDown) {
            const int32_t placed = calls_.cell(cell.symbol, column, column, placedRow, placedRow);
            main = main == -1 ? placed : calls_.columnarPair(main, placed);
            plain = true;
            continue;
        }
        // A carry needs two symbols, one for the carry rule and one that places it. The engine
        // numbers symbols in creation order, so swapping these two lines would renumber the
        // grammar.
        const int32_t carry = calls_.nonTerminal("carry");
        const int32_t placed = calls_.nonTerminal("cell");
        if (cell.carryDown)
            calls_.rule(&qzMathColumnarGrammarTable::carryDown, "failed to add carry down rule", carry, cell.symbol);
        else
            calls_.rule(&qzMathColumnarGrammarTable::carryUp, "failed to add carry up rule", carry, cell.symbol);
        calls_.rule(&qzMathColumnarGrammarTable::cell, "failed to add cell rule", placed, carry, column, column,
                    placedRow, placedRow);
        // Collected over the whole row, so a leading and a trailing group are given the same two
        // values further down.
        carriesBelow = carriesBelow || cell.carryDown;
        carriesAbove = carriesAbove || cell.carryUp;
        // Carries before the first operand lead the row, those after the
        // last one trail it, and those between join its operands.
        if (!plain)
            leading = leading == -1 ? placed : calls_.columnarPair(leading, placed, "failed to add carry down rule");
        else if (!table_.onlyCarriesFrom(index, k))
            main = calls_.columnarPair(main, placed, "failed to add carry down rule");
        else
            trailing = trailing == -1 ? placed : calls_.columnarPair(trailing, placed);
    }

    for (const auto& [first, last] : cells.lines) {
        const int32_t placed = calls_.nonTerminal("cell");
        const int32_t stroke = calls_.terminal("horizontal line", "-");
        int64_t firstColumn = first, lastColumn = last;
        if (first == -1) {
            // With index 5, lineFrom 2 and lineTo 0 the range is [3, 5), that is rows 3 and 4. A
            // negative lineTo reaches to the end of the table.
            const int64_t from = lineFrom >= 0 ? std::max<int64_t>(static_cast<int64_t>(index) - lineFrom, 0) : 0;
            const auto count = static_cast<int64_t>(table_.rows.size());
            const int64_t to = lineTo >= 0 ? std::min(static_cast<int64_t>(index) - lineTo, count) : count;
            const Extent& extent = lineExtent(from, to);
            firstColumn = extent.first;
            lastColumn = extent.last;
        }
        calls_.rule(&qzMathColumnarGrammarTable::cell, "failed to add cell rule", placed, stroke,
                    firstColumn + columnOffset, lastColumn + columnOffset, placedRow, placedRow);
        lines = lines == -1 ? placed : calls_.columnarStack(lines, placed);
    }

    // Without an operand `main` is still -1, and the joins below would have nothing to attach
    // carries, signs or lines to.
    if (!plain)
        return -1;
    int32_t built = main;
    constexpr const char* kCarryPairFailure = "failed to add columnar horizontal pair carry rule";
    // Trailing carries join first and the leading ones then wrap that result. The carry flags go
    // to the side of the pair that holds the carries: the last two here, the first two for the
    // leading group.
    if (trailing != -1) {
        const int32_t pair = calls_.nonTerminal("columnar horizontal pair carry");
        calls_.rule(&qzMathColumnarGrammarTable::horizontalPairCarry, kCarryPairFailure, pair, built, trailing,
                    false, false, carriesBelow, carriesAbove);
        built = pair;
    }
    if (leading != -1) {
        const int32_t pair = calls_.nonTerminal("columnar horizontal pair carry");
        calls_.rule(&qzMathColumnarGrammarTable::horizontalPairCarry, kCarryPairFailure, pair, leading, built,
                    carriesBelow, carriesAbove, false, false);
        built = pair;
    }
    // Each sign goes left of everything built so far, so with several signs the last one read ends
    // up outermost.
    for (const int32_t sign : signs) {
        const int32_t pair = calls_.nonTerminal("columnar horizontal pair carry");
        calls_.rule(&qzMathColumnarGrammarTable::horizontalPair, kCarryPairFailure, pair, sign, built);
        built = pair;
    }
    // Lines are stacked last so that they lie over the complete row, its signs and carries
    // included.
    if (lines != -1)
        built = calls_.columnarStack(lines, built);
    return built;
}

int32_t ColumnarGrammar::rows(std::size_t first, int64_t columnOffset, int64_t rowOffset, int64_t lineBack,
                              int64_t lineTo)
{
    int32_t stacked = -1;
    for (std::size_t i = first; i < table_.rows.size(); ++i) {
        const auto at = static_cast<int64_t>(i), start = static_cast<int64_t>(first);
        // Keeps a line from reaching above `first`. With first 3 and lineBack 2, row 4 would reach
        // row 2, so it gets 1 and starts at row 3; row 6 keeps 2 and starts at row 4.
        const int64_t lineFrom = lineBack == -1 || at - lineBack < start ? at - start : lineBack;
        const int32_t built = row(i, columnOffset, rowOffset, lineFrom, lineTo);
        stacked = i == first ? built : calls_.columnarStack(stacked, built);
    }
    return stacked;
}

// Every line of a row takes the same rows, and the rows of an addition are
// all rows, so the last answer is kept.
const ColumnarGrammar::Extent& ColumnarGrammar::lineExtent(int64_t from, int64_t to)
{
    // row() never asks for a negative `from`, so the initial range of -1 cannot match by accident.
    if (extent_.from == from && extent_.to == to)
        return extent_;
    if (from >= to)
        throw std::out_of_range("a line has no row to take its columns from");
    Extent extent{from, to, kNoColumn, -kNoColumn};
    for (int64_t i = from; i < to; ++i) {
        const std::vector<ColumnarCell>& cells = table_.rows.at(static_cast<std::size_t>(i)).cells;
        if (cells.empty())
            throw std::out_of_range("a line takes its columns from a row without cells");
        // Cells stand in column order, so the two ends are enough. An operator sign at the front
        // counts too, and the line then covers it.
        extent.first = std::min(extent.first, cells.front().column);
        extent.last = std::max(extent.last, cells.back().column);
    }
    extent_ = extent;
    return extent_;
}

int32_t ColumnarGrammar::placedTerminal(const char* name, const char* text, int64_t firstColumn, int64_t lastColumn,
                                        int64_t firstRow, int64_t lastRow)
{
    // The cell is created before its terminal, whereas GrammarCalls::cell() takes a symbol that
    // already exists. Using that one here would change the numbering.
    const int32_t placed = calls_.nonTerminal("cell");
    const int32_t symbol = calls_.terminal(name, text);
    calls_.rule(&qzMathColumnarGrammarTable::cell, "failed to add cell rule", placed, symbol, firstColumn, lastColumn,
                firstRow, lastRow);
    return placed;
}

} // namespace quillane
