// The geometry of the drawing back end, apart from any device context: font
// sizes, arcs, arrow heads, markers and the bitmap a stroke is rendered into.
#pragma once

#include "document/float_geometry.h"
#include "document/view_transform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillane {

// The corners of the points' bounds; none when a coordinate is not finite or
// there are no points.
struct PointBounds {
    Point low;
    Point high;

    bool operator==(const PointBounds&) const = default;
};
std::optional<PointBounds> finiteBounds(const Point* points, std::size_t count);

// The common part of two rectangles, empty (all 0) when they do not meet.
IntRect intersect(const IntRect& a, const IntRect& b);
// The smallest rectangle holding both; an empty one counts for nothing.
IntRect unite(const IntRect& a, const IntRect& b);
// Whether the value fits the ink library's 16-bit coordinates.
bool fitsInt16(long long v);

// floor(size * zoom + 0.5) points, at least 1 (a font of no size is invalid).
int fontPointSize(float size, double zoom);

// The points of an elliptic arc, |sweep| / 0.02 + 1 of them; none when the
// sweep is below one step or a value is not finite. A sweep beyond a full
// turn only retraces the ellipse, so it is drawn as one turn.
std::vector<Point> arcPoints(Point centre, float rx, float ry, float rotation, float start, float sweep);

// The filled triangle of an arrow head: first wing, second wing, tip.
std::array<Point, 3> arrowHeadPoints(Point tip, float direction, float length);

// One device line from a to b.
struct DeviceSegment {
    DevicePoint a;
    DevicePoint b;

    bool operator==(const DeviceSegment&) const = default;
};

// The lines of marker types 0 (plus), 1 (diagonal cross) and 2 (filled disc)
// at a device point; none for other types (type 3 is an ellipse, drawn in
// markerCircle).
std::vector<DeviceSegment> markerSegments(int type, DevicePoint at, unsigned size);
IntRect markerCircle(DevicePoint at, unsigned size);

// Where rendered ink goes: a layer over the visible area and a border of 4
// pixels around it, so that ink just outside still gets its anti-aliased
// edge. Its size follows the window, never the zoom.
IntRect inkLayerArea(const IntRect& visibleArea);

// The part of the layer a stroke's pixels may reach: its device rectangle
// with a free border of 4 pixels, within the layer. The renderer takes 16-bit
// coordinates; a stroke reaching further from the layer's origin is drawn as
// a plain polyline instead.
struct StrokeBitmap {
    bool visible = false;  // false: nothing of it shows
    bool render = false;   // false: a polyline instead
    IntRect area;          // device rectangle
};
StrokeBitmap planStrokeBitmap(const IntRect& strokeRect, const IntRect& layerArea);

// Splits the renderer's pixels of four bytes alpha, red, green, blue into an
// alpha plane (the ink's coverage) and an RGB plane of the ink's own colour.
// The renderer blends the ink over the transparent white it was cleared to,
// so the colour is taken back from that blend: drawn with its coverage it
// then gives on white exactly what the renderer drew, where the blend itself
// would be blended with white a second time.
void splitRenderedPixels(const std::uint8_t* argb, std::size_t count, std::uint8_t* rgb, std::uint8_t* alpha);

// The same pixels as 32-bit words of premultiplied alpha, red, green, blue
// (alpha in the high byte): the ink's colour times its coverage is the blend
// less the white it was blended with.
void premultiplyRenderedPixels(const std::uint8_t* argb, std::size_t count, std::uint32_t* pixels);

} // namespace quillane
