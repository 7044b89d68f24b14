// Page-to-device mapping shared by every view that draws page content. Plain
// logic, so that drawing code agrees to the pixel and is testable headless.
#pragma once

#include "document/float_geometry.h"
#include "document/number_text.h"

#include <algorithm>
#include <limits>

namespace quillane {

struct DevicePoint {
    int x = 0;
    int y = 0;

    bool operator==(const DevicePoint&) const = default;
};

namespace view_rounding {

inline int clampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// int(v * zoom + 0.5): the rounding every view shares.
inline int scaled(float v, double zoom)
{
    return saturatingTruncate(v * zoom + 0.5);
}

inline int toDeviceCoordinate(float v, double zoom, int offset)
{
    return clampToInt(static_cast<long long>(scaled(v, zoom)) + offset);
}

} // namespace view_rounding

class ViewTransform {
public:
    // Zooms beyond these overflow device coordinates or the stroke bitmaps,
    // or make page coordinates meaningless; every zoom change is held to them.
    static constexpr double kMinZoom = 1e-3;
    static constexpr double kMaxZoom = 1e3;

    int offsetX = 0;
    int offsetY = 0;
    double zoom = 1.0;
    int margin = 5;

    // int(v * zoom + 0.5) + offset: truncation toward zero, not a floor, so
    // every view rounds the same way.
    // Inline: a dense page's paint converts hundreds of thousands of points.
    int toDeviceX(float x) const { return view_rounding::toDeviceCoordinate(x, zoom, offsetX); }
    int toDeviceY(float y) const { return view_rounding::toDeviceCoordinate(y, zoom, offsetY); }
    DevicePoint toDevicePoint(Point p) const { return {toDeviceX(p.x), toDeviceY(p.y)}; }
    // The device rectangle spanned inclusively by the device points of the
    // box's two corners.
    IntRect toDevice(const FloatBox& box) const;

    Point toPage(DevicePoint p) const;
    // The box spanned by the page points of two device points.
    FloatBox toPageBox(DevicePoint a, DevicePoint b) const;

    // Zoom at which the box fits the rectangle less the margin on each side;
    // 1.0 for a box of no extent.
    void fitBox(const FloatBox& box, const IntRect& rect);
    // Offsets that centre the box in the rectangle at the current zoom.
    void centreBox(const FloatBox& box, const IntRect& rect);
    // Fits and centres the box in a client area less the inset on each side
    // (at least one pixel is left); an unset box gets zoom 1 and offsets 0.
    void fitInside(const FloatBox& box, int clientWidth, int clientHeight, int inset);

    // The zoom held to [kMinZoom, kMaxZoom]; a zoom that is not a number
    // becomes 1.
    static double limitZoom(double zoom);
};

} // namespace quillane
