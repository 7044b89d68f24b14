// How the selection frame, the rubber band and the lasso look.
#include "canvas_lasso.h"
#include "canvas_selection.h"
#include "renderer.h"

#include <cmath>

namespace qz {

namespace {

// CanvasColour holds its channels in the order a, r, g, b, which is also the order setColor takes
// them in.
void setColour(Renderer& r, const CanvasColour& c) { r.setColor(c.a, c.r, c.g, c.b); }

CanvasMapping mappingOf(const Renderer& r) { return {r.scale(), r.translationX(), r.translationY()}; }

MmPoint middle(const MmPoint& a, const MmPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// A polyline of the given width in pixels; one point gives a dot.
void drawLine(Renderer& r, std::initializer_list<MmPoint> points, double pixels)
{
    r.setPixelThickness(pixels);
    bool first = true;
    for (const MmPoint& p : points) {
        if (first)
            r.moveTo(p.x, p.y);
        else
            r.lineTo(p.x, p.y);
        first = false;
    }
    r.lineEnd();
}

} // namespace

// The corners are mapped one by one through t, so a rotation shows as a tilted frame, while the
// handles stay upright squares of constant pixel size.
void CanvasSelection::drawFrame(Renderer& r, const AffineMap& t) const
{
    const CanvasMapping m = mappingOf(r);
    if (isEmpty() || !m.usable())
        return;
    // In AffineMap, a and b scale x and y, c carries y into x, d carries x into y, and e and f
    // translate.
    const auto map = [&](double x, double y) { return MmPoint{t.a * x + t.c * y + t.e, t.d * x + t.b * y + t.f}; };
    const MmPoint tl = map(box.xMin, box.yMin), tr = map(box.xMax, box.yMin);
    const MmPoint br = map(box.xMax, box.yMax), bl = map(box.xMin, box.yMax);
    const MmPoint tm = middle(tl, tr);

    setColour(r, frameColour);
    r.polygonMoveTo(tl.x, tl.y);
    r.polygonLineTo(tr.x, tr.y);
    r.polygonLineTo(br.x, br.y);
    r.polygonLineTo(bl.x, bl.y);
    r.polygonRender();
    setColour(r, frameColour.outlineShade());
    drawLine(r, {tl, tr, br, bl, tl}, 1);

    // The stem keeps its length in pixels under a vertical scale of the drag.
    double k = std::sqrt(t.b * t.b + t.c * t.c);
    // k is the length to which t stretches a vertical unit. The negated test catches NaN as well
    // as 0, either of which would spoil the division below.
    if (!(k > 0))
        k = 1;
    // Dividing by scale and k cancels what the map and the renderer multiply in. With handleSize
    // 3, scale 4 and k 2 the stem is 18 / 8 = 2.25 mm before the map, 4.5 mm after it, and 18
    // pixels on screen.
    const MmPoint stemEnd = map((box.xMin + box.xMax) / 2, box.yMin - 6.0 * handleSize / (m.scale * k));
    r.setColor(255, 0, 0, 0);
    drawLine(r, {tm, stemEnd}, 1);
    drawLine(r, {stemEnd, stemEnd}, handleSize + 5);
    // The green dot is 2 pixels narrower than the black one beneath it, which leaves a black ring
    // 1 pixel wide.
    r.setColor(255, 0, 200, 0);
    drawLine(r, {stemEnd, stemEnd}, handleSize + 3);

    // Midpoints may be taken after the mapping because an affine map keeps the middle of a line in
    // the middle.
    const MmPoint handles[] = {tl, tm, tr, middle(tr, br), br, middle(br, bl), bl, middle(bl, tl)};
    for (const MmPoint& h : handles) {
        // Adding 0.5 before the floor rounds to the nearest pixel: 10.6 gives 11 and 10.4 gives
        // 10.
        const int64_t cx = floorPixel(m.toPixelX(h.x) + 0.5);
        const int64_t cy = floorPixel(m.toPixelY(h.y) + 0.5);
        setColour(r, handleColour);
        r.fillPixelBox(cx - handleSize, cy - handleSize, cx + handleSize, cy + handleSize);
        r.setColor(255, 0, 0, 0);
        r.drawPixelBox(cx - handleSize, cy - handleSize, cx + handleSize, cy + handleSize);
    }
}

void CanvasSelection::drawRubberBand(Renderer& r, const BoundingBox& band) const
{
    if (band.isEmpty())
        return;
    const PixelFrame f = PixelFrame::of(band, mappingOf(r));
    setColour(r, frameColour);
    // The band is drawn handleSize pixels larger on each side than the box that selectInBand tests
    // against.
    r.fillPixelBox(f.left - handleSize, f.top - handleSize, f.right + handleSize, f.bottom + handleSize);
    setColour(r, frameColour.outlineShade());
    r.drawPixelBox(f.left - handleSize, f.top - handleSize, f.right + handleSize, f.bottom + handleSize);
}

void CanvasLasso::draw(Renderer& r) const
{
    // addPoint fills the lists and the box together, so this test also guards the access to xs[0]
    // and ys[0].
    if (box.isEmpty())
        return;
    setColour(r, colour);
    r.polygonMoveTo(xs[0], ys[0]);
    for (size_t i = 1; i < xs.size(); ++i)
        r.polygonLineTo(xs[i], ys[i]);
    r.polygonRender();
    // The default lasso colour 128, 220, 232, 255 gives an opaque outline of 146, 154, 170.
    setColour(r, colour.outlineShade());
    r.setPixelThickness(1);
    r.moveTo(xs[0], ys[0]);
    for (size_t i = 1; i < xs.size(); ++i)
        r.lineTo(xs[i], ys[i]);
    r.lineEnd();
}

} // namespace qz
