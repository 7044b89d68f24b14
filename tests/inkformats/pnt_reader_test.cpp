/*
 * Builds tablet files in memory from described pages and strokes, runs them through the reader and
 * compares the handler events it logs. The checks cover the conversion of units, signs and
 * colours, the refusal of a wrong magic, and counts that disagree with the bytes present. A
 * refused file may still have sent events, so the result and the events are checked separately.
 * The last test leaves the reader out and drives the layout walk beneath it with a collector of
 * its own, to see the stored values before any conversion.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "event_log.h"
#include "inkformats/pnt_layout.h"
#include "inkformats/pnt_reader.h"
#include "pen_tablet_fixtures.h"

namespace {

using qztest::EventLog;
using qztest::PntPage;
using qztest::PntStroke;
using qztest::pntFile;
using Events = std::vector<std::string>;

// Leaves the count override alone; tests that need a false point count set it on the stroke
// afterwards.
PntStroke stroke(int penWidth, int red, int green, int blue, std::vector<std::pair<int, int>> points)
{
    PntStroke s;
    s.penWidth = penWidth;
    s.red = red;
    s.green = green;
    s.blue = blue;
    s.points = std::move(points);
    return s;
}

TEST(PntReader, PagesOfColouredStrokes)
{
    PntPage first;
    // Coordinates are stored in 16 bits and sent as signed values, so 0xFFFF arrives as -1 and
    // 0x8000 as -32768.
    first.strokes = {stroke(3, 3, 2, 1, {{0xFFFF, 5}, {100, 0x8000}}), stroke(24, 255, 0, 0, {{1, 2}})};
    PntPage second;
    second.width = 1200;
    second.height = 2400;
    EventLog log;
    ASSERT_TRUE(qztest::readBytes<qz::PntReader>(pntFile({first, second}), log));
    // Sizes go from 1200 units per inch to millimetres: the second page's 1200 by 2400 units
    // become 25.4 by 50.8, and a pen of 24 units becomes 24 * 25.4 / 1200 = 0.508. That page has
    // no strokes but still gets its startInk and endInk.
    const Events expected = {
        "setResolution 1200", "startPage", "setPageSize 203.2 254", "startInk",
        // A pen 3 units wide is drawn 10 units wide; the colour is stored blue first.
        "startStroke", "setPenWidth 0.211667", "setColor 255 3 2 1", "addPoint -1 5 0 1", "addPoint 100 -32768 0 1",
        "endStroke", "startStroke", "setPenWidth 0.508", "setColor 255 255 0 0", "addPoint 1 2 0 1", "endStroke",
        "endInk", "endPage", "startPage", "setPageSize 25.4 50.8", "startInk", "endInk", "endPage"};
    EXPECT_EQ(log.events, expected);
}

TEST(PntReader, MagicDecides)
{
    // One wrong letter, lower case and reversed order are each refused, and before any event is
    // sent.
    for (const std::string magic : {"PCNX", "pcnt", "TNCP"}) {
        SCOPED_TRACE(magic);
        EventLog log;
        EXPECT_FALSE(qztest::readBytes<qz::PntReader>(pntFile({PntPage()}, 100, magic), log));
        EXPECT_TRUE(log.events.empty());
    }
    // Files that end before the magic is complete, the empty one included.
    for (const std::string cut : {"", "PC", "PCN"}) {
        EventLog log;
        EXPECT_FALSE(qztest::readBytes<qz::PntReader>(cut, log));
        EXPECT_TRUE(log.events.empty());
    }
}

// Counts are bounded by the bytes present: a count beyond them ends the
// reading at the end of the file, with every item begun still ended.
TEST(PntReader, CountsAndCuts)
{
    PntPage page;
    page.strokes = {stroke(20, 0, 0, 0, {{1, 1}, {2, 2}})};
    PntPage negativeStrokes;
    // Negative as a signed 32-bit number, so it is taken as no strokes; the case below puts a
    // normal page behind it to show that reading goes on there.
    negativeStrokes.countOverride = 0x80000000;
    PntPage negativePoints;
    negativePoints.strokes = {stroke(20, 0, 0, 0, {})};
    negativePoints.strokes[0].countOverride = 0xFFFFFFFF;
    // The overrides are set on copies, so the plain page stays valid for the other cases.
    PntPage moreStrokes = page;
    moreStrokes.countOverride = 5;
    PntPage morePoints = page;
    morePoints.strokes[0].countOverride = 1000000;
    const std::string whole = pntFile({page});

    // A refused file keeps what was read before the end. With a count of 5 and one stroke present,
    // a second stroke is begun and ended without points: 2 strokes, 2 points. A point takes 4
    // bytes, so cutting 1 byte loses the second point only, while cutting 12 removes both points
    // and 4 bytes of the stroke header.
    const struct {
        const char* name;
        std::string file;
        bool accepted;
        size_t pages, strokes, points;
    } cases[] = {
        {"version above 100", pntFile({page}, 150), true, 1, 1, 2},
        {"no pages", pntFile({}), true, 0, 0, 0},
        {"negative stroke count", pntFile({negativeStrokes, page}), true, 2, 1, 2},
        {"negative point count", pntFile({negativePoints}), true, 1, 1, 0},
        {"bytes after the last page", whole + "trailing", true, 1, 1, 2},
        {"more pages than present", pntFile({page, page}).substr(0, whole.size()), false, 2, 1, 2},
        {"more strokes than present", pntFile({moreStrokes}), false, 1, 2, 2},
        {"more points than present", pntFile({morePoints}), false, 1, 1, 2},
        {"cut inside a point", whole.substr(0, whole.size() - 1), false, 1, 1, 1},
        {"cut inside a stroke header", whole.substr(0, whole.size() - 12), false, 1, 1, 0},
        {"cut inside the page header", whole.substr(0, 20), false, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        EXPECT_EQ(qztest::readBytes<qz::PntReader>(c.file, log), c.accepted);
        // Starts and ends are held to the same number, so that an item begun just before the cut
        // is also closed.
        EXPECT_EQ(log.only("endPage").size(), c.pages);
        EXPECT_EQ(log.only("startPage").size(), c.pages);
        EXPECT_EQ(log.only("endStroke").size(), c.strokes);
        EXPECT_EQ(log.only("startStroke").size(), c.strokes);
        EXPECT_EQ(log.only("addPoint").size(), c.points);
    }
}

// The layout walk hands over the file's own unsigned values, for readers
// that take them as they are.
TEST(PntLayout, GivesTheStoredValues)
{
    // The walk accepts this class although it derives from nothing; having methods of these names
    // is enough.
    struct Collector {
        std::vector<std::string> seen;
        void startPage() { seen.push_back("page"); }
        void pageSize(int w, int h) { seen.push_back("size " + std::to_string(w) + " " + std::to_string(h)); }
        void startStroke() { seen.push_back("stroke"); }
        void strokeStyle(int width, int r, int g, int b)
        {
            seen.push_back("style " + std::to_string(width) + " " + std::to_string(r) + " " + std::to_string(g) +
                           " " + std::to_string(b));
        }
        void point(uint16_t x, uint16_t y) { seen.push_back("point " + std::to_string(x) + " " + std::to_string(y)); }
        void endStroke() { seen.push_back("end stroke"); }
        void endPage() { seen.push_back("end page"); }
    } collector;
    PntPage page;
    page.width = 8000;
    page.height = 10000;
    page.strokes = {stroke(7, 1, 2, 3, {{0xFFFF, 16}})};
    // Drops the first six bytes, magic included, because the walk begins behind them.
    std::istringstream input(pntFile({page}).substr(6));
    qz::walkPntPages(input, collector);
    EXPECT_FALSE(input.fail());
    // The values the reader would change come through untouched: 65535 is not -1, the width 7 is
    // not raised to 10, and the size stays in file units.
    EXPECT_EQ(collector.seen, (std::vector<std::string>{"page", "size 8000 10000", "stroke", "style 7 1 2 3",
                                                        "point 65535 16", "end stroke", "end page"}));
}

} // namespace
