/*
 * Converts between page coordinates and device pixels with a zoom and an offset, and chooses both
 * so that a box fits a rectangle. A device position less the offset, divided by the zoom, gives
 * the page position. fitInside sets the zoom before it centres, because the centring offset
 * depends on the scaled size of the box.
 */
#include "document/view_transform.h"

#include "document/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillane {

namespace {

using view_rounding::clampToInt;
using view_rounding::scaled;

// Splits the free pixels evenly and takes off the scaled start of the box. With extent 800, origin
// 10, and a box starting at 20 and 100 long at zoom 2, 599 pixels are free and the offset is 299 +
// 10 - 40 = 269.
int centredOffset(int extent, int origin, float boxStart, float boxExtent, double zoom)
{
    // Integer halving truncates toward zero.
    const long long free = static_cast<long long>(extent) - scaled(boxExtent, zoom) - 1;
    return clampToInt(free / 2 + origin - scaled(boxStart, zoom));
}

} // namespace

IntRect ViewTransform::toDevice(const FloatBox& box) const
{
    const DevicePoint a = toDevicePoint({box.x, box.y});
    const DevicePoint b = toDevicePoint({box.x + box.width, box.y + box.height});
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    // Both edge pixels count, so corners at 10 and 14 give a width of 5. The wider type holds
    // differences that an int cannot.
    const long long width = static_cast<long long>(std::max(a.x, b.x)) - left + 1;
    const long long height = static_cast<long long>(std::max(a.y, b.y)) - top + 1;
    return {left, top, static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max())),
            static_cast<int>(std::min<long long>(height, std::numeric_limits<int>::max()))};
}

Point ViewTransform::toPage(DevicePoint p) const
{
    return {static_cast<float>((static_cast<double>(p.x) - offsetX) / zoom),
            static_cast<float>((static_cast<double>(p.y) - offsetY) / zoom)};
}

FloatBox ViewTransform::toPageBox(DevicePoint a, DevicePoint b) const
{
    const Point p = toPage(a);
    const Point q = toPage(b);
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(p.x - q.x), std::fabs(p.y - q.y)};
}

void ViewTransform::fitBox(const FloatBox& box, const IntRect& rect)
{
    // A box without extent gives no ratio to fit, and both divisions below would be by zero.
    if (box.width == 0.0f && box.height == 0.0f) {
        zoom = 1.0;
        return;
    }
    // At least one pixel is kept, so a rectangle smaller than its margins still gives no zero or
    // negative ratio.
    const int nx = std::max(rect.width - 2 * margin - 1, 1);
    const int ny = std::max(rect.height - 2 * margin - 1, 1);
    // Single precision, as the views have always fitted.
    float fitted;
    // A flat box is fitted by its other side alone. Otherwise the tighter side decides: 400 pixels
    // for a width of 200 and 300 for a height of 100 give 2, not 3.
    if (box.width == 0.0f)
        fitted = static_cast<float>(ny) / box.height;
    else if (box.height == 0.0f)
        fitted = static_cast<float>(nx) / box.width;
    else
        fitted = std::min(static_cast<float>(nx) / box.width, static_cast<float>(ny) / box.height);
    zoom = limitZoom(fitted);
}

void ViewTransform::centreBox(const FloatBox& box, const IntRect& rect)
{
    offsetX = centredOffset(rect.width, rect.x, box.x, box.width, zoom);
    offsetY = centredOffset(rect.height, rect.y, box.y, box.height, zoom);
}

void ViewTransform::fitInside(const FloatBox& box, int clientWidth, int clientHeight, int inset)
{
    if (box.isUnset()) {
        offsetX = 0;
        offsetY = 0;
        zoom = 1.0;
        return;
    }
    const IntRect rect{inset, inset, std::max(clientWidth - 2 * inset, 1), std::max(clientHeight - 2 * inset, 1)};
    fitBox(box, rect);
    centreBox(box, rect);
}

double ViewTransform::limitZoom(double zoom)
{
    // NaN compares false with both limits and would pass through the clamp unchanged.
    if (std::isnan(zoom))
        return 1.0;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

} // namespace quillane
