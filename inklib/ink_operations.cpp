// Edits of a stroke's transform, simulated pressure and bounding boxes. Every
// result goes back into the fixed-point fields through the saturating helpers.
#include "ink_model.h"

#include "fixed_point.h"

#include <cmath>
#include <limits>

namespace qz {

namespace {

// Quarter turns move stored integers; the one value whose negation does not
// fit (a transform read from a damaged file) saturates instead of overflowing.
int32_t negated(int32_t v)
{
    return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -v;
}

int32_t difference(int32_t a, int32_t b)
{
    const int64_t d = static_cast<int64_t>(a) - b;
    if (d > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (d < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

} // namespace

void InkStroke::translate(double dx, double dy)
{
    // A NaN would be stored as 0: the stroke would jump to the origin.
    if (std::isnan(dx) || std::isnan(dy))
        return;
    translationX = toFixed24_8(getTranslationX() + dx);
    translationY = toFixed24_8(getTranslationY() + dy);
}

void InkStroke::scale(double cx, double cy, double sx, double sy)
{
    // A value that is not finite turns some part of the transform into NaN,
    // which would be stored as 0.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(sx) || !std::isfinite(sy))
        return;
    const double sX = getScaleX(), sY = getScaleY(), sXY = getScaleXY(), sYX = getScaleYX();
    const double tX = getTranslationX(), tY = getTranslationY();
    scaleX = toFixed16_16(sX * sx);
    scaleXY = toFixed16_16(sXY * sx);
    scaleY = toFixed16_16(sY * sy);
    scaleYX = toFixed16_16(sYX * sy);
    translationX = toFixed24_8((tX - cx) * sx + cx);
    translationY = toFixed24_8((tY - cy) * sy + cy);
}

void InkStroke::rotate(double cx, double cy, double angle)
{
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(angle))
        return;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double sX = getScaleX(), sY = getScaleY(), sXY = getScaleXY(), sYX = getScaleYX();
    const double tX = getTranslationX(), tY = getTranslationY();
    scaleX = toFixed16_16(sX * c - sYX * s);
    scaleY = toFixed16_16(sXY * s + sY * c);
    scaleXY = toFixed16_16(sXY * c - sY * s);
    scaleYX = toFixed16_16(sYX * c + sX * s);
    translationX = toFixed24_8(tX * c - tY * s + (1 - c) * cx + s * cy);
    translationY = toFixed24_8(tX * s + tY * c + (1 - c) * cy - s * cx);
}

void InkStroke::rotateTowards(double cx, double cy, double fromX, double fromY, double toX, double toY)
{
    if (fromX == toX && fromY == toY)
        return;
    rotate(cx, cy, std::atan2(toY - cy, toX - cx) - std::atan2(fromY - cy, fromX - cx));
}

void InkStroke::rotate90(int direction, double pageWidth, double pageHeight)
{
    const int32_t sX = scaleX, sY = scaleY, sXY = scaleXY, sYX = scaleYX;
    const int32_t tX = translationX, tY = translationY;
    if (direction == -1) {
        scaleX = sYX;
        scaleY = negated(sXY);
        scaleXY = sY;
        scaleYX = negated(sX);
        translationX = tY;
        translationY = difference(toFixed24_8(pageWidth), tX);
    } else if (direction == 1) {
        scaleX = negated(sYX);
        scaleY = sXY;
        scaleXY = negated(sY);
        scaleYX = sX;
        translationY = tX;
        translationX = difference(toFixed24_8(pageHeight), tY);
    }
}

void Ink::rotate90(int direction, double pageWidth, double pageHeight)
{
    for (InkStroke& stroke : strokes)
        stroke.rotate90(direction, pageWidth, pageHeight);
}

void InkPage::rotate90(int direction)
{
    strokes.rotate90(direction, getWidth(), getHeight());
    std::swap(width, height);
}

void InkStroke::simulatePressure(double factor)
{
    if (!(factor > 0)) {
        // A NaN factor counts as no pressure, like a factor of 0.
        maxPressure = 1;
        return;
    }
    maxPressure = 256;
    const int n = pointCount();
    if (n == 1) {
        points[0].p = 128;
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int j = 2 * i < n - 1 ? i : n - 1 - i;
        // Clamped in double: a tiny factor makes the raw value far too large.
        const double raised = 1.0 - std::trunc(std::pow(j, 0.3) * -128.0 / factor);
        points[static_cast<size_t>(i)].p = static_cast<int16_t>(raised >= 256.0 ? 256 : saturateToInt32(raised));
    }
}

BoundingBox InkStroke::computeBoundingBox(int first, int last) const
{
    BoundingBox box;
    const int n = pointCount();
    if (last < 0 || last >= n)
        last = n - 1;
    if (first < 0)
        first = 0;
    for (int i = first; i <= last; ++i) {
        const MmPoint p = position(i);
        box.add(p.x, p.y);
    }
    return box;
}

BoundingBox Ink::computeBoundingBox(const InkRange* range) const
{
    BoundingBox box;
    forEachPart(range, [&box](const InkStroke& stroke, int first, int last) {
        box.add(stroke.computeBoundingBox(first, last));
    });
    return box;
}

} // namespace qz
