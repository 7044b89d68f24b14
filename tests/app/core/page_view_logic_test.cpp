// The page view's zoom, fit and drawing geometry, and the cursors of its
// tools.
#include "app/core/draw_geometry.h"
#include "app/core/page_tools.h"
#include "app/core/page_viewport.h"
#include "app/core/result_order.h"

#include "document/document.h"

#include <cmath>

#include <gtest/gtest.h>

#include <limits>

using namespace quillane;

TEST(DrawGeometry, FontSizeFollowsTheZoom)
{
    EXPECT_EQ(fontPointSize(30, 0.5), 15);
    EXPECT_EQ(fontPointSize(30, 0.45), 14);  // floor(13.5 + 0.5)
    // Below half a point there is no font; the smallest one stands in.
    EXPECT_EQ(fontPointSize(30, 0.001), 1);
    EXPECT_EQ(fontPointSize(1e30f, 1e3), std::numeric_limits<int>::max());
}

TEST(DrawGeometry, ArcsHaveAPointPerStep)
{
    EXPECT_EQ(arcPoints({0, 0}, 10, 10, 0, 0, 0.1f).size(), 6u);
    EXPECT_EQ(arcPoints({0, 0}, 10, 10, 0, 0, -0.1f).size(), 6u);
    // Less than a step: nothing.
    EXPECT_TRUE(arcPoints({0, 0}, 10, 10, 0, 0, 0.019f).empty());
    EXPECT_TRUE(arcPoints({0, 0}, 10, 10, 0, 0, NAN).empty());
    // A sweep of many turns costs one turn.
    EXPECT_EQ(arcPoints({0, 0}, 10, 10, 0, 0, 1e9f).size(), 315u);
    const std::vector<Point> half = arcPoints({100, 50}, 20, 10, 0, 0, 3.1415927f);
    EXPECT_NEAR(half.front().x, 120, 1e-4);
    EXPECT_NEAR(half.front().y, 50, 1e-4);
    EXPECT_NEAR(half.back().x, 80, 1e-3);
    EXPECT_NEAR(half[half.size() / 2].y, 60, 1e-2);
    // Rotated a quarter turn, the start lies below the centre.
    const std::vector<Point> turned = arcPoints({0, 0}, 20, 10, 3.1415927f / 2, 0, 1);
    EXPECT_NEAR(turned.front().x, 0, 1e-4);
    EXPECT_NEAR(turned.front().y, 20, 1e-4);
}

TEST(DrawGeometry, ArrowHeadWingsTrailTheTip)
{
    const std::array<Point, 3> head = arrowHeadPoints({100, 100}, 0, 200);
    // Wings of length 10 at pi - pi/8 and its mirror.
    EXPECT_NEAR(head[0].x, 100 - 10 * std::cos(0.3926991), 1e-3);
    EXPECT_NEAR(head[0].y, 100 + 10 * std::sin(0.3926991), 1e-3);
    EXPECT_NEAR(head[1].x, head[0].x, 1e-3);
    EXPECT_NEAR(head[1].y, 100 - 10 * std::sin(0.3926991), 1e-3);
    EXPECT_EQ(head[2], (Point{100, 100}));
}

TEST(DrawGeometry, Markers)
{
    using S = DeviceSegment;
    EXPECT_EQ(markerSegments(0, {10, 20}, 3), (std::vector<S>{{{7, 20}, {14, 20}}, {{10, 17}, {10, 24}}}));
    EXPECT_EQ(markerSegments(1, {10, 20}, 3), (std::vector<S>{{{7, 17}, {14, 24}}, {{7, 23}, {14, 16}}}));
    // A disc of size 3: rows 19..21 full, then rows 18 and 22 one pixel
    // narrower at each end, then 17 and 23 two pixels.
    EXPECT_EQ(markerSegments(2, {10, 20}, 3), (std::vector<S>{{{7, 19}, {14, 19}}, {{7, 20}, {14, 20}},
                                                              {{7, 21}, {14, 21}}, {{8, 18}, {13, 18}},
                                                              {{8, 22}, {13, 22}}, {{9, 17}, {12, 17}},
                                                              {{9, 23}, {12, 23}}}));
    EXPECT_TRUE(markerSegments(3, {10, 20}, 3).empty());
    EXPECT_TRUE(markerSegments(7, {10, 20}, 3).empty());
    EXPECT_EQ(markerCircle({10, 20}, 3), (IntRect{7, 17, 7, 7}));
}

TEST(DrawGeometry, RenderedInkStaysWithinTheView)
{
    const IntRect layer = inkLayerArea({0, 0, 800, 600});
    EXPECT_EQ(layer, (IntRect{-4, -4, 808, 608}));
    // A single point: 10 x 10 pixels around it.
    StrokeBitmap b = planStrokeBitmap({100, 100, 1, 1}, layer);
    EXPECT_TRUE(b.render);
    EXPECT_EQ(b.area, (IntRect{96, 96, 10, 10}));
    // A stroke far larger than the view reaches the whole layer and no more.
    b = planStrokeBitmap({-5000, -5000, 20000, 20000}, layer);
    EXPECT_TRUE(b.render);
    EXPECT_EQ(b.area, layer);
    // Outside the view: nothing to draw.
    b = planStrokeBitmap({900, 100, 10, 10}, layer);
    EXPECT_FALSE(b.visible);
    // Points beyond 16 bits from the layer's origin: a polyline instead.
    b = planStrokeBitmap({-100000, 10, 100100, 10}, layer);
    EXPECT_TRUE(b.visible);
    EXPECT_FALSE(b.render);
    b = planStrokeBitmap({std::numeric_limits<int>::max() - 5, 10, std::numeric_limits<int>::max(), 10}, layer);
    EXPECT_FALSE(b.visible);
}

TEST(DrawGeometry, RenderedPixelsGiveBackTheInkColourAndItsCoverage)
{
    // Untouched, fully covered, and ink (160, 0, 0) at a coverage of 79
    // blended over white as the renderer leaves it.
    const std::uint8_t argb[] = {0, 255, 255, 255, 255, 160, 0, 10, 79, 225, 176, 176};
    std::uint8_t rgb[9];
    std::uint8_t alpha[3];
    splitRenderedPixels(argb, 3, rgb, alpha);
    EXPECT_EQ((std::vector<int>{alpha[0], alpha[1], alpha[2]}), (std::vector<int>{0, 255, 79}));
    EXPECT_EQ((std::vector<int>{rgb[3], rgb[4], rgb[5]}), (std::vector<int>{160, 0, 10}));
    EXPECT_NEAR(rgb[6], 158, 2);
    EXPECT_NEAR(rgb[7], 0, 2);
    // Drawn on white with its coverage, it gives the blend back.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(255 + (rgb[6 + c] - 255) * 79 / 255.0, argb[9 + c], 1.0);

    std::uint32_t premultiplied[3];
    premultiplyRenderedPixels(argb, 3, premultiplied);
    EXPECT_EQ(premultiplied[0], 0u);
    EXPECT_EQ(premultiplied[1], 0xFFA0000Au);
    // 160 x 79 / 255 is 49.6; over white it gives the blend back.
    EXPECT_EQ(premultiplied[2], 0x4F310000u);
}

// Each point in turn holds the extremes, or the one coordinate that is not
// finite, at every place of a short run of points (the quick path takes
// points four at a time).
TEST(DrawGeometry, BoundsOfPointsThatAreAllFinite)
{
    EXPECT_EQ(finiteBounds(nullptr, 0), std::nullopt);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t count = 1; count <= 9; ++count) {
        for (std::size_t at = 0; at < count; ++at) {
            std::vector<Point> points;
            for (std::size_t i = 0; i < count; ++i)
                points.push_back({static_cast<float>(i % 3), 10.0f + static_cast<float>(i % 2)});
            points[at] = {-7.5f, 40.25f};
            PointBounds expected{{-7.5f, 40.25f}, {-7.5f, 40.25f}};
            for (const Point p : points)
                expected = {{std::min(expected.low.x, p.x), std::min(expected.low.y, p.y)},
                            {std::max(expected.high.x, p.x), std::max(expected.high.y, p.y)}};
            EXPECT_EQ(finiteBounds(points.data(), count), expected) << count << " points, extreme at " << at;
            for (const Point odd : {Point{nan, 1}, Point{1, nan}, Point{inf, 1}, Point{1, -inf}}) {
                std::vector<Point> withOdd = points;
                withOdd[at] = odd;
                EXPECT_EQ(finiteBounds(withOdd.data(), count), std::nullopt) << count << " points, odd at " << at;
            }
        }
    }
}

namespace {

void addStroke(Page& page, std::initializer_list<Point> points)
{
    Stroke s;
    for (Point p : points)
        s.addPoint(p);
    page.strokes.append(s);
}

} // namespace

TEST(PageViewport, EmptyPageHasNoContentAndNoOffsets)
{
    PageViewport view;
    view.transform.zoom = 3;
    view.transform.offsetX = 40;
    const Page page;
    for (const bool fit : {false, true}) {
        view.zoomFit = fit;
        const FloatBox box = view.contentBox(page, {}, {});
        EXPECT_TRUE(box.isUnset());
        view.relayout(box, {}, 800, 600);
        EXPECT_EQ(view.transform.offsetX, 0);
        EXPECT_EQ(view.transform.offsetY, 0);
        EXPECT_EQ(view.transform.zoom, 3);
    }
}

TEST(PageViewport, ZoomFitShowsTheInkWithItsMargins)
{
    Page page;
    addStroke(page, {{100, 100}, {300, 200}});
    page.script.append(ScriptLine(L"AddActiveBox", L"0 0 1000 1000"));
    page.script.append(ScriptLine(L"AddCharacter", L"90 90 20 20 a 1"));
    PageViewport view;
    view.zoomFit = true;
    // Behaviour 0: the layout box with its active boxes.
    EXPECT_EQ(view.contentBox(page, {}, {}), (FloatBox{0, 0, 1000, 1000}));
    // Behaviour 1: the ink and the layout objects other than active boxes.
    FitSettings behaviour;
    behaviour.zoomFitBehaviour = 1;
    EXPECT_EQ(view.contentBox(page, behaviour, {}), (FloatBox{90, 90, 210, 110}));
    behaviour.leftMargin = 10;
    behaviour.bottomMargin = 50;
    EXPECT_EQ(view.contentBox(page, behaviour, {}), (FloatBox{69, 90, 231, 165}));
    // Without layout, the strokes.
    Page ink;
    addStroke(ink, {{100, 100}, {300, 200}});
    EXPECT_EQ(view.contentBox(ink, {}, {}), (FloatBox{100, 100, 200, 100}));
    // A background joins the box at the page origin, even of no size.
    EXPECT_EQ(view.contentBox(ink, {}, {true, 0, 0}), (FloatBox{0, 0, 300, 200}));
    view.zoomFit = false;
    EXPECT_EQ(view.contentBox(ink, {}, {true, 2100, 2970}), (FloatBox{0, 0, 2100, 2970}));

    view.zoomFit = true;
    view.relayout({100, 100, 200, 100}, {}, 800, 600);
    EXPECT_FLOAT_EQ(static_cast<float>(view.transform.zoom), 789.0f / 200.0f);
    EXPECT_EQ(view.fitCentre, (Point{200, 150}));
    // The box's left edge lands on the margin.
    EXPECT_EQ(view.transform.toDeviceX(100), 5);
}

TEST(PageViewport, ZoomFitOffReturnsToTheTransformBeforeIt)
{
    PageViewport view;
    view.transform.zoom = 2.5;
    view.transform.offsetX = 7;
    view.setZoomFit(true);
    view.relayout({0, 0, 100, 100}, {}, 400, 300);
    EXPECT_NE(view.transform.zoom, 2.5);
    view.setZoomFit(false);
    EXPECT_EQ(view.transform.zoom, 2.5);
    EXPECT_EQ(view.transform.offsetX, 7);
    EXPECT_FALSE(view.zoomFit);
}

TEST(PageViewport, ZoomingLeavesBothFitModesWithinTheLimits)
{
    PageViewport view;
    view.zoomFit = true;
    view.fitBackground = true;
    view.zoomBy(true, 2);
    EXPECT_EQ(view.transform.zoom, 2);
    EXPECT_FALSE(view.zoomFit);
    EXPECT_FALSE(view.fitBackground);
    for (int i = 0; i < 100; ++i)
        view.zoomBy(true, 2);
    EXPECT_EQ(view.transform.zoom, ViewTransform::kMaxZoom);
    for (int i = 0; i < 100; ++i)
        view.zoomBy(false, 2);
    EXPECT_EQ(view.transform.zoom, ViewTransform::kMinZoom);
    EXPECT_TRUE(std::isfinite(view.transform.toPage({10, 10}).x));
}

TEST(PageViewport, StoredZoomFactorsThatWouldShrinkThePageGiveWayToTheDefault)
{
    // As stored, the value read, and what the tools and the wheel use.
    const struct {
        double stored;
        double tool;
        double wheel;
    } cases[] = {
        {2.0, 2.0, 2.0},
        {1.01, 1.01, 1.01},
        {1.0, 1.5, 1.0},
        {0.5, 1.5, 0.5},
        {0.0, 1.5, 1.5},  // "abc" reads as 0
        {-3.0, 1.5, 1.5},
        {std::numeric_limits<double>::quiet_NaN(), 1.5, 1.5},
        {std::numeric_limits<double>::infinity(), 1.5, 1.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toolZoomFactor(c.stored), c.tool) << c.stored;
        EXPECT_EQ(wheelZoomFactor(c.stored), c.wheel) << c.stored;
    }
}

TEST(PageViewport, ZoomAtBringsThePointToTheCentre)
{
    PageViewport view;
    view.transform.offsetX = 10;
    view.transform.offsetY = 20;
    // Device (110, 120) is page (100, 100).
    view.zoomAt(true, {110, 120}, 2, 800, 600);
    EXPECT_EQ(view.transform.zoom, 2);
    EXPECT_EQ(view.transform.toDevicePoint({100, 100}), (DevicePoint{400, 300}));
}

TEST(PageViewport, BackgroundFitCentresTheBackground)
{
    PageViewport view;
    view.zoomFit = true;
    view.fitBackground = true;
    view.relayout({0, 0, 2100, 2970}, {true, 2100, 2970}, 400, 600);
    EXPECT_FLOAT_EQ(static_cast<float>(view.transform.zoom), 389.0f / 2100.0f);
    EXPECT_EQ(view.transform.offsetX, (400 - static_cast<int>(2100 * view.transform.zoom + 0.5) - 1) / 2);
    // A content box too large for the window keeps its corner a margin in.
    PageViewport big;
    big.zoomFit = true;
    big.fitBackground = true;
    big.relayout({0, 0, 1000, 1000}, {}, 400, 300);
    EXPECT_EQ(big.transform.offsetX, 5);
    EXPECT_EQ(big.transform.offsetY, 5);
}

TEST(ToolCursors, EachToolShowsItsCursor)
{
    const std::vector<ToolCursor> expected = {
        ToolCursor::OpenHand, ToolCursor::ZoomIn,        ToolCursor::ZoomOut,   ToolCursor::Cross,
        ToolCursor::NoEntry,  ToolCursor::NoEntry,       ToolCursor::Pencil,    ToolCursor::Eraser,
        ToolCursor::VerticalSpace, ToolCursor::WordSpace, ToolCursor::Crosshair, ToolCursor::Arrow,
    };
    for (int tool = 0; tool < kPageToolCount; ++tool)
        EXPECT_EQ(cursorForTool(static_cast<PageTool>(tool)), expected[tool]) << tool;
}

TEST(ResultDrawOrder, SelectedResultComesLastAndLaterOnesAreLeftOut)
{
    struct Case {
        std::size_t count;
        long selected;
        std::vector<std::size_t> order;
    };
    const Case cases[] = {
        {3, -1, {0, 1, 2}},
        {3, 0, {0}},
        {3, 1, {0, 1}},
        {3, 2, {0, 1, 2}},
        {0, -1, {}},
        // A tree still listing a gone page's results.
        {2, 2, {0, 1}},
        {0, 5, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quillane::resultDrawOrder(c.count, c.selected), c.order) << c.count << " " << c.selected;
}
