/*
 * Checks the mapping between page coordinates and device pixels. Going to the device, a value is
 * scaled by the zoom, moved by the offset, rounded and held to the range of int; going back, it is
 * divided without rounding. Centring works from the current zoom, so the zoom has to be settled
 * before the offsets, and fitInside does both for a client area less an inset.
 */
#include "document/view_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quillane;

TEST(ViewTransform, StartsAtIdentityWithAMargin)
{
    const ViewTransform t;
    EXPECT_EQ(t.offsetX, 0);
    EXPECT_EQ(t.offsetY, 0);
    EXPECT_EQ(t.zoom, 1.0);
    // This margin enters the fitting results below: 800 pixels less 5 on both sides and less 1
    // leave 789.
    EXPECT_EQ(t.margin, 5);
}

TEST(ViewTransform, MapsCoordinatesByTruncationAfterAddingAHalf)
{
    struct Case {
        float v;
        double zoom;
        int offset;
        int expected;
    };
    // With zoom 2 and offset -3, 2.25 becomes 4.5, plus a half 5, less 3 gives 2. The huge values
    // must stop at the limits of int, since converting an out-of-range floating value to int is
    // undefined in C++.
    const std::vector<Case> cases = {
        {-0.7f, 1, 0, 0},   // int(-0.2) truncates to 0
        {0.7f, 1, 0, 1},
        {-1.7f, 1, 0, -1},
        {10, 2, 5, 25},
        {2.25f, 2, -3, 2},
        {1e30f, 1, 0, std::numeric_limits<int>::max()},
        {-1e30f, 1, 0, std::numeric_limits<int>::min()},
        {1e9f, 3, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        ViewTransform t;
        t.zoom = c.zoom;
        t.offsetX = c.offset;
        t.offsetY = c.offset;
        EXPECT_EQ(t.toDeviceX(c.v), c.expected) << c.v;
        EXPECT_EQ(t.toDeviceY(c.v), c.expected) << c.v;
    }
    ViewTransform t;
    t.offsetX = 10;
    t.offsetY = 20;
    EXPECT_EQ(t.toDevicePoint({1, 2}), (DevicePoint{11, 22}));
}

TEST(ViewTransform, BoxBecomesTheInclusiveDeviceRectangle)
{
    struct Case {
        FloatBox box;
        double zoom;
        int offsetX, offsetY;
        IntRect expected;
    };
    // Both corner pixels belong to the rectangle, so its size is their difference plus one:
    // corners at 0 and 20 give 21, and a box of no extent still covers one pixel.
    const std::vector<Case> cases = {
        {{0, 0, 10, 10}, 2, 0, 0, {0, 0, 21, 21}},
        {{1, 2, 3, 4}, 1, 10, 20, {11, 22, 4, 5}},
        {{5, 5, 0, 0}, 1, 0, 0, {5, 5, 1, 1}},
        {{0, 0, 10, 10}, -1, 0, 0, {-9, -9, 10, 10}},  // corners are ordered; -9.5 truncates to -9
    };
    for (const Case& c : cases) {
        ViewTransform t;
        t.zoom = c.zoom;
        t.offsetX = c.offsetX;
        t.offsetY = c.offsetY;
        EXPECT_EQ(t.toDevice(c.box), c.expected);
    }
}

TEST(ViewTransform, DevicePointsGoBackToPagePoints)
{
    ViewTransform t;
    t.zoom = 2;
    t.offsetX = 10;
    t.offsetY = -4;
    EXPECT_EQ(t.toPage({30, 6}), (Point{10, 5}));
    EXPECT_EQ(t.toPage({11, -4}), (Point{0.5f, 0}));
    // The box of two device points in either order.
    EXPECT_EQ(t.toPageBox({30, 16}, {10, 6}), (FloatBox{0, 5, 10, 5}));
    EXPECT_EQ(t.toPageBox({12, 12}, {12, 12}), (FloatBox{1, 8, 0, 0}));
}

TEST(ViewTransform, FitsABoxInsideTheMargins)
{
    struct Case {
        FloatBox box;
        IntRect rect;
        double expected;
    };
    // The smaller quotient wins, 7.89 against 11.78 in the first row, and an axis of no extent is
    // left out. The quotients are divided as floats because the same division in double would
    // differ by more than EXPECT_DOUBLE_EQ allows.
    const std::vector<Case> cases = {
        {{0, 0, 100, 50}, {0, 0, 800, 600}, static_cast<float>(789) / 100.0f},
        {{0, 0, 0, 50}, {0, 0, 800, 600}, static_cast<float>(589) / 50.0f},
        {{0, 0, 100, 0}, {0, 0, 800, 600}, static_cast<float>(789) / 100.0f},
        {{3, 4, 0, 0}, {0, 0, 800, 600}, 1.0},
        // Narrower than twice the margin: the numerator stays 1.
        {{0, 0, 10, 10}, {0, 0, 8, 8}, static_cast<float>(1) / 10.0f},
        // A box of almost nothing would ask for an unbounded zoom.
        {{0, 0, 1e-6f, 1e-6f}, {0, 0, 800, 600}, ViewTransform::kMaxZoom},
        {{0, 0, 1e9f, 1e9f}, {0, 0, 800, 600}, ViewTransform::kMinZoom},
    };
    for (const Case& c : cases) {
        ViewTransform t;
        t.fitBox(c.box, c.rect);
        EXPECT_DOUBLE_EQ(t.zoom, c.expected) << c.box.width << " x " << c.box.height;
    }
}

TEST(ViewTransform, CentresABoxWithIntegerHalving)
{
    ViewTransform t;
    t.zoom = 2;
    t.centreBox({10, 20, 100, 50}, {0, 0, 800, 600});
    // (800 - 200 - 1) / 2 - 20 and (600 - 100 - 1) / 2 - 40.
    EXPECT_EQ(t.offsetX, 279);
    EXPECT_EQ(t.offsetY, 209);
    // The rectangle's origin is added after the halving: -50 + 5 is -45, and for y (50 - 100 - 1)
    // / 2 gives -25, plus 7 is -18.
    t.centreBox({0, 0, 100, 50}, {5, 7, 100, 50});
    // (100 - 200 - 1) / 2 truncates toward zero to -50.
    EXPECT_EQ(t.offsetX, -45);
    EXPECT_EQ(t.offsetY, -18);
}

TEST(ViewTransform, ZoomIsHeldToItsLimits)
{
    EXPECT_EQ(ViewTransform::limitZoom(0.5), 0.5);
    EXPECT_EQ(ViewTransform::limitZoom(0), ViewTransform::kMinZoom);
    EXPECT_EQ(ViewTransform::limitZoom(-3), ViewTransform::kMinZoom);
    EXPECT_EQ(ViewTransform::limitZoom(1e300), ViewTransform::kMaxZoom);
    EXPECT_EQ(ViewTransform::limitZoom(std::numeric_limits<double>::infinity()), ViewTransform::kMaxZoom);
    // NaN compares false with both limits, so clamping alone would let it through; it needs a
    // result of its own.
    EXPECT_EQ(ViewTransform::limitZoom(std::nan("")), 1.0);
}

TEST(ViewTransform, FitsInsideAClientAreaLessAnInset)
{
    ViewTransform t;
    // A box of no extent keeps zoom 1 and lands in the middle of (4, 4, 92, 72).
    t.fitInside({10, 20, 0, 0}, 100, 80, 4);
    EXPECT_EQ(t.zoom, 1.0);
    EXPECT_EQ(t.toDevicePoint({10, 20}), (DevicePoint{49, 39}));

    // (4, 4, 192, 92): the zoom of 181 / 100 and 81 / 50 is the smaller.
    t.fitInside({0, 0, 100, 50}, 200, 100, 4);
    EXPECT_DOUBLE_EQ(t.zoom, static_cast<float>(81) / 50.0f);
    EXPECT_EQ(t.offsetX, (192 - 162 - 1) / 2 + 4);
    EXPECT_EQ(t.offsetY, (92 - 81 - 1) / 2 + 4);

    // A client smaller than the insets still leaves one pixel.
    t.fitInside({0, 0, 10, 10}, 3, 3, 8);
    EXPECT_DOUBLE_EQ(t.zoom, static_cast<float>(1) / 10.0f);

    // Nothing to show: no zoom and no offset.
    t.fitInside(FloatBox(), 200, 100, 4);
    EXPECT_EQ(t.zoom, 1.0);
    EXPECT_EQ(t.offsetX, 0);
    EXPECT_EQ(t.offsetY, 0);
}
