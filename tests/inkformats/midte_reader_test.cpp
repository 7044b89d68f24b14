/*
 * Builds small binary files field by field and checks which handler events the reader sends for
 * them and which files it refuses. The builders nest: a file header comes first, then page
 * headers, each followed by its records. Page and record counts are passed by hand, so a test can
 * promise more than it appends. Tables of such files mostly run through readFile, which yields the
 * accepted flag and the joined event text; the last test goes through the loader and checks the
 * finished document instead.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "inkformats/midte_reader.h"
#include "binary_fixture.h"
#include "ink_load_fixture.h"
#include "reader_test_support.h"

namespace {

using Bytes = qztest::FixtureBytes;
using qztest::joinEvents;
using qztest::pointEvents;

Bytes header(uint32_t pages) { return Bytes().text("MSFF").u32le(1).u32le(pages); }
Bytes pageHeader(uint32_t records, const char* mark = "DCGF")
{
    // After the mark come the page version (1 is accepted, 0 is refused), a field holding 77 that
    // leaves no trace in the expected events, and the record count, which must match what the
    // caller appends.
    return Bytes().text(mark).u32le(1).u32le(77).u32le(records).text("DATA");
}

struct Point {
    float x;
    float y;
};

Bytes strokeRecord(uint32_t colour, unsigned alpha, std::initializer_list<Point> points, unsigned kind = 2,
                   unsigned endMark = 0xFFFF)
{
    // The body is built first because its length goes in front of it. That length includes the
    // type byte 13: 35 bytes up to and including the point count, 12 per point and 10 at the end,
    // so two points give 69.
    Bytes body;
    body.u8(13).zeros(4).u32le(colour).u8(kind).zeros(4).u8(alpha).zeros(16).u32le(static_cast<uint32_t>(points.size()));
    // The four bytes after x and y are filler that must not show up in the events.
    for (const Point& p : points)
        body.f32le(p.x).f32le(p.y).u32le(0x12345678);
    body.zeros(8).u16le(endMark);
    return Bytes().u32le(static_cast<uint32_t>(body.size())).append(body);
}

// A record of another type: its length counts the type byte and the rest.
Bytes otherRecord(unsigned type, uint32_t length) { return Bytes().u32le(length).u8(type).zeros(length - 1); }

const std::string start = "setResolution 1000";
const std::string pageStart = "startPage, setPageSize 210 297, startInk";
const std::string pageEnd = "endInk, endPage";

qztest::ReadResult readFile(const std::string& bytes)
{
    return qztest::readJoined<qz::MidteReader>(bytes);
}

TEST(MidteReader, PagesOfRecords)
{
    const Bytes stroke = strokeRecord(0x00332211, 200, {{25.5f, 2.5f}, {1.0f, -0.5f}});
    // The floats are millimetres and the events 1/1000 inch: 25.5 / 25.4 * 1000 = 1003.9 is cut to
    // 1003, and -0.5 gives -19.7, cut towards zero to -19. The lowest colour byte is red, so
    // 0x00332211 becomes 17 34 51 behind the separate alpha of 200.
    const std::string strokeText = "startStroke, setColor 200 17 34 51, " + pointEvents("1003,98 39,-19") + ", endStroke";
    struct Case {
        const char* what;
        Bytes file;
        std::string events;
    };
    // The skipped record stands before the stroke on purpose: a skip that is off by one byte would
    // misplace each field of the stroke. A stroke without points still sends its start, colour and
    // end.
    const Case cases[] = {
        {"a stroke after a skipped record",
         Bytes().append(header(1)).append(pageHeader(2)).append(otherRecord(7, 20)).append(stroke),
         joinEvents({start, pageStart, strokeText, pageEnd})},
        {"two pages, the second marked DCHF",
         Bytes().append(header(2)).append(pageHeader(1)).append(stroke).append(pageHeader(0, "DCHF")),
         joinEvents({start, pageStart, strokeText, pageEnd, pageStart, pageEnd})},
        {"kinds 1 and 3", Bytes().append(header(1)).append(pageHeader(2)).append(strokeRecord(0, 255, {{0, 0}}, 1))
                              .append(strokeRecord(0, 255, {}, 3)),
         joinEvents({start, pageStart, "startStroke, setColor 255 0 0 0, addPoint 0 0 0 1, endStroke",
                     "startStroke, setColor 255 0 0 0, endStroke", pageEnd})},
        {"no pages", header(0), start},
    };
    for (const Case& c : cases) {
        const qztest::ReadResult result = readFile(c.file);
        EXPECT_TRUE(result.accepted) << c.what;
        EXPECT_EQ(result.events, c.events) << c.what;
    }
}

TEST(MidteReader, RefusesAWrongMark)
{
    const Bytes stroke = strokeRecord(0, 255, {{1, 1}});
    struct Case {
        const char* what;
        Bytes file;
    };
    // Each row spoils a single field of an otherwise readable file, so the refusal can be put down
    // to that field. Kinds 0 and 4 are the neighbours of the accepted range 1 to 3.
    const Case cases[] = {
        {"file mark", Bytes().text("MSFG").u32le(1).u32le(0)},
        {"file version", Bytes().text("MSFF").u32le(2).u32le(0)},
        {"page mark", Bytes().append(header(1)).append(pageHeader(0, "DCXF"))},
        {"page version", Bytes().append(header(1)).text("DCGF").u32le(0).u32le(0).u32le(0).text("DATA")},
        {"data mark", Bytes().append(header(1)).text("DCGF").u32le(1).u32le(0).u32le(0).text("DATE")},
        {"kind 0", Bytes().append(header(1)).append(pageHeader(1)).append(strokeRecord(0, 255, {{1, 1}}, 0))},
        {"kind 4", Bytes().append(header(1)).append(pageHeader(1)).append(strokeRecord(0, 255, {{1, 1}}, 4))},
        {"end mark", Bytes().append(header(1)).append(pageHeader(1)).append(strokeRecord(0, 255, {{1, 1}}, 2, 0xFFFE))},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(readFile(c.file).accepted) << c.what;
}

// Counts taken from the file end with the input: a file that promises more
// than it holds is refused at once instead of counting up to 2^32.
TEST(MidteReader, CountsStopWhenTheInputEnds)
{
    struct Case {
        const char* what;
        Bytes file;
    };
    // A record length counts the type byte, so 0 is below the smallest real record, and taking one
    // from it in unsigned arithmetic would wrap to 2^32 - 1.
    const Case cases[] = {
        {"pages", Bytes().append(header(0xFFFFFFFF)).append(pageHeader(0))},
        {"records", Bytes().append(header(1)).append(pageHeader(0xFFFFFFFF))},
        {"records of length 0", Bytes().append(header(1)).append(pageHeader(0xFFFFFFFF)).u32le(0).u8(7)},
        {"points", Bytes().append(header(1)).append(pageHeader(1)).u32le(0).u8(13).zeros(4).u32le(0).u8(1).zeros(4)
                       .u8(255).zeros(16).u32le(0xFFFFFFFF).f32le(1).f32le(1).zeros(4)},
        {"skip past the end", Bytes().append(header(1)).append(pageHeader(2)).u32le(1000).u8(7)},
    };
    for (const Case& c : cases) {
        std::istringstream input(c.file, std::ios::in | std::ios::binary);
        qztest::EventLog log;
        EXPECT_FALSE(qz::MidteReader().read(log, L"test", input)) << c.what;
        // A refusal alone could also come after billions of empty rounds; the small number of
        // events shows that pages, records and points were not counted on past the input.
        EXPECT_LT(log.events.size(), 10u) << c.what;
    }
}

TEST(MidteReader, EveryShorterPrefixIsRefused)
{
    const std::string whole = Bytes()
                                  .append(header(1))
                                  .append(pageHeader(2))
                                  .append(otherRecord(7, 20))
                                  .append(strokeRecord(0x00332211, 200, {{25.4f, 2.54f}, {1.0f, 0.5f}}));
    // The file has 12 + 20 + 24 + 73 = 129 bytes and closes with the stroke's end mark, so even a
    // file short of its last byte has to fail. Accepting the whole file afterwards shows that the
    // cut caused the refusals.
    for (size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(readFile(whole.substr(0, n)).accepted) << n;
    EXPECT_TRUE(readFile(whole).accepted);
}

TEST(MidteReader, LoadsThroughTheLoader)
{
    const std::string bytes =
        Bytes().append(header(1)).append(pageHeader(1)).append(strokeRecord(0x00332211, 200, {{25.5f, 2.5f}}));
    // One unit is 0.0254 mm; the document holds the nearest 1/65536 step, 1665 / 65536 =
    // 0.0254059.
    EXPECT_EQ(inktest::describe(inktest::loadBytes("mdr", bytes).get()), "210x297: 1003,98 #C8112233 s=0.0254059");
}

} // namespace
