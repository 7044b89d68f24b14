#include "app/gui/ink_bands.h"
#include "app/gui/page_painter.h"
#include "app/gui/cairo_target.h"

#include "gui_test_support.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 260;
constexpr int kEdgeTolerance = 1;

// Small handwriting-like loops in rows over the layer, some crossing its
// edges, in a few colours: many strokes reach over band borders.
std::vector<std::vector<DevicePoint>> denseStrokes()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jitter(-1, 1);
    std::vector<std::vector<DevicePoint>> strokes;
    for (int s = 0; s < 600; ++s) {
        const int x0 = -6 + (s % 30) * 10;
        const int y0 = -4 + (s / 30) * 13;
        const int count = s % 13 == 0 ? 1 : 8 + s % 17;
        std::vector<DevicePoint>& points = strokes.emplace_back();
        for (int i = 0; i < count; ++i) {
            const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0;
            points.push_back({x0 + static_cast<int>(std::lround(12 * t + 3 * std::sin(t * 9))) + jitter(random),
                              y0 + static_cast<int>(std::lround(-9 * std::sin(t * 6.3) * (0.5 + t))) + jitter(random)});
        }
    }
    return strokes;
}

InkBatch batchOf(const std::vector<std::vector<DevicePoint>>& strokes, int reach)
{
    InkBatch batch;
    const int colours[] = {0x0000A0, 0xA0A0DD, 0xA00000, 0x202020};
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        const std::vector<DevicePoint>& points = strokes[s];
        int top = points[0].y, bottom = top;
        for (const DevicePoint& p : points) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        DevicePoint* room = batch.add(points.size(), colours[s % 4], {top - reach, bottom + 1 + reach});
        std::copy(points.begin(), points.end(), room);
    }
    return batch;
}

// The renderer's layer drawn with the split: the handed-on rows of the whole
// layer, and the layer as left behind.
struct Rendered {
    std::vector<std::uint8_t> rows;
    std::vector<std::uint8_t> layer;
};

Rendered render(const InkBatch& batch, const InkRendering& rendering, PaintSplit split)
{
    Rendered out;
    out.layer.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::size_t i = 0; i < out.layer.size(); i += 4) {
        out.layer[i] = 0;
        out.layer[i + 1] = out.layer[i + 2] = out.layer[i + 3] = 255;
    }
    out.rows.resize(out.layer.size());
    const std::size_t stride = static_cast<std::size_t>(kWidth) * 4;
    renderBatch(batch, rendering, out.layer.data(), kWidth, kHeight, {0, 0, kWidth, kHeight},
                [&](const std::uint8_t* pixels, int row) {
                    std::copy(pixels, pixels + stride, out.rows.begin() + static_cast<std::ptrdiff_t>(row * stride));
                },
                split);
    return out;
}

// Bytes that differ, and by how much at most.
struct Difference {
    std::size_t bytes = 0;
    int most = 0;
};

Difference differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    Difference d;
    for (std::size_t i = 0; i < a.size(); ++i) {
        d.bytes += a[i] != b[i];
        d.most = std::max(d.most, std::abs(a[i] - b[i]));
    }
    return d;
}

} // namespace

TEST(InkBands, RenderedInBandsEqualsRenderedWhole)
{
    const std::vector<std::vector<DevicePoint>> strokes = denseStrokes();
    const InkRendering settings[] = {{1, 1, false}, {3, 1, true}, {1, 0, false}};
    for (const InkRendering& rendering : settings) {
        const InkBatch batch = batchOf(strokes, 4 + rendering.pressureFactor / 2);
        const Rendered whole = render(batch, rendering, {1, 1});
        std::size_t inked = 0;
        for (std::size_t i = 0; i < whole.rows.size(); i += 4)
            inked += whole.rows[i] != 0;
        EXPECT_GT(inked, 5000u);
        for (const PaintSplit split : {PaintSplit{1, 7}, PaintSplit{4, 16}, PaintSplit{3, 5}}) {
            // A band's renderer sees the stroke moved by a whole number of
            // rows, which the curve fitting rounds differently now and then:
            // a few edge pixels differ by one step of a channel.
            const Rendered bands = render(batch, rendering, split);
            const Difference d = differing(bands.rows, whole.rows);
            EXPECT_LE(d.bytes * 100, inked) << "pressure " << rendering.pressureFactor << ", soft "
                                             << rendering.softAntialiasing << ", " << split.bands << " bands";
            EXPECT_LE(d.most, kEdgeTolerance) << split.bands << " bands";
            // Transparent white again where it was handed on.
            EXPECT_EQ(differing(bands.layer, whole.layer).bytes, 0u);
        }
    }
}

namespace {

const int kLineColours[] = {0x0000A0, 0xA0A0DD, 0xA00000, 0x202020};

wxColour colourOf(int rgb)
{
    return wxColour((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

// How a test line is drawn: its pen's width and colour, and whether dotted.
struct LinePen {
    int width = 1;
    int colour = 0;
    bool dotted = false;
};

using PenOf = LinePen (*)(std::size_t stroke, int width);

LinePen solidPen(std::size_t s, int width)
{
    return {width, kLineColours[s % 4], false};
}

// Widths 1 to 3 and now and then a dotted pen.
LinePen mixedPen(std::size_t s, int)
{
    return {1 + static_cast<int>(s % 3), kLineColours[s % 4], s % 11 == 5};
}

// Each polyline and its last pixel stroked on its own by the toolkit's
// graphics context, as the painter's own path does.
void strokeWithToolkit(wxDC& dc, const std::vector<std::vector<DevicePoint>>& strokes, int width, PenOf penOf)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    ASSERT_NE(gc, nullptr);
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        const LinePen pen = penOf(s, width);
        gc->SetPen(wxPen(colourOf(pen.colour), pen.width, pen.dotted ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID));
        wxGraphicsPath path = gc->CreatePath();
        const std::vector<DevicePoint>& points = strokes[s];
        if (points.size() > 1) {
            path.MoveToPoint(points[0].x, points[0].y);
            for (std::size_t i = 1; i < points.size(); ++i)
                path.AddLineToPoint(points[i].x, points[i].y);
        }
        path.MoveToPoint(points.back().x, points.back().y);
        path.AddLineToPoint(points.back().x + 1.0, points.back().y);
        gc->StrokePath(path);
    }
}

// A white image of the test's size, drawn on by `draw` through a memory
// context whose device origin is `origin`.
template <typename Draw>
wxImage drawOnImage(DevicePoint origin, Draw draw)
{
    wxBitmap bitmap(kWidth, kHeight, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetDeviceOrigin(origin.x, origin.y);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

bool sameBytes(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize()
        && std::equal(a.GetData(), a.GetData() + static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3,
                      b.GetData());
}

} // namespace

// Plain lines stroked in bands straight onto an image surface look exactly
// as the toolkit stroking each line there: the same coverage, put over the
// same pixels in the same order, whatever the bands.
TEST(InkBands, LinesStrokedInBandsEqualTheToolkitStrokingEachLine)
{
    const std::vector<std::vector<DevicePoint>> strokes = denseStrokes();
    for (const int width : {1, 2, 3}) {
        const wxImage toolkit =
            drawOnImage({0, 0}, [&](wxDC& dc) { strokeWithToolkit(dc, strokes, width, solidPen); });
        InkBatch batch;
        for (std::size_t s = 0; s < strokes.size(); ++s) {
            int top = strokes[s][0].y, bottom = top;
            for (const DevicePoint& p : strokes[s]) {
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            const int reach = width / 2 + 2;
            DevicePoint* room = batch.add(strokes[s].size(), kLineColours[s % 4], {top - reach, bottom + 1 + reach},
                                          width);
            std::copy(strokes[s].begin(), strokes[s].end(), room);
        }
        for (const PaintSplit split : {PaintSplit{1, 1}, PaintSplit{1, 9}, PaintSplit{4, 16}, PaintSplit{2, 5}}) {
            const wxImage bands = drawOnImage({0, 0}, [&](wxDC& dc) {
                cairo_surface_t* surface = imageSurfaceOf(cairoOf(dc));
                ASSERT_NE(surface, nullptr);
                cairo_surface_flush(surface);
                strokeLines(batch,
                            {cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                             cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                             cairo_image_surface_get_format(surface)},
                            split);
                cairo_surface_mark_dirty(surface);
            });
            EXPECT_TRUE(sameBytes(bands, toolkit)) << "width " << width << ", " << split.bands << " bands";
        }
    }
}

// The painter gathers the plain lines it is given on an image-backed context
// (moved by a device origin, as a part of a view is painted) and strokes them
// in bands on every core; dotted pens keep the toolkit's way. The page looks
// as the toolkit would draw it, byte for byte.
TEST(InkBands, ThePainterStrokesPlainLinesAsTheToolkitDoes)
{
    // Enough points that the painter takes threads.
    std::vector<std::vector<DevicePoint>> strokes;
    for (int round = 0; round < 3; ++round) {
        for (std::vector<DevicePoint>& s : denseStrokes())
            strokes.push_back(std::move(s));
    }
    // The painter's transform rounds page points to device points.
    const ViewTransform t;
    std::vector<std::vector<DevicePoint>> device = strokes;
    for (std::vector<DevicePoint>& s : device) {
        for (DevicePoint& p : s)
            p = t.toDevicePoint({static_cast<float>(p.x), static_cast<float>(p.y)});
    }
    for (const DevicePoint origin : {DevicePoint{0, 0}, DevicePoint{-37, 21}}) {
        for (const PenOf penOf : {solidPen, mixedPen}) {
            for (const int width : {1, 2, 3}) {
                const wxImage toolkit =
                    drawOnImage(origin, [&](wxDC& dc) { strokeWithToolkit(dc, device, width, penOf); });
                const wxImage painted = drawOnImage(origin, [&](wxDC& dc) {
                    ASSERT_NE(imageSurfaceOf(cairoOf(dc)), nullptr);
                    PagePainter painter(dc, t, false);
                    std::vector<Point> points;
                    for (std::size_t s = 0; s < strokes.size(); ++s) {
                        const LinePen pen = penOf(s, width);
                        painter.setPen(pen.colour, pen.width, pen.dotted);
                        points.clear();
                        for (const DevicePoint& p : strokes[s])
                            points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
                        painter.drawPolyline(points.data(), points.size());
                    }
                });
                EXPECT_TRUE(sameBytes(painted, toolkit))
                    << "width " << width << ", origin " << origin.x << ", " << origin.y
                    << (penOf == mixedPen ? ", mixed pens" : "");
            }
        }
    }
}

// Lines whose pixels cannot be found from their bounds on the page (a point
// that is no number, one at infinity) or that lie far beyond the surface
// while crossing it go the toolkit's way, in their turn among the gathered
// lines: the page still looks as the toolkit draws it.
TEST(InkBands, LinesTheBandsCannotPlaceKeepTheirTurn)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::vector<Point>> strokes;
    for (const std::vector<DevicePoint>& s : denseStrokes()) {
        std::vector<Point>& points = strokes.emplace_back();
        for (const DevicePoint& p : s)
            points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
        if (strokes.size() % 150 == 0) {
            strokes.push_back({{-3e7f, 100}, {3e7f, 120}});
            strokes.push_back({{20, 20}, {nan, 30}, {140, 60}});
            strokes.push_back({{10, 200}, {inf, 210}});
            strokes.push_back({{30, -5e6f}, {60, 5e6f}});
        }
    }
    const ViewTransform t;
    std::vector<std::vector<DevicePoint>> device;
    for (const std::vector<Point>& s : strokes) {
        std::vector<DevicePoint>& points = device.emplace_back();
        for (const Point& p : s)
            points.push_back(t.toDevicePoint(p));
    }
    const wxImage toolkit = drawOnImage({0, 0}, [&](wxDC& dc) { strokeWithToolkit(dc, device, 2, solidPen); });
    const wxImage painted = drawOnImage({0, 0}, [&](wxDC& dc) {
        PagePainter painter(dc, t, false);
        for (std::size_t s = 0; s < strokes.size(); ++s) {
            const LinePen pen = solidPen(s, 2);
            painter.setPen(pen.colour, pen.width, pen.dotted);
            painter.drawPolyline(strokes[s].data(), strokes[s].size());
        }
    });
    EXPECT_TRUE(sameBytes(painted, toolkit));
}
