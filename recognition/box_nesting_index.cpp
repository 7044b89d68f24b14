/*
 * Finds the earliest added box that contains a given box or is contained by it. Adding turns a box
 * into a four-coordinate point and rebuilds one tree from it and the smaller trees it displaces. A
 * query runs over the trees twice, once for each direction, and carries the best place found so
 * far from tree to tree, so that later searches can skip more.
 */
#include "recognition/box_nesting_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quillane {

namespace {

constexpr std::size_t kAxes = 4;

std::size_t middle(std::size_t begin, std::size_t end) { return begin + (end - begin) / 2; }

} // namespace

std::optional<BoxNestingIndex::Point> BoxNestingIndex::pointOf(const LayoutBox& box)
{
    // The sums as the comparison of two boxes makes them, in floats.
    const float right = box.x + box.width;
    const float bottom = box.y + box.height;
    // Negating the far edges turns containment into "at most" on all four axes: (0, 0, 10, 10)
    // becomes (0, 0, -10, -10), which is nowhere above (2, 2, -5, -5), the point of the box (2, 2,
    // 3, 3) inside it.
    const Point point{box.x, box.y, -right, -bottom};
    // NaN has no order, so it would break the sorting in build and the bounds of the nodes.
    if (std::any_of(point.begin(), point.end(), [](float value) { return std::isnan(value); }))
        return std::nullopt;
    return point;
}

void BoxNestingIndex::add(const LayoutBox& box, std::size_t index)
{
    const std::optional<Point> point = pointOf(box);
    if (!point)
        return;
    std::vector<Entry> merged{{*point, index}};
    std::size_t level = 0;
    // Works like the carry of a binary counter: with 1 and 2 entries on levels 0 and 1, a fourth
    // point takes both and becomes a tree of 4 on level 2, leaving the lower levels empty.
    for (; level < trees_.size() && !trees_[level].entries.empty(); ++level) {
        Tree& full = trees_[level];
        merged.insert(merged.end(), full.entries.begin(), full.entries.end());
        full = Tree();
    }
    if (level == trees_.size())
        trees_.emplace_back();
    Tree& tree = trees_[level];
    tree.entries = std::move(merged);
    tree.nodes.resize(tree.entries.size());
    build(tree, 0, tree.entries.size(), 0);
}

void BoxNestingIndex::build(Tree& tree, std::size_t begin, std::size_t end, std::size_t axis)
{
    if (begin >= end)
        return;
    const std::size_t root = middle(begin, end);
    const auto first = tree.entries.begin();
    // Entries equal on this axis may land on either side of the root. That does no harm, as search
    // goes by the stored bounds and not by the splitting value.
    std::nth_element(first + static_cast<std::ptrdiff_t>(begin), first + static_cast<std::ptrdiff_t>(root),
                     first + static_cast<std::ptrdiff_t>(end),
                     [axis](const Entry& a, const Entry& b) { return a.point[axis] < b.point[axis]; });
    const std::size_t next = (axis + 1) % kAxes;
    // Both halves come before the root's node, because take reads their finished bounds and first
    // places.
    build(tree, begin, root, next);
    build(tree, root + 1, end, next);

    Node& node = tree.nodes[root];
    node.low = node.high = tree.entries[root].point;
    node.firstIndex = tree.entries[root].index;
    const auto take = [&](std::size_t childBegin, std::size_t childEnd) {
        if (childBegin >= childEnd)
            return;
        const Node& child = tree.nodes[middle(childBegin, childEnd)];
        for (std::size_t d = 0; d < kAxes; ++d) {
            node.low[d] = std::min(node.low[d], child.low[d]);
            node.high[d] = std::max(node.high[d], child.high[d]);
        }
        node.firstIndex = std::min(node.firstIndex, child.firstIndex);
    };
    take(begin, root);
    take(root + 1, end);
}

void BoxNestingIndex::search(const Tree& tree, std::size_t begin, std::size_t end, const Point& point, bool atMost,
                             std::size_t& best)
{
    if (begin >= end)
        return;
    const std::size_t root = middle(begin, end);
    const Node& node = tree.nodes[root];
    // Nothing below this node comes before the best place already known.
    if (node.firstIndex >= best)
        return;
    bool wholeSubtree = true;
    for (std::size_t d = 0; d < kAxes; ++d) {
        const float nearest = atMost ? node.low[d] : node.high[d];
        const float farthest = atMost ? node.high[d] : node.low[d];
        // Even the subtree's most favourable bound fails on this axis, so none of its entries can
        // match.
        if (atMost ? nearest > point[d] : nearest < point[d])
            return;
        if (atMost ? farthest > point[d] : farthest < point[d])
            wholeSubtree = false;
    }
    // The least favourable bounds match too, so every entry does, and the smallest place is known
    // without going down.
    if (wholeSubtree) {
        best = node.firstIndex;
        return;
    }
    const Entry& entry = tree.entries[root];
    bool matches = true;
    for (std::size_t d = 0; d < kAxes && matches; ++d)
        matches = atMost ? entry.point[d] <= point[d] : entry.point[d] >= point[d];
    if (matches)
        best = std::min(best, entry.index);
    search(tree, begin, root, point, atMost, best);
    search(tree, root + 1, end, point, atMost, best);
}

std::optional<BoxNestingIndex::Nesting> BoxNestingIndex::firstNesting(const LayoutBox& box) const
{
    const std::optional<Point> point = pointOf(box);
    if (!point)
        return std::nullopt;
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::size_t holder = none;
    for (const Tree& tree : trees_)
        search(tree, 0, tree.entries.size(), *point, true, holder);
    // Only a box before the first holder can come first.
    std::size_t inner = holder;
    for (const Tree& tree : trees_)
        search(tree, 0, tree.entries.size(), *point, false, inner);
    if (inner < holder)
        return Nesting{inner, false};
    if (holder != none)
        return Nesting{holder, true};
    return std::nullopt;
}

} // namespace quillane
