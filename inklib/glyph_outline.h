// Glyph outlines to edges: a glyph's contours, placed at a pen position and
// scaled to pixels, with their quadratic and cubic pieces cut into lines by
// midpoint subdivision until each control point lies within the flatness of
// its chord (and never deeper than 16 halvings).
//
// A path sink takes pixel points: void moveTo(double x, double y) starts a
// contour (closing the previous one), void lineTo(double x, double y).
#pragma once

#include "curve_fitter.h"
#include "font_face.h"
#include "rasterizer.h"

#include <algorithm>

namespace qz {

inline constexpr int kFlattenDepth = 16;

namespace glyph_detail {
inline OutlinePoint mid(const OutlinePoint& a, const OutlinePoint& b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}
inline double distanceSquared(const OutlinePoint& p, const OutlinePoint& a, const OutlinePoint& b)
{
    return segmentDistanceSquared(p.x, p.y, a.x, a.y, b.x, b.y);
}
} // namespace glyph_detail

// From the sink's current point p0 through control p1 to p2.
template <class Sink>
void flattenQuadratic(Sink& sink, OutlinePoint p0, OutlinePoint p1, const OutlinePoint& p2,
                      double flatnessSquared, int depth = kFlattenDepth)
{
    using glyph_detail::mid;
    while (depth > 0 && glyph_detail::distanceSquared(p1, p0, p2) >= flatnessSquared) {
        --depth;
        const OutlinePoint left = mid(p0, p1), right = mid(p1, p2), m = mid(left, right);
        flattenQuadratic(sink, p0, left, m, flatnessSquared, depth);
        p0 = m;
        p1 = right;
    }
    sink.lineTo(p2.x, p2.y);
}

// From the sink's current point p0 through controls p1 and p2 to p3.
template <class Sink>
void flattenCubic(Sink& sink, const OutlinePoint& p0, const OutlinePoint& p1, const OutlinePoint& p2,
                  const OutlinePoint& p3, double flatnessSquared, int depth = kFlattenDepth)
{
    if (depth > 0
        && (glyph_detail::distanceSquared(p1, p0, p3) >= flatnessSquared
            || glyph_detail::distanceSquared(p2, p0, p3) >= flatnessSquared)) {
        CubicCurve lx, rx, ly, ry;
        CubicCurve{p0.x, p1.x, p2.x, p3.x}.split(lx, rx);
        CubicCurve{p0.y, p1.y, p2.y, p3.y}.split(ly, ry);
        flattenCubic(sink, {lx.v0, ly.v0}, {lx.v1, ly.v1}, {lx.v2, ly.v2}, {lx.v3, ly.v3}, flatnessSquared,
                     depth - 1);
        flattenCubic(sink, {rx.v0, ry.v0}, {rx.v1, ry.v1}, {rx.v2, ry.v2}, {rx.v3, ry.v3}, flatnessSquared,
                     depth - 1);
        return;
    }
    sink.lineTo(p3.x, p3.y);
}

// Where a glyph lands: font point (fx, fy) goes to (originX + fx * unit,
// baseline - fy * unit) pixels.
struct GlyphPlacement {
    double originX = 0.0;
    double baseline = 0.0;
    double unit = 1.0; // pixels per font unit
    OutlinePoint toPixel(const OutlinePoint& p) const { return {originX + p.x * unit, baseline - p.y * unit}; }
};

// The placed outline's bounding box in pixels (control points included, so
// it holds the curves); false for an empty outline.
inline bool placedBounds(const GlyphOutline& outline, const GlyphPlacement& at, double box[4])
{
    if (outline.points.empty())
        return false;
    const OutlinePoint first = at.toPixel(outline.points.front());
    box[0] = box[2] = first.x;
    box[1] = box[3] = first.y;
    for (const OutlinePoint& p : outline.points) {
        const OutlinePoint q = at.toPixel(p);
        box[0] = std::min(box[0], q.x);
        box[1] = std::min(box[1], q.y);
        box[2] = std::max(box[2], q.x);
        box[3] = std::max(box[3], q.y);
    }
    return true;
}

template <class Sink>
void emitGlyph(Sink& sink, const GlyphOutline& outline, const GlyphPlacement& at, double flatnessSquared)
{
    OutlinePoint current;
    size_t k = 0;
    for (GlyphOutline::Op op : outline.ops) {
        switch (op) {
        case GlyphOutline::Op::Move:
            current = at.toPixel(outline.points[k++]);
            sink.moveTo(current.x, current.y);
            break;
        case GlyphOutline::Op::Line:
            current = at.toPixel(outline.points[k++]);
            sink.lineTo(current.x, current.y);
            break;
        case GlyphOutline::Op::Quadratic: {
            const OutlinePoint control = at.toPixel(outline.points[k]);
            const OutlinePoint end = at.toPixel(outline.points[k + 1]);
            k += 2;
            flattenQuadratic(sink, current, control, end, flatnessSquared);
            current = end;
            break;
        }
        case GlyphOutline::Op::Cubic: {
            const OutlinePoint c1 = at.toPixel(outline.points[k]);
            const OutlinePoint c2 = at.toPixel(outline.points[k + 1]);
            const OutlinePoint end = at.toPixel(outline.points[k + 2]);
            k += 3;
            flattenCubic(sink, current, c1, c2, end, flatnessSquared);
            current = end;
            break;
        }
        }
    }
}

// A path sink that feeds the rasteriser.
struct RasterizerPath {
    Rasterizer& rasterizer;
    void moveTo(double x, double y) { rasterizer.moveToPixel(x, y); }
    void lineTo(double x, double y) { rasterizer.lineToPixel(x, y); }
};

} // namespace qz
