/*
 * Measures a stroke once, when a StrokeGeometry is constructed, and answers the shape questions
 * from the stored numbers; the zig-zag test alone walks the points again. The object keeps a view
 * of the points, so their array must outlive it. Word grouping stands apart: it needs boxes only
 * and makes one pass over them in the order given.
 */
#include "engine/core/stroke_geometry.h"

#include <algorithm>
#include <cmath>

namespace qzengine {

StrokeBox strokeBox(StrokePoints points)
{
    if (points.empty())
        return {};
    // Starts at the first point rather than at zeros, which would stretch the box of a distant
    // stroke back to the origin.
    StrokeBox box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (size_t i = 1; i < points.size(); ++i) {
        const InkPoint p = points[i];
        box.minX = std::min<double>(box.minX, p.x);
        box.minY = std::min<double>(box.minY, p.y);
        box.maxX = std::max<double>(box.maxX, p.x);
        box.maxY = std::max<double>(box.maxY, p.y);
    }
    return box;
}

StrokeGeometry::StrokeGeometry(StrokePoints points) : points_(points), box_(strokeBox(points))
{
    // back() would index before the start of an empty stroke.
    if (points.empty())
        return;
    for (size_t i = 1; i < points.size(); ++i) {
        const InkPoint p = points[i], before = points[i - 1];
        length_ += std::hypot(double{p.x} - before.x, double{p.y} - before.y);
    }
    chord_ = std::hypot(double{points.back().x} - points.front().x, double{points.back().y} - points.front().y);
}

double StrokeGeometry::extent() const
{
    return std::max(box_.width(), box_.height());
}

bool StrokeGeometry::straight() const
{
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
        // When the extent is 0 so is least, hence the separate test for 0. Skipped steps keep the
        // old direction: x of 0, 10, 0, 10, 0, 10 gives 4 changes.
        if (std::fabs(dx) < least || dx == 0)
            continue;
        const int sign = dx > 0 ? 1 : -1;
        if (direction != 0 && sign != direction)
            ++changes;
        direction = sign;
    }
    return changes >= 4;
}

std::vector<std::pair<size_t, size_t>> strokeWords(std::span<const StrokeBox> boxes)
{
    std::vector<std::pair<size_t, size_t>> words;
    if (boxes.empty())
        return words;
    std::vector<double> heights;
    heights.reserve(boxes.size());
    for (const StrokeBox& box : boxes)
        heights.push_back(box.height());
    std::nth_element(heights.begin(), heights.begin() + static_cast<ptrdiff_t>(heights.size() / 2), heights.end());
    // Heights 10, 20 and 30 give a gap of 12: a word ending at x 100 still takes a stroke
    // beginning at 112.
    const double gap = 0.6 * std::max(1.0, heights[heights.size() / 2]);

    double wordMinX = boxes[0].minX;
    double wordMaxX = boxes[0].maxX;
    words.emplace_back(0, 0);
    for (size_t i = 1; i < boxes.size(); ++i) {
        if (boxes[i].minX > wordMaxX + gap || boxes[i].minX < wordMinX) {
            words.emplace_back(i, i);
            wordMinX = boxes[i].minX;
            wordMaxX = boxes[i].maxX;
        } else {
            words.back().second = i;
            // A short stroke inside the word must not pull its end back.
            wordMaxX = std::max(wordMaxX, boxes[i].maxX);
        }
    }
    return words;
}

} // namespace qzengine
