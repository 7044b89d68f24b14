// The grid of a columnar environment: its rows of cells as the elements
// were read, then aligned, placed in columns and given their operator signs.
// Columns and counts are 64-bit: they grow with the formula's length and are
// only narrowed where the engine takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace quillane {

struct ColumnarCell {
    bool carryUp = false;
    bool carryDown = false;
    bool decimalSeparator = false;
    bool operatorSign = false;
    int64_t column = -1;
    int32_t symbol = -1; // -1: an empty place
};

struct ColumnarRow {
    int64_t decimalCount = -1; // elements read after the row's decimal separator, -1 before one
    int64_t start = 0;         // the shift count after its last element, then its first cell's column
    std::vector<ColumnarCell> cells;
    std::vector<std::pair<int32_t, int32_t>> lines; // first and last column; (-1, -1) for a full line
};

// What a row without an operand answers.
inline constexpr int64_t kNoColumn = std::numeric_limits<int32_t>::max();

struct ColumnarTable {
    int64_t operatorRow = -1; // the first row that holds a line
    std::vector<ColumnarRow> rows;

    // Puts the rows from the first on in line: on their decimal separators
    // ("decimal") or on their last cells ("right").
    void alignRows(std::size_t first, const std::string& hfactor);
    // The column of every cell; a decimal separator shares the column of the
    // cell before it.
    void assignColumns();
    // The column of the row's first cell that is no operator sign.
    int64_t firstOperandColumn(std::size_t row) const;
    // Moves the rows from the first on, and the extra row, so that the
    // leftmost of their cells stands in column 0. False when the first row
    // is past the table or none of these rows holds a cell.
    bool normalizeColumns(std::size_t first, int64_t extraRow);
    // Puts the sign's cell one column left of the leftmost operand of the
    // reference rows [from, to), in the target row; a reference row below
    // substituteBelow stands for substituteRow. False when there is no
    // reference row; std::out_of_range when the target row has no cell.
    bool addOperatorSign(int32_t sign, int64_t from, int64_t to, int64_t substituteBelow, std::size_t substituteRow,
                         std::size_t target);
    // Whether every cell of the row from that index on is a carry.
    bool onlyCarriesFrom(std::size_t row, std::size_t cell) const;
    // The last cell's column + 1; 0 for a missing row or one without cells.
    int64_t width(std::size_t row) const;
};

} // namespace quillane
