/*
 * Assembles little-endian FlyWord files from header, page, pen and stroke records and checks the
 * events qz::FlyWordReader sends for them. The helpers write a record's type, its length and its
 * body; stroke() takes the length apart from the points, so a test can make the two disagree.
 * Other tests cover refused headers, files cut at each byte, and the result after loading.
 */
#include <string>

#include <gtest/gtest.h>

#include "inkformats/flyword_reader.h"
#include "binary_fixture.h"
#include "ink_load_fixture.h"
#include "reader_test_support.h"

namespace {

using Bytes = qztest::FixtureBytes;
using qztest::joinEvents;
using qztest::strokeEvents;

// The reader needs the 0 and the 4; the last word is filler whose value affects no expected event.
Bytes header() { return Bytes().u32le(0).u32le(4).u32le(0xDEADBEEF); }
// Sizes are in units of 1/170 inch: 1700 * 25.4 / 170 = 254 mm. The closing 5 and 6 show up in no
// event.
Bytes page(unsigned width, unsigned height) { return Bytes().u32le(1).u32le(12).u16le(width).u16le(height).u32le(5).u32le(6); }
Bytes pen(unsigned a, unsigned r, unsigned g, unsigned b, unsigned width)
{
    return Bytes().u32le(3).u32le(6).u8(a).u8(r).u8(g).u8(b).u16le(width);
}
Bytes stroke(uint32_t length, const Bytes& points) { return Bytes().u32le(2).u32le(length).append(points); }

const std::string start = "setResolution 170";

qztest::ReadResult readFile(const std::string& bytes)
{
    return qztest::readJoined<qz::FlyWordReader>(bytes);
}

TEST(FlyWordReader, Records)
{
    const Bytes twoPoints = Bytes().u16le(1).u16le(2).u16le(3).u16le(4);
    struct Case {
        const char* what;
        Bytes records;
        std::string events;
    };
    // For the odd length, 6 bytes hold one point of 4 and leave the bytes 02 00. With the 00 00
    // that follows they form the word 2, a stroke record, whose length 4 covers the point 8,9. In
    // the "not skipped" cases the reader goes on right after the length word, so the stroke placed
    // there is found; skipping by the stated length would lose it. In the cut page record the
    // missing height reads as 0.
    const Case cases[] = {
        {"pages, pen and strokes",
         Bytes().append(page(1700, 2200)).append(pen(200, 1, 2, 3, 17)).append(stroke(8, twoPoints))
             .append(page(85, 170)).append(stroke(4, Bytes().u16le(65535).u16le(7))),
         joinEvents({start, "startPage, setPageSize 254 328.706, startInk", "setColor 200 1 2 3, setPenWidth 2.54",
                     strokeEvents("1,2 3,4"), "endInk, endPage", "startPage, setPageSize 12.7 25.4, startInk",
                     strokeEvents("65535,7"), "endInk, endPage"})},
        {"strokes without a page", stroke(8, twoPoints), joinEvents({start, strokeEvents("1,2 3,4")})},
        {"a stroke of length 0 has no points", stroke(0, Bytes()), joinEvents({start, "startStroke, endStroke"})},
        // A pen record of length 8 is not one: its body is the next record.
        {"a pen record of another length is not skipped", Bytes().u32le(3).u32le(8).append(stroke(4, Bytes().u16le(5).u16le(6))),
         joinEvents({start, strokeEvents("5,6")})},
        {"a page record of another length is not skipped", Bytes().u32le(1).u32le(4).append(stroke(4, Bytes().u16le(5).u16le(6))),
         joinEvents({start, strokeEvents("5,6")})},
        {"an unknown record is not skipped", Bytes().u32le(9).u32le(100).append(stroke(4, Bytes().u16le(5).u16le(6))),
         joinEvents({start, strokeEvents("5,6")})},
        {"a stroke of an odd length leaves its rest to the next record",
         stroke(6, Bytes().u16le(5).u16le(6).u16le(2)).u16le(0).u32le(4).u16le(8).u16le(9),
         joinEvents({start, strokeEvents("5,6"), strokeEvents("8,9")})},
        {"a stroke cut short keeps the points read", stroke(400, twoPoints).u16le(9),
         joinEvents({start, strokeEvents("1,2 3,4")})},
        {"a page record cut short still starts its page", Bytes().u32le(1).u32le(12).u16le(100),
         joinEvents({start, "startPage, setPageSize 14.9412 0, startInk, endInk, endPage"})},
    };
    for (const Case& c : cases) {
        const qztest::ReadResult result = readFile(Bytes().append(header()).append(c.records));
        EXPECT_TRUE(result.accepted) << c.what;
        EXPECT_EQ(result.events, c.events) << c.what;
    }
}

TEST(FlyWordReader, RefusesAnotherHeader)
{
    // In turn: a wrong first word, a wrong length, a length cut after two bytes, and an empty
    // file. Refusal must come before the first event.
    const std::string cases[] = {
        Bytes().u32le(1).u32le(4).zeros(4), Bytes().u32le(0).u32le(5).zeros(4), Bytes().u32le(0).u16le(4), "",
    };
    for (const std::string& bytes : cases) {
        const qztest::ReadResult result = readFile(bytes);
        EXPECT_FALSE(result.accepted);
        EXPECT_EQ(result.events, "");
    }
}

TEST(FlyWordReader, EveryPrefixAfterTheHeaderIsAccepted)
{
    const std::string whole = Bytes()
                                  .append(header())
                                  .append(page(1700, 2200))
                                  .append(pen(200, 1, 2, 3, 17))
                                  .append(stroke(8, Bytes().u16le(1).u16le(2).u16le(3).u16le(4)));
    // Eight bytes are the two checked header words; a cut in the filler or in a later record just
    // ends the reading.
    for (size_t n = 0; n <= whole.size(); ++n)
        EXPECT_EQ(readFile(whole.substr(0, n)).accepted, n >= 8) << n;
}

TEST(FlyWordReader, LoadsThroughTheLoader)
{
    // Alpha 200 prints as C8. Pen width 17 is 17 * 25.4 / 170 = 2.54 mm, printed as 2.53906, which
    // is 650 / 256.
    const std::string bytes = Bytes().append(header()).append(page(1700, 2200)).append(pen(200, 1, 2, 3, 17))
                                  .append(stroke(8, Bytes().u16le(1).u16le(2).u16le(3).u16le(4)));
    EXPECT_EQ(inktest::describe(inktest::loadBytes("flynotes", bytes).get()),
              "254x328.707: 1,2 3,4 #C8010203 w=2.53906 s=0.149414");
}

} // namespace
