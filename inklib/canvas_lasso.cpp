/*
 * Collects the lasso's points with their box, and decides which strokes it gathers by testing
 * their points one at a time against the closed polygon.
 */
#include "canvas_lasso.h"

namespace qz {

void CanvasLasso::clear()
{
    xs.clear();
    ys.clear();
    box.clear();
}

void CanvasLasso::addPoint(double x, double y)
{
    xs.push_back(x);
    ys.push_back(y);
    box.add(x, y);
}

bool CanvasLasso::contains(double x, double y) const
{
    size_t n = xs.size();
    if (n < 2 || !box.contains(x, y))
        return false;
    // A repeated first point is dropped, since the loop joins the last point to the first anyway.
    if (xs[n - 1] == xs[0] && ys[n - 1] == ys[0])
        --n;
    int winding = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = i + 1 < n ? i + 1 : 0;
        const double x1 = xs[i], y1 = ys[i], x2 = xs[j], y2 = ys[j];
        const double c = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
        // Each edge includes its lower y and excludes its upper one, so a vertex level with the
        // point is not counted twice.
        if (y1 <= y) {
            if (y < y2 && c > 0)
                ++winding;
        } else if (y2 <= y && c < 0) {
            --winding;
        }
    }
    return winding != 0;
}

bool CanvasLasso::containsStroke(const InkStroke& stroke) const
{
    const int n = stroke.pointCount();
    int inside = 0;
    for (int i = 0; i < n; ++i) {
        const MmPoint p = stroke.position(i);
        if (contains(p.x, p.y))
            ++inside;
    }
    // 2 of 4 points are not enough, 3 of 5 are.
    return n > 0 && 2 * inside > n;
}

} // namespace qz
