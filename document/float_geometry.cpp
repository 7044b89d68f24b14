/*
 * Measures, transforms, draws and converts to text the ink of a page, held as 32-bit float points.
 * Strokes are vectors of points; a box with a negative width or height is unset, which differs
 * from a box of size zero. Longer sums run in double over the float coordinates to limit rounding.
 * The point and segment distance functions return squares, so they must be compared with squared
 * bounds. Drawing and document output go through the painter or receiver passed in, and nothing is
 * kept between calls.
 */
#include "document/float_geometry.h"

#include "document/counted_text.h"
#include "document/document_receiver.h"
#include "document/number_text.h"
#include "document/painter.h"

#include <emmintrin.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace quillane {

double pointDistanceSquared(Point a, Point b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// t is the projection of p on the segment times its squared length, so it is compared with length2
// instead of 1. When a equals b, t is 0 and the first return avoids a division by zero. For p
// (3,4) and the segment (0,0) to (10,0), t is 30, length2 100, cross -40 and the result 1600 / 100
// = 16.
double pointSegmentDistance(Point p, Point a, Point b)
{
    const double dx = p.x - a.x;
    const double dy = p.y - a.y;
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double t = dx * ex + dy * ey;
    if (t <= 0.0)
        return dx * dx + dy * dy;
    const double length2 = ex * ex + ey * ey;
    if (t >= length2)
        return pointDistanceSquared(b, p);
    const double cross = dx * ey - dy * ex;
    return cross * cross / length2;
}

// Finds the closest positions, s along p0-p1 and t along q0-q1, each held as a fraction so that
// division waits until the end. s is limited to 0..1 first, then t; limiting t works s out again
// for that end. For (0,0)-(10,0) and (5,5)-(5,10), t falls below 0, s becomes 50/100 and the
// result is 25.
double segmentSegmentDistance(Point p0, Point p1, Point q0, Point q1)
{
    // Past these two tests both segments have a length, so a and c can serve as divisors.
    if (p0 == p1)
        return pointSegmentDistance(p0, q0, q1);
    if (q0 == q1)
        return pointSegmentDistance(q0, p0, p1);

    const double ux = double(p1.x) - p0.x, uy = double(p1.y) - p0.y;
    const double vx = double(q1.x) - q0.x, vy = double(q1.y) - q0.y;
    const double wx = double(p0.x) - q0.x, wy = double(p0.y) - q0.y;
    const double a = ux * ux + uy * uy;
    const double b = ux * vx + uy * vy;
    const double c = vx * vx + vy * vy;
    const double d = ux * wx + uy * wy;
    const double e = vx * wx + vy * wy;
    const double denominator = a * c - b * b;

    double sN, sD, tN, tD;
    if (denominator != 0.0) {
        sN = b * e - c * d;
        sD = denominator;
        tN = a * e - b * d;
        tD = denominator;
        if (sN < 0.0) {
            sN = 0.0;
            tN = e;
            tD = c;
        } else if (sN > sD) {
            sN = sD;
            tN = e + b;
            tD = c;
        }
    } else {
        sN = 0.0;
        sD = 1.0;
        tN = e;
        tD = c;
    }

    if (tN < 0.0) {
        tN = 0.0;
        if (-d < 0.0) {
            sN = 0.0;
        } else if (-d > a) {
            sN = sD;
        } else {
            sN = -d;
            sD = a;
        }
    } else if (tN > tD) {
        tN = tD;
        if (b - d < 0.0) {
            sN = 0.0;
        } else if (b - d > a) {
            sN = sD;
        } else {
            sN = b - d;
            sD = a;
        }
    }

    const double s = sN / sD;
    const double t = tN / tD;
    const double rx = wx + s * ux - t * vx;
    const double ry = wy + s * uy - t * vy;
    return rx * rx + ry * ry;
}

Point interpolatePoints(Point a, Point b, double t)
{
    return {static_cast<float>(a.x + (double(b.x) - a.x) * t), static_cast<float>(a.y + (double(b.y) - a.y) * t)};
}

// ---- FloatBox

Point FloatBox::centre() const
{
    return {x + width * 0.5f, y + height * 0.5f};
}

namespace {

// Inlined where many points are united, such as the bounding box of a page.
inline void uniteInto(FloatBox& box, const FloatBox& other)
{
    if (other.isUnset())
        return;
    if (box.isUnset()) {
        box = other;
        return;
    }
    // Moving the left edge widens the box by the same amount, so the right edge stays: x 10, width
    // 5 united with x 4 becomes x 4, width 11.
    if (other.x < box.x) {
        box.width += box.x - other.x;
        box.x = other.x;
    }
    if (other.y < box.y) {
        box.height += box.y - other.y;
        box.y = other.y;
    }
    // Measured from the moved x and y, so these steps must come last.
    box.width = std::max(box.width, other.x + other.width - box.x);
    box.height = std::max(box.height, other.y + other.height - box.y);
}

} // namespace

void FloatBox::unite(Point p)
{
    uniteInto(*this, FloatBox(p.x, p.y, 0.0f, 0.0f));
}

void FloatBox::unite(const FloatBox& other)
{
    uniteInto(*this, other);
}

void uniteBoxes(FloatBox& box, const FloatBox& other)
{
    box.unite(other);
}

void resetIfSet(FloatBox& box)
{
    if (!box.isUnset())
        box.reset();
}

void FloatBox::inflate(float left, float top, float right, float bottom)
{
    x -= left;
    y -= top;
    width += left + right;
    height += top + bottom;
}

bool FloatBox::contains(const FloatBox& o) const
{
    if (o.isUnset())
        return true;
    return x <= o.x && x + width >= o.x + o.width && y <= o.y && y + height >= o.y + o.height;
}

bool FloatBox::contains(const IntRect& r) const
{
    if (r.width <= 0 || r.height <= 0)
        return true;
    // The last column is x + width - 1: a rectangle at 0 with width 10 needs the box to reach 9.
    // double keeps the sum from overflowing int.
    const double lastColumn = double(r.x) + r.width - 1;
    const double lastRow = double(r.y) + r.height - 1;
    return x <= r.x && double(x + width) >= lastColumn && y <= r.y && double(y + height) >= lastRow;
}

void FloatBox::translate(Point d)
{
    if (isUnset())
        return;
    x += d.x;
    y += d.y;
}

void FloatBox::scale(float s)
{
    if (isUnset())
        return;
    x *= s;
    y *= s;
    width *= s;
    height *= s;
}

void FloatBox::scaleAbout(float s, Point c)
{
    if (isUnset())
        return;
    // c stays in place: with s 2 and c.x 4, an x of 10 becomes 16.
    x = (x - c.x) * s + c.x;
    y = (y - c.y) * s + c.y;
    width *= s;
    height *= s;
}

IntRect FloatBox::toIntRect() const
{
    return {saturatingTruncate(x), saturatingTruncate(y), saturatingTruncate(width), saturatingTruncate(height)};
}

// ---- Stroke

Stroke::Stroke(const Stroke& source, int first, int last)
{
    if (source.empty())
        return;
    const int lastIndex = static_cast<int>(std::min<std::size_t>(source.size() - 1, static_cast<std::size_t>(std::numeric_limits<int>::max())));
    if (last == -1 || last > lastIndex)
        last = lastIndex;
    // With five points, first -2 and last 9 copy points 0 to 4, while first 3 and last 1 copy
    // none.
    first = std::max(first, 0);
    if (last < first)
        return;
    assign(source.begin() + first, source.begin() + last + 1);
}

void Stroke::translate(Point d)
{
    for (Point& p : *this)
        p = p + d;
}

void Stroke::scale(Point origin, float sx, float sy)
{
    for (Point& p : *this) {
        p.x = (p.x - origin.x) * sx + origin.x;
        p.y = (p.y - origin.y) * sy + origin.y;
    }
}

// The offset is added after scaling and is no fixed point as in FloatBox::scaleAbout: (3,4) with s
// 2 and offset (1,1) becomes (7,9).
void Stroke::scaleAbout(float s, Point offset)
{
    for (Point& p : *this) {
        p.x = s * p.x + offset.x;
        p.y = s * p.y + offset.y;
    }
}

// segmentLengths repeats these float operations; both must change together, or the lengths in
// centroid would depend on a segment's place in its run.
static float segmentLengthBetween(Point a, Point b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double strokeLength(const Stroke& stroke)
{
    double length = 0.0;
    for (std::size_t k = 1; k < stroke.size(); ++k)
        length += segmentLengthBetween(stroke[k - 1], stroke[k]);
    return length;
}

float segmentLength(const Stroke& stroke, int i)
{
    if (i < 1 || std::size_t(i) >= stroke.size())
        return 0.0f;
    return segmentLengthBetween(stroke[i - 1], stroke[i]);
}

void Stroke::resample(int n)
{
    // Without at least two target points or any length the step is 0 or
    // negative and the walk below would never end.
    if (n < 2 || empty())
        return;
    const double length = strokeLength(*this);
    // Written so that a NaN length also leaves the stroke as it is.
    if (!(length > 0.0))
        return;

    // g is how far the walk has gone past the next target; it starts one step short, as the first
    // point is already placed. For (0,0), (4,0), (10,0) and n 3 the step is 5: g goes from -5 to
    // -1, then to 5, which places (5,0), then to 0, which places (10,0).
    const double step = length / (n - 1);
    Stroke result;
    result.push_back(front());
    double g = -step;
    for (std::size_t k = 1; k < size(); ++k) {
        const Point from = (*this)[k];
        const Point towards = (*this)[k - 1];
        const float s = segmentLengthBetween(towards, from);
        g += s;
        // The loop ends with g below 0 or the result full, so a segment of length 0 never reaches
        // the division by s.
        while (g >= 0.0 && result.size() < std::size_t(n)) {
            result.push_back(interpolatePoints(from, towards, g / s));
            g -= step;
        }
    }
    // Rounding can leave g just under 0 at the last target; the stroke's own end then takes its
    // place.
    if (result.size() < std::size_t(n))
        result.push_back(back());
    swap(result);
}

FloatBox Stroke::boundingBox() const
{
    FloatBox box;
    for (const Point& p : *this)
        uniteInto(box, FloatBox(p.x, p.y, 0.0f, 0.0f));
    return box;
}

FloatBox Stroke::boundingBoxOfPart(int first, int last) const
{
    FloatBox box;
    if (empty())
        return box;
    const long long lastIndex = static_cast<long long>(size()) - 1;
    // long long lets k pass the largest int and end the loop. A last below -1 covers no points.
    long long to = last == -1 ? lastIndex : std::min<long long>(last, lastIndex);
    for (long long k = std::max(first, 0); k <= to; ++k)
        box.unite((*this)[k]);
    return box;
}

namespace {

// The lengths of the count segments from points (count + 1 points), four at
// a time: the same float operations as segmentLengthBetween, side by side.
void segmentLengths(const Point* points, std::size_t count, float* lengths)
{
    // The points are read below as one run of floats x, y, x, y, which needs a Point without
    // padding.
    static_assert(sizeof(Point) == 2 * sizeof(float));
    const float* xy = &points->x;
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        // a0 and a1 hold points k to k + 3, b0 and b1 the points one further on. The last load
        // ends at point k + 4, which exists because there are count + 1 points. Loads are
        // unaligned because a run may start at any point.
        const __m128 a0 = _mm_loadu_ps(xy + 2 * k), a1 = _mm_loadu_ps(xy + 2 * k + 4);
        const __m128 b0 = _mm_loadu_ps(xy + 2 * k + 2), b1 = _mm_loadu_ps(xy + 2 * k + 6);
        const __m128 dx = _mm_sub_ps(_mm_shuffle_ps(b0, b1, _MM_SHUFFLE(2, 0, 2, 0)),
                                     _mm_shuffle_ps(a0, a1, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128 dy = _mm_sub_ps(_mm_shuffle_ps(b0, b1, _MM_SHUFFLE(3, 1, 3, 1)),
                                     _mm_shuffle_ps(a0, a1, _MM_SHUFFLE(3, 1, 3, 1)));
        _mm_storeu_ps(lengths + k, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy))));
    }
    for (; k < count; ++k)
        lengths[k] = segmentLengthBetween(points[k], points[k + 1]);
}

} // namespace

// sumX and sumY add both ends of a segment instead of their midpoint, so the division is by twice
// the total. For (0,0), (4,0), (4,2) the lengths are 4 and 2, sumX is 32 and sumY 4, which over 12
// gives about (2.67, 0.33).
std::optional<Point> Stroke::centroid() const
{
    if (empty())
        return std::nullopt;
    // A stroke whose points are all its first is that point, found on the
    // way. The lengths are worked out a run of segments at a time; the sums
    // still run one segment after another, in the order that gives their
    // values.
    const Point first = front();
    bool single = true;
    double total = 0.0, sumX = 0.0, sumY = 0.0;
    constexpr std::size_t kRun = 64;
    float lengths[kRun];
    const std::size_t segments = size() - 1;
    for (std::size_t at = 0; at < segments; at += kRun) {
        const std::size_t count = std::min(kRun, segments - at);
        const Point* const run = data() + at;
        segmentLengths(run, count, lengths);
        for (std::size_t k = 0; k < count; ++k) {
            const Point a = run[k];
            const Point b = run[k + 1];
            single = single && b == first;
            const float l = lengths[k];
            total += l;
            sumX += (double(a.x) + b.x) * l;
            sumY += (double(a.y) + b.y) * l;
        }
    }
    if (single || total == 0.0)  // or distinct points too close for a float length
        return first;
    return Point{static_cast<float>(sumX / (2.0 * total)), static_cast<float>(sumY / (2.0 * total))};
}

// bound is a squared distance and the starting value, so a stroke farther away gives bound back,
// as an empty one does. A single point has no segment and is measured directly, without the bound.
double Stroke::distanceSquaredTo(Point p, double bound) const
{
    if (size() == 1)
        return pointDistanceSquared(p, front());
    double best = bound;
    for (std::size_t k = 1; k < size(); ++k)
        best = std::min(best, pointSegmentDistance(p, (*this)[k - 1], (*this)[k]));
    return best;
}

// True for an empty stroke too; front() is not reached without points.
bool Stroke::isSinglePosition() const
{
    return std::all_of(begin(), end(), [this](const Point& p) { return p == front(); });
}

bool Stroke::isInside(const FloatBox& b) const
{
    if (empty())
        return false;
    return std::all_of(begin(), end(), [&b](const Point& p) {
        return b.x <= p.x && p.x <= b.x + b.width && b.y <= p.y && p.y <= b.y + b.height;
    });
}

void Stroke::sendTo(DocumentReceiver& receiver) const
{
    receiver.startStroke();
    for (const Point& p : *this)
        receiver.addPoint(p.x, p.y);
    receiver.endStroke();
}

void Stroke::draw(Painter& painter, bool markSinglePoint) const
{
    if (empty())
        return;
    painter.drawPolyline(data(), size());
    if (markSinglePoint && size() == 1)
        painter.drawPoint(front());
}

void Stroke::drawPart(Painter& painter, float start, float end) const
{
    const std::size_t n = size();
    if (n == 0)
        return;
    // Positions may come from recognition results: keep the end on the stroke.
    const float lastIndex = static_cast<float>(n - 1);
    if (end > lastIndex)
        end = lastIndex;
    // The negated test also turns away NaN positions, which must not reach the casts to an index.
    if (!(start >= 0.0f && start < end))
        return;

    // A position of 1.25 lies a quarter of the way from point 1 to point 2. From 0.5 to 2.25, i is
    // 0, f 0.5, j 2 and g 0.25: the line runs from halfway between points 0 and 1 over points 1
    // and 2 to a quarter past 2.
    const std::size_t i = std::min(static_cast<std::size_t>(start), n - 1);
    const float f = start - static_cast<float>(i);
    const std::size_t j = std::min(static_cast<std::size_t>(end), n - 1);
    const float g = end - static_cast<float>(j);
    const auto& p = *this;

    std::vector<Point> points;
    if (f == 0.0f || i + 1 >= n)
        points.push_back(p[i]);
    else
        points.push_back({(1.0f - f) * p[i].x + f * p[i + 1].x, (1.0f - f) * p[i].y + f * p[i + 1].y});
    for (std::size_t k = i + 1; k <= j; ++k)
        points.push_back(p[k]);
    if (g != 0.0f && j + 1 < n)
        points.push_back({g * p[j + 1].x + (1.0f - g) * p[j].x, g * p[j + 1].y + (1.0f - g) * p[j].y});
    painter.drawPolyline(points.data(), points.size());
}

void Stroke::drawPoints(Painter& painter) const
{
    for (std::size_t k = 1; k < size(); ++k)
        painter.drawPoint((*this)[k]);
}

void drawPointMarkers(const std::vector<Point>& points, Painter& painter, int first, int last)
{
    if (points.empty())
        return;
    // Here a last of -1 is no shorthand for the last point; it draws nothing.
    const long long to = std::min<long long>(last, static_cast<long long>(points.size()) - 1);
    for (long long k = std::max(first, 0); k <= to; ++k)
        painter.drawMarker(points[k], 2, 2);
}

// ---- Text form

template <class CharT, class Traits>
void writePoint(std::basic_ostream<CharT, Traits>& out, Point p)
{
    char text[pointTextCapacity];
    writeAscii(out, std::string_view(text, putPoint(text, p, streamNotation(out))));
}

template <class CharT, class Traits>
void readPoint(std::basic_istream<CharT, Traits>& in, Point& p)
{
    ClassicNumberScope scope(in);
    // Read into locals so that p keeps both old values when the second number fails.
    float x = 0.0f, y = 0.0f;
    in >> x >> y;
    if (!in.fail())
        p = {x, y};
}

void appendStrokeText(std::string& text, const Stroke& stroke, FloatNotation notation)
{
    char line[pointTextCapacity + 1];
    text.append(line, std::to_chars(line, line + sizeof line, stroke.size()).ptr);
    for (const Point& p : stroke) {
        // The line feed comes before each point, so the text ends without one; line has one char
        // more than a point needs to hold it.
        line[0] = '\n';
        text.append(line, putPoint(line + 1, p, notation));
    }
}

template <class CharT, class Traits>
void writeStroke(std::basic_ostream<CharT, Traits>& out, const Stroke& stroke)
{
    std::string text;
    appendStrokeText(text, stroke, streamNotation(out));
    writeAscii(out, text);
}

template <class CharT, class Traits>
void readStroke(std::basic_istream<CharT, Traits>& in, Stroke& stroke)
{
    readCounted(in, stroke, [](auto& i, Point& p) { readPoint(i, p); });
}

template void writePoint(std::ostream&, Point);
template void writePoint(std::wostream&, Point);
template void readPoint(std::istream&, Point&);
template void readPoint(std::wistream&, Point&);
template void writeStroke(std::ostream&, const Stroke&);
template void writeStroke(std::wostream&, const Stroke&);
template void readStroke(std::istream&, Stroke&);
template void readStroke(std::wistream&, Stroke&);

} // namespace quillane
