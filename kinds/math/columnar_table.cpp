/*
 * Works out where the cells of a columnar grid stand. alignRows() turns each row's shift count
 * into a start column, assignColumns() derives the cell columns from it, and normalizeColumns()
 * and addOperatorSign() then adjust those columns, so the first two must run in that order. Cells
 * stay in column order within a row, and several methods rely on this by reading only the first or
 * last cell.
 */
#include "kinds/math/columnar_table.h"

#include <algorithm>
#include <stdexcept>

namespace quillane {

void ColumnarTable::alignRows(std::size_t first, const std::string& hfactor)
{
    if (first >= rows.size())
        return;
    const bool onSeparator = hfactor == "decimal";
    std::vector<int64_t> keys;
    int64_t smallest = kNoColumn;
    for (std::size_t i = first; i < rows.size(); ++i) {
        const ColumnarRow& row = rows[i];
        // Both keys measure how far left a row must begin. For "decimal", "12.34" gives 2 + 1 + 0
        // - 5 = -2 and "5.6" gives 1 + 1 + 0 - 3 = -1, so they start at 0 and 1 and both points
        // land in column 1. For "right", the added 1 makes up for the separator, which takes no
        // column.
        const auto size = static_cast<int64_t>(row.cells.size());
        // A row without a separator has its point after its last cell.
        const int64_t key = onSeparator ? row.decimalCount + 1 + row.start - size
                                        : row.start - size + (row.decimalCount >= 0 ? 1 : 0);
        keys.push_back(key);
        smallest = std::min(smallest, key);
    }
    for (std::size_t i = first; i < rows.size(); ++i)
        rows[i].start = keys[i - first] - smallest;
}

void ColumnarTable::assignColumns()
{
    for (ColumnarRow& row : rows) {
        // Starts one short because the first ordinary cell steps forward. A leading separator does
        // not step and lands at start - 1.
        int64_t column = row.start - 1;
        for (ColumnarCell& cell : row.cells) {
            if (!cell.decimalSeparator)
                ++column;
            cell.column = column;
        }
    }
}

int64_t ColumnarTable::firstOperandColumn(std::size_t row) const
{
    // Empty places and carries count here as well, since only operator signs are passed over.
    for (const ColumnarCell& cell : rows.at(row).cells)
        if (!cell.operatorSign)
            return cell.column;
    return kNoColumn;
}

bool ColumnarTable::normalizeColumns(std::size_t first, int64_t extraRow)
{
    if (first >= rows.size())
        return false;
    std::vector<ColumnarRow*> moved;
    for (std::size_t i = first; i < rows.size(); ++i)
        moved.push_back(&rows[i]);
    // The extra row is added only when it lies before `first`; otherwise it is already in the list
    // and would be moved twice.
    if (extraRow >= 0 && static_cast<std::size_t>(extraRow) < first)
        moved.push_back(&rows.at(static_cast<std::size_t>(extraRow)));
    int64_t smallest = kNoColumn;
    bool anyCell = false;
    for (const ColumnarRow* row : moved)
        if (!row->cells.empty()) {
            smallest = std::min(smallest, row->cells.front().column);
            anyCell = true;
        }
    if (!anyCell)
        return false;
    for (ColumnarRow* row : moved) {
        for (ColumnarCell& cell : row->cells)
            cell.column -= smallest;
        // The start follows the cells, so the row's two records of its position agree.
        if (!row->cells.empty())
            row->start = row->cells.front().column;
    }
    return true;
}

bool ColumnarTable::addOperatorSign(int32_t sign, int64_t from, int64_t to, int64_t substituteBelow,
                                    std::size_t substituteRow, std::size_t target)
{
    if (from >= to)
        return false;
    int64_t leftmost = kNoColumn;
    // Rows numbered below substituteBelow are not measured themselves; substituteRow answers for
    // them.
    for (int64_t j = from; j < to; ++j)
        leftmost = std::min(leftmost, firstOperandColumn(j < substituteBelow ? substituteRow
                                                                                  : static_cast<std::size_t>(j)));
    std::vector<ColumnarCell>& cells = rows.at(target).cells;
    const int64_t firstColumn = cells.at(0).column;
    // The empty places between the sign and the row's first cell hold
    // nothing, so one stands for all of them.
    if (leftmost < firstColumn)
        cells.insert(cells.begin(), ColumnarCell{.column = leftmost});
    // Inserted after the empty place so that the sign comes first. With leftmost 2 and a first
    // cell in column 4, the row begins with the sign in column 1, the empty place in 2, then the
    // cell in 4.
    cells.insert(cells.begin(), ColumnarCell{.operatorSign = true, .column = leftmost - 1, .symbol = sign});
    return true;
}

bool ColumnarTable::onlyCarriesFrom(std::size_t row, std::size_t cell) const
{
    const std::vector<ColumnarCell>& cells = rows.at(row).cells;
    // The index is limited to the row's size, so one past the end gives an empty range and the
    // answer true. An empty place is no carry and makes it false.
    return std::all_of(cells.begin() + static_cast<std::ptrdiff_t>(std::min(cell, cells.size())), cells.end(),
                       [](const ColumnarCell& c) { return c.carryUp || c.carryDown; });
}

int64_t ColumnarTable::width(std::size_t row) const
{
    if (row >= rows.size() || rows[row].cells.empty())
        return 0;
    return rows[row].cells.back().column + 1;
}

} // namespace quillane
