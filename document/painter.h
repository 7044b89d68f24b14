// The drawing back end as the document model sees it. The main window's
// painter implements it on its device context; the document draws only
// through these calls, so it needs no GUI toolkit.
#pragma once

#include "document/float_geometry.h"

#include <cstddef>

namespace quillane {

class Painter {
public:
    virtual ~Painter() = default;

    // Selects a pen: colour 0xRRGGBB (always opaque), width in device pixels,
    // dotted or solid.
    virtual void setPen(int colour, int width, bool dotted) = 0;
    // One connected polyline through the points (page coordinates) in the
    // current pen's colour; nothing for a count of 0.
    virtual void drawPolyline(const Point* points, std::size_t count) = 0;
    // A small cross at the point; selects a solid red (160, 0, 0) pen of width
    // 1 that stays selected afterwards.
    virtual void drawPoint(const Point& point) = 0;
    // A marker centred on the point, 2 x size + 1 pixels across, in the current
    // pen: kind 0 plus, 1 diagonal cross, 2 filled dot, 3 circle;
    // other kinds draw nothing.
    virtual void drawMarker(const Point& point, int kind, unsigned size) = 0;
    // The outline of a page box on the device rectangle of the view
    // transform, in the current pen; nothing for an unset box.
    virtual void drawBox(const FloatBox& box) = 0;
};

} // namespace quillane
