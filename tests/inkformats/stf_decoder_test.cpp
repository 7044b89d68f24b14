#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "event_log.h"
#include "inkformats/stf_decoder.h"
#include "stf_encoder.h"

namespace {

using qztest::EventLog;
using qztest::StfPoint;
using qztest::StfStroke;
using qztest::stfAbsolute;
using qztest::stfBlock;
using qztest::stfBytes;
using qztest::stfTable;
using qztest::withRawStep;
using Events = std::vector<std::string>;
using namespace std::string_literals;

// Sends the start time of each stroke as a pen width, so that the order of
// the hook among the events shows.
class TimeHook : public qz::StfParser {
public:
    explicit TimeHook(qz::DocumentHandler& handler) : handler_(handler) {}
    void onStroke(uint64_t startTime) override { handler_.setPenWidth(static_cast<double>(startTime)); }

private:
    qz::DocumentHandler& handler_;
};

EventLog decode(const std::string& bytes, double width = 0, double height = 0, const std::string& name = "")
{
    EventLog log;
    qz::StfParser hook;
    std::istringstream input(bytes);
    qz::readStf(hook, input, log, width, height, name);
    return log;
}

TEST(StfDecoder, DecodesAHandWrittenBlock)
{
    // Two points: (1000, 2000) with time step 1 and kind 0, then a table
    // correction of x + 3 with time step 0.
    const std::string block = "xx Anoto STF v1.0"s + '\0' + '\x4B' +
                              "\x08\x00\x64\x03\xE8\x07\xD0\x00\x03\x00\x80"s;
    const Events expected = {"startPage",       "startInk",      "setTimeRate 75",
                             "setStartTime 100", "startStroke",   "setTranslation -9.6 -9.6",
                             "addPoint 1000 2000 0 1", "addPoint 1003 2000 1 1", "endStroke",
                             "endInk",          "endPage"};
    EXPECT_EQ(decode(block).events, expected);

    // The test encoder writes the same bytes.
    StfStroke stroke;
    stroke.time = 100;
    stroke.points = {stfAbsolute(1000, 2000, 1, 0), stfTable(3, 0, 0, 0)};
    EXPECT_EQ(qztest::bytesOfBits(qztest::stfStrokeBits(stroke)),
              "\x08\x00\x64\x03\xE8\x07\xD0\x00\x03\x00"s);
}

TEST(StfDecoder, PageSizeAndAddressOnlyWhenGiven)
{
    const std::string block = stfBlock({});
    EXPECT_EQ(decode(block, 700, 990, "1.2.3.4").events,
              (Events{"startPage", "setPageSize 209.176 295.835", "setPageAddressString 1.2.3.4", "startInk", "endInk",
                      "endPage"}));
    EXPECT_EQ(decode(block, 0, 990).events, (Events{"startPage", "startInk", "endInk", "endPage"}));
    EXPECT_EQ(decode(block, 700, -1).events, (Events{"startPage", "startInk", "endInk", "endPage"}));
}

TEST(StfDecoder, PreambleIsFoundAtTheEndOfANulTerminatedString)
{
    const std::string rest = "\x4B\x80"s;
    const Events page = {"startPage", "startInk", "endInk", "endPage"};
    const struct {
        const char* name;
        std::string bytes;
        bool found;
    } cases[] = {
        {"alone", "Anoto STF v1.0\0"s + rest, true},
        {"after other strings", "pen 42\0\0serial\0Anoto STF v1.0\0"s + rest, true},
        {"at the end of a longer string", "xyz Anoto STF v1.0\0"s + rest, true},
        {"second try", "Anoto STF v1.0x\0Anoto STF v1.0\0"s + rest, true},
        {"followed by a blank", "Anoto STF v1.0 \0"s + rest, false},
        {"too short", "noto STF v1.0\0"s + rest, false},
        {"no terminating NUL", "Anoto STF v1.0", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.bytes).events, c.found ? page : Events{});
    }

    // Without its time-rate byte the page is still reported, empty.
    EXPECT_EQ(decode("Anoto STF v1.0\0"s).events, page);
}

// The header's bits 5-6 size the skipped field, bits 3-4 the time field; a
// 64-bit time is absolute, shorter ones add to the previous start.
TEST(StfDecoder, HeaderSelectsSkippedAndTimeFields)
{
    const struct {
        const char* name;
        uint8_t header;
        uint64_t first;
        uint64_t second;
        uint32_t skipped;
        Events starts;
    } cases[] = {
        {"8-bit steps", 0x00, 200, 55, 0, {"setStartTime 200", "setStartTime 255"}},
        {"16-bit steps", 0x08, 100, 50, 0, {"setStartTime 100", "setStartTime 150"}},
        {"32-bit steps", 0x10, 0x10000, 1, 0, {"setStartTime 65536", "setStartTime 65537"}},
        {"64-bit absolute", 0x18, 5000000000, 7, 0, {"setStartTime 5000000000", "setStartTime 7"}},
        {"8 skipped bits", 0x28, 1, 2, 0xAB, {"setStartTime 1", "setStartTime 3"}},
        {"16 skipped bits", 0x48, 1, 2, 0xFFFF, {"setStartTime 1", "setStartTime 3"}},
        {"32 skipped bits", 0x68, 1, 2, 0xFFFFFFFF, {"setStartTime 1", "setStartTime 3"}},
        {"unused low bits", 0x0F, 100, 50, 0, {"setStartTime 100", "setStartTime 150"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StfStroke first, second;
        first.header = second.header = c.header;
        first.skipped = second.skipped = c.skipped;
        first.time = c.first;
        second.time = c.second;
        first.points = second.points = {stfAbsolute(10, 20, 0)};
        const EventLog log = decode(stfBlock({first, second}));
        EXPECT_EQ(log.only("setStartTime"), c.starts);
        EXPECT_EQ(log.only("addPoint"), (Events{"addPoint 10 20 0 1", "addPoint 10 20 0 1"}));
        EXPECT_EQ(log.only("endStroke").size(), 2u);
    }
}

TEST(StfDecoder, EndByteStopsTheBlockAndIsConsumed)
{
    StfStroke stroke;
    stroke.points = {stfAbsolute(1, 2, 0)};
    for (const char end : {'\x80', '\xFF'}) {
        std::istringstream input(stfBlock({stroke}, 75, false) + end + stfBlock({stroke}, 75, false));
        EventLog log;
        qz::StfParser hook;
        qz::readStf(hook, input, log, 0, 0, "");
        EXPECT_EQ(log.only("addPoint").size(), 1u);
        EXPECT_EQ(input.get(), 'T') << "the next block starts right after the end byte";
    }
}

TEST(StfDecoder, HookRunsBeforeEachStroke)
{
    StfStroke first, second;
    first.time = 100;
    second.time = 50;
    first.points = second.points = {stfAbsolute(1, 2, 0)};
    EventLog log;
    TimeHook hook(log);
    std::istringstream input(stfBlock({first, second}, 80));
    qz::readStf(hook, input, log, 0, 0, "");
    const Events expected = {"startPage",       "startInk",          "setPenWidth 100",
                             "setTimeRate 80",  "setStartTime 100",  "startStroke",
                             "setTranslation -9.6 -9.6", "addPoint 1 2 0 1", "endStroke",
                             "setPenWidth 150", "setTimeRate 80",    "setStartTime 150",
                             "startStroke",     "setTranslation -9.6 -9.6", "addPoint 1 2 0 1",
                             "endStroke",       "endInk",            "endPage"};
    EXPECT_EQ(log.events, expected);
}

TEST(StfDecoder, PositionsFromAbsoluteBytesAndTableCodes)
{
    StfStroke stroke;
    stroke.points = {
        stfAbsolute(1000, 2000, 1, 0),  // next from the tables
        stfTable(3, -1, 2, 1),          // 1003, 1999 (corrections alone)
        stfBytes(-1, 8, 3, 1),          // predicted 1003 + 6 - 1, 1999 - 2 + 8
        stfAbsolute(7, 9, 4, 1),        // absolute again
        stfBytes(-128, 127, 0, 1),      // signed bytes: the velocity of the last two
    };
    // Point 4: v = (7 - 1008) * 256 / 3 = -85418 (truncated), (9 - 2005) * 256 / 3
    // = -170325; moved v * 4 >> 8 = -1335 and -2662 (rounded down).
    const Events expected = {"addPoint 1000 2000 0 1", "addPoint 1003 1999 1 1", "addPoint 1008 2005 3 1",
                             "addPoint 7 9 6 1", "addPoint -1456 63010 10 1"};
    EXPECT_EQ(decode(stfBlock({stroke})).only("addPoint"), expected);
}

// Point 2 is predicted from points 0 and 1: v = (p1 - p0) * 256 / (t1 - t0),
// truncated toward zero, then p1 + (v * (t2 - t1) >> 8) + correction, the
// shift rounding down; all of it wraps like 32-bit two's complement.
TEST(StfDecoder, PredictorTruncatesDividesAndShiftsLikeThePen)
{
    const struct {
        const char* name;
        int x0, x1;
        uint32_t ticks, since; // t1 - t0, t2 - t1
        int dx;
        int expected;
    } cases[] = {
        {"still", 1000, 1000, 1, 1, 0, 1000},
        {"forward", 1000, 1010, 2, 1, 0, 1015},
        {"forward three ticks with a correction", 1000, 1010, 2, 3, 2, 1027},
        {"backward: the shift rounds down", 1000, 997, 2, 1, 0, 995},
        {"backward: the division truncates", 1000, 999, 3, 3, 0, 998},
        {"backward with a negative correction", 1000, 990, 1, 2, -5, 965},
        {"product wraps past 2^31", 0, 65535, 1, 256, 0, 65279},
        {"negative product wraps positive", 65535, 0, 1, 0x7FFFFFFF, 0, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StfStroke stroke;
        stroke.points = {withRawStep(stfAbsolute(c.x0, 5000, c.ticks), 32),
                         withRawStep(stfAbsolute(c.x1, 5000, c.since), 32), stfBytes(c.dx, 0, 0)};
        const Events points = decode(stfBlock({stroke})).only("addPoint");
        ASSERT_EQ(points.size(), 3u);
        std::istringstream fields(points[2].substr(9));
        int x = 0, y = 0;
        fields >> x >> y;
        EXPECT_EQ(x, c.expected);
        EXPECT_EQ(y, 5000);
    }
}

TEST(StfDecoder, PredictorWithNegativeVelocityInBothAxes)
{
    StfStroke stroke;
    stroke.points = {stfAbsolute(5000, 9000, 2, 0), stfTable(-1, -9, 3, 0), stfTable(-35, -41, 0, 0)};
    // vx = -256 / 2 = -128, moved -128 * 3 >> 8 = -2; vy = -2304 / 2 = -1152,
    // moved -3456 >> 8 = -14 (rounded down from -13.5).
    const Events expected = {"addPoint 5000 9000 0 1", "addPoint 4999 8991 2 1",
                             "addPoint 4962 8936 5 1"};
    EXPECT_EQ(decode(stfBlock({stroke})).only("addPoint"), expected);
}

TEST(StfDecoder, YAndTimeGoOutAsUnsigned16Bits)
{
    StfStroke stroke;
    stroke.points = {withRawStep(stfAbsolute(70000 & 0xFFFF, 0, 0x12345), 32),
                     withRawStep(stfBytes(-100, -1, 0xFFFFFFFF), 32), stfBytes(0, 0, 0)};
    // x is sent as it is, y and t keep their low 16 bits; t wraps back to
    // 0x12344, and a velocity below one unit per 256 ticks is 0.
    const Events expected = {"addPoint 4464 0 0 1", "addPoint 4364 65535 9029 1", "addPoint 4364 65535 9028 1"};
    EXPECT_EQ(decode(stfBlock({stroke})).only("addPoint"), expected);
}

TEST(StfDecoder, TimeStepsFromEveryCoding)
{
    StfStroke stroke;
    stroke.points = {stfAbsolute(1, 1, 127), stfAbsolute(1, 1, 33, 0), stfTable(0, 0, 102),
                     withRawStep(stfAbsolute(1, 1, 200), 8), withRawStep(stfAbsolute(1, 1, 40000), 16),
                     withRawStep(stfAbsolute(1, 1, 1), 32), stfAbsolute(1, 1, 0)};
    const Events expected = {"addPoint 1 1 0 1",   "addPoint 1 1 127 1",  "addPoint 1 1 160 1",
                             "addPoint 1 1 262 1", "addPoint 1 1 462 1",  "addPoint 1 1 40462 1",
                             "addPoint 1 1 40463 1"};
    EXPECT_EQ(decode(stfBlock({stroke})).only("addPoint"), expected);
}

TEST(StfDecoder, FirstStepZeroGivesOnePointAndPaddingIsIgnored)
{
    StfStroke first, second;
    first.points = {stfAbsolute(10, 20, 0)};
    first.padding = '1';
    second.points = {stfAbsolute(30, 40, 1), stfAbsolute(50, 60, 0)};
    second.padding = '1';
    const EventLog log = decode(stfBlock({first, second}));
    EXPECT_EQ(log.only("addPoint"), (Events{"addPoint 10 20 0 1", "addPoint 30 40 0 1", "addPoint 50 60 1 1"}));
    EXPECT_EQ(log.only("endStroke").size(), 2u);
}

// A point with y above 15000 drops its stroke: the stroke is never ended.
TEST(StfDecoder, StrokeAboveTheCutIsNeverEnded)
{
    const struct {
        const char* name;
        int secondY;
        Events strokeEvents;
    } cases[] = {
        {"at the cut", 15000, {"startStroke", "addPoint 1 100 0 1", "addPoint 1 15000 1 1", "addPoint 1 100 2 1", "endStroke"}},
        {"above the cut", 15001, {"startStroke", "addPoint 1 100 0 1"}},
        {"far above", 65535, {"startStroke", "addPoint 1 100 0 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StfStroke stroke, next;
        stroke.points = {stfAbsolute(1, 100, 1), stfAbsolute(1, c.secondY, 1), stfAbsolute(1, 100, 0)};
        next.points = {stfAbsolute(7, 8, 0)};
        EventLog log = decode(stfBlock({stroke, next}));
        Events strokeEvents;
        for (const std::string& e : log.events)
            if (e == "startStroke" || e == "endStroke" || e.rfind("addPoint", 0) == 0)
                strokeEvents.push_back(e);
        // The next stroke is not affected.
        Events expected = c.strokeEvents;
        expected.insert(expected.end(), {"startStroke", "addPoint 7 8 0 1", "endStroke"});
        EXPECT_EQ(strokeEvents, expected);
    }

    StfStroke cutAtOnce;
    cutAtOnce.points = {stfAbsolute(1, 20000, 1), stfAbsolute(1, 100, 0)};
    EXPECT_EQ(decode(stfBlock({cutAtOnce})).events, (Events{"startPage", "startInk", "endInk", "endPage"}));
}

// A second stroke whose third point is cut off by the end of the file: the
// complete points are kept and the stroke is ended; the partial point, which
// would be made of zero bits, is not sent.
TEST(StfDecoder, FileCutInTheMiddleOfAStroke)
{
    StfStroke first, second;
    first.points = {stfAbsolute(1, 2, 0)};
    second.time = 10;
    second.points = {withRawStep(stfAbsolute(100, 200, 5), 8), withRawStep(stfAbsolute(300, 400, 5), 8),
                     withRawStep(stfAbsolute(500, 600, 0), 8)};
    // 68 bits for the header and point 0, 45 for point 1: 15 bytes hold 7 bits of point 2.
    const std::string secondBytes = qztest::bytesOfBits(qztest::stfStrokeBits(second));
    ASSERT_EQ(secondBytes.size(), 20u);
    const std::string whole = stfBlock({first}, 75, false);
    const Events expected = {"startPage", "startInk", "setTimeRate 75", "setStartTime 0", "startStroke",
                             "setTranslation -9.6 -9.6", "addPoint 1 2 0 1", "endStroke",
                             "setTimeRate 75", "setStartTime 10", "startStroke", "setTranslation -9.6 -9.6",
                             "addPoint 100 200 0 1", "addPoint 300 400 5 1", "endStroke", "endInk", "endPage"};
    EXPECT_EQ(decode(whole + secondBytes.substr(0, 15)).events, expected);

    // Cut within the stroke header: no stroke, the page still ends.
    EXPECT_EQ(decode(whole + secondBytes.substr(0, 2)).only("startStroke").size(), 1u);
    EXPECT_EQ(decode(whole + secondBytes.substr(0, 2)).events.back(), "endPage");
}

// Every prefix of a block decodes to a prefix of the block's points, ends
// each stroke it opened and ends the page once the preamble is there.
TEST(StfDecoder, EveryPrefixOfABlockDecodesSafely)
{
    StfStroke a, b, c;
    a.header = 0x68;
    a.skipped = 0xDEADBEEF;
    a.time = 77;
    a.points = {stfAbsolute(1000, 2000, 1, 0), stfTable(3, -1, 2, 1), stfBytes(-1, 8, 3, 0), stfTable(5, 47, 0)};
    b.header = 0x18;
    b.time = 123456789012;
    b.points = {withRawStep(stfAbsolute(9, 9, 70000), 32), stfBytes(1, 1, 0)};
    c.points = {stfAbsolute(1, 20000, 1), stfAbsolute(1, 1, 0)};
    const std::string block = stfBlock({a, b, c});
    const Events all = decode(block).only("addPoint");
    ASSERT_EQ(all.size(), 6u);
    const size_t preambleEnd = block.find("v1.0") + 5;
    for (size_t n = 0; n <= block.size(); ++n) {
        SCOPED_TRACE(n);
        const EventLog log = decode(block.substr(0, n));
        const Events points = log.only("addPoint");
        ASSERT_LE(points.size(), all.size());
        EXPECT_TRUE(std::equal(points.begin(), points.end(), all.begin()));
        EXPECT_EQ(log.only("endPage").size(), n >= preambleEnd ? 1u : 0u);
        EXPECT_LE(log.only("endStroke").size(), log.only("startStroke").size());
    }
}

} // namespace
