// Measures of one stroke that the default recognitions decide by: its box,
// path length and chord, and whether it is straight, closed or a zig-zag.
// Computed in double from the float points the caller sent.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace qzengine {

struct ShapePoint {
    float x, y;
};
using ShapeStroke = std::vector<ShapePoint>;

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

// An empty stroke measures all zero and is neither straight, closed nor a zig-zag.
class StrokeGeometry {
public:
    explicit StrokeGeometry(std::span<const ShapePoint> points);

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
    std::span<const ShapePoint> points_;
    StrokeBox box_;
    double length_ = 0;
    double chord_ = 0;
};

} // namespace qzengine
