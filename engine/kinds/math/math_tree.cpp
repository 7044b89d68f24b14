/*
 * Makes small parse tree descriptions and decides whether a description is within the limits.
 * checkTree works in two passes: extent counts nodes and levels as the built tree would have them,
 * then TreeCheck compares the texts, records and columnar rules of each distinct node with the
 * limits. The carries functions serve the second pass, following selected candidates down from a
 * cell. Both passes recurse and remember nodes by address, so a description must hold no cycle and
 * must not change during a check.
 */
#include "engine/kinds/math/math_tree.h"

#include "engine/core/error.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace qzengine {

namespace {

struct NamedSymbol {
    std::string_view label;
    std::string_view name;
};

constexpr NamedSymbol kNamedSymbols[] = {
    {")", "right parenthesis"}, {"(", "left parenthesis"}, {"/", "solidus"},         {"\\", "reverse solidus"},
    {":", "colon"},             {"=", "equals sign"},      {"-", "horizontal line"}, {"|", "vertical line"},
};

// The script rules that carry a cell's carries, as the columnar writers read them.
constexpr std::string_view kCarryScripts[] = {"presuperscript", "overscript",  "superscript",
                                              "subscript",      "underscript", "presubscript"};

bool inRange(int32_t value, int32_t first, int32_t last) { return value >= first && value <= last; }

// Null for a selection outside the list, such as -1 or any selection of an empty list, and also
// for a null candidate. The carries functions count null as nothing.
const NodeSpec* selectedCandidate(const NodeSpec& node)
{
    if (node.selected < 0 || static_cast<size_t>(node.selected) >= node.children.size())
        return nullptr;
    return node.children[static_cast<size_t>(node.selected)].get();
}

// A rule with too few children and one with a null child look the same to the callers.
const NodeSpec* child(const NodeSpec& rule, size_t index)
{
    return index < rule.children.size() ? rule.children[index].get() : nullptr;
}

// The carries of a chain: one per terminal or rule, "identity" and the
// choices of non-terminals passed through, "vertical pair" stacking two chains.
uint64_t chainCarries(const NodeSpec* node)
{
    if (node == nullptr)
        return 0;
    switch (node->kind) {
    case NodeSpec::Kind::Terminal:
        return 1;
    case NodeSpec::Kind::Rule:
        if (node->ruleName == "identity")
            return chainCarries(child(*node, 0));
        // A terminal paired with another vertical pair of two terminals gives 1 + (1 + 1) = 3. The
        // node limit checked beforehand keeps such sums small.
        if (node->ruleName == "vertical pair")
            return chainCarries(child(*node, 0)) + chainCarries(child(*node, 1));
        return 1;
    case NodeSpec::Kind::NonTerminal:
    case NodeSpec::Kind::Cell:
    case NodeSpec::Kind::Line:
        // With selected at its default of 0, this also reaches the one content of a cell or line.
        return chainCarries(selectedCandidate(*node));
    case NodeSpec::Kind::Foreign:
        break;
    }
    return 0;
}

// The carries of a cell: its content followed down to a script rule.
uint64_t cellCarries(const NodeSpec& cell)
{
    const NodeSpec* node = &cell;
    while (node != nullptr) {
        if (node->kind == NodeSpec::Kind::Rule) {
            if (node->ruleName == "identity" || node->ruleName == "horizontal pair") {
                // Only the first child of a horizontal pair is followed; a script rule in its
                // second child adds no carries.
                node = child(*node, 0);
                continue;
            }
            const bool script = std::find(std::begin(kCarryScripts), std::end(kCarryScripts), node->ruleName) !=
                                std::end(kCarryScripts);
            // Child 1 of a script rule holds the carries, child 0 is not counted. A "superscript"
            // whose child 1 is a vertical pair of two terminals gives 2.
            return script ? chainCarries(child(*node, 1)) : 0;
        }
        if (node->kind == NodeSpec::Kind::Terminal || node->kind == NodeSpec::Kind::Foreign)
            return 0;
        node = selectedCandidate(*node);
    }
    return 0;
}

class TreeCheck {
public:
    explicit TreeCheck(qzErrorCode code) : code_(code) {}

    void visit(const NodeSpec& node)
    {
        // A shared subtree is checked once, because the outcome does not depend on where it
        // stands. Without this, heavily shared descriptions would be walked again at every place.
        if (!seen_.insert(&node).second)
            return;
        switch (node.kind) {
        case NodeSpec::Kind::Terminal:
            for (const std::string& label : node.labels)
                require(label.size() <= kMaxLabelBytes);
            require(!node.symbolName || node.symbolName->size() <= kMaxSymbolNameBytes);
            break;
        case NodeSpec::Kind::Rule:
            require(node.ruleName.size() <= kMaxRuleNameBytes);
            if (node.grid)
                require(inRange((*node.grid)[0], 0, kMaxGridExtent) && inRange((*node.grid)[1], 0, kMaxGridExtent));
            // Any rule name containing the word gets the stricter limits, in addition to the
            // general ones for its grid and parts.
            if (node.ruleName.find("columnar") != std::string::npos)
                columnar(node);
            break;
        case NodeSpec::Kind::Cell:
            // Positions count from 0, so they end at 1023 where a grid extent may be 1024.
            for (int32_t value : node.record)
                require(inRange(value, 0, kMaxGridExtent - 1));
            break;
        case NodeSpec::Kind::Line:
            // Starts at 1 because record[0] is the orientation, where any value but 0 means
            // vertical.
            for (size_t i = 1; i < 4; ++i)
                require(inRange(node.record[i], 0, kMaxGridExtent - 1));
            break;
        case NodeSpec::Kind::NonTerminal:
        case NodeSpec::Kind::Foreign:
            break;
        }
        for (const NodeSpecPtr& below : node.children)
            if (below)
                visit(*below);
    }

private:
    // Hides the free function of the same name, so that each check in this class reports the code
    // given by the caller.
    void require(bool condition) const { qzengine::require(condition, code_); }

    void columnar(const NodeSpec& rule) const
    {
        const int32_t lastColumn = kMaxColumnarColumns - 1;
        if (rule.grid)
            require((*rule.grid)[1] <= kMaxColumnarColumns);
        size_t lines[2] = {0, 0};
        std::map<int32_t, std::pair<size_t, uint64_t>> rows; // cells and carries by first row
        for (const NodeSpecPtr& part : rule.children) {
            if (!part)
                continue;
            if (part->kind == NodeSpec::Kind::Cell) {
                require(inRange(part->record[2], 0, lastColumn) && inRange(part->record[3], 0, lastColumn));
                // Cells are grouped by first row alone: one spanning rows 2 to 4 counts against
                // row 2 only. A row's first cell starts the pair at zero.
                auto& [cells, carries] = rows[part->record[0]];
                carries += cellCarries(*part);
                require(++cells <= kMaxColumnarCellsPerRow && carries <= kMaxColumnarCarriesPerRow);
            } else if (part->kind == NodeSpec::Kind::Line) {
                const bool vertical = part->record[0] != 0;
                // The bool serves as index, 0 for horizontal and 1 for vertical, so each
                // orientation may have 32 lines.
                require(++lines[vertical] <= kMaxColumnarLines);
                require(inRange(part->record[2], 0, lastColumn) && inRange(part->record[3], 0, lastColumn));
                // A vertical line may stand after the last column.
                if (vertical)
                    require(inRange(part->record[1], 0, kMaxColumnarColumns));
            }
        }
    }

    qzErrorCode code_;
    std::unordered_set<const NodeSpec*> seen_;
};

struct Extent {
    uint64_t nodes;
    size_t depth;
};

// Each result is remembered, so a shared subtree is measured once, yet its size is added at every
// place it stands. A node without children is 1 node and 1 level.
Extent extent(const NodeSpec& node, std::unordered_map<const NodeSpec*, Extent>& known)
{
    if (const auto found = known.find(&node); found != known.end())
        return found->second;
    Extent total{1, 1};
    for (const NodeSpecPtr& below : node.children)
        if (below) {
            const Extent part = extent(*below, known);
            // Cut just above the limit, which is enough to refuse the tree. Otherwise 70 rules,
            // each holding the next one twice, would overflow the 64-bit count.
            total.nodes = std::min(total.nodes + part.nodes, kMaxTreeNodes + 1);
            total.depth = std::max(total.depth, part.depth + 1);
        }
    known.emplace(&node, total);
    return total;
}

} // namespace

std::shared_ptr<NodeSpec> terminalSpec(std::vector<std::string> labels, std::vector<float> scores,
                         std::optional<std::string> symbolName, std::optional<std::vector<InkRangeSpec>> ranges)
{
    auto node = std::make_shared<NodeSpec>();
    // Only an entirely empty list is filled in. Three labels get 0.9, 0.72 and 0.576, and labels
    // must not be moved away before this loop has used their number.
    if (scores.empty()) {
        double score = 0.9;
        for (size_t k = 0; k < labels.size(); ++k, score *= 0.8)
            scores.push_back(static_cast<float>(score));
    }
    node->labels = std::move(labels);
    node->scores = std::move(scores);
    node->symbolName = std::move(symbolName);
    node->ranges = std::move(ranges);
    return node;
}

std::shared_ptr<NodeSpec> ruleSpec(std::string name, std::vector<NodeSpecPtr> children)
{
    auto node = std::make_shared<NodeSpec>();
    node->kind = NodeSpec::Kind::Rule;
    node->ruleName = std::move(name);
    node->children = std::move(children);
    return node;
}

std::shared_ptr<NodeSpec> choiceSpec(NodeSpecPtr candidate)
{
    auto node = std::make_shared<NodeSpec>();
    node->kind = NodeSpec::Kind::NonTerminal;
    node->children.push_back(std::move(candidate));
    return node;
}

std::string defaultSymbolName(const std::string& label)
{
    // The whole label must match: "=" becomes "equals sign", but "==" comes back unchanged.
    for (const NamedSymbol& named : kNamedSymbols)
        if (label == named.label)
            return std::string(named.name);
    return label;
}

void checkTree(const NodeSpec& root, qzErrorCode code)
{
    std::unordered_map<const NodeSpec*, Extent> known;
    const Extent total = extent(root, known);
    require(total.nodes <= kMaxTreeNodes && total.depth <= kMaxTreeDepth, code);
    // Comes after the size test, so this recursion goes no deeper than kMaxTreeDepth.
    TreeCheck(code).visit(root);
}

// Exact for a tree that checkTree accepts; a larger one gives kMaxTreeNodes + 1, where extent
// stops counting.
uint64_t treeNodeCount(const NodeSpec& root)
{
    std::unordered_map<const NodeSpec*, Extent> known;
    return extent(root, known).nodes;
}

} // namespace qzengine
