// Page-to-device mapping shared by every view that draws page content. Plain
// logic, so that drawing code agrees to the pixel and is testable headless.
#pragma once

#include "document/float_geometry.h"

namespace quillane {

struct DevicePoint {
    int x = 0;
    int y = 0;

    bool operator==(const DevicePoint&) const = default;
};

class ViewTransform {
public:
    int offsetX = 0;
    int offsetY = 0;
    double zoom = 1.0;
    int margin = 5;

    // int(v * zoom + 0.5) + offset: truncation toward zero, not a floor, so
    // every view rounds the same way.
    int toDeviceX(float x) const;
    int toDeviceY(float y) const;
    DevicePoint toDevicePoint(Point p) const;
    // The device rectangle spanned inclusively by the device points of the
    // box's two corners.
    IntRect toDevice(const FloatBox& box) const;
};

} // namespace quillane
