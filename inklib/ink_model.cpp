/*
 * Builds, edits and queries strokes, inks, pages, documents and boxes. Setters turn real values
 * into fixed point and getters turn them back, so a value read may differ slightly from the one
 * set; points stay integers, and the stroke transform takes them to millimetres. Indices for
 * removing, inserting and replacing are not checked, so callers must pass valid ones.
 */
#include "ink_model.h"

#include "fixed_point.h"

namespace qz {

InkStroke::InkStroke(const InkStroke& source, int first, int last)
    : startTime(source.startTime), scaleX(source.scaleX), scaleY(source.scaleY),
      scaleXY(source.scaleXY), scaleYX(source.scaleYX), translationX(source.translationX),
      translationY(source.translationY), timeRate(source.timeRate),
      maxPressure(source.maxPressure), thickness(source.thickness), alpha(source.alpha),
      red(source.red), green(source.green), blue(source.blue)
{
    const int count = source.pointCount();
    if (last < 0 || last >= count)
        last = count - 1;
    if (first < 0)
        first = 0;
    if (first <= last)
        points.assign(source.points.begin() + first, source.points.begin() + last + 1);
    // Moves the start to the first point kept, with timeRate as points per second: first = 150 at
    // a rate of 75 adds 2000. The test keeps a rate of 0 out of the division.
    if (timeRate > 0)
        startTime += static_cast<int64_t>(first * 1000.0 / timeRate);
}

void InkStroke::addPoint(const InkPoint& point)
{
    InkPoint stored = point;
    // Times must rise from point to point, so one that does not is replaced by its predecessor's
    // plus one: a run of zeros becomes 0, 1, 2, which hasTimes takes as no times at all. After
    // 32767 the count wraps to -32768, as the index cast in hasTimes does.
    if (!points.empty() && stored.t <= points.back().t)
        stored.t = static_cast<int16_t>(static_cast<uint16_t>(points.back().t) + 1u);
    // A pressure of 0 is raised to 1, the value hasPressure reads as none.
    if (stored.p == 0)
        stored.p = 1;
    points.push_back(stored);
}

void InkStroke::removePoint(int index)
{
    points.erase(points.begin() + index);
}

void InkStroke::setScale(double sx, double sy)
{
    scaleX = toFixed16_16(sx);
    scaleY = toFixed16_16(sy);
}

void InkStroke::setScaleXY(double xy, double yx)
{
    scaleXY = toFixed16_16(xy);
    scaleYX = toFixed16_16(yx);
}

void InkStroke::setTranslation(double tx, double ty)
{
    translationX = toFixed24_8(tx);
    translationY = toFixed24_8(ty);
}

void InkStroke::setThickness(double mm) { thickness = toFixed8_8(mm); }

double InkStroke::getScaleX() const { return fromFixed16_16(scaleX); }
double InkStroke::getScaleY() const { return fromFixed16_16(scaleY); }
double InkStroke::getScaleXY() const { return fromFixed16_16(scaleXY); }
double InkStroke::getScaleYX() const { return fromFixed16_16(scaleYX); }
double InkStroke::getTranslationX() const { return fromFixed24_8(translationX); }
double InkStroke::getTranslationY() const { return fromFixed24_8(translationY); }
double InkStroke::getThickness() const { return fromFixed8_8(thickness); }

double InkStroke::transformX(double x, double y) const
{
    return getScaleX() * x + getScaleXY() * y + getTranslationX();
}

double InkStroke::transformY(double x, double y) const
{
    return getScaleYX() * x + getScaleY() * y + getTranslationY();
}

bool InkStroke::hasPressure() const
{
    for (const InkPoint& pt : points)
        if (pt.p != 1)
            return true;
    return false;
}

bool InkStroke::hasTimes() const
{
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].t != static_cast<int16_t>(i))
            return true;
    return false;
}

void Ink::append(const Ink& other)
{
    // Inserting a vector's own range into itself is undefined, as growth can move the elements
    // being read.
    if (&other == this) {
        const std::vector<InkStroke> copy = other.strokes;
        strokes.insert(strokes.end(), copy.begin(), copy.end());
        return;
    }
    strokes.insert(strokes.end(), other.strokes.begin(), other.strokes.end());
}

void Ink::removeStroke(int index)
{
    strokes.erase(strokes.begin() + index);
}

void Ink::removeLast()
{
    if (!strokes.empty())
        strokes.pop_back();
}

void Ink::replaceStroke(int index, const Ink& other)
{
    // Copied before the erase because other may be this very ink. An empty other just removes the
    // stroke.
    const std::vector<InkStroke> copy = other.strokes;
    auto at = strokes.erase(strokes.begin() + index);
    strokes.insert(at, copy.begin(), copy.end());
}

void InkPage::setSize(double w, double h)
{
    width = toFixed24_8(w);
    height = toFixed24_8(h);
}

double InkPage::getWidth() const { return fromFixed24_8(width); }
double InkPage::getHeight() const { return fromFixed24_8(height); }

void InkDocument::addPage(const InkPage& page)
{
    // Copy first: the page may live inside this document's vector.
    InkPage copy = page;
    pages.push_back(std::move(copy));
}

void InkDocument::insertPage(const InkPage& page, int index)
{
    // The page may come from this document, as in addPage. An index equal to pageCount appends.
    InkPage copy = page;
    pages.insert(pages.begin() + index, std::move(copy));
}

void InkDocument::removePage(int index)
{
    pages.erase(pages.begin() + index);
}

void BoundingBox::add(double x, double y)
{
    // There is no else between the tests, because the first point put into an empty box has to set
    // both limits.
    if (x < xMin) xMin = x;
    if (y < yMin) yMin = y;
    if (x > xMax) xMax = x;
    if (y > yMax) yMax = y;
}

void BoundingBox::add(const BoundingBox& box)
{
    if (box.xMin < xMin) xMin = box.xMin;
    if (box.yMin < yMin) yMin = box.yMin;
    if (box.xMax > xMax) xMax = box.xMax;
    if (box.yMax > yMax) yMax = box.yMax;
}

bool BoundingBox::contains(double x, double y) const
{
    return xMin <= x && x <= xMax && yMin <= y && y <= yMax;
}

bool BoundingBox::contains(const BoundingBox& box) const
{
    // A cleared box counts as contained, since its minima are DBL_MAX and its maxima -DBL_MAX.
    return box.xMin >= xMin && xMax >= box.xMax && box.yMin >= yMin && yMax >= box.yMax;
}

void BoundingBox::inflate(double left, double top, double right, double bottom)
{
    // Growing an inverted box could turn it into one with an area, so an empty box stays as it is.
    if (isEmpty())
        return;
    xMin -= left;
    yMin -= top;
    xMax += right;
    yMax += bottom;
}

void BoundingBox::scale(double cx, double cy, double sx, double sy)
{
    if (isEmpty())
        return;
    // The point (cx, cy) stays fixed: xMin = 10 with cx = 20 and sx = 2 becomes 0.
    xMin = (xMin - cx) * sx + cx;
    xMax = (xMax - cx) * sx + cx;
    yMin = (yMin - cy) * sy + cy;
    yMax = (yMax - cy) * sy + cy;
}

void BoundingBox::translate(double dx, double dy)
{
    if (isEmpty())
        return;
    xMin += dx;
    xMax += dx;
    yMin += dy;
    yMax += dy;
}

} // namespace qz
