// Environments: "\begin" headers, and the generic environments (matrix,
// cases, align, array ...) whose cells are separated by "&" and whose rows
// end at two backslashes. The columnar ones are in columnar_environment.cpp.
#include "kinds/math/grammar_parser.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace quillane {

namespace {

bool isColumnarEnvironment(const std::string& name)
{
    return name == "vopadd" || name == "vopsub" || name == "vopmul" || name == "vopdiv";
}

// The rows and columns of the environment whose "\begin" header of this
// name starts the text: "&" and row ends counted at its own depth, up to its
// "\end". False when the text does not start with that header or a header
// inside cannot be read.
bool measureEnvironment(std::string_view text, const std::string& name, std::size_t& rows, std::size_t& columns)
{
    std::string headerName, options;
    std::size_t position = 0;
    bool isEnd = false;
    if (!readEnvironmentHeader(text, headerName, options, position, isEnd) || isEnd || headerName != name)
        return false;
    std::size_t depth = 1, rowEnds = 0, ampersands = 0, widest = 0;
    while (position < text.size()) {
        const std::string_view rest = text.substr(position);
        if (rest.starts_with("\\begin") || rest.starts_with("\\end")) {
            if (!readEnvironmentHeader(text, headerName, options, position, isEnd))
                return false;
            depth = isEnd ? depth - 1 : depth + 1;
            if (depth == 0)
                break;
            continue;
        }
        if (depth == 1 && rest.starts_with("\\\\")) {
            ++rowEnds;
            widest = std::max(widest, ampersands);
            ampersands = 0;
            position += 2;
            continue;
        }
        if (depth == 1 && rest.front() == '&')
            ++ampersands;
        ++position;
    }
    rows = rowEnds + 1;
    columns = std::max(widest, ampersands) + 1;
    return true;
}

// The length of this environment's "\end" header at the front; 0 when none
// stands there.
std::size_t endHeaderLength(const LatexText& text, const std::string& name)
{
    if (!text.startsWith("\\end"))
        return 0;
    std::string headerName, options;
    std::size_t position = 0;
    bool isEnd = false;
    if (!readEnvironmentHeader(text.rest(), headerName, options, position, isEnd) || !isEnd || headerName != name)
        return 0;
    return position;
}

struct Cell {
    std::size_t column;
    int32_t symbol;
};

} // namespace

int32_t GrammarParser::environment(LatexText& text, int32_t left, uint8_t& stacking)
{
    stacking = 0;
    std::string name, optionsText;
    std::size_t headerLength = 0;
    bool isEnd = false;
    if (!readEnvironmentHeader(text.rest(), name, optionsText, headerLength, isEnd))
        throw std::runtime_error("failed to add environment rule");
    const int32_t built = isColumnarEnvironment(name)
                              ? columnarEnvironment(text, name, optionsText, headerLength, stacking)
                              : genericEnvironment(text, name, headerLength, stacking);
    return left == -1 ? built : calls_.horizontalPair(left, built);
}

int32_t GrammarParser::genericEnvironment(LatexText& text, const std::string& name, std::size_t headerLength,
                                          uint8_t& stacking)
{
    std::size_t rows = 0, columns = 0;
    if (!measureEnvironment(text.rest(), name, rows, columns))
        throw std::runtime_error("failed to parse matrix rule (not valid matrix end)");
    text.erase(headerLength);

    // Only the cells that hold something are kept: a row of many "&" costs
    // nothing in the rows that lack them.
    std::vector<std::vector<Cell>> cells(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            int32_t content = -1;
            std::size_t rowEnd = 0; // the length of the row end or "\end" header that ends the cell
            for (;;) {
                text.skipSpaces();
                if (text.empty())
                    throw std::runtime_error("environment not closed");
                if (text.front() == '&') {
                    text.erase(1);
                    break;
                }
                if (text.startsWith("\\\\")) {
                    rowEnd = 2;
                    break;
                }
                if ((rowEnd = endHeaderLength(text, name)) != 0)
                    break;
                content = parse(text, content, false, stacking);
            }
            if (content != -1)
                cells[row].push_back({column, content});
            if (rowEnd != 0) {
                // The cells left in the row stay empty; the last one takes the end.
                text.erase(rowEnd);
                break;
            }
        }
    }

    const bool placed = name == "matrix" || name == "cases";
    std::vector<int32_t> chains(rows, -1);
    for (std::size_t row = 0; row < rows; ++row) {
        for (const Cell& cell : cells[row]) {
            const int32_t symbol =
                placed ? calls_.cell(cell.symbol, static_cast<int64_t>(cell.column), static_cast<int64_t>(cell.column),
                                     static_cast<int64_t>(row), static_cast<int64_t>(row))
                       : cell.symbol;
            chains[row] = chains[row] == -1 ? symbol : calls_.horizontalPair(chains[row], symbol);
        }
    }
    cells.clear();
    int32_t stack = chains.front();
    for (std::size_t row = 1; row < rows; ++row) {
        const int32_t pair = calls_.nonTerminal("vertical pair");
        calls_.rule(&qzMathGrammarTable::verticalPair, "failed to add vertical pair rule", pair, stack, chains[row]);
        stack = pair;
    }

    if (name == "cases") {
        const int32_t system = calls_.nonTerminal("system");
        const int32_t table = calls_.named(stack, "table");
        const int32_t brace = calls_.terminal("{");
        calls_.rule(&qzMathGrammarTable::leftDelimited, "failed to add System rule", system, table, brace);
        return system;
    }
    if (name.size() >= 5 && name.starts_with("align"))
        return calls_.named(stack, "vertical list");
    return calls_.named(stack, "table");
}

} // namespace quillane
