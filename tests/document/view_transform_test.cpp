#include "document/view_transform.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quillane;

TEST(ViewTransform, StartsAtIdentityWithAMargin)
{
    const ViewTransform t;
    EXPECT_EQ(t.offsetX, 0);
    EXPECT_EQ(t.offsetY, 0);
    EXPECT_EQ(t.zoom, 1.0);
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
