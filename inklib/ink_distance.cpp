/*
 * Measures how near points, segments and strokes come to each other on the page, to find the
 * stroke nearest a position or to tell whether a path touches a segment. Two free functions do the
 * geometry; the stroke methods feed them points that position has taken through the stroke's
 * transform, and keep the smallest result or stop at the first hit. findNearestStroke takes a
 * plain distance and squares it, while touchesSegment expects a limit already squared.
 */
#include "ink_distance.h"

#include <cfloat>

namespace qz {

namespace {

double squaredLength(double dx, double dy) { return dx * dx + dy * dy; }

bool samePoint(const MmPoint& a, const MmPoint& b) { return a.x == b.x && a.y == b.y; }

} // namespace

double squaredPointSegmentDistance(const MmPoint& p, const MmPoint& a, const MmPoint& b)
{
    const double ux = b.x - a.x;
    const double uy = b.y - a.y;
    const double wx = p.x - a.x;
    const double wy = p.y - a.y;
    const double t = wx * ux + wy * uy;
    // t is the projection onto ab times the length of ab. This test and the next leave 0 < t < l,
    // so l cannot be 0 in the division below.
    if (t <= 0)
        return squaredLength(wx, wy);
    const double l = squaredLength(ux, uy);
    if (t >= l)
        return squaredLength(p.x - b.x, p.y - b.y);
    // For a = (0, 0), b = (4, 0), p = (1, 3): t = 4, l = 16, cross = -12, and the result is 144 /
    // 16 = 9.
    const double cross = wx * uy - wy * ux;
    return cross * cross / l;
}

double squaredSegmentDistance(const MmPoint& a, const MmPoint& b, const MmPoint& c, const MmPoint& d)
{
    // A segment without length makes ca or cc 0, which could become a divisor below.
    if (samePoint(a, b))
        return squaredPointSegmentDistance(a, c, d);
    if (samePoint(c, d))
        return squaredPointSegmentDistance(c, a, b);

    const double ux = b.x - a.x, uy = b.y - a.y;
    const double vx = d.x - c.x, vy = d.y - c.y;
    const double wx = a.x - c.x, wy = a.y - c.y;
    const double ca = ux * ux + uy * uy;
    const double cb = ux * vx + uy * vy;
    const double cc = vx * vx + vy * vy;
    const double cd = ux * wx + uy * wy;
    const double ce = vx * wx + vy * wy;
    const double det = ca * cc - cb * cb;

    double sN, sD, tN, tD;
    // Parallel segments have no single crossing to solve for, so s starts at a and t follows from
    // it.
    if (det == 0) {
        sN = 0;
        sD = 1;
        tN = ce;
        tD = cc;
    } else {
        sN = cb * ce - cc * cd;
        tN = ca * ce - cb * cd;
        sD = tD = det;
        if (sN < 0) {
            sN = 0;
            tN = ce;
            tD = cc;
        } else if (sN > sD) {
            sN = sD;
            tN = ce + cb;
            tD = cc;
        }
    }

    // With t clamped to one end, s becomes the point of ab nearest that end.
    auto clampS = [&](double q) {
        if (q < 0) {
            sN = 0;
        } else if (q > ca) {
            sN = sD;
        } else {
            sN = q;
            sD = ca;
        }
    };
    if (tN < 0) {
        tN = 0;
        // With a = (0, 0), b = (4, 0), c = (6, 1), d = (6, 3), s was cut to 1 and t is now cut to
        // 0; q = 24 exceeds ca = 16, so s stays 1 and the result is 4 + 1 = 5.
        clampS(-cd);
    } else if (tN > tD) {
        tN = tD;
        clampS(cb - cd);
    }

    const double s = sN / sD;
    const double t = tN / tD;
    return squaredLength(wx + s * ux - t * vx, wy + s * uy - t * vy);
}

MmPoint InkStroke::position(int index) const
{
    const InkPoint& pt = points[static_cast<size_t>(index)];
    return {transformX(pt.x, pt.y), transformY(pt.x, pt.y)};
}

double InkStroke::squaredDistanceToPoint(double x, double y, int point) const
{
    const MmPoint p = position(point);
    return squaredLength(x - p.x, y - p.y);
}

double InkStroke::squaredDistanceToSegment(double x, double y, int i) const
{
    return squaredPointSegmentDistance({x, y}, position(i), position(i + 1));
}

double InkStroke::squaredDistance(double x, double y) const
{
    const int n = pointCount();
    // DBL_MAX keeps an empty stroke from being picked as the nearest.
    if (n == 0)
        return DBL_MAX;
    if (n == 1)
        return squaredDistanceToPoint(x, y, 0);
    double best = DBL_MAX;
    for (int i = n - 2; i >= 0; --i) {
        const double d = squaredDistanceToSegment(x, y, i);
        if (d < best)
            best = d;
    }
    return best;
}

bool InkStroke::touchesSegment(const MmPoint& a, const MmPoint& b, double limit) const
{
    const int n = pointCount();
    if (n == 0)
        return false;
    if (n == 1)
        return limit >= squaredPointSegmentDistance(position(0), a, b);
    MmPoint next = position(n - 1);
    for (int i = n - 2; i >= 0; --i) {
        const MmPoint current = position(i);
        if (limit >= squaredSegmentDistance(a, b, current, next))
            return true;
        next = current;
    }
    return false;
}

bool BoundingBox::containsAnyPointOf(const InkStroke& stroke) const
{
    for (int i = stroke.pointCount() - 1; i >= 0; --i) {
        const MmPoint p = stroke.position(i);
        if (contains(p.x, p.y))
            return true;
    }
    return false;
}

int Ink::findNearestStroke(double x, double y, double maxDistance) const
{
    // Starting at the limit leaves -1 when nothing is closer. The strict test excludes a stroke
    // exactly at maxDistance and lets the first of equally near strokes win.
    double best = maxDistance * maxDistance;
    int result = -1;
    for (int i = 0; i < strokeCount(); ++i) {
        const double d = (*this)[i].squaredDistance(x, y);
        if (best > d) {
            result = i;
            best = d;
        }
    }
    return result;
}

} // namespace qz
