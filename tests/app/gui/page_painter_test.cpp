/*
 * Draws known shapes on a small bitmap through PagePainter and checks the resulting pixels. Each
 * test sets up a Canvas and a ViewTransform, draws inside an inner block so that the painter is
 * gone before the bitmap is released, then reads the image back. Shapes are given in page units
 * and checked in device pixels, which are page times zoom plus offset. Rendered ink is also
 * compared with what the ink library draws by itself from the same device points.
 */
#include "app/gui/page_painter.h"

#include "gui_test_support.h"
#include "inklib/qz.h"

#include <wx/dcmemory.h>

#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using namespace quillane;
using qztest::pixel;
using qztest::Rgb;

namespace {

// A white canvas of 200 x 200 pixels that a test draws on through a painter.
class Canvas {
public:
    explicit Canvas(int w = 200, int h = 200) : bitmap_(w, h, 24)
    {
        // The background is set before Clear(), which fills with it; the tests count every pixel
        // that is not white as drawn.
        dc_.SelectObject(bitmap_);
        dc_.SetBackground(*wxWHITE_BRUSH);
        dc_.Clear();
    }
    wxDC& dc() { return dc_; }
    wxImage image()
    {
        // The bitmap has to leave the device context before it is read. Nothing can be drawn on
        // the canvas after this call, so it comes last in a test.
        dc_.SelectObject(wxNullBitmap);
        return bitmap_.ConvertToImage();
    }

private:
    wxBitmap bitmap_;
    wxMemoryDC dc_;
};

// Counts the pixels that are not white, with the area's edges included: a rectangle at y 144 and
// 12 high covers rows 144 to 155. The area must lie inside the image.
int nonWhite(const wxImage& image, const wxRect& area)
{
    int count = 0;
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x)
            count += !qztest::isWhite(pixel(image, x, y));
    return count;
}

} // namespace

TEST(PagePainter, PolylinesReachTheirLastPixel)
{
    Canvas canvas;
    ViewTransform t;
    t.zoom = 2;
    t.offsetX = 10;
    {
        PagePainter painter(canvas.dc(), t, false);
        painter.setPen(0x0000A0, 1, false);
        EXPECT_EQ(painter.penColour(), 0x0000A0);
        const Point line[] = {{0, 20}, {30, 20}};
        painter.drawPolyline(line, 2);
        // A single point must still leave a mark: (50, 50) lands at device (110, 100), checked
        // below. A count of 0 has to be accepted too.
        const Point dot[] = {{50, 50}};
        painter.drawPolyline(dot, 1);
        painter.drawPolyline(dot, 0);
    }
    const wxImage image = canvas.image();
    // Device (10, 40) to (70, 40), its end included.
    EXPECT_TRUE(qztest::near(pixel(image, 40, 40), {0, 0, 160})) << qztest::describe(pixel(image, 40, 40));
    // wxDC's own line drawing leaves out the end point, so this pixel shows that the painter adds
    // it.
    EXPECT_TRUE(qztest::near(pixel(image, 70, 40), {0, 0, 160})) << qztest::describe(pixel(image, 70, 40));
    EXPECT_TRUE(qztest::isWhite(pixel(image, 72, 40)));
    EXPECT_FALSE(qztest::isWhite(pixel(image, 110, 100)));
}

// What the ink library's renderer alone draws of the points, over white.
std::vector<std::uint8_t> rendererAlone(const std::vector<DevicePoint>& points, int w, int h)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    QzRenderer* renderer = qzCreateRenderer(4);
    qzRendererSetBuffer(renderer, pixels.data(), w * 4, w, h);
    // Starts from white with zero in the first byte of each pixel. That byte then tells how much
    // ink covers the pixel, which the caller relies on to find inked pixels.
    qzRendererClear(renderer, 0, 255, 255, 255);
    QzInkStroke* stroke = qzCreateInkStroke();
    qzInkStrokeSetColor(stroke, 255, 160, 0, 0);
    for (const DevicePoint& p : points)
        qzInkStrokeAddPoint(stroke, p.x, p.y, 1, 1);
    qzInkStrokeRender(stroke, 0, -1, renderer);
    qzInkStrokeDestroy(stroke);
    qzRendererDestroy(renderer);
    return pixels;
}

TEST(PagePainter, RenderedInkLooksAsTheRendererDrewIt)
{
    Canvas canvas;
    ViewTransform t;
    t.zoom = 2;
    const std::vector<Point> points = {{10, 10}, {50, 30}, {90, 15}};
    {
        PagePainter painter(canvas.dc(), t, true);
        painter.setPen(0xA00000, 1, false);
        painter.drawPolyline(points.data(), points.size());
        // A single point still shows.
        const Point dot[] = {{50, 75}};
        // Device (100, 150), below the 120 rows compared with the renderer, because the reference
        // image does not contain this dot.
        painter.drawPolyline(dot, 1);
    }
    const wxImage image = canvas.image();
    std::vector<DevicePoint> device;
    for (const Point& p : points)
        device.push_back(t.toDevicePoint(p));
    const std::vector<std::uint8_t> alone = rendererAlone(device, 200, 200);
    int inked = 0;
    std::set<int> coverages;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Four bytes a pixel: coverage, red, green, blue. The colours are already mixed with
            // white, so a half covered pixel has green near 127; blending it with the page a
            // second time would give about 191 and fail the tolerance of 3.
            const std::uint8_t* r = &alone[(static_cast<std::size_t>(y) * 200 + x) * 4];
            const Rgb drawn = pixel(image, x, y);
            // The ink is blended with the page once, as the renderer blends it.
            EXPECT_TRUE(qztest::near(drawn, {r[1], r[2], r[3]}, 3))
                << x << "," << y << " " << qztest::describe(drawn) << " against " << int(r[1]) << "," << int(r[2])
                << "," << int(r[3]);
            if (r[0] > 0) {
                ++inked;
                coverages.insert(r[0]);
            }
        }
    }
    EXPECT_GT(inked, 100);
    // Anti-aliased: the edges are partly covered.
    EXPECT_GT(coverages.size(), 5u);
    EXPECT_GT(nonWhite(image, wxRect(94, 144, 12, 12)), 0);
    EXPECT_EQ(nonWhite(image, wxRect(0, 160, 200, 40)), 0);
}

TEST(PagePainter, RenderedStrokesFarBeyondTheViewStayBounded)
{
    Canvas canvas;
    ViewTransform t;
    t.zoom = ViewTransform::kMaxZoom;
    {
        PagePainter painter(canvas.dc(), t, true);
        painter.setPen(0x000000, 1, false);
        // Millions of pixels across: drawn into the view alone, or as a line.
        const Point across[] = {{-5000, 0.1f}, {5000, 0.1f}};
        painter.drawPolyline(across, 2);
        const Point far[] = {{-1e6f, -1e6f}, {1e6f, 1e6f}};
        painter.drawPolyline(far, 2);
    }
    const wxImage image = canvas.image();
    // Only the horizontal line can give this many pixels, as the thin diagonal crosses these 15
    // rows in far fewer. The rows fit 0.1 times the maximum zoom, so a new kMaxZoom means moving
    // the rectangle.
    EXPECT_GT(nonWhite(image, wxRect(0, 95, 200, 15)), 100);
}

TEST(PagePainter, BoxesMarkersAndPoints)
{
    Canvas canvas;
    ViewTransform t;
    t.zoom = 2;
    {
        PagePainter painter(canvas.dc(), t, false);
        painter.setPen(0x000000, 1, false);
        painter.drawBox({5, 5, 10, 10});  // device (10, 10) to (30, 30)
        painter.drawBox({50, 50, -1, 5});  // unset: nothing
        painter.setPen(0x005500, 1, false);
        painter.drawMarker({60, 20}, 2, 3);  // a disc at device (120, 40)
        painter.drawPoint({20, 60});         // a red plus at device (40, 120)
        // drawPoint() leaves its own red in the pen, so a caller must set the pen again before
        // drawing in another colour.
        EXPECT_EQ(painter.penColour(), 0xA00000);
    }
    const wxImage image = canvas.image();
    EXPECT_TRUE(qztest::near(pixel(image, 10, 20), {0, 0, 0}));
    EXPECT_TRUE(qztest::near(pixel(image, 30, 20), {0, 0, 0}));
    EXPECT_TRUE(qztest::isWhite(pixel(image, 20, 20)));
    EXPECT_EQ(nonWhite(image, wxRect(95, 95, 20, 20)), 0);
    EXPECT_TRUE(qztest::near(pixel(image, 120, 40), {0, 85, 0}));
    EXPECT_TRUE(qztest::near(pixel(image, 120, 37), {0, 85, 0}));
    // A corner of the square around the disc: three pixels up is inked, but three up and three
    // left is not, so the marker is round.
    EXPECT_TRUE(qztest::isWhite(pixel(image, 117, 37)));
    EXPECT_TRUE(qztest::near(pixel(image, 43, 120), {160, 0, 0}));
    EXPECT_TRUE(qztest::near(pixel(image, 40, 123), {160, 0, 0}));
}

TEST(PagePainter, TextIsAnchoredByItsAlignment)
{
    Canvas canvas(300, 100);
    const ViewTransform t;
    {
        PagePainter painter(canvas.dc(), t, false);
        painter.setFont(14, L"DejaVu Sans");
        painter.setTextColour(0x000000);
        // The alignments are plain fields of the painter, read when text is drawn, so they are set
        // before drawText().
        painter.horizontalAlignment = 1;
        painter.verticalAlignment = 2;
        // Centred above (150, 60), on one line.
        painter.drawText(L"two\nwords", {150, 60});
        painter.drawText(L"", {10, 10});
    }
    const wxImage image = canvas.image();
    // Ink on both sides of x = 150 shows the centring, and none from row 61 down shows that the
    // text stands above its anchor.
    EXPECT_GT(nonWhite(image, wxRect(100, 30, 50, 30)), 0);
    EXPECT_GT(nonWhite(image, wxRect(151, 30, 50, 30)), 0);
    EXPECT_EQ(nonWhite(image, wxRect(0, 61, 300, 39)), 0);
}

TEST(PagePainter, ArrowHeadsAndArcs)
{
    Canvas canvas;
    const ViewTransform t;
    {
        PagePainter painter(canvas.dc(), t, false);
        painter.setPen(0x0000FF, 1, false);
        // Wings of 10 pixels behind the tip at (100, 50).
        painter.drawArrowHead({100, 50}, 0, 200);
        painter.drawArc({100, 140}, 40, 20, 0, 0, 3.1415927f);
        // A sweep of 0.01 radians moves the end by 0.2 pixels, so start and end may round to the
        // same place. wxDC draws a whole ellipse when they are equal; the empty area above the
        // centre, checked below, rules that out.
        painter.drawArc({100, 140}, 40, 20, 0, 0, 0.01f);
    }
    const wxImage image = canvas.image();
    EXPECT_TRUE(qztest::near(pixel(image, 95, 50), {0, 0, 255}));
    EXPECT_TRUE(qztest::isWhite(pixel(image, 104, 50)));
    // The lower half of the ellipse: through (140, 140), (100, 160), (60, 140).
    EXPECT_GT(nonWhite(image, wxRect(96, 157, 9, 6)), 0);
    EXPECT_EQ(nonWhite(image, wxRect(70, 115, 60, 15)), 0);
}

TEST(PagePainter, BackgroundCoversThePageArea)
{
    const wxImage quadrants = qztest::quadrantImage(20);
    Canvas canvas;
    ViewTransform t;
    t.zoom = 0.5;
    t.offsetX = 20;
    t.offsetY = 10;
    {
        PagePainter painter(canvas.dc(), t, false);
        // 200 x 200 page units at zoom 0.5: 100 x 100 pixels from (20, 10).
        painter.drawBackground(wxBitmap(quadrants), t.offsetX, t.offsetY, t.zoom, 200, 200);
        // An invalid bitmap stands for a page with no background and must be accepted.
        painter.drawBackground(wxBitmap(), 0, 0, 1, 10, 10);
    }
    const wxImage image = canvas.image();
    EXPECT_TRUE(qztest::near(pixel(image, 45, 35), {255, 0, 0}));
    EXPECT_TRUE(qztest::near(pixel(image, 95, 35), {0, 255, 0}));
    EXPECT_TRUE(qztest::near(pixel(image, 45, 85), {0, 0, 255}));
    EXPECT_TRUE(qztest::near(pixel(image, 95, 85), {0, 0, 0}));
    EXPECT_TRUE(qztest::isWhite(pixel(image, 125, 35)));
    EXPECT_TRUE(qztest::isWhite(pixel(image, 45, 115)));

    // Without a page size the image keeps its own pixel size.
    Canvas own;
    {
        PagePainter painter(own.dc(), t, false);
        // The zoom of 3 must have no effect here: the 20 pixel image covers (20, 10) to (39, 29),
        // and (35, 25) falls in its black quadrant. Scaled by 3, that pixel would be red and (41,
        // 31) would be covered.
        painter.drawBackground(wxBitmap(quadrants), 20, 10, 3, 0, 0);
    }
    const wxImage small = own.image();
    EXPECT_TRUE(qztest::near(pixel(small, 35, 25), {0, 0, 0}));
    EXPECT_TRUE(qztest::isWhite(pixel(small, 41, 31)));
}
