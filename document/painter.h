// The drawing back end as the document model sees it. The main window's
// painter implements it on its device context; the document, the layout
// drawing and the result drawers draw only through these calls, so they need
// no GUI toolkit.
#pragma once

#include "document/float_geometry.h"

#include <cstddef>
#include <string>

namespace quillane {

class Painter {
public:
    // The text anchor of drawText: 0 left, 1 centre, 2 right; 0 top,
    // 1 centre, 2 bottom. The vertical one counts only when the horizontal
    // one is not 0.
    int horizontalAlignment = 0;
    int verticalAlignment = 0;

    virtual ~Painter() = default;

    // Selects a pen: colour 0xRRGGBB (always opaque), width in device pixels,
    // dotted or solid.
    virtual void setPen(int colour, int width, bool dotted) = 0;
    // A solid brush, which fills boxes, circle markers and arrow heads.
    virtual void setBrush(int colour) = 0;
    virtual void setTextColour(int colour) = 0;
    // A font of the size in page units at the view's zoom.
    virtual void setFont(float size, const std::wstring& faceName) = 0;
    // The current pen's colour as 0xRRGGBB.
    virtual int penColour() const = 0;

    // One connected polyline through the points (page coordinates) in the
    // current pen's colour; nothing for a count of 0.
    virtual void drawPolyline(const Point* points, std::size_t count) = 0;
    virtual void drawLine(const Point& a, const Point& b) = 0;
    // A small cross at the point; selects a solid red (160, 0, 0) pen of width
    // 1 that stays selected afterwards.
    virtual void drawPoint(const Point& point) = 0;
    // The PNG image in the file at device (10, 10), scaled down to the
    // device's width; false, with nothing drawn, when the file cannot be read
    // as an image.
    virtual bool drawImageFile(const std::wstring& path)
    {
        (void)path;
        return false;
    }
    // A marker centred on the point, 2 x size + 1 pixels across, in the current
    // pen: kind 0 plus, 1 diagonal cross, 2 filled dot, 3 circle;
    // other kinds draw nothing.
    virtual void drawMarker(const Point& point, int kind, unsigned size) = 0;
    // The outline of a page box on the device rectangle of the view
    // transform, in the current pen; nothing for an unset box.
    virtual void drawBox(const FloatBox& box) = 0;
    // The text on one line (line breaks become blanks) at the anchor, in the
    // current font and text colour; nothing for an empty text.
    virtual void drawText(const std::wstring& text, const Point& anchor) = 0;
    // A filled triangle in the pen's colour pointing along the direction
    // (radians), its wings 5% of the length long.
    virtual void drawArrowHead(const Point& tip, float direction, float length) = 0;
    // An elliptic arc (radii, rotation, start and sweep in radians) drawn as
    // a polyline.
    virtual void drawArc(const Point& centre, float rx, float ry, float rotation, float start, float sweep) = 0;
};

} // namespace quillane
