/*
 * Measures a stroke once, in the constructor, and answers the shape questions from the stored box,
 * length and chord. Only the zig-zag test walks the points again, and it does so through a span,
 * so the caller's points must outlive the object.
 */
#include "engine/kinds/shape/stroke_geometry.h"

#include <algorithm>
#include <cmath>

namespace qzengine {

StrokeGeometry::StrokeGeometry(std::span<const ShapePoint> points) : points_(points)
{
    if (points.empty())
        return;
    // Seeded from the first point: starting from the zero box would pull the origin into the box
    // of a stroke far from it.
    box_ = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (size_t i = 0; i < points.size(); ++i) {
        const ShapePoint& p = points[i];
        box_.minX = std::min<double>(box_.minX, p.x);
        box_.minY = std::min<double>(box_.minY, p.y);
        box_.maxX = std::max<double>(box_.maxX, p.x);
        box_.maxY = std::max<double>(box_.maxY, p.y);
        if (i > 0)
            length_ += std::hypot(double{p.x} - points[i - 1].x, double{p.y} - points[i - 1].y);
    }
    chord_ = std::hypot(double{points.back().x} - points.front().x, double{points.back().y} - points.front().y);
}

double StrokeGeometry::extent() const
{
    return std::max(box_.width(), box_.height());
}

bool StrokeGeometry::straight() const
{
    // Legs of 3 and 4 at a right angle give chord 5 and length 7: 5 is below 6.3, so not straight.
    return points_.size() >= 2 && chord_ >= 0.9 * length_;
}

bool StrokeGeometry::closed() const
{
    return points_.size() >= 8 && extent() > 0 && chord_ <= 0.2 * extent();
}

bool StrokeGeometry::zigZag() const
{
    const double least = 0.01 * extent();
    int changes = 0;
    int direction = 0;
    for (size_t i = 1; i < points_.size(); ++i) {
        const double dx = double{points_[i].x} - points_[i - 1].x;
        // Steps are judged one by one, so a drift made of tiny steps never sets a direction.
        if (std::fabs(dx) < least || dx == 0)
            continue;
        const int sign = dx > 0 ? 1 : -1;
        if (direction != 0 && sign != direction)
            ++changes;
        direction = sign;
    }
    return changes >= 4;
}

} // namespace qzengine
