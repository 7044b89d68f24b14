// The description of a parse tree, before it becomes engine objects: what a
// scripted answer holds, what the default recognition and a grammar's
// derivation make. One description is checked against the sizes the
// application's buffers hold, and built into nodes, the same way whatever
// made it.
#pragma once

#include "engine/include/qz_engine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qzengine {

// What the application reads into fixed buffers (terminal labels into 256
// bytes, rule names into 256, symbol names into 1024) and its columnar
// writers' tables (32 lines of each orientation, 64 columns, 64 cells and 64
// carries per row).
constexpr size_t kMaxLabelBytes = 255;
constexpr size_t kMaxRuleNameBytes = 255;
constexpr size_t kMaxSymbolNameBytes = 1023;
constexpr size_t kMaxColumnarLines = 32;
constexpr int32_t kMaxColumnarColumns = 64;
constexpr size_t kMaxColumnarCellsPerRow = 64;
constexpr size_t kMaxColumnarCarriesPerRow = 64;
// Writers loop over every row and column of a grid and up to every cell's
// row: beyond this they would write without end.
constexpr int32_t kMaxGridExtent = 1024;
// No tree holds more nodes, or more levels, whatever its source: the
// application's writers walk a tree recursively.
constexpr uint64_t kMaxTreeNodes = 100000;
constexpr size_t kMaxTreeDepth = 1024;

// A range of one input unit; lastPoint -1 stands for the unit's last point,
// resolved when a run builds the tree.
struct InkRangeSpec {
    int32_t stroke = 0;
    float firstPoint = 0;
    float lastPoint = 0;
};

struct NodeSpec;
using NodeSpecPtr = std::shared_ptr<const NodeSpec>;

struct NodeSpec {
    enum class Kind { Terminal, NonTerminal, Rule, Cell, Line, Foreign };
    Kind kind = Kind::Terminal;

    // Terminal: candidate labels and their scores.
    std::vector<std::string> labels;
    std::vector<float> scores;
    // Terminal: the symbol name; none gives the selected label's own name.
    std::optional<std::string> symbolName;
    // Terminal, NonTerminal: the selected candidate, passed through as given.
    int32_t selected = 0;
    // Terminal: none is no range. NonTerminal, Cell, Line: none is every
    // range of the terminals below.
    std::optional<std::vector<InkRangeSpec>> ranges;

    // Rule.
    std::string ruleName;
    std::optional<std::array<int32_t, 2>> grid;
    // Rule: children, null for an absent one. NonTerminal: candidates. Cell,
    // Line: the one content.
    std::vector<NodeSpecPtr> children;
    // Cell: first row, last row, first column, last column. Line:
    // orientation, position, first column, last column.
    std::array<int32_t, 4> record{};
};

// A terminal with the given labels (scores 0.9 * 0.8^k unless given).
std::shared_ptr<NodeSpec> terminalSpec(std::vector<std::string> labels, std::vector<float> scores = {},
                         std::optional<std::string> symbolName = std::nullopt,
                         std::optional<std::vector<InkRangeSpec>> ranges = std::nullopt);
std::shared_ptr<NodeSpec> ruleSpec(std::string name, std::vector<NodeSpecPtr> children);
// A non-terminal whose one candidate is the node.
std::shared_ptr<NodeSpec> choiceSpec(NodeSpecPtr candidate);

// The name by which the columnar writers find a division's delimiters: the
// symbol itself, except the named ones ("=" is "equals sign").
std::string defaultSymbolName(const std::string& label);

// Refuses with the code a tree the application cannot hold: labels and names
// beyond their buffers, grids and positions beyond kMaxGridExtent, columnar
// rules beyond the writers' tables, more than kMaxTreeNodes nodes or
// kMaxTreeDepth levels. Shared subtrees count once per place they stand. The
// walk recurses: every source keeps its descriptions shallow (answers by the
// JSON depth limit, the others by kMaxTreeDepth).
void checkTree(const NodeSpec& root, qzErrorCode code);
// The nodes of the tree once built.
uint64_t treeNodeCount(const NodeSpec& root);

} // namespace qzengine
