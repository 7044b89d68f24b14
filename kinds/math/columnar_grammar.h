// The rules of a columnar grid: each cell placed by a cell rule, a row's
// cells, carries, operator sign and lines joined by columnar pairs, the rows
// stacked, and the long-division layouts.
#pragma once

#include "kinds/math/columnar_table.h"
#include "kinds/math/grammar_calls.h"

#include <string>

namespace quillane {

class ColumnarGrammar {
public:
    ColumnarGrammar(GrammarCalls& calls, const ColumnarTable& table) : calls_(calls), table_(table) {}

    // One row with its cells moved by columnOffset and rowOffset; a full
    // line spans the rows [row - lineFrom, row - lineTo) (a negative value:
    // from the first row, to the last). -1 when the row holds no plain cell.
    int32_t row(std::size_t row, int64_t columnOffset, int64_t rowOffset, int64_t lineFrom, int64_t lineTo);
    // The rows from the first on, stacked; a row's lines reach back to the
    // row `lineBack` before it (-1, or too far: to the first row). -1 when
    // there is no such row.
    int32_t rows(std::size_t first, int64_t columnOffset, int64_t rowOffset, int64_t lineBack, int64_t lineTo);

    // The long division of the layout named (rows 0 to 2: quotient,
    // dividend, divisor; then the working rows), under its named identity.
    int32_t longDivision(const std::string& layout);

private:
    struct Extent {
        int64_t from = -1, to = -1;
        int64_t first = 0, last = 0;
    };
    // The columns a full line takes over the rows [from, to).
    const Extent& lineExtent(int64_t from, int64_t to);
    // A delimiter or line of a layout: a terminal placed in its own cell.
    int32_t placedTerminal(const char* name, const char* text, int64_t firstColumn, int64_t lastColumn,
                           int64_t firstRow, int64_t lastRow);

    GrammarCalls& calls_;
    const ColumnarTable& table_;
    Extent extent_;
};

} // namespace quillane
