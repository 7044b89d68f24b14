/*
 * Turns a parse-tree description into engine objects and resolves the ink ranges in it.
 * TreeBuilder walks the description depth first, so children exist before the node that holds
 * them. Along the way terminals append their ranges to one shared list, from which a choice
 * without ranges of its own collects those below it. buildTree uses a new builder for each tree
 * and leaves limits and validity to its caller.
 */
#include "engine/kinds/math/math_nodes.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace qzengine {

MathTerminal::MathTerminal(std::vector<Candidate> candidates, int32_t selected, std::string symbolName,
                           std::vector<qzInkRangeF> ranges)
    : Object(QZ_T_MATH_TERMINAL), candidates_(std::move(candidates)), selected_(selected),
      symbolName_(std::move(symbolName)), ranges_(std::move(ranges))
{
}

MathNonTerminal::MathNonTerminal(qzTypeId type, std::vector<Ref<Object>> candidates, int32_t selected,
                                 std::vector<qzInkRangeF> ranges)
    : Object(type), candidates_(std::move(candidates)), selected_(selected), ranges_(std::move(ranges))
{
}

MathRule::MathRule(std::string name, std::vector<Ref<Object>> children)
    : MathRule(QZ_T_MATH_RULE, std::move(name), std::move(children))
{
}

MathRule::MathRule(qzTypeId type, std::string name, std::vector<Ref<Object>> children)
    : Object(type), name_(std::move(name)), children_(std::move(children))
{
}

namespace {

class TreeBuilder {
public:
    TreeBuilder(Engine& engine, std::span<const int32_t> unitPoints) : engine_(engine), unitPoints_(unitPoints) {}

    // Appends the ranges of the terminals below to terminalRanges_.
    Ref<Object> build(const NodeSpec& node)
    {
        switch (node.kind) {
        case NodeSpec::Kind::Terminal:
            return terminal(node);
        case NodeSpec::Kind::NonTerminal:
        case NodeSpec::Kind::Cell:
        case NodeSpec::Kind::Line:
            return choice(node);
        case NodeSpec::Kind::Rule:
            return rule(node);
        case NodeSpec::Kind::Foreign:
            break;
        }
        return engine_.make<MathForeignNode>();
    }

private:
    Ref<Object> terminal(const NodeSpec& node)
    {
        std::vector<MathTerminal::Candidate> candidates;
        // A label beyond the end of scores gets 0, so three labels with one score still give three
        // candidates.
        for (size_t i = 0; i < node.labels.size(); ++i)
            candidates.push_back({node.labels[i], i < node.scores.size() ? node.scores[i] : 0.0f});
        std::string name;
        if (node.symbolName) {
            name = *node.symbolName;
        } else if (!node.labels.empty()) {
            // Named after the selected label; without a selection, after the first.
            const bool selected = node.selected >= 0 && static_cast<size_t>(node.selected) < node.labels.size();
            // A selection outside the labels, such as -1 or 3 of 3, falls back to label 0 for the
            // name; the node still stores the selected value unchanged.
            name = defaultSymbolName(node.labels[selected ? static_cast<size_t>(node.selected) : 0]);
        }
        std::vector<qzInkRangeF> ranges = node.ranges ? resolveRanges(*node.ranges, unitPoints_)
                                                      : std::vector<qzInkRangeF>{};
        terminalRanges_.insert(terminalRanges_.end(), ranges.begin(), ranges.end());
        return engine_.make<MathTerminal>(std::move(candidates), node.selected, std::move(name), std::move(ranges));
    }

    Ref<Object> choice(const NodeSpec& node)
    {
        // Marks where this node's part of the list starts. With 3 ranges collected earlier and 2
        // added by the candidates, the loop below reads entries 3 and 4. The list is not cut back,
        // so the nodes above see them too.
        const size_t below = terminalRanges_.size();
        std::vector<Ref<Object>> candidates;
        // Every candidate is built, not just the selected one, so the collected ranges cover all
        // of them.
        for (const NodeSpecPtr& candidate : node.children)
            candidates.push_back(build(*candidate));
        std::vector<qzInkRangeF> ranges;
        if (node.ranges) {
            // Given ranges replace the collected ones for this node alone; nodes above still
            // collect from the terminals.
            ranges = resolveRanges(*node.ranges, unitPoints_);
        } else {
            // Candidates can repeat a range. The set only tells whether one was seen; ranges keeps
            // them in the order of first appearance.
            std::set<std::tuple<int32_t, float, float>> seen;
            for (size_t i = below; i < terminalRanges_.size(); ++i) {
                const qzInkRangeF& r = terminalRanges_[i];
                if (seen.emplace(r.stroke, r.firstPoint, r.lastPoint).second)
                    ranges.push_back(r);
            }
        }
        // A cell or line holds just its first candidate, so front() needs at least one, which the
        // description must guarantee.
        if (node.kind == NodeSpec::Kind::Cell)
            return engine_.make<MathCell>(std::move(candidates.front()), std::move(ranges), node.record);
        if (node.kind == NodeSpec::Kind::Line)
            return engine_.make<MathLine>(std::move(candidates.front()), std::move(ranges), node.record);
        return engine_.make<MathNonTerminal>(QZ_T_MATH_NONTERMINAL, std::move(candidates), node.selected,
                                             std::move(ranges));
    }

    Ref<Object> rule(const NodeSpec& node)
    {
        std::vector<Ref<Object>> children;
        // An absent child stays as a null entry, so the later children keep their positions.
        for (const NodeSpecPtr& child : node.children)
            children.push_back(child ? build(*child) : nullptr);
        if (node.grid)
            return engine_.make<MathGridRule>(node.ruleName, std::move(children), *node.grid);
        return engine_.make<MathRule>(node.ruleName, std::move(children));
    }

    Engine& engine_;
    std::span<const int32_t> unitPoints_;
    std::vector<qzInkRangeF> terminalRanges_;
};

} // namespace

std::vector<qzInkRangeF> resolveRanges(const std::vector<InkRangeSpec>& ranges, std::span<const int32_t> unitPoints)
{
    std::vector<qzInkRangeF> out;
    out.reserve(ranges.size());
    for (const InkRangeSpec& range : ranges) {
        float last = range.lastPoint;
        // -1 is exact in a float, so == is reliable for this marker. A unit of 5 points gives 4, a
        // character with 0 points gives 0 through max, and a stroke outside the input gives 0.
        if (last == -1.0f) {
            const bool known = range.stroke >= 0 && static_cast<size_t>(range.stroke) < unitPoints.size();
            last = known ? static_cast<float>(std::max(unitPoints[static_cast<size_t>(range.stroke)] - 1, 0)) : 0.0f;
        }
        out.push_back({range.stroke, range.firstPoint, last});
    }
    return out;
}

Ref<Object> buildTree(Engine& engine, const NodeSpec& root, std::span<const int32_t> unitPoints)
{
    return TreeBuilder(engine, unitPoints).build(root);
}

} // namespace qzengine
