// Drawing ink strokes through a renderer: the stroke's transform to page
// units, the width weight of each point from its pressure, and the halo look
// of highlighted and selected strokes.
#include "renderer.h"

#include "fixed_point.h"
#include "ink_model.h"

namespace qz {

namespace {

// The look decides only how pressure turns into a weight; colour and thickness are set by
// renderStroke and renderHalo before the points go out.
enum class Look {
    Stroke, // weights 0.75 p / max + 0.5, a single point 1.0
    Halo,   // weights p / max
};

// The range of points to draw, limited to the stroke; false when empty.
bool pointRange(const InkStroke& stroke, int& first, int& last)
{
    const int count = stroke.pointCount();
    // A negative or too large last means the final point: of 10 points, first 3 and last -1 give 3
    // to 9. An empty stroke gets last -1 and first 0, so the test below fails.
    if (last < 0 || last >= count)
        last = count - 1;
    if (first < 0)
        first = 0;
    return first <= last;
}

// Expects first and last already limited by pointRange, since it indexes the points unchecked.
void drawPoints(const InkStroke& stroke, int first, int last, Renderer& renderer, const AffineMap* map, Look look)
{
    renderer.setStrokeScaleSum(fromFixed16_16(stroke.scaleX) + fromFixed16_16(stroke.scaleY));
    // A maximum of 0 (as a file may hold) would make every weight infinite,
    // a negative one every weight negative and the stroke vanish.
    const double maxPressure = stroke.maxPressure <= 0 ? 1.0 : static_cast<double>(stroke.maxPressure);
    const bool single = first == last;
    for (int k = first; k <= last; ++k) {
        const InkPoint& point = stroke.points[static_cast<size_t>(k)];
        double x = stroke.transformX(point.x, point.y);
        double y = stroke.transformY(point.x, point.y);
        if (map) {
            // Here b scales y and d carries x into y. The new x waits in mx because the next line
            // still needs the old one. With a and b 2, c and d 0, e 10 and f 0, the point (3, 4)
            // becomes (16, 8).
            const double mx = map->a * x + map->c * y + map->e;
            y = map->d * x + map->b * y + map->f;
            x = mx;
        }
        // With a maximum of 1000, a pressure of 500 weighs 0.5 in a halo and 0.875 in a stroke. A
        // stroke's weight at no pressure is still 0.5, while a halo's falls to 0.
        const double pressure = point.p / maxPressure;
        double w = 0.0;
        if (look == Look::Halo)
            w = pressure;
        else
            w = single ? 1.0 : 0.75 * pressure + 0.5;
        // A single point gets strokeMoveTo and strokeEnd with no line between.
        if (k == first)
            renderer.strokeMoveTo(x, y, w);
        else
            renderer.strokeLineTo(x, y, w);
    }
    renderer.strokeEnd();
}

void renderStroke(const InkStroke& stroke, int first, int last, Renderer& renderer, const AffineMap* map)
{
    if (!pointRange(stroke, first, last))
        return;
    renderer.setColor(stroke.alpha, stroke.red, stroke.green, stroke.blue);
    renderer.setThickness(fromFixed8_8(stroke.thickness));
    drawPoints(stroke, first, last, renderer, map, Look::Stroke);
}

// Draws nothing when the low byte of a is 0, so an alpha of 256 counts as none.
void renderHalo(const InkStroke& stroke, int first, int last, Renderer& renderer, int a, int r, int g, int b,
                const AffineMap* map)
{
    if (!pointRange(stroke, first, last) || (a & 255) == 0)
        return;
    renderer.setColor(a, r, g, b);
    const double scale = renderer.scale();
    // This comes to thickness * scale + 2, so the halo is 2 pixels wider than the stroke at any
    // zoom: thickness 1.5 at scale 4 gives 8 pixels instead of 6.
    renderer.setPixelThickness((2.0 / scale + fromFixed8_8(stroke.thickness)) * scale);
    drawPoints(stroke, first, last, renderer, map, Look::Halo);
}

} // namespace

void InkStroke::render(int firstPoint, int lastPoint, Renderer& renderer) const
{
    renderStroke(*this, firstPoint, lastPoint, renderer, nullptr);
}

void InkStroke::renderHighlighted(int firstPoint, int lastPoint, Renderer& renderer, int a, int r, int g,
                                  int b) const
{
    renderHalo(*this, firstPoint, lastPoint, renderer, a, r, g, b, nullptr);
}

// The halo goes first so that the stroke lies on top of it. With a zero halo alpha the stroke is
// still drawn.
void InkStroke::renderSelected(int firstPoint, int lastPoint, Renderer& renderer, int a, int r, int g, int b) const
{
    renderHalo(*this, firstPoint, lastPoint, renderer, a, r, g, b, nullptr);
    renderStroke(*this, firstPoint, lastPoint, renderer, nullptr);
}

void InkStroke::renderTransformed(int firstPoint, int lastPoint, Renderer& renderer, const AffineMap& map) const
{
    renderStroke(*this, firstPoint, lastPoint, renderer, &map);
}

void InkStroke::renderHighlightedTransformed(int firstPoint, int lastPoint, Renderer& renderer, int a, int r,
                                             int g, int b, const AffineMap& map) const
{
    renderHalo(*this, firstPoint, lastPoint, renderer, a, r, g, b, &map);
}

void InkStroke::renderSelectedTransformed(int firstPoint, int lastPoint, Renderer& renderer, int a, int r, int g,
                                          int b, const AffineMap& map) const
{
    renderHalo(*this, firstPoint, lastPoint, renderer, a, r, g, b, &map);
    renderStroke(*this, firstPoint, lastPoint, renderer, &map);
}

// Parts are painted in the order forEachPart hands them over, so a later stroke covers an earlier
// one.
void Ink::render(const InkRange* range, Renderer& renderer) const
{
    forEachPart(range, [&renderer](const InkStroke& stroke, int first, int last) {
        stroke.render(first, last, renderer);
    });
}

} // namespace qz
