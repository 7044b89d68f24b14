/*
 * Feeds hand-made byte strings to the DhwReader and compares the events it sends with those
 * expected. A file is a header followed by tagged records, put together with dhwHeader, dhwStroke
 * and raw bytes. The tests cover a complete file, the colour chosen by each pen-down tag, and
 * broken files, for which they also count the strokes and points sent before the refusal.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "event_log.h"
#include "inkformats/dhw_reader.h"
#include "pen_tablet_fixtures.h"

namespace {

using qztest::dhwHeader;
using qztest::dhwPoint;
using qztest::dhwStroke;
using qztest::EventLog;
using Events = std::vector<std::string>;
using namespace std::string_literals;

TEST(DhwReader, RecordsToTheEndOfTheFile)
{
    // The page of 8500 by 11000 thousandths of an inch comes out as 215.9 by 279.4 mm. Tags 0x88
    // and 0x90 each carry one more byte and send no event. The s suffix matters, since a plain
    // literal would end at the NUL in "\x88\x00".
    const std::string file = dhwHeader(8500, 11000) + "\x88\x00"s +
                             dhwStroke(0x83, {{100, 200}, {101, 202}, {102, 204}}, 0x82) + "\x90\x7F"s +
                             dhwStroke(0x85, {{5, 10}}, 0x86);
    EventLog log;
    ASSERT_TRUE(qztest::readBytes<qz::DhwReader>(file, log));
    // y grows upwards in the file: it is turned against the page height.
    const Events expected = {"setResolution 1000", "startPage", "setPageSize 215.9 279.4", "startInk",
                             "startStroke", "setColor 255 192 0 0", "addPoint 100 10800 0 1",
                             "addPoint 101 10798 0 1", "addPoint 102 10796 0 1", "endStroke",
                             "startStroke", "setColor 255 0 0 176", "addPoint 5 10990 0 1", "endStroke",
                             "endInk", "endPage"};
    EXPECT_EQ(log.events, expected);
}

TEST(DhwReader, PenDownTagsSelectTheColour)
{
    // The pen-up tag need not pair with the pen-down tag: 0x87 is closed by 0x82 here, and the
    // colour depends on the first alone.
    const struct {
        int down, up;
        const char* colour;
    } cases[] = {
        {0x81, 0x80, "setColor 255 0 0 0"},
        {0x83, 0x84, "setColor 255 192 0 0"},
        {0x85, 0x86, "setColor 255 0 0 176"},
        {0x87, 0x82, "setColor 255 0 160 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.down);
        EventLog log;
        EXPECT_TRUE(qztest::readBytes<qz::DhwReader>(dhwHeader(100, 100) + dhwStroke(c.down, {{1, 1}, {16383, 16383}}, c.up), log));
        EXPECT_EQ(log.only("setColor"), Events{c.colour});
        // 16383 is the largest value of 14 bits. Against a height of 100, y becomes 100 - 16383 =
        // -16283, which appears wrapped to 16 bits as 65536 - 16283 = 49253.
        EXPECT_EQ(log.only("addPoint"), (Events{"addPoint 1 99 0 1", "addPoint 16383 49253 0 1"}));
    }
}

TEST(DhwReader, RefusesBrokenFiles)
{
    const std::string header = dhwHeader(100, 100);
    const std::string stroke = dhwStroke(0x81, {{1, 1}, {2, 2}, {3, 3}});
    // The stroke has a tag byte and four bytes per point, so its first 9 bytes hold exactly two
    // points. An incomplete last point is not sent. A header without strokes is a valid, empty
    // page.
    const struct {
        const char* name;
        std::string file;
        bool accepted;
        bool anyEvent;
        size_t strokes, points;
    } cases[] = {
        {"header only", header, true, true, 0, 0},
        {"wrong magic", dhwHeader(100, 100, "ACECAD_DIGIMEMO_HANDWRITING____X") + stroke, false, false, 0, 0},
        {"header cut short", header.substr(0, 38), false, false, 0, 0},
        {"unknown tag", header + stroke + "\x42"s, false, true, 1, 3},
        {"pen down without pen up", header + "\x81"s + dhwPoint(1, 1) + "\x88\x00"s, false, true, 0, 1},
        {"point byte with bit 7 set", header + "\x81\x01\x81\x01\x00"s + "\x80"s + dhwPoint(2, 2), false, true, 0, 1},
        {"cut among the points", header + stroke.substr(0, 9), false, true, 0, 2},
        {"cut inside the last point", header + stroke.substr(0, stroke.size() - 1), false, true, 0, 2},
        {"cut after a two-byte tag", header + stroke + "\x88"s, false, true, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        EXPECT_EQ(qztest::readBytes<qz::DhwReader>(c.file, log), c.accepted);
        // A bad header has to be refused before the first event. Skipping the rest is also
        // necessary, as back() on an empty list is undefined.
        if (!c.anyEvent) {
            EXPECT_TRUE(log.events.empty());
            continue;
        }
        // The page is ended in any case; a stroke cut short is not.
        EXPECT_EQ(log.events.back(), "endPage");
        EXPECT_EQ(log.only("endStroke").size(), c.strokes);
        EXPECT_EQ(log.only("addPoint").size(), c.points);
    }
}

} // namespace
