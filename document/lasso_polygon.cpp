/*
 * Gathers the lasso's points while growing their box, then tests against both. The box turns away
 * outlying points early; signed edge crossings settle the rest, and a stroke is judged point by
 * point.
 */
#include "document/lasso_polygon.h"

#include <cmath>

namespace quillane {

void LassoPolygon::reset()
{
    points.clear();
    box.reset();
}

void LassoPolygon::addPoint(Point p)
{
    points.push_back(p);
    box.unite(p);
}

float isLeft(Point p, Point start, Point end)
{
    return (end.x - start.x) * (p.y - start.y) - (end.y - start.y) * (p.x - start.x);
}

void windingStep(WindingTest& test, Point start, Point end)
{
    const Point p = test.point;
    // Half-open in y, so a vertex where two rising edges meet counts once and a horizontal edge
    // not at all.
    if (start.y <= p.y && p.y < end.y) {
        if (isLeft(p, start, end) > 0.0f)
            ++test.winding;
    } else if (end.y <= p.y && p.y < start.y) {
        if (isLeft(p, start, end) < 0.0f)
            --test.winding;
    }
}

bool LassoPolygon::contains(Point p) const
{
    if (!box.contains(p))
        return false;
    std::size_t n = points.size();
    if (n > 1 && points.back() == points.front())
        --n;
    WindingTest test{p, 0};
    // At i = n the modulo wraps to the first point, giving the closing edge.
    for (std::size_t i = n; i >= 1; --i)
        windingStep(test, points[i - 1], points[i % n]);
    return test.winding != 0;
}

bool LassoPolygon::containsStroke(const Stroke& stroke) const
{
    std::size_t inside = 0;
    for (std::size_t k = stroke.size(); k-- > 0;)
        if (contains(stroke[k]))
            ++inside;
    // Exactly half is not enough: 2 of 4 gives 4 > 4, false, as is 0 > 0 for an empty stroke.
    return 2 * inside > stroke.size();
}

float LassoPolygon::diagonal() const
{
    return std::sqrt(box.width * box.width + box.height * box.height);
}

} // namespace quillane
