/*
 * Sends events straight to qz::DocumentBuilder and reads back what it stored. The builder works on
 * a current page and a current stroke: attribute events change these, endStroke appends the stroke
 * to the page, and endPage appends the page to the document. Attributes stay in force for later
 * strokes and pages, while points and strokes do not. Lengths are kept in 1/256 mm and scales in
 * 1/65536, and values too large for their field lose the high bits. The later tests cover events
 * that come unpaired, repeated or in an unusual order.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inkformats/document_builder.h"

namespace {

using qz::DocumentBuilder;

TEST(DocumentBuilder, OnePageOfOneStroke)
{
    DocumentBuilder builder(10, 20, 30);
    builder.startPage();
    builder.startInk();
    builder.startStroke();
    builder.addPoint(10, 20, 0, 0);
    builder.addPoint(11, 21, 0, 0);
    builder.endStroke();
    builder.endInk();
    builder.endPage();

    ASSERT_EQ(builder.document.pageCount(), 1);
    const qz::InkPage& page = builder.document.pages[0];
    // No size was set, so this is the default of 210 x 297 mm in 1/256 mm: 210 * 256 = 53760 and
    // 297 * 256 = 76032.
    EXPECT_EQ(page.width, 53760);
    EXPECT_EQ(page.height, 76032);
    ASSERT_EQ(page.strokes.strokeCount(), 1);
    const qz::InkStroke& stroke = page.strokes[0];
    ASSERT_EQ(stroke.pointCount(), 2);
    EXPECT_EQ(stroke.points[0].x, 10);
    EXPECT_EQ(stroke.points[0].y, 20);
    EXPECT_EQ(stroke.points[0].t, 0);
    EXPECT_EQ(stroke.points[0].p, 1);
    EXPECT_EQ(stroke.points[1].x, 11);
    EXPECT_EQ(stroke.points[1].y, 21);
    // Both points came with time 0 and pressure 0. Times within a stroke must increase, so the
    // second is moved to 1, and a pressure of 0 is stored as 1.
    EXPECT_EQ(stroke.points[1].t, 1);
    EXPECT_EQ(stroke.points[1].p, 1);
    EXPECT_EQ(stroke.alpha, 255);
    EXPECT_EQ(stroke.red, 10);
    EXPECT_EQ(stroke.green, 20);
    EXPECT_EQ(stroke.blue, 30);
}

TEST(DocumentBuilder, ConstructorColourKeepsTheLowBits)
{
    // Each part is taken modulo 256: 256 gives 0, -1 gives 255 and 300 gives 44.
    DocumentBuilder builder(256, -1, 300);
    EXPECT_EQ(builder.currentStroke.red, 0);
    EXPECT_EQ(builder.currentStroke.green, 255);
    EXPECT_EQ(builder.currentStroke.blue, 44);
}

// One attribute event on a fresh builder and the stored field it must give.
TEST(DocumentBuilder, AttributeEventsRoundAndCut)
{
    struct Case {
        const char* name;
        std::function<void(DocumentBuilder&)> event;
        // Returns 64 bits so that one table can hold fields of every width, the start time of 2^40
        // among them.
        std::function<int64_t(const DocumentBuilder&)> field;
        int64_t expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto scaleX = [](const DocumentBuilder& b) { return int64_t{b.currentStroke.scaleX}; };
    const auto scaleY = [](const DocumentBuilder& b) { return int64_t{b.currentStroke.scaleY}; };
    const auto thickness = [](const DocumentBuilder& b) { return int64_t{b.currentStroke.thickness}; };
    // Scaled values are rounded to the nearest whole number, halves upwards: 25.4 / 254 * 65536 =
    // 6553.6 gives 6554, and -0.5 gives 0. The result is limited to 32 bits first and cut to the
    // field's size after that. So 200 mm is 51200 units and reads as 51200 - 65536 = -14336 in a
    // signed 16-bit thickness, while an infinite width becomes 2147483647, whose low 16 bits read
    // as -1. NaN gives 0 instead of an undefined conversion.
    const Case cases[] = {
        {"resolution 254", [](auto& b) { b.setResolution(254); }, scaleX, 6554},
        {"resolution 254 y", [](auto& b) { b.setResolution(254); }, scaleY, 6554},
        {"resolution 25.4", [](auto& b) { b.setResolution(25.4); }, scaleX, 65536},
        {"resolution 0 saturates", [](auto& b) { b.setResolution(0); }, scaleX, 2147483647},
        {"resolution NaN", [nan](auto& b) { b.setResolution(nan); }, scaleX, 0},
        {"pen width 0.3", [](auto& b) { b.setPenWidth(0.3); }, thickness, 77},
        {"pen width 200 mm cut to 16 bits", [](auto& b) { b.setPenWidth(200); }, thickness, -14336},
        {"pen width infinite", [](auto& b) { b.setPenWidth(HUGE_VAL); }, thickness, -1},
        {"page width", [](auto& b) { b.setPageSize(210, 297); }, [](auto& b) { return int64_t{b.currentPage.width}; }, 53760},
        {"page height", [](auto& b) { b.setPageSize(210, 297); }, [](auto& b) { return int64_t{b.currentPage.height}; }, 76032},
        {"page width -0.5 units rounds up", [](auto& b) { b.setPageSize(-1.0 / 512, 0); }, [](auto& b) { return int64_t{b.currentPage.width}; }, 0},
        {"scale", [](auto& b) { b.setScale(1.5, -0.25); }, scaleX, 98304},
        {"scale y", [](auto& b) { b.setScale(1.5, -0.25); }, scaleY, -16384},
        {"shear xy", [](auto& b) { b.setShear(0.5, -1); }, [](auto& b) { return int64_t{b.currentStroke.scaleXY}; }, 32768},
        {"shear yx", [](auto& b) { b.setShear(0.5, -1); }, [](auto& b) { return int64_t{b.currentStroke.scaleYX}; }, -65536},
        {"translation x", [](auto& b) { b.setTranslation(-0.001, 2); }, [](auto& b) { return int64_t{b.currentStroke.translationX}; }, 0},
        {"translation y", [](auto& b) { b.setTranslation(-0.001, 2); }, [](auto& b) { return int64_t{b.currentStroke.translationY}; }, 512},
        {"time rate cut", [](auto& b) { b.setTimeRate(70000); }, [](auto& b) { return int64_t{b.currentStroke.timeRate}; }, 4464},
        {"max pressure", [](auto& b) { b.setMaxPressure(1023); }, [](auto& b) { return int64_t{b.currentStroke.maxPressure}; }, 1023},
        {"start time", [](auto& b) { b.setStartTime(int64_t{1} << 40); }, [](auto& b) { return b.currentStroke.startTime; }, int64_t{1} << 40},
        {"colour alpha", [](auto& b) { b.setColor(255, 300, 0, -1); }, [](auto& b) { return int64_t{b.currentStroke.alpha}; }, 255},
        {"colour red", [](auto& b) { b.setColor(255, 300, 0, -1); }, [](auto& b) { return int64_t{b.currentStroke.red}; }, 44},
        {"colour green", [](auto& b) { b.setColor(255, 300, 0, -1); }, [](auto& b) { return int64_t{b.currentStroke.green}; }, 0},
        {"colour blue", [](auto& b) { b.setColor(255, 300, 0, -1); }, [](auto& b) { return int64_t{b.currentStroke.blue}; }, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh builder for each case, since attributes would otherwise carry over from the case
        // before.
        DocumentBuilder builder(0, 0, 0);
        c.event(builder);
        EXPECT_EQ(c.field(builder), c.expected);
    }
}

TEST(DocumentBuilder, PageAddressText)
{
    struct Case {
        std::string text;
        std::array<uint16_t, 4> address;
    };
    // The text must have exactly four parts, where one dot at the very end is allowed; otherwise
    // all four numbers are 65535. Each part is read as a leading integer: spaces before it and
    // letters after it are ignored, and a part without digits counts as 0. The number is then cut
    // to 16 bits, so -1 gives 65535 and 65536 gives 0. The value 99999999999 is limited before the
    // cut, or its low bits would give 59391 instead of 65535.
    const Case cases[] = {
        {"1.2.3.4", {1, 2, 3, 4}},
        {"1.2.3.4.", {1, 2, 3, 4}},
        {"1.2.3", {65535, 65535, 65535, 65535}},
        {"1.2.3.4.5", {65535, 65535, 65535, 65535}},
        {"1.2.3.4..", {65535, 65535, 65535, 65535}},
        {"", {65535, 65535, 65535, 65535}},
        {" 7.-1.65536.12abc", {7, 65535, 0, 12}},
        {"1..2.3", {1, 0, 2, 3}},
        {"x.2.3.4", {0, 2, 3, 4}},
        {"99999999999.+5.0.0", {65535, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DocumentBuilder builder(0, 0, 0);
        builder.setPageAddressString(c.text);
        EXPECT_EQ(builder.currentPage.address, c.address);
    }
}

TEST(DocumentBuilder, PointTimesIncreaseAndZeroPressureBecomesOne)
{
    DocumentBuilder builder(0, 0, 0);
    builder.startStroke();
    // A time not above the one before becomes that one plus 1, measured against the stored time
    // and not the one sent: 5, 5, 3 gives 5, 6, 7. The 9 is already larger and stays. Coordinates
    // keep 16 signed bits: 70000 - 65536 = 4464.
    for (int t : {5, 5, 3, 9})
        builder.addPoint(70000, -70000, t, 0);
    builder.endStroke();
    // No page was started or ended here; the stroke is found on the current page, which exists
    // from the beginning.
    const qz::InkStroke& stroke = builder.currentPage.strokes[0];
    std::vector<int> times;
    for (const qz::InkPoint& point : stroke.points) {
        times.push_back(point.t);
        EXPECT_EQ(point.x, 4464);
        EXPECT_EQ(point.y, -4464);
        EXPECT_EQ(point.p, 1);
    }
    EXPECT_EQ(times, (std::vector<int>{5, 6, 7, 9}));
}

TEST(DocumentBuilder, EmptyStrokeAddsNothing)
{
    DocumentBuilder builder(0, 0, 0);
    builder.startPage();
    builder.startStroke();
    builder.endStroke();
    builder.endPage();
    ASSERT_EQ(builder.document.pageCount(), 1);
    EXPECT_EQ(builder.document.pages[0].strokes.strokeCount(), 0);
}

TEST(DocumentBuilder, AttributesAndPageSettingsCarryOver)
{
    DocumentBuilder builder(0, 0, 0);
    // Set before the first page and not repeated, so the scale must survive both startPage and
    // startStroke.
    builder.setResolution(254);
    builder.startPage();
    builder.setPageSize(100, 50);
    builder.setPageAddress(1, 2, 3, 4);
    builder.startStroke();
    builder.setColor(128, 1, 2, 3);
    builder.setPenWidth(1);
    builder.addPoint(1, 1, 0, 0);
    builder.endStroke();
    builder.endPage();
    // Nothing but a point is sent for this page, so its size, address, colour and width can only
    // come from the first one.
    builder.startPage();
    builder.startStroke();
    builder.addPoint(2, 2, 0, 0);
    builder.endStroke();
    builder.endPage();

    ASSERT_EQ(builder.document.pageCount(), 2);
    const qz::InkPage& second = builder.document.pages[1];
    EXPECT_EQ(second.width, 100 * 256);
    EXPECT_EQ(second.height, 50 * 256);
    EXPECT_EQ(second.address, (std::array<uint16_t, 4>{1, 2, 3, 4}));
    ASSERT_EQ(second.strokes.strokeCount(), 1);
    const qz::InkStroke& stroke = second.strokes[0];
    // The first point here is the new one, so startStroke dropped the points of the stroke before
    // while keeping its attributes.
    EXPECT_EQ(stroke.points[0].x, 2);
    EXPECT_EQ(stroke.scaleX, 6554);
    EXPECT_EQ(stroke.alpha, 128);
    EXPECT_EQ(stroke.blue, 3);
    EXPECT_EQ(stroke.thickness, 256);
}

// Readers send events in odd orders; the builder follows its rules for each.
TEST(DocumentBuilder, OddEventOrders)
{
    DocumentBuilder builder(0, 0, 0);
    // startInk before startPage, endPage before endInk.
    builder.startInk();
    builder.startPage();
    builder.startStroke();
    builder.addPoint(1, 0, 0, 0);
    builder.endStroke();
    builder.endPage();
    builder.endInk();
    // A stroke still open at endPage is not on that page...
    builder.startPage();
    builder.startStroke();
    builder.addPoint(2, 0, 0, 0);
    builder.endPage();
    // ...but joins whatever page is current at its endStroke; without a new
    // startPage that page still holds the strokes appended before.
    builder.endStroke();
    builder.endPage();

    // The endStroke after the second endPage changed the current page, which is why the last
    // endPage adds a third page and is not taken for a repeated end.
    ASSERT_EQ(builder.document.pageCount(), 3);
    EXPECT_EQ(builder.document.pages[0].strokes.strokeCount(), 1);
    EXPECT_EQ(builder.document.pages[1].strokes.strokeCount(), 0);
    ASSERT_EQ(builder.document.pages[2].strokes.strokeCount(), 1);
    EXPECT_EQ(builder.document.pages[2].strokes[0].points[0].x, 2);
}

// An end repeated with nothing between (an unmatched end tag) adds no copy
// of the stroke or the page it ends.
TEST(DocumentBuilder, ARepeatedEndAddsNoCopy)
{
    DocumentBuilder builder(0, 0, 0);
    builder.startPage();
    builder.startStroke();
    builder.addPoint(1, 0, 0, 0);
    builder.endStroke();
    builder.endStroke();
    builder.endPage();
    builder.endPage();
    // A new startPage makes endPage count again, even though this page stays empty.
    builder.startPage();
    builder.endPage();

    ASSERT_EQ(builder.document.pageCount(), 2);
    EXPECT_EQ(builder.document.pages[0].strokes.strokeCount(), 1);
    EXPECT_EQ(builder.document.pages[1].strokes.strokeCount(), 0);
}

} // namespace
