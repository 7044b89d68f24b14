/*
 * Builds small ELI recordings byte by byte, reads them with qz::EliReader and compares the events
 * it sends, joined into one text, with the text expected. The record helpers make the input, and
 * at() works back from a wanted position to record values, so the tables can name points as they
 * come out. The table tests use strokes of one or two points, which come out unsmoothed. Two tests
 * compare longer strokes, one of them against a separately run CurveFitter. The last two go
 * through the loader and through each prefix of one recording.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inkformats/eli_reader.h"
#include "inklib/curve_fitter.h"
#include "binary_fixture.h"
#include "ink_load_fixture.h"
#include "reader_test_support.h"

namespace {

using Bytes = qztest::FixtureBytes;
using qztest::strokeEvents;

// Length byte 6 counts the whole record: kind, length and two big-endian 16-bit values. The casts
// keep negatives in two's complement, so -2640 goes out as 0xF5B0 and the reader has to take it as
// signed.
Bytes coordinates(int s1, int s2)
{
    return Bytes().u8('a').u8(6).u16be(static_cast<uint16_t>(s1)).u16be(static_cast<uint16_t>(s2));
}
Bytes distances(unsigned d1, unsigned d2) { return Bytes().u8('A').u8(6).u16be(d1).u16be(d2); }
// Pen-up and new-page records share kind 0xF1 and length 3; the last byte alone tells them apart,
// 0 here and 0x80 in newPage().
Bytes penUp() { return Bytes().u8(0xF1).u8(3).u8(0); }
Bytes newPage() { return Bytes().u8(0xF1).u8(3).u8(0x80); }

// A point of the coordinate kind lands at (s1 * 254 / 2640 + 1030, s2 * 254 / 1320 + 150);
// these are the coordinates that land just right of and below (x, y).
int s1For(int x) { return static_cast<int>(std::ceil((x - 1030) * 2640 / 254.0)); }
// Rounding up matters because positions are cut to whole units. For y = 200, 50 * 1320 / 254 is
// 259.84: 260 lands at 200.03 and shows as 200, while 259 would land at 199.84 and show as 199.
// One step is less than a unit, so the overshoot never reaches the next number.
int s2For(int y) { return static_cast<int>(std::ceil((y - 150) * 1320 / 254.0)); }
Bytes at(int x, int y) { return coordinates(s1For(x), s2For(y)); }

// Expected even from a recording that yields no page at all.
const std::string start = "setResolution 254";
const std::string newPageEvents = "startPage, startInk, setPageSize 210 297";

// Acceptance is checked apart from the returned text, so a refused reading fails the test even
// when its events match.
std::string events(const std::string& bytes)
{
    const qztest::ReadResult result = qztest::readJoined<qz::EliReader>(bytes);
    EXPECT_TRUE(result.accepted);
    return result.events;
}

// The events of a reading, given as their parts.
std::string seq(const std::vector<std::string>& parts) { return qztest::joinEvents(parts); }

TEST(EliReader, PositionRecords)
{
    struct Case {
        const char* what;
        Bytes record;
        const char* point;
    };
    // The first case gives 2640 * 254 / 2640 + 1030 = 1284 and 1320 * 254 / 1320 + 150 = 404. At
    // s2 = -770 y is 1.83, still on the sheet and cut to 1; at -780 it is -0.09 and the point is
    // dropped. (0, 0) would convert to a place on the sheet, yet counts as no point.
    const Case cases[] = {
        {"coordinates", coordinates(2640, 1320), "1284,404"},
        {"coordinates (0, 0) are no point", coordinates(0, 0), ""},
        {"negative coordinates", coordinates(-2640, -770), "776,1"},
        {"just above the sheet", coordinates(0, -780), ""},
        {"coordinates left of the sheet", coordinates(-30000, 0), ""},
        {"distances on the middle line", distances(3600, 3600), "1050,153"},
        {"distances off the middle line", distances(4600, 3600), "1182,259"},
        {"equal distances of 3200 lie above the sheet", distances(3200, 3200), ""},
        {"length byte 65 also means 6", Bytes().u8('a').u8(65).u16be(2640).u16be(1320), "1284,404"},
        {"another length is skipped", Bytes().u8('a').u8(7).u16be(2640).u16be(1320).u8(0), ""},
    };
    for (const Case& c : cases) {
        const std::string bytes = Bytes().append(c.record).append(penUp());
        // An empty point text marks a record that gives no point; the pen-up after it then has no
        // stroke to end, so no page is expected either.
        const std::string expected = *c.point == '\0' ? start : seq({start, strokeEvents(c.point), "endPage"});
        EXPECT_EQ(events(bytes), expected) << c.what;
    }
}

// Records of unknown kinds are skipped by their coded length, so the point
// after them is read only when the skip was right.
TEST(EliReader, SkipsRecordsByTheirCodedLength)
{
    struct Case {
        int lengthByte;
        size_t bodyBytes;
    };
    // The body is the coded length less the kind and length bytes. Byte 5 means 5, leaving 3; 66
    // means 2 * 6 = 12, leaving 10; 129 means 36, leaving 34; 130 means 2 * 36 = 72, leaving 70.
    // Bytes 0, 1, 64 and 128 code lengths below 2, and nothing more may be skipped after them.
    const Case cases[] = {{5, 3}, {2, 0}, {0, 0}, {1, 0}, {64, 0}, {66, 10}, {128, 0}, {129, 34}, {130, 70}};
    for (const Case& c : cases) {
        const std::string bytes = Bytes()
                                      .u8('x')
                                      .u8(static_cast<unsigned>(c.lengthByte))
                                      .zeros(c.bodyBytes)
                                      .append(at(1100, 200))
                                      .append(penUp());
        EXPECT_EQ(events(bytes), seq({start, strokeEvents("1100,200"), "endPage"})) << c.lengthByte;
    }
}

TEST(EliReader, PagesAndPenRecords)
{
    struct Case {
        const char* what;
        Bytes file;
        std::string events;
    };
    const std::string first = strokeEvents("1100,200");
    const std::string second = strokeEvents("1200,300");
    // startPage and startInk come from new-page records alone, and endInk only when a new page
    // closes one that has a stroke. At the end of the file the last stroke is followed by a bare
    // endPage.
    const Case cases[] = {
        {"strokes without a new-page record: one page ended without endInk",
         Bytes().append(at(1100, 200)).append(at(1110, 210)).append(penUp()).append(at(1200, 300)).append(penUp()),
         seq({start, strokeEvents("1100,200 1110,210"), second, "endPage"})},
        {"a new page ends the page that has a stroke and starts the next",
         Bytes().append(at(1100, 200)).append(penUp()).append(newPage()).append(at(1200, 300)).append(penUp()),
         seq({start, first, "endInk, endPage", newPageEvents, second, "endPage"})},
        {"a new page while the pen is down first ends the stroke",
         Bytes().append(at(1100, 200)).append(newPage()).append(at(1200, 300)).append(penUp()),
         seq({start, first, "endInk, endPage", newPageEvents, second, "endPage"})},
        {"new pages without strokes end nothing", Bytes().append(newPage()).append(newPage()),
         seq({start, newPageEvents, newPageEvents})},
        {"pen-up records while the pen is up change nothing",
         Bytes().append(penUp()).append(at(1100, 200)).append(penUp()).append(penUp()),
         seq({start, first, "endPage"})},
        {"points off the sheet neither start nor end a stroke",
         Bytes().append(coordinates(-30000, 0)).append(at(1100, 200)).append(coordinates(-30000, 0)).append(penUp()),
         seq({start, first, "endPage"})},
        {"a last stroke without its pen-up record is kept",
         Bytes().append(at(1100, 200)).append(penUp()).append(at(1200, 300)).append(at(1210, 310)),
         seq({start, first, strokeEvents("1200,300 1210,310"), "endPage"})},
        {"a recording whose only stroke has no pen-up record", Bytes().append(at(1100, 200)).append(at(1110, 210)),
         seq({start, strokeEvents("1100,200 1110,210"), "endPage"})},
        {"the same after a new page", Bytes().append(newPage()).append(at(1100, 200)),
         seq({start, newPageEvents, first, "endPage"})},
        {"a record cut short ends the reading; the stroke before it stays",
         Bytes().append(at(1100, 200)).append(penUp()).text("a\x06\x01"), seq({start, first, "endPage"})},
        {"a pen record cut short", Bytes().append(at(1100, 200)).text("\xF1\x03"), seq({start, first, "endPage"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(events(c.file), c.events) << c.what;
}

class CollectingSink : public qz::CurveSink {
public:
    void start(double x, double y, double) override { add(x, y, 0); }
    // Cuts toward zero, as the reader's events do, so both sides can be compared as text.
    void add(double x, double y, double) override { points.push_back(std::to_string(int(x)) + "," + std::to_string(int(y))); }
    std::vector<std::string> points;
};

// Four or more samples go out as the smoothed curve of a time-flavoured fit
// with smoothing 1 and a tolerance of one unit.
TEST(EliReader, SmoothsStrokesOfFourOrMoreSamples)
{
    // The path has corners on purpose: on a straight, even one the curve would equal the samples
    // and hide a reader that does no smoothing.
    const int xs[] = {1100, 1130, 1150, 1160, 1200, 1190};
    const int ys[] = {200, 260, 250, 300, 280, 330};
    Bytes file;
    for (int i = 0; i < 6; ++i)
        file.append(at(xs[i], ys[i]));
    file.append(penUp());

    qz::CurveFitter reference;
    reference.setSmoothing(1.0);
    reference.setPrecision(1.0);
    // The reference needs the unrounded positions that the record values stand for: x = 1100 is
    // stored as 728 and reads back as 1100.042. Feeding it 1100 could shift a curve point across a
    // whole number.
    auto realX = [](int x) { return s1For(x) * 254.0 / 2640 + 1030; };
    auto realY = [](int y) { return s2For(y) * 254.0 / 1320 + 150; };
    reference.begin(realX(xs[0]), realY(ys[0]), 0, 1);
    for (int i = 1; i < 6; ++i)
        reference.addSample(realX(xs[i]), realY(ys[i]), i, 1);
    CollectingSink sink;
    reference.emit(sink);
    std::string points;
    for (const std::string& p : sink.points)
        points += p + " ";
    const std::string expected = seq({start, strokeEvents(points), "endPage"});

    EXPECT_EQ(events(file), expected);
    // These two guard the reference itself: if it merely returned the samples, the comparison
    // above would prove no smoothing.
    EXPECT_GT(sink.points.size(), 6u);
    EXPECT_NE(sink.points.front(), "1100,200") << "the first point is the smoothed start";
}

// A straight stroke at an even pace is its own smoothing spline: the output is
// the samples themselves, one flat piece between each two. The samples lie
// half a unit off the grid, so that rounding noise cannot move them.
TEST(EliReader, StraightEvenStrokeKeepsItsSamples)
{
    Bytes file;
    // For i = 0 x is 660 * 254 / 2640 + 1030 = 1093.5 and y is 213.5; both grow by 127 per sample.
    for (int i = 0; i < 5; ++i)
        file.append(coordinates(660 * (2 * i + 1), 330 * (2 * i + 1)));
    file.append(penUp());
    EXPECT_EQ(events(file), seq({start, strokeEvents("1093,213 1220,340 1347,467 1474,594 1601,721"), "endPage"}));
}

TEST(EliReader, LoadsThroughTheLoader)
{
    // The second page's stroke has no pen-up record and must still arrive. Resolution 254 means
    // 25.4 / 254 = 0.1 mm per unit, printed as 0.100006, which is 6554 / 65536.
    const std::string file = Bytes().append(at(1100, 200)).append(at(1110, 210)).append(penUp()).append(newPage())
                                 .append(at(1200, 300));
    EXPECT_EQ(inktest::describe(inktest::loadBytes("ELI", file, 1, 2, 3).get()),
              "210x297: 1100,200 1110,210 #FF010203 s=0.100006 | 210x297: 1200,300 #FF010203 s=0.100006");
}

TEST(EliReader, EveryPrefixReadsToItsEnd)
{
    // Mixes both position kinds, a long skipped record and an unfinished last stroke, so that the
    // cuts fall inside different records. Even the empty prefix has to be accepted.
    Bytes file;
    file.append(newPage());
    for (int i = 0; i < 6; ++i)
        file.append(at(1100 + 7 * i, 200 + (i % 3) * 11)).append(distances(3600 + 50 * i, 3600));
    file.append(penUp()).u8('x').u8(130).zeros(70).append(at(1000, 100));
    const std::string bytes = file;
    for (size_t n = 0; n <= bytes.size(); ++n)
        EXPECT_TRUE(qztest::readJoined<qz::EliReader>(bytes.substr(0, n)).accepted) << n;
}

} // namespace
