// Pre-flattened polygons for comparing our fills with AGG and cairo (shared by
// the benchmark and the AGG oracle test): random stars, glyph-like contours
// with holes, and stroke outlines. Every vertex lies on the 1/256 pixel grid,
// so all rasterisers start from the same integer coordinates.
#pragma once

#include "rasterizer.h"
#include "span_filler.h"
#include "stroke_path.h"

#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace workloads {

struct Vertex {
    double x, y;
};
using Contour = std::vector<Vertex>;

// One filled shape: its contours (non-zero rule) and an opaque colour.
struct Polygon {
    std::vector<Contour> contours;
    uint8_t r, g, b;
};

struct PolygonSet {
    std::string name;
    std::vector<Polygon> polygons;
    double area = 0; // pixels covered, summed over the polygons

    int vertexCount() const
    {
        int n = 0;
        for (const Polygon& p : polygons)
            for (const Contour& c : p.contours)
                n += static_cast<int>(c.size());
        return n;
    }
};

inline double onGrid(double v) { return std::round(v * 256.0) / 256.0; }

inline double signedArea(const Contour& c)
{
    double a = 0;
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
        a += (c[j].x + c[i].x) * (c[j].y - c[i].y);
    return a / 2;
}

class Generator {
public:
    explicit Generator(uint32_t seed) : random_(seed) {}

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

    Polygon coloured(std::vector<Contour> contours)
    {
        Polygon p{std::move(contours), 0, 0, 0};
        p.r = static_cast<uint8_t>(random_());
        p.g = static_cast<uint8_t>(random_());
        p.b = static_cast<uint8_t>(random_());
        return p;
    }

private:
    std::mt19937 random_;
};

inline Contour ellipse(double cx, double cy, double rx, double ry, int segments, bool clockwise)
{
    Contour c;
    for (int i = 0; i < segments; ++i) {
        const double t = 2 * std::numbers::pi * i / segments * (clockwise ? 1 : -1);
        c.push_back({onGrid(cx + rx * std::cos(t)), onGrid(cy + ry * std::sin(t))});
    }
    return c;
}

// Stars of 5 to 12 points and radii up to maxRadius inside size x size.
inline PolygonSet stars(int count, double size, double maxRadius, uint32_t seed)
{
    Generator gen(seed);
    PolygonSet set{"stars", {}, 0};
    for (int k = 0; k < count; ++k) {
        const int points = static_cast<int>(gen.uniform(5, 13));
        const double outer = gen.uniform(maxRadius / 5, maxRadius), inner = outer * gen.uniform(0.3, 0.6);
        const double cx = gen.uniform(outer, size - outer), cy = gen.uniform(outer, size - outer);
        const double turn = gen.uniform(0, 2 * std::numbers::pi);
        Contour c;
        for (int i = 0; i < 2 * points; ++i) {
            const double a = turn + std::numbers::pi * i / points;
            const double r = i % 2 ? inner : outer;
            c.push_back({onGrid(cx + r * std::cos(a)), onGrid(cy + r * std::sin(a))});
        }
        set.area += std::abs(signedArea(c));
        set.polygons.push_back(gen.coloured({c}));
    }
    return set;
}

// Letter-sized shapes with holes: rings ("o"), rounded boxes with a slot
// ("D"-like) and a curved band ("s"-like), flattened finely as glyph
// outlines are.
inline PolygonSet glyphs(int count, double size, double glyphSize, uint32_t seed)
{
    Generator gen(seed);
    PolygonSet set{"glyphs", {}, 0};
    for (int k = 0; k < count; ++k) {
        const double h = gen.uniform(glyphSize / 2, glyphSize), w = h * gen.uniform(0.5, 0.9);
        const double cx = gen.uniform(w, size - w), cy = gen.uniform(h, size - h);
        std::vector<Contour> contours;
        switch (k % 3) {
        case 0: {
            contours.push_back(ellipse(cx, cy, w / 2, h / 2, 48, true));
            contours.push_back(ellipse(cx, cy, w / 2 * 0.6, h / 2 * 0.7, 40, false));
            break;
        }
        case 1: {
            Contour outer, inner;
            const double x0 = cx - w / 2, y0 = cy - h / 2;
            outer.push_back({onGrid(x0), onGrid(y0)});
            for (int i = 0; i <= 24; ++i) {
                const double a = -std::numbers::pi / 2 + std::numbers::pi * i / 24;
                outer.push_back({onGrid(cx + w / 2 * std::cos(a)), onGrid(cy + h / 2 * std::sin(a))});
            }
            outer.push_back({onGrid(x0), onGrid(y0 + h)});
            const double t = w * 0.18;
            for (int i = 24; i >= 0; --i) {
                const double a = -std::numbers::pi / 2 + std::numbers::pi * i / 24;
                inner.push_back({onGrid(cx + (w / 2 - t) * std::cos(a)), onGrid(cy + (h / 2 - t) * std::sin(a))});
            }
            inner.push_back({onGrid(x0 + t), onGrid(y0 + t)});
            inner.push_back({onGrid(x0 + t), onGrid(y0 + h - t)});
            // Reversed so that it runs against the outer contour.
            contours.push_back(outer);
            contours.push_back(Contour(inner.rbegin(), inner.rend()));
            break;
        }
        default: {
            // A band along a sine: one contour out along one side, back along the other.
            Contour band;
            const double t = w * 0.12;
            for (int i = 0; i <= 32; ++i) {
                const double u = static_cast<double>(i) / 32;
                band.push_back({onGrid(cx + w / 2 * std::sin(u * 2 * std::numbers::pi) - t),
                                onGrid(cy - h / 2 + h * u)});
            }
            for (int i = 32; i >= 0; --i) {
                const double u = static_cast<double>(i) / 32;
                band.push_back({onGrid(cx + w / 2 * std::sin(u * 2 * std::numbers::pi) + t),
                                onGrid(cy - h / 2 + h * u)});
            }
            contours.push_back(band);
        }
        }
        double area = 0;
        for (const Contour& c : contours)
            area += signedArea(c);
        set.area += std::abs(area);
        set.polygons.push_back(gen.coloured(std::move(contours)));
    }
    return set;
}

// Pen-like polylines of 200 points: a drift with letter-sized loops.
inline std::vector<Vertex> penPath(Generator& gen, double size)
{
    const double scale = size / 1024;
    const double x0 = gen.uniform(20, size - 320 * scale), y0 = gen.uniform(40 * scale, size - 40 * scale);
    const double f = gen.uniform(0.045, 0.07), phase = gen.uniform(0, 6.28);
    std::vector<Vertex> points;
    for (int i = 0; i < 200; ++i) {
        const double t = i;
        points.push_back({x0 + scale * (1.5 * t + 12 * std::sin(f * 2 * t + phase)),
                          y0 + scale * 22 * std::sin(f * 2.1 * t + phase * 0.7)});
    }
    return points;
}

// Collects an outline as contours.
class ContourSink final : public qz::OutlineSink {
public:
    std::vector<Contour> contours;
    void moveTo(double x, double y) override { contours.push_back({{onGrid(x), onGrid(y)}}); }
    void lineTo(double x, double y) override { contours.back().push_back({onGrid(x), onGrid(y)}); }
};

// Outlines of pen strokes (round caps and joins), widths 2 to 8 pixels.
inline PolygonSet strokeOutlines(int count, double size, uint32_t seed)
{
    Generator gen(seed);
    PolygonSet set{"stroke outlines", {}, 0};
    for (int k = 0; k < count; ++k) {
        qz::StrokePath path;
        path.width = gen.uniform(2, 8);
        const auto points = penPath(gen, size);
        path.start(points[0].x, points[0].y, 1.0);
        for (size_t i = 1; i < points.size(); ++i)
            path.add(points[i].x, points[i].y, 1.0);
        ContourSink sink;
        path.outline(sink);
        // The band overlaps itself, so its area is estimated as length x width.
        double length = 0;
        for (size_t i = 1; i < points.size(); ++i)
            length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        set.area += length * path.width;
        set.polygons.push_back(gen.coloured(std::move(sink.contours)));
    }
    return set;
}

// ---- fills ----

// Ours: the rasteriser and span blenders into a buffer of format 5 (B, G, R,
// A), clip = the whole buffer.
class OurFill {
public:
    OurFill(uint8_t* pixels, int width, int height, int stride) : target_{pixels, stride, width, height, 5}
    {
        rasterizer_.setClip(0, 0, width - 1, height - 1);
    }
    void fill(const Polygon& p)
    {
        for (const Contour& c : p.contours) {
            rasterizer_.moveToPixel(c[0].x, c[0].y);
            for (size_t i = 1; i < c.size(); ++i)
                rasterizer_.lineToPixel(c[i].x, c[i].y);
        }
        qz::fillShape(rasterizer_, target_, {p.b, p.g, p.r, 255}, nullptr);
    }

private:
    qz::PixelTarget target_;
    qz::Rasterizer rasterizer_;
};

// AGG: rasterizer_scanline_aa, scanline_u8 and renderer_scanline_aa_solid
// into the same B, G, R, A layout.
class AggFill {
public:
    using PixelFormat = agg::pixfmt_bgra32;
    using Base = agg::renderer_base<PixelFormat>;

    AggFill(uint8_t* pixels, int width, int height, int stride)
        : buffer_(pixels, width, height, stride), format_(buffer_), base_(format_), solid_(base_)
    {
        rasterizer_.filling_rule(agg::fill_non_zero);
    }
    void fill(const Polygon& p)
    {
        rasterizer_.reset();
        for (const Contour& c : p.contours) {
            rasterizer_.move_to_d(c[0].x, c[0].y);
            for (size_t i = 1; i < c.size(); ++i)
                rasterizer_.line_to_d(c[i].x, c[i].y);
        }
        solid_.color(agg::rgba8(p.r, p.g, p.b, 255));
        agg::render_scanlines(rasterizer_, scanline_, solid_);
    }

private:
    agg::rendering_buffer buffer_;
    PixelFormat format_;
    Base base_;
    agg::renderer_scanline_aa_solid<Base> solid_;
    agg::rasterizer_scanline_aa<> rasterizer_;
    agg::scanline_u8 scanline_;
};

} // namespace workloads
