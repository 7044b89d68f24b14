/*
 * Feeds byte strings built in memory to qz::DndReader and compares the events it sends with
 * expected text. The fixture functions join a header, pages and records into one string, readBytes
 * runs the reader over it, and an EventLog holds the events in the order sent. The tests then look
 * at the whole list, at the events of one name or at the first few. The reader's result is checked
 * as well, since a refused file has already sent some events by the time it is refused.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "binary_fixture.h"
#include "event_log.h"
#include "inkformats/dnd_reader.h"
#include "pen_tablet_fixtures.h"

namespace {

using qztest::dndHeader;
using qztest::dndPage;
using qztest::DndStroke;
using qztest::EventLog;
using qztest::FixtureBytes;
using Events = std::vector<std::string>;

DndStroke stroke(int red, int green, int blue, int width, int penKind, std::vector<std::pair<int, int>> points)
{
    DndStroke s;
    s.red = red;
    s.green = green;
    s.blue = blue;
    s.width = width;
    s.penKind = penKind;
    s.points = std::move(points);
    return s;
}

TEST(DndReader, PagesWithStrokesAndSkippedRecords)
{
    // Both skipped kinds must be passed by their exact size: 22 bytes after the kind byte for 3,
    // and for 16 another 16 bytes, a 4-byte length (3 here) and that many bytes. A wrong size
    // would make the reader take a byte from the middle as the next kind.
    const std::string skipped3 = FixtureBytes().u8(3).zeros(22).str();
    const std::string skipped16 = FixtureBytes().u8(16).zeros(16).u32le(3).text("abc").str();
    // The 4 given to the first page counts its records, the two skipped ones included.
    const std::string file = dndHeader(2) + dndPage(1, 0, 4, "extension") +
                             qztest::dndStroke(stroke(10, 20, 30, 5, 1, {{100, 200}, {65535, 7}})) + skipped3 +
                             skipped16 + qztest::dndStroke(stroke(1, 2, 3, 2, 2, {{1, 2}})) + dndPage(2, 2, 1) +
                             qztest::dndStroke(stroke(0, 0, 0, 1, 0, {{10, 20}}));
    EventLog log;
    ASSERT_TRUE(qztest::readBytes<qz::DndReader>(file, log));
    // A width unit is 0.2032 mm, or 8/1000 inch: width 5 gives 1.016, and the marker's width 2
    // gives 2 * 5 * 0.2032 = 2.032.
    const Events expected = {
        "setResolution 1000", "startPage", "setPageSize 210 297", "startInk",
        "startStroke", "setPenWidth 1.016", "setColor 255 10 20 30", "addPoint 100 200 0 1", "addPoint 65535 7 0 1",
        "endStroke",
        // Pen kind 2 is a translucent marker five times as wide.
        "startStroke", "setPenWidth 2.032", "setColor 160 1 2 3", "addPoint 1 2 0 1", "endStroke",
        "endInk", "endPage",
        // Landscape 148 x 210: a stored (a, b) is (8267 - b, a).
        "startPage", "setPageSize 210 148", "startInk", "startStroke", "setPenWidth 0.2032", "setColor 255 0 0 0",
        "addPoint 8247 10 0 1", "endStroke", "endInk", "endPage"};
    EXPECT_EQ(log.events, expected);
}

TEST(DndReader, PaperAndOrientation)
{
    // Of the orientations tried only 2 turns the page. It swaps the sides and maps (x, y) to (long
    // side - y, x), the long side being cut to whole units: 297 mm is 11692.9 units, so y = 20
    // becomes 11692 - 20 = 11672.
    const struct {
        int paper, orientation;
        bool accepted;
        const char* size;
        const char* point; // of the stored point (10, 20)
    } cases[] = {
        {0, 0, true, "setPageSize 216 279", "addPoint 10 20 0 1"},
        {0, 2, true, "setPageSize 279 216", "addPoint 10964 10 0 1"}, // 279000 / 25.4 = 10984.25
        {1, 1, true, "setPageSize 210 297", "addPoint 10 20 0 1"},
        {1, 2, true, "setPageSize 297 210", "addPoint 11672 10 0 1"},
        {2, 0, true, "setPageSize 148 210", "addPoint 10 20 0 1"},
        {2, 3, true, "setPageSize 148 210", "addPoint 10 20 0 1"},
        {3, 0, false, "setPageSize 210 297", nullptr}, // unknown paper: no records are read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.paper) + " " + std::to_string(c.orientation));
        EventLog log;
        const std::string file =
            dndHeader(1) + dndPage(c.paper, c.orientation, 1) + qztest::dndStroke(stroke(0, 0, 0, 1, 1, {{10, 20}}));
        EXPECT_EQ(qztest::readBytes<qz::DndReader>(file, log), c.accepted);
        EXPECT_EQ(log.only("setPageSize"), Events{c.size});
        // A null point means that no addPoint is expected; a std::string must not be built from a
        // null pointer.
        EXPECT_EQ(log.only("addPoint"), c.point ? Events{c.point} : Events{});
        EXPECT_EQ(log.events.back(), "endPage");
    }
}

TEST(DndReader, RefusesBrokenFiles)
{
    const std::string page = dndPage(1, 0, 2) + qztest::dndStroke(stroke(0, 0, 0, 1, 1, {{1, 1}, {2, 2}})) +
                             qztest::dndStroke(stroke(0, 0, 0, 1, 1, {{3, 3}}));
    // A refusal takes back nothing already sent. Without its last 6 bytes the page still begins
    // its second stroke but sends no point for it, hence 2 strokes and 2 points. A missing second
    // page shows only after all 3 points of the first have gone out.
    const struct {
        const char* name;
        std::string file;
        Events events; // the first events, or all of them when the page is not begun
        size_t strokes, points;
    } cases[] = {
        {"wrong magic", dndHeader(1, 1, "ACECAD_DIGIMEMO_LIBRARY________X") + page, {"setResolution 1000"}, 0, 0},
        {"version 2", dndHeader(1, 2) + page, {"setResolution 1000"}, 0, 0},
        {"header cut short", dndHeader(1).substr(0, 37), {"setResolution 1000"}, 0, 0},
        {"unknown record type", dndHeader(1) + dndPage(1, 0, 2) + "\x07" + page, {"setResolution 1000", "startPage"}, 0, 0},
        {"cut inside a stroke", dndHeader(1) + page.substr(0, page.size() - 6), {"setResolution 1000", "startPage"}, 2, 2},
        {"more pages than present", dndHeader(2) + page, {"setResolution 1000", "startPage"}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        EXPECT_FALSE(qztest::readBytes<qz::DndReader>(c.file, log));
        // An assertion, because the range built next would run past the end of a shorter log.
        ASSERT_GE(log.events.size(), c.events.size());
        EXPECT_EQ(Events(log.events.begin(), log.events.begin() + static_cast<long>(c.events.size())), c.events);
        // Strokes and pages begun are ended.
        EXPECT_EQ(log.only("startStroke").size(), c.strokes);
        EXPECT_EQ(log.only("endStroke").size(), c.strokes);
        EXPECT_EQ(log.only("startPage").size(), log.only("endPage").size());
        EXPECT_EQ(log.only("addPoint").size(), c.points);
    }
}

} // namespace
