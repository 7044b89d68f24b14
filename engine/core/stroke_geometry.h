// The measures of a stroke that the engine's own recognitions decide by, one
// rule for every kind: its box, path length and chord, whether it is
// straight, closed or a zig-zag, and the word break that groups strokes by
// their boxes. Computed in double from the float points.
#pragma once

#include "engine/core/stroke_points.h"

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace qzengine {

struct StrokeBox {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;

    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
    // Boxes that touch overlap.
    bool overlaps(const StrokeBox& other) const
    {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
};

// All zero for a stroke without points.
StrokeBox strokeBox(StrokePoints points);

// An empty stroke measures all zero and is neither straight, closed nor a zig-zag.
class StrokeGeometry {
public:
    explicit StrokeGeometry(StrokePoints points);

    const StrokeBox& box() const { return box_; }
    // The sum of the segments' lengths.
    double length() const { return length_; }
    // The distance from the first point to the last.
    double chord() const { return chord_; }
    // The larger side of the box.
    double extent() const;

    // At least 2 points, and the chord at least 0.9 of the length.
    bool straight() const;
    // At least 8 points, a box that is more than a point, and the ends no
    // further apart than 0.2 of the larger side.
    bool closed() const;
    // At least 4 changes of direction along x, not counting steps shorter
    // than 0.01 of the larger side.
    bool zigZag() const;

private:
    StrokePoints points_;
    StrokeBox box_;
    double length_ = 0;
    double chord_ = 0;
};

// Consecutive strokes grouped into words: a stroke starts a new word when it
// begins further right than the word's end by 0.6 of the median stroke
// height (at least 1), or left of the word's start (a new line). Answers
// [first, last] stroke indexes of each word, in order.
std::vector<std::pair<size_t, size_t>> strokeWords(std::span<const StrokeBox> boxes);

} // namespace qzengine
