/*
 * Measures distances, lengths, centres and means of ink strokes, and turns whole inks about the
 * centre of their bounding box. Stroke functions first cut a borrowed run of points out of the
 * shared point array, then work on that run in double precision and narrow the result to float.
 * Stroke distance is built up from segment tests: crossing first, then perpendicular feet, then
 * end points, all compared as squares until one final root. Both rotations take their centre and
 * factors once, before a point is written.
 */
#include "gt_geometry.h"

#include "gt_bounds.h"

#include <cfloat>
#include <cmath>

namespace {

// A borrowed view into the ink's point array, which it does not own. The default, null with count
// 0, stands for an empty stroke.
struct Run {
    const GtFloatPoint* first = nullptr;
    uint32_t count = 0;
};

// strokeEnds holds running exclusive ends, so a stroke starts where the one before it ends. With
// ends {3, 7}, stroke 1 starts at point 3 and has 7 - 3 = 4 points. An index past the last stroke
// gives the empty run.
Run strokeRun(const GtFloatInk* ink, uint32_t i)
{
    if (i >= ink->strokeCount)
        return {};
    const uint32_t begin = i == 0 ? 0 : ink->strokeEnds[i - 1];
    return {ink->points + begin, ink->strokeEnds[i] - begin};
}

double squaredDistance(GtFloatPoint p, GtFloatPoint q)
{
    const double dx = static_cast<double>(p.x) - q.x;
    const double dy = static_cast<double>(p.y) - q.y;
    return dx * dx + dy * dy;
}

// The centre of the bounding box of all points; (0, 0) without points.
void inkCentre(const GtFloatInk* ink, double* cx, double* cy)
{
    float box[4];
    const uint32_t count = gtInkPointCount(ink);
    gtFloatPointsBounds(ink->points, ink->points + count, box);
    *cx = (static_cast<double>(box[0]) + box[2]) / 2;
    *cy = (static_cast<double>(box[1]) + box[3]) / 2;
}

struct Rotation {
    double c, s, cx, cy;

    // Moves the centre to the origin, turns, and moves back. With c = 0, s = 1 and the centre at
    // (0, 0), the point (1, 0) goes to (0, -1).
    GtFloatPoint apply(GtFloatPoint p) const
    {
        const double x = p.x - cx;
        const double y = p.y - cy;
        return {static_cast<float>(y * s + x * c + cx), static_cast<float>(y * c - x * s + cy)};
    }
};

Rotation rotationAbout(const GtFloatInk* ink, float angle)
{
    const double theta = angle * 3.1415927 / 180;
    Rotation r{};
    r.c = std::cos(theta);
    // The sine, taken as the cosine of a quarter turn less theta.
    r.s = std::cos(1.5707963267948966 - theta);
    inkCentre(ink, &r.cx, &r.cy);
    return r;
}

} // namespace

// Solves a + u * ab = c + v * cd and accepts when both u and v lie in 0 to 1, widened by the
// tolerance. The tolerance is therefore a fraction of each segment's length, not a distance. For
// (0,0)-(2,0) and (1,-1)-(1,1), det is 4 and u = v = 0.5, so they meet.
bool gtSegmentsIntersect(GtFloatPoint a, GtFloatPoint b, GtFloatPoint c, GtFloatPoint d, float tolerance)
{
    const double abx = static_cast<double>(b.x) - a.x, aby = static_cast<double>(b.y) - a.y;
    const double cdx = static_cast<double>(d.x) - c.x, cdy = static_cast<double>(d.y) - c.y;
    const double acx = static_cast<double>(a.x) - c.x, acy = static_cast<double>(a.y) - c.y;
    const double det = cdy * abx - cdx * aby;
    // Parallel segments and segments of zero length have no single solution. Overlapping ones on
    // the same line also answer false here.
    if (det == 0)
        return false;
    const double u = (acy * cdx - acx * cdy) / det;
    // Written as a negated range so that a NaN is rejected too.
    if (!(u >= -tolerance && u <= 1.0 + tolerance))
        return false;
    const double v = (acy * abx - acx * aby) / det;
    return v >= -tolerance && v <= 1.0 + tolerance;
}

bool gtSegmentsCross(GtFloatPoint a, GtFloatPoint b, GtFloatPoint c, GtFloatPoint d)
{
    return gtSegmentsIntersect(a, b, c, d, 0.0f);
}

// False for a segment of zero length or a foot beyond either end; foot may be null and is left
// untouched on false. For a = (0,0), b = (4,0), p = (1,3), length is the squared 16 and s is 4, so
// r = 0.25 and the foot is (1,0).
bool gtProjectOnSegment(GtFloatPoint a, GtFloatPoint b, GtFloatPoint p, GtFloatPoint* foot)
{
    const double abx = static_cast<double>(b.x) - a.x, aby = static_cast<double>(b.y) - a.y;
    const double length = abx * abx + aby * aby;
    if (length == 0)
        return false;
    const double s = (static_cast<double>(p.y) - a.y) * aby + (static_cast<double>(p.x) - a.x) * abx;
    if (!(s >= 0 && s <= length))
        return false;
    const double r = s / length;
    if (foot)
        *foot = {static_cast<float>(a.x + abx * r), static_cast<float>(a.y + aby * r)};
    return true;
}

// When segments do not cross, the shortest link between them touches an end point of one, so four
// feet and four end point pairs cover the cases. Overlapping parallel segments, which the crossing
// test refuses, still reach 0 through the feet.
float gtSegmentDistanceSquared(GtFloatPoint a, GtFloatPoint b, GtFloatPoint c, GtFloatPoint d)
{
    if (gtSegmentsCross(a, b, c, d))
        return 0.0f;
    double best = FLT_MAX;
    GtFloatPoint foot;
    const auto consider = [&](double v) {
        if (v < best)
            best = v;
    };
    if (gtProjectOnSegment(a, b, c, &foot)) consider(squaredDistance(c, foot));
    if (gtProjectOnSegment(a, b, d, &foot)) consider(squaredDistance(d, foot));
    if (gtProjectOnSegment(c, d, a, &foot)) consider(squaredDistance(a, foot));
    if (gtProjectOnSegment(c, d, b, &foot)) consider(squaredDistance(b, foot));
    consider(squaredDistance(b, d));
    consider(squaredDistance(b, c));
    consider(squaredDistance(a, d));
    consider(squaredDistance(a, c));
    return static_cast<float>(best);
}

void gtFloatPointsBounds(const GtFloatPoint* first, const GtFloatPoint* end, float box[4])
{
    gtPointBounds(first, end, box);
}

// Compares each segment of one stroke with each of the other, so the cost grows with the product
// of their point counts. If either stroke is empty, best stays at FLT_MAX and the result is its
// root, about 1.8e19, not zero.
float gtFloatInkStrokeDistance(const GtFloatInk* ink, uint32_t i, uint32_t j)
{
    const Run s = strokeRun(ink, i);
    const Run t = strokeRun(ink, j);
    float best = FLT_MAX;
    if (s.count == 1 && t.count == 1) {
        best = static_cast<float>(squaredDistance(s.first[0], t.first[0]));
    } else if (s.count > 0 && t.count > 0) {
        // A single point takes part as the degenerate segment p-p.
        const uint32_t sSegments = s.count > 1 ? s.count - 1 : 1;
        const uint32_t tSegments = t.count > 1 ? t.count - 1 : 1;
        for (uint32_t k = 0; k < sSegments; ++k) {
            const GtFloatPoint a = s.first[k], b = s.first[s.count > 1 ? k + 1 : k];
            for (uint32_t m = 0; m < tSegments; ++m) {
                const GtFloatPoint c = t.first[m], d = t.first[t.count > 1 ? m + 1 : m];
                const float v = gtSegmentDistanceSquared(a, b, c, d);
                if (v < best)
                    best = v;
            }
        }
    }
    return static_cast<float>(std::sqrt(static_cast<double>(best)));
}

float gtFloatInkStrokeLength(const GtFloatInk* ink, uint32_t i, float f)
{
    const Run s = strokeRun(ink, i);
    // The negated test sends NaN as well as zero and negative positions to length 0.
    if (s.count < 2 || !(f > 0))
        return 0.0f;
    const uint32_t last = s.count - 1;
    uint32_t n = last;
    double fraction = 0;
    // Converting f to an integer happens only below last, which keeps a huge f out of the cast.
    // With 5 points and f = 2.5, n is 2 and fraction 0.5: two whole segments plus half of the
    // third.
    if (f < static_cast<float>(last)) {
        n = static_cast<uint32_t>(f);
        fraction = static_cast<double>(f) - n;
    }
    double length = 0;
    for (uint32_t k = 0; k < n; ++k)
        length += std::sqrt(squaredDistance(s.first[k + 1], s.first[k]));
    if (fraction > 0 && n < last)
        length += fraction * std::sqrt(squaredDistance(s.first[n + 1], s.first[n]));
    return static_cast<float>(length);
}

// Averages segment midpoints weighted by segment length, so densely sampled parts do not pull the
// result. For (0,0), (4,0), (4,2) the sums are sx = 32, sy = 4, sw = 6, giving about (2.67, 0.33).
// Either output pointer may be null.
void gtFloatInkStrokeCentroid(const GtFloatInk* ink, uint32_t i, float* x, float* y)
{
    const Run s = strokeRun(ink, i);
    double sx = 0, sy = 0, sw = 0;
    for (uint32_t k = 0; k + 1 < s.count; ++k) {
        const GtFloatPoint p = s.first[k], q = s.first[k + 1];
        const double w = std::hypot(static_cast<double>(q.x) - p.x, static_cast<double>(q.y) - p.y);
        sx += (static_cast<double>(p.x) + q.x) * w;
        sy += (static_cast<double>(p.y) + q.y) * w;
        sw += w;
    }
    float cx = 0, cy = 0;
    if (sw > 0) {
        // p + q is twice the midpoint, hence the 2 in the divisor.
        cx = static_cast<float>(sx / (2 * sw));
        cy = static_cast<float>(sy / (2 * sw));
    } else if (s.count > 0) {
        // A stroke without length, such as a single dot, has no weights to divide by and uses its
        // first point.
        cx = s.first[0].x;
        cy = s.first[0].y;
    }
    if (x) *x = cx;
    if (y) *y = cy;
}

static float meanOf(const GtFloatPoint* first, uint32_t count, GtFloatPoint* mean)
{
    GtFloatPoint m{0.0f, 0.0f};
    if (count > 0) {
        double sx = 0, sy = 0;
        for (uint32_t k = 0; k < count; ++k) {
            sx += first[k].x;
            sy += first[k].y;
        }
        m = {static_cast<float>(sx / count), static_cast<float>(sy / count)};
    }
    if (mean)
        *mean = m;
    return m.x;
}

float gtFloatInkStrokeMean(const GtFloatInk* ink, uint32_t i, GtFloatPoint* mean)
{
    const Run s = strokeRun(ink, i);
    return meanOf(s.first, s.count, mean);
}

float gtFloatInkStrokesMean(const GtFloatInk* ink, uint32_t i, uint32_t j, GtFloatPoint* mean)
{
    // Clamping j first keeps strokeEnds[j - 1] inside the array. Strokes lie back to back, so the
    // range is one run and each point, not each stroke, counts equally.
    if (j > ink->strokeCount)
        j = ink->strokeCount;
    if (i >= j)
        return meanOf(nullptr, 0, mean);
    const uint32_t begin = i == 0 ? 0 : ink->strokeEnds[i - 1];
    return meanOf(ink->points + begin, ink->strokeEnds[j - 1] - begin, mean);
}

bool gtFloatInkRotatedCopy(GtContext* context, const GtFloatInk* source, float angle, GtFloatInk* target)
{
    // Clearing the target would destroy the source when both are the same ink, so that case turns
    // in place.
    if (source == target)
        return gtFloatInkRotate(target, angle);
    const Rotation r = rotationAbout(source, angle);
    gtInkClear(target);
    for (uint32_t i = 0; i < source->strokeCount; ++i) {
        const Run s = strokeRun(source, i);
        // On failure the target keeps the strokes copied so far; its former content is already
        // gone.
        if (!gtInkStartStroke(context, target))
            return false;
        for (uint32_t k = 0; k < s.count; ++k) {
            const GtFloatPoint p = r.apply(s.first[k]);
            if (!gtFloatInkAddPoint(context, target, p.x, p.y))
                return false;
        }
    }
    return true;
}

bool gtFloatInkRotate(GtFloatInk* ink, float angle)
{
    // The centre must be fixed before the loop, since moving points changes the bounding box.
    const Rotation r = rotationAbout(ink, angle);
    const uint32_t count = gtInkPointCount(ink);
    for (uint32_t k = 0; k < count; ++k)
        ink->points[k] = r.apply(ink->points[k]);
    return true;
}

double gtSqrt(double v) { return std::sqrt(v); }
double gtHypot(double x, double y) { return std::hypot(x, y); }
double gtCos(double v) { return std::cos(v); }
