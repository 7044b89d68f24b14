// The boxes of a field, searched for the question "AddActiveBox" asks of a
// new box: which box, first in the order added, holds it or lies in it
// (bounds inclusive). A box is the point (x, y, -(x + width), -(y + height)):
// one box holds another exactly when its point is nowhere greater, so both
// questions search an orthant around the new box's point. The points go into
// k-d trees of 1, 2, 4, ... points, merged as points come, which keeps adding
// and searching near n log n for n boxes.
#pragma once

#include "recognition/layout_values.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace quillane {

class BoxNestingIndex {
public:
    struct Nesting {
        std::size_t index;  // the found box's place in the order added
        bool holdsNewBox;   // else the found box lies in the new one
    };

    // The box at this place in the order added (places increase). A box with
    // a coordinate that is not a number is in nothing and holds nothing.
    void add(const LayoutBox& box, std::size_t index);
    // The first box that holds the box or lies in it; holding is looked at
    // first, so an equal box holds it.
    std::optional<Nesting> firstNesting(const LayoutBox& box) const;

private:
    using Point = std::array<float, 4>;
    struct Entry {
        Point point;
        std::size_t index;
    };
    // A subtree's bounds and its first place in the order added.
    struct Node {
        Point low;
        Point high;
        std::size_t firstIndex;
    };
    // A k-d tree stored in place: the root of [begin, end) is its middle.
    struct Tree {
        std::vector<Entry> entries;
        std::vector<Node> nodes;
    };

    static std::optional<Point> pointOf(const LayoutBox& box);
    static void build(Tree& tree, std::size_t begin, std::size_t end, std::size_t axis);
    // Lowers best to the first place of a point at most (atMost) or at least
    // the given one in every coordinate.
    static void search(const Tree& tree, std::size_t begin, std::size_t end, const Point& point, bool atMost,
                       std::size_t& best);

    std::vector<Tree> trees_;  // trees_[k] holds 2^k entries or none
};

} // namespace quillane
