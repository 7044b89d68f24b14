/*
 * Derives one sample formula from a math grammar alone, without looking at any ink. Derivation
 * keeps the first rule of each symbol, and derive expands symbols recursively, remembering
 * finished nodes and refusing cycles and excessive depth. make turns a rule into a node, either by
 * a special case or through kPlainRules. Grids and vertical lists flatten their grouping rules
 * with walks of their own, placed and listItems. deriveParseTree puts the result under a choice
 * and has the whole tree checked.
 */
#include "engine/kinds/math/math_derivation.h"

#include "engine/core/error.h"
#include "engine/include/qz_engine_math.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace qzengine {

namespace {

using Rule = MathGrammar::Rule;

// Interface and slot together identify a kind of grammar rule. Several kinds may share one name:
// columnar slots 0, 1 and 2 all give "horizontal pair".
struct RuleShape {
    qzInterfaceId interface;
    int32_t slot;
    const char* name; // the parse tree's rule
};

// Rules whose parse-tree rule has the grammar rule's symbols as its children.
constexpr RuleShape kPlainRules[] = {
    {QZ_IF_MATH_GRAMMAR, 3, "horizontal pair"},
    {QZ_IF_MATH_GRAMMAR, 4, "fence"},
    {QZ_IF_MATH_GRAMMAR, 7, "subscript"},
    {QZ_IF_MATH_GRAMMAR, 8, "superscript"},
    {QZ_IF_MATH_GRAMMAR, 9, "subsuperscript"},
    {QZ_IF_MATH_GRAMMAR, 10, "underscript"},
    {QZ_IF_MATH_GRAMMAR, 11, "overscript"},
    {QZ_IF_MATH_GRAMMAR, 12, "underoverscript"},
    {QZ_IF_MATH_GRAMMAR, 14, "presuperscript"},
    {QZ_IF_MATH_GRAMMAR, 15, "vertical pair"},
    {QZ_IF_MATH_GRAMMAR, 16, "left fence"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 0, "horizontal pair"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 1, "horizontal pair"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 2, "horizontal pair"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 3, "vertical pair"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 4, "vertical pair"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 5, "subscript"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 6, "superscript"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 7, "presubscript"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 8, "presuperscript"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 9, "underscript"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 10, "overscript"},
    {QZ_IF_MATH_COLUMNAR_GRAMMAR, 11, "overlap"},
};

// Slot numbers repeat between the interfaces: slot 3 is a horizontal pair in one and a vertical
// pair in the other, so both parts must match.
bool is(const Rule& rule, qzInterfaceId interface, int32_t slot)
{
    return rule.interface == interface && rule.slot == slot;
}

bool isRadicalSign(const Rule& rule) { return is(rule, QZ_IF_MATH_GRAMMAR, 2); }
bool isCell(const Rule& rule) { return is(rule, QZ_IF_MATH_COLUMNAR_GRAMMAR, 14); }
bool isNamedIdentity(const Rule& rule) { return is(rule, QZ_IF_MATH_COLUMNAR_GRAMMAR, 15); }

// Rules that only place their symbols beside or above each other: a grid's
// cells are found through them.
bool isGrouping(const Rule& rule)
{
    return is(rule, QZ_IF_MATH_GRAMMAR, 3) || is(rule, QZ_IF_MATH_GRAMMAR, 15) ||
           (rule.interface == QZ_IF_MATH_COLUMNAR_GRAMMAR && rule.slot >= 0 && rule.slot <= 4);
}

// Narrower than isGrouping on purpose for lists: a horizontal pair inside a vertical list is one
// item and must not be split.
bool isVerticalPair(const Rule& rule)
{
    return is(rule, QZ_IF_MATH_GRAMMAR, 15) || is(rule, QZ_IF_MATH_COLUMNAR_GRAMMAR, 3) ||
           is(rule, QZ_IF_MATH_COLUMNAR_GRAMMAR, 4);
}

// A mark that no grammar symbol supplies gets a single label with the full score of 1 and no ink
// ranges.
NodeSpecPtr drawnTerminal(const char* label, const char* name)
{
    return terminalSpec({label}, {1.0f}, std::string(name));
}

class Derivation {
public:
    explicit Derivation(const MathGrammar& grammar) : grammar_(grammar), onPath_(grammar.symbols().size(), false)
    {
        // Each non-terminal derives through its first rule; a radical-sign rule
        // only names the sign of its square root.
        rule_.assign(grammar.symbols().size(), nullptr);
        sign_.assign(grammar.symbols().size(), nullptr);
        for (const Rule& rule : grammar.rules()) {
            // Signs are kept apart so that a symbol with both a sign rule and a square root rule
            // keeps both. Within each table the first rule wins, and later ones for the same
            // symbol are passed over.
            auto& slot = isRadicalSign(rule) ? sign_ : rule_;
            if (slot[static_cast<size_t>(rule.lhs)] == nullptr)
                slot[static_cast<size_t>(rule.lhs)] = &rule;
        }
    }

    NodeSpecPtr derive(int32_t symbol, size_t depth)
    {
        require(depth < kMaxTreeDepth, QZ_E_LIMIT_EXCEEDED);
        const auto index = static_cast<size_t>(symbol);
        // A symbol used twice gets the same shared node, so the result may share subtrees. A
        // reused node's inner levels are not counted again at its new depth, which is one reason
        // deriveParseTree checks the finished tree.
        if (const auto found = derived_.find(symbol); found != derived_.end())
            return found->second;
        // A symbol that needs itself derives no formula.
        require(!onPath_[index], QZ_E_MISSING_MATH_GRAMMAR);
        // Marks the symbols being expanded right now. With A needing B and B needing A, the second
        // visit to A finds its mark and stops the recursion.
        onPath_[index] = true;
        NodeSpecPtr node = make(symbol, depth);
        onPath_[index] = false;
        derived_.emplace(symbol, node);
        return node;
    }

private:
    NodeSpecPtr make(int32_t symbol, size_t depth)
    {
        const auto index = static_cast<size_t>(symbol);
        const MathGrammar::Symbol& info = grammar_.symbols()[index];
        if (info.terminal)
            return terminalSpec({info.text}, {1.0f}, info.name);
        // Terminals have returned by now. A null rule means that the symbol has a sign rule alone
        // or no rule at all.
        const Rule* rule = rule_[index];
        const Rule* sign = sign_[index];
        if (rule == nullptr) {
            // A square root of nothing but its sign.
            require(sign != nullptr, QZ_E_MISSING_MATH_GRAMMAR);
            return ruleSpec("sqrt", {derive(sign->symbols[0], depth + 1), nullptr});
        }
        // The sign comes from the grammar if this symbol has a sign rule, otherwise a drawn one
        // stands in; either way the sign is the first child and the content the second.
        if (is(*rule, QZ_IF_MATH_GRAMMAR, 6))
            return ruleSpec("sqrt", {sign ? derive(sign->symbols[0], depth + 1) : drawnTerminal("√", "√"),
                                     derive(rule->symbols[0], depth + 1)});
        // The bar is drawn, not written: the grammar has no symbol for it.
        if (is(*rule, QZ_IF_MATH_GRAMMAR, 5))
            return ruleSpec("fraction", {drawnTerminal("-", "horizontal line"), derive(rule->symbols[0], depth + 1),
                                         derive(rule->symbols[1], depth + 1)});
        // A carry standing alone is a script without base, as the columnar
        // writers read carries.
        if (is(*rule, QZ_IF_MATH_COLUMNAR_GRAMMAR, 12) || is(*rule, QZ_IF_MATH_COLUMNAR_GRAMMAR, 13))
            return ruleSpec(rule->slot == 12 ? "underscript" : "overscript",
                            {nullptr, derive(rule->symbols[0], depth + 1)});
        if (isCell(*rule))
            return cell(*rule, depth);
        if (isNamedIdentity(*rule))
            return named(*rule, depth);
        for (const RuleShape& shape : kPlainRules)
            if (is(*rule, shape.interface, shape.slot)) {
                std::vector<NodeSpecPtr> children;
                for (int32_t part : rule->symbols)
                    children.push_back(derive(part, depth + 1));
                return ruleSpec(shape.name, std::move(children));
            }
        // Reached by a rule kind that neither the special cases nor the table know.
        fail(QZ_E_MISSING_MATH_GRAMMAR);
    }

    // A cell rule's values are first column, last column, first row, last
    // row; a cell holding a drawn line is a line of the grid.
    NodeSpecPtr cell(const Rule& rule, size_t depth)
    {
        auto node = std::make_shared<NodeSpec>();
        // The record puts rows before columns, the reverse of the rule. Values {1, 2, 0, 0},
        // columns 1 to 2 of row 0, become the cell record {0, 0, 1, 2}.
        const int32_t firstColumn = rule.values[0], lastColumn = rule.values[1], firstRow = rule.values[2],
                      lastRow = rule.values[3];
        NodeSpecPtr content = derive(rule.symbols[0], depth + 1);
        // This refers into the content node, so it is read before content is moved into the
        // children.
        const std::optional<std::string>& name = content->symbolName;
        if (content->kind == NodeSpec::Kind::Terminal && name == "horizontal line") {
            node->kind = NodeSpec::Kind::Line;
            // The leading 0 marks a horizontal line and 1 a vertical one; the sort in grid relies
            // on this.
            node->record = {0, firstRow, firstColumn, lastColumn};
        } else if (content->kind == NodeSpec::Kind::Terminal && name == "vertical line") {
            node->kind = NodeSpec::Kind::Line;
            node->record = {1, firstColumn, firstColumn, lastColumn};
        } else {
            node->kind = NodeSpec::Kind::Cell;
            node->record = {firstRow, lastRow, firstColumn, lastColumn};
        }
        node->children.push_back(std::move(content));
        return node;
    }

    // The rule's name decides the shape: "table" or a name containing "columnar" becomes a grid,
    // "vertical list" a flat list, and other names a rule with a single child.
    NodeSpecPtr named(const Rule& rule, size_t depth)
    {
        const std::string& name = rule.name;
        if (name == "table" || name.find("columnar") != std::string::npos)
            return grid(name, rule.symbols[0], depth);
        if (name == "vertical list") {
            std::vector<NodeSpecPtr> items;
            listItems(rule.symbols[0], depth + 1, items);
            return ruleSpec(name, std::move(items));
        }
        return ruleSpec(name, {derive(rule.symbols[0], depth + 1)});
    }

    // The cells and lines placed below the symbol, in a grid as large as
    // they reach; cells in reading order, then the lines.
    NodeSpecPtr grid(const std::string& name, int32_t symbol, size_t depth)
    {
        std::vector<NodeSpecPtr> parts;
        placed(symbol, depth + 1, parts);
        // Cells have a key starting with 0 and so come first, by first row and then first column.
        // Horizontal lines start with 1 and vertical ones with 2, so a cell in row 5 still
        // precedes a line at row 0.
        std::stable_sort(parts.begin(), parts.end(), [](const NodeSpecPtr& a, const NodeSpecPtr& b) {
            const auto key = [](const NodeSpec& n) {
                return n.kind == NodeSpec::Kind::Cell ? std::tuple(0, n.record[0], n.record[2])
                                                      : std::tuple(1 + n.record[0], n.record[1], n.record[2]);
            };
            return key(*a) < key(*b);
        });
        // Rows are counted from cells alone, because the second entry of a line's record is not a
        // last row. Columns come from all parts. A single cell over rows 0 to 1 and columns 0 to 2
        // gives {2, 3}.
        std::array<int32_t, 2> extent{0, 0};
        for (const NodeSpecPtr& part : parts) {
            if (part->kind == NodeSpec::Kind::Cell)
                extent[0] = std::max(extent[0], part->record[1] + 1);
            extent[1] = std::max(extent[1], part->record[3] + 1);
        }
        auto node = ruleSpec(name, std::move(parts));
        node->grid = extent;
        return node;
    }

    // Grouping rules may share their symbols, so the walks through them are
    // counted rather than trusted to end soon.
    void step(size_t depth)
    {
        // These walks remember no visited symbols: twenty rules that each pair the next symbol
        // with itself would lead to about a million visits. The depth test also ends a cycle of
        // grouping rules, which onPath_ does not see here. steps_ runs on across all grids and
        // lists of one derivation.
        require(depth < kMaxTreeDepth && ++steps_ <= kMaxTreeNodes, QZ_E_LIMIT_EXCEEDED);
    }

    void placed(int32_t symbol, size_t depth, std::vector<NodeSpecPtr>& parts)
    {
        step(depth);
        const Rule* rule = rule_[static_cast<size_t>(symbol)];
        // Symbols without an ordinary rule, terminals among them, place nothing in a grid. The
        // same goes for rules that are neither cells nor groupings: they are passed over without
        // an error.
        if (rule == nullptr)
            return;
        if (isCell(*rule)) {
            parts.push_back(derive(symbol, depth));
        } else if (isGrouping(*rule)) {
            for (int32_t part : rule->symbols)
                placed(part, depth + 1, parts);
        }
    }

    void listItems(int32_t symbol, size_t depth, std::vector<NodeSpecPtr>& items)
    {
        step(depth);
        const Rule* rule = rule_[static_cast<size_t>(symbol)];
        if (rule != nullptr && isVerticalPair(*rule)) {
            // Nested pairs are flattened in order: a above a pair of b and c gives the items a, b,
            // c.
            for (int32_t part : rule->symbols)
                listItems(part, depth + 1, items);
        } else {
            // The depth passed on includes the pairs walked through, even though the items end up
            // side by side under one list.
            items.push_back(derive(symbol, depth));
        }
    }

    // The rule tables hold pointers into this grammar's rules, so it must stay alive and unchanged
    // while the derivation runs.
    const MathGrammar& grammar_;
    std::vector<const Rule*> rule_;
    std::vector<const Rule*> sign_;
    std::vector<bool> onPath_;
    std::unordered_map<int32_t, NodeSpecPtr> derived_;
    uint64_t steps_ = 0;
};

} // namespace

NodeSpecPtr deriveParseTree(const MathGrammar& grammar)
{
    require(grammar.start().has_value(), QZ_E_MISSING_MATH_GRAMMAR);
    // Depth starts at 1 because the choice above takes the first level. The Derivation is gone
    // after this statement, but the nodes are held by shared pointers and live on.
    NodeSpecPtr root = choiceSpec(Derivation(grammar).derive(*grammar.start(), 1));
    // The same check as for scripted answers, with another error code: here the grammar leads to
    // too large a tree, and no resource file is at fault.
    checkTree(*root, QZ_E_LIMIT_EXCEEDED);
    return root;
}

} // namespace qzengine
