/*
 * Checks how qz::DnosReader turns tagged records into events, with inputs put together byte by
 * byte. A record is a tag, a 32-bit length and a body, and bits of the tag say which fields the
 * body has. Most stroke and pen cases append nextStroke() after the record under test, so its
 * points come out right only if the reader stopped at the proper byte. Damaged input is accepted
 * throughout, so the events, more than the result, tell what was understood. The last test goes
 * through the loader and looks at the finished document instead.
 */
#include <string>

#include <gtest/gtest.h>

#include "inkformats/dnos_reader.h"
#include "binary_fixture.h"
#include "ink_load_fixture.h"
#include "reader_test_support.h"

namespace {

using Bytes = qztest::FixtureBytes;
using qztest::joinEvents;
using qztest::strokeEvents;

// Two unused bytes lead the file.
Bytes file() { return Bytes().u16le(0); }
// The length counts the body alone, without the 5 bytes of tag and length before it.
Bytes record(unsigned tag, const Bytes& body) { return Bytes().u8(tag).u32le(static_cast<uint32_t>(body.size())).append(body); }

// Sent before anything is read from the records, so even an empty input gives it.
const std::string start = "setResolution 680";

// A stroke of two points, (7, 8) and (9, 10), in absolute values.
Bytes nextStroke() { return record(0x98, Bytes().u16le(7).u16le(9).u16le(8).u16le(10)); }

qztest::ReadResult readFile(const std::string& bytes)
{
    return qztest::readJoined<qz::DnosReader>(bytes);
}

TEST(DnosReader, StrokeRecords)
{
    struct Case {
        const char* what;
        unsigned tag;
        Bytes body;
        std::string stroke; // empty: none
    };
    // The number of points follows from the body length: the first point's size is taken off and
    // the rest is divided by the size of a further point. With tag 0x80 a first point takes 4
    // bytes and a further one 2, so 8 bytes make 1 + 4 / 2 = 3 points. Steps are signed bytes
    // added to the value before: 0xFD is -3, so x goes 100, 102, 99. The field of bit 0x02 belongs
    // to further points only: 1 byte each, 2 with bit 0x20, 4 with bit 0x40. A body with no
    // further point gives no stroke at all.
    const Case cases[] = {
        {"body of the first point's size only", 0x80, Bytes().u16le(1).u16le(2), ""},
        {"8-bit steps after the first values", 0x80, Bytes().u16le(100).u8(2).u8(0xFD).u16le(200).u8(1).u8(1),
         strokeEvents("100,200 102,201 99,202")},
        {"absolute x and y", 0x98, Bytes().u16le(1).u16le(2).u16le(3).u16le(4).u16le(5).u16le(6),
         strokeEvents("1,4 2,5 3,6")},
        {"absolute x, stepped y", 0x88, Bytes().u16le(1).u16le(2).u16le(300).u8(0x80), strokeEvents("1,300 2,172")},
        {"steps wrap in 16 bits", 0x80, Bytes().u16le(0xFFFF).u8(1).u16le(0).u8(0xFF), strokeEvents("65535,0 0,65535")},
        {"pressure bytes", 0x84, Bytes().u16le(10).u8(1).u16le(20).u8(2).u8(7).u8(0),
         strokeEvents("10,20,0,7 11,22,0,0")},
        {"first-point field skipped", 0x81, Bytes().u16le(10).u8(1).u16le(20).u8(2).zeros(8), strokeEvents("10,20 11,22")},
        {"1-byte per-point field skipped", 0x82, Bytes().u16le(10).u8(1).u8(1).u16le(20).u8(2).u8(2).zeros(2),
         strokeEvents("10,20 11,22 12,24")},
        {"2-byte per-point field skipped", 0xA2, Bytes().u16le(10).u8(1).u8(1).u16le(20).u8(2).u8(2).zeros(4),
         strokeEvents("10,20 11,22 12,24")},
        {"4-byte per-point field skipped", 0xC2, Bytes().u16le(10).u8(1).u8(1).u16le(20).u8(2).u8(2).zeros(8),
         strokeEvents("10,20 11,22 12,24")},
        {"a partial further point is no point", 0x80, Bytes().u16le(10).u8(1).u16le(20).u8(2).u8(9),
         strokeEvents("10,20 11,22")},
    };
    for (const Case& c : cases) {
        // The record after it is read only when this one was left at its end.
        const std::string bytes = file().append(record(c.tag, c.body)).append(nextStroke());
        const qztest::ReadResult result = readFile(bytes);
        EXPECT_TRUE(result.accepted) << c.what;
        EXPECT_EQ(result.events, joinEvents({start, c.stroke, strokeEvents("7,8 9,10")})) << c.what;
    }
}

// A body shorter than its first point would give a count near 2^32; it holds
// no point, and the reading goes on after it.
TEST(DnosReader, BodyShorterThanItsFirstPointHoldsNoPoint)
{
    // Tag 0x81 needs 4 bytes of coordinates and 8 of the skipped field, 12 in all, against a body
    // of 4.
    const std::string bytes =
        file().append(record(0x81, Bytes().u16le(1).u16le(2))).append(nextStroke());
    const qztest::ReadResult result = readFile(bytes);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.events, joinEvents({start, strokeEvents("7,8 9,10")}));
}

TEST(DnosReader, StrokeCutShortByTheEndSendsNoPoint)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // A length of 12 promises three points, but the input ends among the x values or among the y
    // values. Points go out only once the values of the whole stroke are there, so the complete
    // first pair in the second case is not sent either. The stroke has been started by then and
    // must still be ended.
    const Case cases[] = {
        {"x values cut", file().u8(0x98).u32le(12).u16le(1).u16le(2)},
        {"y values cut", file().u8(0x98).u32le(12).u16le(1).u16le(2).u16le(3).u16le(4)},
        {"length far beyond the file", file().u8(0x80).u32le(0xFFFFFFF0).u16le(1).u8(1).u16le(2).u8(2)},
    };
    for (const Case& c : cases) {
        const qztest::ReadResult result = readFile(c.bytes);
        EXPECT_TRUE(result.accepted) << c.what;
        EXPECT_EQ(result.events, joinEvents({start, "startStroke", "endStroke"})) << c.what;
    }
}

TEST(DnosReader, PenRecords)
{
    struct Case {
        const char* what;
        Bytes records;
        std::string events;
    };
    // Bit 0x02 of the tag announces a width byte, 0x04 three colour bytes and 0x08 an alpha byte,
    // in that order. Widths are in units of 1/680 inch: 68 gives 68 / 680 * 25.4 = 2.54 mm. Colour
    // without alpha is sent with alpha 255, and alpha without colour reuses the last colour, which
    // is 0 0 128 until a record sets one.
    const Case cases[] = {
        {"width only", record(0x32, Bytes().u8(68)), "setPenWidth 2.54"},
        {"width and colour", record(0x36, Bytes().u8(34).u8(1).u8(2).u8(3)), "setPenWidth 1.27, setColor 255 1 2 3"},
        {"alpha only keeps the dark blue", record(0x38, Bytes().u8(9)), "setColor 9 0 0 128"},
        {"colour then alpha", record(0x34, Bytes().u8(1).u8(2).u8(3)).append(record(0x38, Bytes().u8(9))),
         "setColor 255 1 2 3, setColor 9 1 2 3"},
        {"neither", record(0x30, Bytes().u8(9)), ""},
        {"longer body skipped", record(0x3C, Bytes().u8(1).u8(2).u8(3).u8(4).zeros(5)), "setColor 4 1 2 3"},
        // The width byte lies past the body of length 0, so it is read again
        // as the next tag (an ignored kind with its own length).
        {"fields past the body are read again", Bytes().u8(0x32).u32le(0).u8(0x05).u32le(0), "setPenWidth 0.186765"},
    };
    for (const Case& c : cases) {
        const std::string bytes = file().append(c.records).append(nextStroke());
        const qztest::ReadResult result = readFile(bytes);
        EXPECT_TRUE(result.accepted) << c.what;
        EXPECT_EQ(result.events, joinEvents({start, c.events, strokeEvents("7,8 9,10")})) << c.what;
    }
}

TEST(DnosReader, PagesEncloseTheRecordsAfterThem)
{
    const Bytes stroke = nextStroke();
    struct Case {
        const char* what;
        Bytes bytes;
        std::string events;
    };
    // The default is 700 x 990 in the unit of the stored sizes, 1/85 inch: 700 / 85 * 25.4 =
    // 209.176. One side that is not positive is enough to replace both.
    const std::string defaultPage = "startPage, setPageSize 209.176 295.835, startInk";
    // The length of a page or container does not bound it: 0, 25 and 1000 all let the next record
    // be read right after the header fields. A page lasts until the next page record or the end of
    // the input. In tag 0x2F the optional fields put 16 bytes before the size and 4 after it, and
    // a wrong skip would spoil the size or the stroke.
    const Case cases[] = {
        {"page without a size", file().u8(0x20).u32le(16 + 9).zeros(16).append(stroke),
         joinEvents({start, defaultPage, strokeEvents("7,8 9,10"), "endInk", "endPage"})},
        {"page with a size", file().u8(0x24).u32le(1000).zeros(16).f32le(850).f32le(1105).append(stroke),
         joinEvents({start, "startPage, setPageSize 254 330.2, startInk", strokeEvents("7,8 9,10"), "endInk", "endPage"})},
        {"a width of -5 gives the default size", file().u8(0x24).u32le(0).zeros(16).f32le(-5).f32le(1105),
         joinEvents({start, defaultPage, "endInk", "endPage"})},
        {"a height of 0 gives the default size", file().u8(0x24).u32le(0).zeros(16).f32le(850).f32le(0),
         joinEvents({start, defaultPage, "endInk", "endPage"})},
        {"every optional field", file().u8(0x2F).u32le(0).zeros(16 + 8 + 8).f32le(85).f32le(170).zeros(4).append(stroke),
         joinEvents({start, "startPage, setPageSize 25.4 50.8, startInk", strokeEvents("7,8 9,10"), "endInk", "endPage"})},
        {"a second page ends the first",
         file().u8(0x20).u32le(0).zeros(16).append(stroke).u8(0x20).u32le(0).zeros(16),
         joinEvents({start, defaultPage, strokeEvents("7,8 9,10"), "endInk", "endPage", defaultPage, "endInk", "endPage"})},
        {"containers hold the records after them", file().u8(0x1A).u32le(500).u8(0x1D).u32le(400).append(stroke),
         joinEvents({start, strokeEvents("7,8 9,10")})},
        {"other kinds are skipped by their length", file().append(record(0x40, Bytes().zeros(6))).append(stroke),
         joinEvents({start, strokeEvents("7,8 9,10")})},
        {"page record cut short", file().u8(0x20).u32le(0).zeros(10),
         joinEvents({start, defaultPage, "endInk", "endPage"})},
    };
    for (const Case& c : cases) {
        const qztest::ReadResult result = readFile(c.bytes);
        EXPECT_TRUE(result.accepted) << c.what;
        EXPECT_EQ(result.events, c.events) << c.what;
    }
}

TEST(DnosReader, AcceptsEveryInput)
{
    const std::string whole = file()
                                  .u8(0x1A)
                                  .u32le(200)
                                  .u8(0x24)
                                  .u32le(100)
                                  .zeros(16)
                                  .f32le(700)
                                  .f32le(990)
                                  .append(record(0x36, Bytes().u8(34).u8(1).u8(2).u8(3)))
                                  .append(record(0x84, Bytes().u16le(10).u8(1).u16le(20).u8(2).u8(7).u8(0)))
                                  .append(nextStroke());
    // Each cut falls at another byte, so the input ends once inside every lead byte group, tag,
    // length and field of the sample; n = 0 is the empty input.
    for (size_t n = 0; n <= whole.size(); ++n)
        EXPECT_TRUE(readFile(whole.substr(0, n)).accepted) << n;
    EXPECT_EQ(readFile("").events, start);
}

TEST(DnosReader, LoadsThroughTheLoader)
{
    const std::string bytes = file()
                                  .u8(0x20)
                                  .u32le(0)
                                  .zeros(16)
                                  .append(record(0x34, Bytes().u8(1).u8(2).u8(3)))
                                  .append(record(0x80, Bytes().u16le(100).u8(2).u8(0xFD).u16le(200).u8(1).u8(1)));
    // The document holds rounded fixed-point values, so the text differs a little from the events:
    // 295.8353 mm is stored as 75734 / 256 = 295.836, and the scale 25.4 / 680 as 2448 / 65536 =
    // 0.0373535.
    EXPECT_EQ(inktest::describe(inktest::loadBytes("dnos", bytes).get()),
              "209.176x295.836: 100,200 102,201 99,202 #FF010203 s=0.0373535");
}

} // namespace
