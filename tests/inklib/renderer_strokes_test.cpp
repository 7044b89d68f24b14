// Drawing strokes, polylines and polygons through the renderer: widths from
// thickness, pressure and the pressure factor, halos, transformed strokes,
// ink ranges, hostile values, and restore recording.
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ink_model.h"
#include "inklib/pixel_buffer.h"
#include "qz.h"
#include "renderer.h"

using testing_support::makeRenderer;
using testing_support::PixelBuffer;

namespace {

struct Point {
    int x, y, p = 1;
};

qz::InkStroke makeStroke(std::initializer_list<Point> points, double thicknessMm, int maxPressure = 1)
{
    qz::InkStroke s;
    for (const Point& p : points)
        s.points.push_back({int16_t(p.x), int16_t(p.y), 0, int16_t(p.p)});
    s.setThickness(thicknessMm);
    s.maxPressure = int16_t(maxPressure);
    s.alpha = 255;
    s.red = s.green = s.blue = 255;
    return s;
}

// White ink on a black format 5 buffer of 100 x 100, scale 1 (one pixel per
// millimetre with the identity stroke transform).
struct Canvas {
    testing_support::RendererHandle renderer = makeRenderer(5);
    PixelBuffer buffer{5, 100, 100};

    Canvas() { buffer.bind(renderer.get()); }
    QzRenderer* r() { return renderer.get(); }
    qz::Renderer& cpp() { return *static_cast<qz::Renderer*>(renderer.get()); }

    // Covered area in pixels, from the blue byte.
    double area()
    {
        double sum = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                sum += buffer.byte(x, y, 0) / 255.0;
        return sum;
    }
    bool blank()
    {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                for (int i = 0; i < 3; ++i)
                    if (buffer.byte(x, y, i) != 0)
                        return false;
        return true;
    }
    void render(const qz::InkStroke& s, int first = 0, int last = -1) { qzInkStrokeRender(&s, first, last, r()); }
};

constexpr double kPi = std::numbers::pi;

TEST(RendererStrokes, WidthFromThicknessPressureAndFactor)
{
    const struct {
        const char* name;
        std::initializer_list<Point> points;
        double thickness;
        int maxPressure;
        double factor;
        double area;
    } cases[] = {
        // One point: a dot of radius thickness / 2 * factor, whatever the pressure.
        {"dot", {{50, 50, 1}}, 10.0, 1, 1.0, kPi * 25},
        {"dot, factor 2", {{50, 50, 1}}, 10.0, 1, 2.0, kPi * 100},
        {"dot, low pressure", {{50, 50, 3}}, 10.0, 300, 1.0, kPi * 25},
        // Two points at full pressure: a capsule 1.25 times as wide.
        {"capsule", {{20, 50, 1}, {60, 50, 1}}, 8.0, 1, 1.0, 40 * 10 + kPi * 25},
        {"capsule at max pressure", {{20, 50, 400}, {60, 50, 400}}, 8.0, 400, 1.0, 40 * 10 + kPi * 25},
        {"capsule, zero pressure", {{20, 50, 0}, {60, 50, 0}}, 8.0, 400, 1.0, 40 * 4 + kPi * 4},
        {"capsule, factor", {{20, 50, 1}, {60, 50, 1}}, 8.0, 1, 0.5, 40 * 5 + kPi * 6.25},
        // A maximum pressure of 0 or below counts as 1 instead of making every
        // width infinite, or negative and the stroke invisible.
        {"max pressure 0", {{20, 50, 1}, {60, 50, 1}}, 8.0, 0, 1.0, 40 * 10 + kPi * 25},
        {"max pressure negative", {{20, 50, 1}, {60, 50, 1}}, 8.0, -1, 1.0, 40 * 10 + kPi * 25},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        qzRendererSetPressureFactor(canvas.r(), c.factor);
        canvas.render(makeStroke(c.points, c.thickness, c.maxPressure));
        // Arcs are polygons within 0.125 pixel of the circle, so a little area is lost.
        EXPECT_NEAR(canvas.area(), c.area, c.area * 0.04) << c.name;
        EXPECT_TRUE(canvas.buffer.guardsIntact());
    }
}

TEST(RendererStrokes, HostileValuesDrawNothing)
{
    const qz::InkStroke line = makeStroke({{20, 50, 1}, {60, 50, 1}}, 4.0);
    qz::InkStroke negative = line;
    negative.thickness = -512;
    qz::InkStroke zero = line;
    zero.thickness = 0;
    const struct {
        const char* name;
        const qz::InkStroke* stroke;
        int first, last;
        double scale, factor;
        bool halo; // the halo, two pixels wider, is not empty either
    } cases[] = {
        {"last before first", &line, 1, 0, 1.0, 1.0, false},
        {"first beyond the points", &line, 5, -1, 1.0, 1.0, false},
        {"negative thickness", &negative, 0, -1, 1.0, 1.0, false},
        {"zero thickness", &zero, 0, -1, 1.0, 1.0, true},
        {"zero scale", &line, 0, -1, 0.0, 1.0, false},
        {"negative scale", &line, 0, -1, -1.0, 1.0, false},
        {"NaN scale", &line, 0, -1, NAN, 1.0, false},
        {"infinite scale", &line, 0, -1, INFINITY, 1.0, false},
        {"zero pressure factor", &line, 0, -1, 1.0, 0.0, false},
        {"negative pressure factor", &line, 0, -1, 1.0, -2.0, false},
        {"NaN pressure factor", &line, 0, -1, 1.0, NAN, false},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        qzRendererSetScale(canvas.r(), c.scale);
        qzRendererSetPressureFactor(canvas.r(), c.factor);
        canvas.render(*c.stroke, c.first, c.last);
        EXPECT_TRUE(canvas.blank()) << c.name;
        qzInkStrokeRenderSelected(c.stroke, c.first, c.last, canvas.r(), 255, 9, 9, 9);
        EXPECT_EQ(canvas.blank(), !c.halo) << c.name;
        EXPECT_TRUE(canvas.buffer.guardsIntact()) << c.name;
    }

    // A stroke without points, and indices past the end, are safe too.
    Canvas canvas;
    qz::InkStroke empty;
    canvas.render(empty);
    canvas.render(line, -3, 99);
    EXPECT_FALSE(canvas.blank()) << "the range is limited to the stroke";
}

TEST(RendererStrokes, StrokeColourStaysAndEdgesOfTheClipAreKept)
{
    Canvas canvas;
    qzRendererSetColor(canvas.r(), 255, 1, 2, 3);
    qz::InkStroke row = makeStroke({{-20, 0}, {50, 0}}, 6.0);
    qz::InkStroke column = makeStroke({{0, 50}, {0, -20}}, 6.0);
    column.red = row.red = 10;
    column.green = row.green = 20;
    column.blue = row.blue = 30;
    canvas.render(column);
    canvas.render(row);
    // The stroke runs along row 0 and column 0, which the clip leaves out.
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(canvas.buffer.byte(i, 0, 2), 0) << i;
        EXPECT_EQ(canvas.buffer.byte(0, i, 2), 0) << i;
    }
    EXPECT_EQ(canvas.buffer.byte(20, 1, 2), 10);
    // The renderer keeps the stroke's colour.
    qzRendererFillBox(canvas.r(), 90, 90, 95, 95);
    EXPECT_EQ(canvas.buffer.byte(92, 92, 0), 30);
    EXPECT_EQ(canvas.buffer.byte(92, 92, 1), 20);
    EXPECT_EQ(canvas.buffer.byte(92, 92, 2), 10);
}

// Rows of column 50 painted in red (byte 2), for a horizontal stroke at y 40.
std::vector<int> redColumn(Canvas& canvas)
{
    std::vector<int> column;
    for (int y = 34; y < 47; ++y)
        column.push_back(canvas.buffer.byte(50, y, 2));
    return column;
}

TEST(RendererStrokes, HighlightIsAHaloTwoPixelsWider)
{
    // Thickness 4 at full pressure: the stroke is 2.5 pixels to each side of
    // y 40; the halo is 3 (its weight is p / max, no 1.25).
    const qz::InkStroke s = makeStroke({{10, 40, 8}, {90, 40, 8}}, 4.0, 8);
    {
        Canvas canvas;
        qzInkStrokeRenderHighlighted(&s, 0, -1, canvas.r(), 255, 200, 0, 0);
        EXPECT_EQ(redColumn(canvas), (std::vector<int>{0, 0, 0, 200, 200, 200, 200, 200, 200, 0, 0, 0, 0}));
        EXPECT_EQ(canvas.buffer.byte(50, 40, 0), 0) << "no stroke inside";
    }
    {
        Canvas canvas;
        qzInkStrokeRenderSelected(&s, 0, -1, canvas.r(), 255, 200, 0, 0);
        // Rows 38..41 are the white stroke; 37 and 42 are half stroke over the halo.
        EXPECT_EQ(redColumn(canvas), (std::vector<int>{0, 0, 0, 227, 255, 255, 255, 255, 227, 0, 0, 0, 0}));
    }
    {
        // Alpha 0: nothing for the halo, the stroke alone for the selection.
        Canvas halo, selected, plain;
        qzInkStrokeRenderHighlighted(&s, 0, -1, halo.r(), 256, 200, 0, 0);
        EXPECT_TRUE(halo.blank());
        qzInkStrokeRenderSelected(&s, 0, -1, selected.r(), 0, 200, 0, 0);
        plain.render(s);
        EXPECT_EQ(selected.buffer.pixels(), plain.buffer.pixels());
    }
    {
        // Half pressure: the halo is half as wide, 1.5 pixels.
        Canvas canvas;
        const qz::InkStroke light = makeStroke({{10, 40, 4}, {90, 40, 4}}, 4.0, 8);
        qzInkStrokeRenderHighlighted(&light, 0, -1, canvas.r(), 255, 200, 0, 0);
        EXPECT_EQ(redColumn(canvas), (std::vector<int>{0, 0, 0, 0, 100, 200, 200, 100, 0, 0, 0, 0, 0}));
    }
}

TEST(RendererStrokes, TransformedStrokesMatchMovedStrokes)
{
    const qz::InkStroke s = makeStroke({{10, 10, 1}, {30, 15, 1}, {40, 35, 1}, {20, 40, 1}, {15, 30, 1}}, 3.0);
    // A quarter turn and a shift: (a X + c Y + e, d X + b Y + f) = (-Y + 80, X + 5).
    const qz::AffineMap map{0.0, 0.0, -1.0, 1.0, 80.0, 5.0};
    qz::InkStroke moved = s;
    for (qz::InkPoint& p : moved.points) {
        const int16_t x = p.x;
        p.x = int16_t(-p.y + 80);
        p.y = int16_t(x + 5);
    }
    Canvas a, b;
    s.renderSelectedTransformed(0, -1, a.cpp(), 255, 200, 0, 0, map);
    moved.renderSelected(0, -1, b.cpp(), 255, 200, 0, 0);
    EXPECT_FALSE(a.blank());
    EXPECT_EQ(a.buffer.pixels(), b.buffer.pixels());

    Canvas c, d;
    s.renderTransformed(1, 3, c.cpp(), map);
    moved.render(1, 3, d.cpp());
    EXPECT_EQ(c.buffer.pixels(), d.buffer.pixels());
}

TEST(RendererStrokes, InkRangesDrawTheirPartsInOrder)
{
    qz::Ink ink;
    ink.addStroke(makeStroke({{10, 10}, {90, 10}, {90, 20}}, 2.0));
    ink.addStroke(makeStroke({{10, 30}, {50, 30}, {90, 30}, {90, 40}}, 2.0));
    ink.addStroke(makeStroke({{10, 50}, {50, 50}, {90, 50}}, 2.0));
    const struct {
        const char* name;
        QzInkRange range;
        std::vector<std::tuple<int, int, int>> parts; // stroke, first, last
    } cases[] = {
        {"whole", {0, 0, -1, -1}, {{0, 0, -1}, {1, 0, -1}, {2, 0, -1}}},
        {"middle", {1, 2, 2, 1}, {{1, 2, -1}, {2, 0, 1}}},
        {"one stroke, both ends", {1, 1, 1, 2}, {{1, 1, 2}}},
        {"last stroke past the end", {2, 1, 9, -1}, {{2, 1, -1}}},
        {"negative first stroke", {-4, 0, 0, 1}, {{0, 0, 1}}},
        {"empty", {2, 0, 1, -1}, {}},
    };
    for (const auto& c : cases) {
        Canvas viaRange, viaParts;
        qzInkRender(&ink, &c.range, viaRange.r());
        for (const auto& [stroke, first, last] : c.parts)
            viaParts.render(ink[stroke], first, last);
        EXPECT_EQ(viaRange.buffer.pixels(), viaParts.buffer.pixels()) << c.name;
    }
    Canvas all, parts;
    qzInkRender(&ink, nullptr, all.r());
    for (int i = 0; i < 3; ++i)
        parts.render(ink[i]);
    EXPECT_EQ(all.buffer.pixels(), parts.buffer.pixels());
}

TEST(RendererStrokes, PolylinesAndPolygons)
{
    Canvas canvas;
    qzRendererSetThickness(canvas.r(), 4.0);
    qzRendererSetColor(canvas.r(), 255, 255, 255, 255);
    qzRendererMoveTo(canvas.r(), 10, 20);
    qzRendererLineTo(canvas.r(), 90, 20);
    qzRendererLineEnd(canvas.r());
    // A polyline has no pressure: width 4, two pixels each side.
    EXPECT_NEAR(canvas.area(), 80 * 4 + kPi * 4, 2.0);
    // The path keeps its points: ending again paints the same pixels.
    const auto once = canvas.buffer.pixels();
    qzRendererClear(canvas.r(), 0, 0, 0, 0);
    qzRendererLineEnd(canvas.r());
    EXPECT_EQ(canvas.buffer.pixels(), once);

    // One point: a dot.
    Canvas dot;
    qzRendererSetThickness(dot.r(), 10.0);
    qzRendererSetColor(dot.r(), 255, 255, 255, 255);
    qzRendererMoveTo(dot.r(), 50, 50);
    qzRendererLineEnd(dot.r());
    EXPECT_NEAR(dot.area(), kPi * 25, 3.0);

    // A square with a square hole of the other orientation (non-zero rule),
    // at scale 2 and a translation.
    Canvas poly;
    qzRendererSetColor(poly.r(), 255, 255, 255, 255);
    qzRendererSetScale(poly.r(), 2.0);
    qzRendererSetTranslation(poly.r(), 10.0, 10.0);
    qzRendererPolygonMoveTo(poly.r(), 0, 0);
    qzRendererPolygonLineTo(poly.r(), 30, 0);
    qzRendererPolygonLineTo(poly.r(), 30, 30);
    qzRendererPolygonLineTo(poly.r(), 0, 30);
    qzRendererPolygonMoveTo(poly.r(), 10, 10);
    qzRendererPolygonLineTo(poly.r(), 10, 20);
    qzRendererPolygonLineTo(poly.r(), 20, 20);
    qzRendererPolygonLineTo(poly.r(), 20, 10);
    qzRendererPolygonRender(poly.r());
    EXPECT_DOUBLE_EQ(poly.area(), 60 * 60 - 20 * 20);
    EXPECT_EQ(poly.buffer.byte(9, 9, 0), 0);
    EXPECT_EQ(poly.buffer.byte(10, 10, 0), 255);
    EXPECT_EQ(poly.buffer.byte(15, 15, 3), 255) << "alpha byte of format 5";
    EXPECT_EQ(poly.buffer.byte(40, 40, 3), 0) << "the hole";
    int x0, y0, x1, y1;
    qzRendererGetBoundingBox(poly.r(), &x0, &y0, &x1, &y1);
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({10, 10, 70, 70}));
}

TEST(RendererStrokes, SoftAntialiasingSpreadsAPixel)
{
    Canvas canvas;
    qzRendererEnableSoftAntialiasing(canvas.r(), 1);
    qzRendererSetColor(canvas.r(), 255, 255, 255, 255);
    qzRendererPolygonMoveTo(canvas.r(), 50, 50);
    qzRendererPolygonLineTo(canvas.r(), 51, 50);
    qzRendererPolygonLineTo(canvas.r(), 51, 51);
    qzRendererPolygonLineTo(canvas.r(), 50, 51);
    qzRendererPolygonRender(canvas.r());
    // Coverage 113, 28 and 7 of 256, blended as (a * 255) >> 8.
    EXPECT_EQ(canvas.buffer.byte(50, 50, 0), 112);
    EXPECT_EQ(canvas.buffer.byte(51, 50, 0), 27);
    EXPECT_EQ(canvas.buffer.byte(51, 51, 0), 6);
    EXPECT_EQ(canvas.buffer.byte(52, 50, 0), 0);
    int x0, y0, x1, y1;
    qzRendererGetBoundingBox(canvas.r(), &x0, &y0, &x1, &y1);
    // The touched box reaches the pixel right of and below the square, plus the blur.
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({49, 49, 52, 52}));
}

// Two crossing strokes, one opaque and one translucent.
void drawTwoStrokes(QzRenderer* r)
{
    qz::InkStroke a = makeStroke({{5, 5, 1}, {60, 40, 1}, {90, 90, 1}}, 6.0);
    qz::InkStroke b = makeStroke({{90, 5, 1}, {40, 50, 1}, {5, 95, 1}}, 9.0);
    b.alpha = 120;
    b.red = 30;
    qzInkStrokeRender(&a, 0, -1, r);
    qzInkStrokeRender(&b, 0, -1, r);
}

TEST(RendererStrokes, RestoreGivesBackEveryByteInEveryFormat)
{
    for (int format = 0; format <= 6; ++format) {
        for (int soft : {0, 1}) {
            auto r = makeRenderer(format);
            PixelBuffer b(format, 100, 100);
            std::mt19937 random(format);
            for (int y = 0; y < 100; ++y)
                for (int i = 0; i < 100 * testing_support::bytesPerPixel(format); ++i)
                    b.row(y)[i] = uint8_t(random());
            b.bind(r.get());
            qzRendererEnableSoftAntialiasing(r.get(), soft);
            const auto before = b.pixels();

            qzRendererBeginRestore(r.get());
            drawTwoStrokes(r.get());
            qzRendererBeginRestore(r.get()); // extends the same log
            drawTwoStrokes(r.get());
            EXPECT_NE(b.pixels(), before);
            int x0, y0, x1, y1;
            qzRendererGetBoundingBox(r.get(), &x0, &y0, &x1, &y1);
            qzRendererEndRestore(r.get());
            EXPECT_EQ(b.pixels(), before) << "format " << format << " soft " << soft;
            // The box still tells what was drawn and is now restored.
            int e0, f0, e1, f1;
            qzRendererGetBoundingBox(r.get(), &e0, &f0, &e1, &f1);
            EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({e0, f0, e1, f1}));
            EXPECT_LT(x0, 10);
            EXPECT_GT(x1, 90);

            // Not recording any more: the next stroke stays.
            drawTwoStrokes(r.get());
            qzRendererEndRestore(r.get());
            EXPECT_NE(b.pixels(), before);
        }
    }
}

TEST(RendererStrokes, NewBufferDropsThePendingRestore)
{
    auto r = makeRenderer(4);
    PixelBuffer old(4, 100, 100);
    old.bind(r.get());
    qzRendererBeginRestore(r.get());
    drawTwoStrokes(r.get());
    const auto oldDrawn = old.pixels();

    // The caller binds another buffer (and may free the old one): playback
    // must not write into the old one.
    PixelBuffer fresh(4, 100, 100, 9);
    fresh.bind(r.get());
    const auto before = fresh.pixels();
    drawTwoStrokes(r.get()); // still recording, into the new buffer
    qzRendererEndRestore(r.get());
    EXPECT_EQ(fresh.pixels(), before);
    EXPECT_EQ(old.pixels(), oldDrawn);
    EXPECT_TRUE(static_cast<qz::Renderer*>(r.get())->restoreLog().empty());
}

} // namespace
