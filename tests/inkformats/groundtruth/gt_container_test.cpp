/*
 * Checks the reader of ink containers against bytes built in memory, by makeContainer from item
 * fixtures or by hand, and then against a file, standard input and a pipe. A test opens a
 * GtContainer, moves to an item, reads it, and compares its strokes through inkOf and its units
 * through unitsOf. Both look at the item the container holds at that time, so they have to run
 * after a read and before the next move or close. Close is also called after a failed open. The
 * later tests feed wrong, cut and changed input and let allocations fail.
 */
#include "gt_byte_writer.h"
#include "gt_container.h"
#include "gt_test_context.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Copies the strokes of the current item into plain vectors, so that a whole ink compares with one
// ==. A stroke without points gives an empty vector, and an item without strokes an empty list.
std::vector<StrokePoints> inkOf(const GtContainer& c)
{
    std::vector<StrokePoints> strokes;
    for (int32_t i = 0; i < c.ink.strokeCount; ++i) {
        StrokePoints s;
        for (const GtShortPoint* p = gtShortInkStrokeBegin(&c.ink, i); p < gtShortInkStrokeEnd(&c.ink, i); ++p)
            s.push_back({p->x, p->y});
        strokes.push_back(s);
    }
    return strokes;
}

// One unit reduced to what the tests compare. The end is exclusive: {0, 2} covers strokes 0 and 1,
// and the next unit starts at 2.
struct UnitView {
    uint32_t begin, end;
    std::string label; // "-" for none
    int32_t kind;
    bool operator==(const UnitView&) const = default;
};

// Expects one stroke range per unit and shows just that range. The check is an EXPECT because
// gtest's ASSERT macros return without a value, which a function with a result cannot do.
std::vector<UnitView> unitsOf(const GtContainer& c)
{
    std::vector<UnitView> units;
    for (uint64_t u = 0; u < c.unitCount; ++u) {
        const GtUnit& unit = c.units[u];
        EXPECT_EQ(unit.rangeCount, 1u);
        units.push_back({unit.beginStrokes[0], unit.endStrokes[0], unit.label ? unit.label : "-", unit.kind});
    }
    return units;
}

// gtest finds this operator through argument-dependent lookup, so it has to stay in the namespace
// of UnitView. Without it a failed comparison would print the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const UnitView& u)
{
    return os << "{" << u.begin << "-" << u.end << " '" << u.label << "' " << u.kind << "}";
}

// A stroke of n points that walks with the largest deltas in all directions.
StrokePoints zigzag(size_t n, int32_t x, int32_t y)
{
    // The start point counts as one of the n, so the loop below adds n - 1 deltas.
    StrokePoints s{{x, y}};
    for (size_t k = 1; k < n; ++k) {
        // Both deltas stay within -15..15, which is what four bits and a separate sign bit can
        // hold. k = 1 gives (15, -15), k = 2 gives (-2, 13) and k = 3 gives (-15, -15).
        const int dx = (k % 3 == 0) ? -15 : (k % 3 == 1 ? 15 : -static_cast<int>(k % 16));
        const int dy = (k % 2 == 0) ? 15 - static_cast<int>(k % 16) : -15;
        s.push_back({s.back().x + dx, s.back().y + dy});
    }
    return s;
}

// The lengths 9, 10 and 17 lie at the edges of the sign bytes: 8 deltas fill one byte, the 9th
// needs a second and 16 fill two. The start at (32000, -32000) is close to the 16-bit limits, yet
// the walk stays inside them. The last label is two characters in four UTF-8 bytes.
const std::vector<ItemFixture> plainItems = {
    {0xFEA2, 0x0100, {{{10, 20}}, zigzag(9, -300, 400), zigzag(10, 32000, -32000)}, {}, "ab"},
    {0xFEA2, 0x0100, {zigzag(17, 0, 0)}, {}, "x"},
    {0xFEA2, 0x0100, {{{1, 1}, {2, 2}}, zigzag(2, 5, 5)}, {}, "\xC3\xA9\xC3\xA8"},
};

TEST(GtContainer, SignBytesTakeOneBitPerDelta)
{
    // A stroke of n points has n - 1 deltas, so the count is (n - 1) / 8 rounded up: 17 points
    // give 16 / 8 = 2, and 65535 points give 65534 / 8, rounded up to 8192. No points must give 0
    // and not wrap below zero.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 0}, {1, 0}, {2, 1}, {8, 1}, {9, 1},
                                                   {10, 2}, {17, 2}, {18, 3}, {65535, 8192}};
    for (const auto& [points, bytes] : cases)
        EXPECT_EQ(gtSignByteCount(points), bytes) << points << " points";
}

TEST(GtContainer, BothByteOrdersReadTheSame)
{
    IcuContext context;
    for (bool big : {false, true})
        for (bool index : {false, true}) {
            SCOPED_TRACE(std::string(big ? "big-endian" : "little-endian") + (index ? ", indexed" : ""));
            const std::vector<uint8_t> bytes = makeContainer(plainItems, big);
            GtContainer c;
            ASSERT_TRUE(gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), index));
            EXPECT_STREQ(c.encoding, "UTF-8");
            ASSERT_EQ(c.itemCount, plainItems.size());
            for (const ItemFixture& item : plainItems) {
                ASSERT_TRUE(gtContainerHasItem(&c));
                ASSERT_TRUE(gtContainerReadItem(context, &c));
                EXPECT_EQ(inkOf(c), item.strokes);
                EXPECT_EQ(c.label, item.label);
                // The move past the last item succeeds as well. It leaves the container at its
                // end, where the three calls after the loop have to fail.
                ASSERT_TRUE(gtContainerNext(context, &c));
            }
            EXPECT_FALSE(gtContainerHasItem(&c));
            EXPECT_FALSE(gtContainerReadItem(context, &c));
            EXPECT_FALSE(gtContainerNext(context, &c));
            gtContainerCloseMemory(context, &c);
        }
}

// Fixes the layout without makeContainer, so that a mistake shared by writer and reader would
// show. The lengths leave out the 8 bytes of tag and length before them: the item has 2 + 2 + 4 +
// 2 + 8 = 18 bytes, and the header counts 4 + 8 + 18 = 30.
TEST(GtContainer, HandWrittenStrokeBytes)
{
    // One item: a stroke of 9 points, little-endian: 1 x-sign byte, 1 y-sign
    // byte, 8 delta bytes; delta 0 is 0x3F with its x-sign bit set.
    const std::vector<uint8_t> bytes = {
        0xA8, 0xFE, 0, 0, 30, 0, 0, 0, // header, 30 bytes
        1, 0, 0, 0,                    // one item
        0xA2, 0xFE, 0, 1, 18, 0, 0, 0, // item, version 0x0100, 18 bytes
        1, 0,                          // one stroke
        9, 0, 100, 0, 200, 0,          // 9 points from (100, 200)
        0x01, 0x80,                    // delta 0 x negative; delta 7 y negative
        0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21,
    };
    IcuContext context;
    GtContainer c;
    ASSERT_TRUE(gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), false));
    ASSERT_TRUE(gtContainerReadItem(context, &c));
    // 0x3F holds y in its high four bits and x in its low four, so delta 0 is (-15, +3) and leads
    // from (100, 200) to (85, 203). Sign bits run from the lowest bit up, so 0x80 belongs to delta
    // 7, where 0x21 means (+1, -2) and ends at (86, 201).
    const std::vector<StrokePoints> expected = {
        {{100, 200}, {85, 203}, {85, 203}, {85, 203}, {85, 203}, {85, 203}, {85, 203}, {85, 203}, {86, 201}}};
    EXPECT_EQ(inkOf(c), expected);
    EXPECT_EQ(c.unitCount, 0u) << "an empty label makes no unit";
    gtContainerCloseMemory(context, &c);
}

TEST(GtContainer, WideFirstPointsKeepTheirLow16Bits)
{
    IcuContext context;
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const std::vector<ItemFixture> items = {
            {0xFEA2, 0x0101, {{{0x12345, -70000}, {0x12345 + 3, -70000 - 4}}}, {}, ""}};
        const std::vector<uint8_t> bytes = makeContainer(items, big);
        GtContainer c;
        ASSERT_TRUE(gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), true));
        ASSERT_TRUE(gtContainerReadItem(context, &c));
        // 0x12345 loses its upper bits and becomes 0x2345, and -70000 + 65536 is -4464. The second
        // point is stored as the delta (+3, -4), so it follows the shortened start to 0x2348 and
        // -4468.
        const std::vector<StrokePoints> expected = {{{0x2345, -4464}, {0x2348, -4468}}};
        EXPECT_EQ(inkOf(c), expected);
        gtContainerCloseMemory(context, &c);
    }
}

// Four item tags store the unit data in different widths. The strokes are the same in all cases
// and must come out unchanged whatever unit data goes with them.
TEST(GtContainer, UnitItems)
{
    struct Case {
        const char* name;
        ItemFixture item;
        std::vector<UnitView> units;
    };
    // The list after the strokes in a fixture names the strokes at which a new unit begins, so k
    // entries make k + 1 ranges: {2, 3} over these four strokes gives 0-2, 2-3 and 3-4.
    const std::vector<StrokePoints> fourStrokes = {{{0, 0}}, {{1, 1}}, {{2, 2}, {3, 3}}, {{4, 4}}};
    constexpr int32_t C = gtUnitCharacter;
    // Each unit takes one character, counted after empty units are gone: {0, 2} makes 0-0, 0-2 and
    // 2-4, of which two remain for "ab". With three characters for two units, neither gets a
    // label. The last label is written as two literals because a hex escape would take the letter
    // b as one more digit.
    const Case cases[] = {
        {"8 bytes of extra data", {0xFEA4, 0x0100, fourStrokes, {2, 3}, "abc"},
         {{0, 2, "a", C}, {2, 3, "b", C}, {3, 4, "c", C}}},
        {"6 bytes of extra data", {0xFEA5, 0x0100, fourStrokes, {2, 3}, "a c"},
         {{0, 2, "a", C}, {2, 3, " ", gtUnitSpace}, {3, 4, "c", C}}},
        {"6 then 5 bytes", {0xFEA6, 0x0100, fourStrokes, {1, 2, 3}, "abcd"},
         {{0, 1, "a", C}, {1, 2, "b", C}, {2, 3, "c", C}, {3, 4, "d", C}}},
        {"6 then 4 bytes", {0xFEA7, 0x0100, fourStrokes, {1}, "ab"}, {{0, 1, "a", C}, {1, 4, "b", C}}},
        {"one unit", {0xFEA7, 0x0100, fourStrokes, {}, "a"}, {{0, 4, "a", C}}},
        {"a leading empty unit is dropped", {0xFEA5, 0x0100, fourStrokes, {0, 2}, "ab"},
         {{0, 2, "a", C}, {2, 4, "b", C}}},
        {"labels that do not match keep none", {0xFEA4, 0x0100, fourStrokes, {2}, "abc"},
         {{0, 2, "-", C}, {2, 4, "-", C}}},
        {"the open-surrounding mark is skipped", {0xFEA4, 0x0100, fourStrokes, {2}, "a\xF3\xB0\x80\x80" "b"},
         {{0, 2, "a", C}, {2, 4, "b", C}}},
    };
    IcuContext context;
    for (bool big : {false, true})
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (big ? ", big-endian" : ""));
            const std::vector<uint8_t> bytes = makeContainer({k.item}, big);
            GtContainer c;
            ASSERT_TRUE(gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), false));
            ASSERT_TRUE(gtContainerReadItem(context, &c));
            EXPECT_EQ(inkOf(c), fourStrokes);
            EXPECT_EQ(unitsOf(c), k.units);
            gtContainerCloseMemory(context, &c);
        }
}

TEST(GtContainer, IndexRefusesUnitItems)
{
    const std::vector<ItemFixture> items = {plainItems[0], {0xFEA5, 0x0100, {{{0, 0}}, {{1, 1}}}, {1}, "xy"}};
    const std::vector<uint8_t> bytes = makeContainer(items, false);
    IcuContext context;
    GtContainer c;
    // The index is built while opening, so the unit item in second place already makes the open
    // fail, before a read is asked for.
    EXPECT_FALSE(gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), true));
    gtContainerCloseMemory(context, &c);

    ASSERT_TRUE(gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), false));
    // Without an index the seek has to find its way past item 0, which was not read.
    ASSERT_TRUE(gtContainerSeek(context, &c, 1));
    ASSERT_TRUE(gtContainerReadItem(context, &c));
    EXPECT_EQ(unitsOf(c), (std::vector<UnitView>{{0, 1, "x", gtUnitCharacter}, {1, 2, "y", gtUnitCharacter}}));
    gtContainerCloseMemory(context, &c);
}

TEST(GtContainer, LabelsInTheHeadersEncoding)
{
    // One character of windows-1252 (e acute) becomes a unit over all strokes.
    const std::vector<ItemFixture> items = {{0xFEA2, 0x0100, {{{0, 0}}, {{1, 1}}}, {}, "\xE9"}};
    IcuContext context;
    GtContainer c;
    // The header tag selects the encoding of the labels: 0xFEA1 stands for windows-1252 here and
    // 0xFEA8 below for UTF-8.
    std::vector<uint8_t> bytes = makeContainer(items, false, 0xFEA1);
    ASSERT_TRUE(gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), false));
    EXPECT_STREQ(c.encoding, "windows-1252");
    ASSERT_TRUE(gtContainerReadItem(context, &c));
    EXPECT_STREQ(c.label, "\xE9") << "the label keeps its bytes";
    // Unit labels are UTF-8 whatever the header says, so the one byte E9 becomes C3 A9.
    EXPECT_EQ(unitsOf(c), (std::vector<UnitView>{{0, 2, "\xC3\xA9", gtUnitCharacter}}));
    gtContainerCloseMemory(context, &c);

    // In UTF-8, E9 starts a sequence of three bytes and is invalid alone, so the item that could
    // be read above must now fail.
    bytes = makeContainer(items, false, 0xFEA8);
    ASSERT_TRUE(gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), false));
    EXPECT_FALSE(gtContainerReadItem(context, &c)) << "not UTF-8";
    gtContainerCloseMemory(context, &c);
}

// Moves through a container of items labelled a, b, c, d (the third has no
// strokes), reading where the step asks; the same steps with and without index.
TEST(GtContainer, Moves)
{
    const std::vector<ItemFixture> items = {
        {0xFEA2, 0x0100, {{{1, 1}}}, {}, "a"},
        {0xFEA2, 0x0100, {{{2, 2}}}, {}, "b"},
        {0xFEA2, 0x0100, {}, {}, "c"},
        {0xFEA2, 0x0100, {{{4, 4}}, {{5, 5}}}, {}, "d"},
    };
    enum Op { read, next, previous, seek, rewind };
    struct Step {
        Op op;
        uint64_t argument;
        bool ok;
        uint64_t index;      // itemIndex afterwards
        const char* label;   // after a read: the label read
    };
    // Position 4, one past the last item, can be reached by next and left by previous, but seek
    // refuses it. A failed move leaves the index as it was, and the table gives the index after
    // failures too. Moves are tried both after a read and without one, because a read may already
    // have passed over the bytes of its item.
    const Step steps[] = {
        {read, 0, true, 0, "a"},
        {read, 0, true, 0, "a"},      // the same item again
        {next, 0, true, 1, nullptr},
        {next, 0, true, 2, nullptr},  // b was never read
        {read, 0, true, 2, "c"},      // no strokes
        {next, 0, true, 3, nullptr},  // must not pass over d
        {read, 0, true, 3, "d"},
        {previous, 0, true, 2, nullptr},
        {previous, 0, true, 1, nullptr},
        {read, 0, true, 1, "b"},
        {seek, 3, true, 3, nullptr},
        {read, 0, true, 3, "d"},
        {seek, 3, true, 3, nullptr},  // the current item, after reading it
        {read, 0, true, 3, "d"},
        {seek, 4, false, 3, nullptr},
        {seek, 0, true, 0, nullptr},
        {read, 0, true, 0, "a"},
        {next, 0, true, 1, nullptr},
        {rewind, 0, true, 0, nullptr},
        {read, 0, true, 0, "a"},
        {seek, 3, true, 3, nullptr},
        {next, 0, true, 4, nullptr},  // past the last item
        {read, 0, false, 4, nullptr},
        {next, 0, false, 4, nullptr},
        {previous, 0, true, 3, nullptr},
        {read, 0, true, 3, "d"},
        {rewind, 0, true, 0, nullptr},
        {previous, 0, false, 0, nullptr},
    };
    IcuContext context;
    for (bool big : {false, true})
        for (bool index : {false, true}) {
            SCOPED_TRACE(std::string(big ? "big-endian" : "little-endian") + (index ? ", indexed" : ""));
            const std::vector<uint8_t> bytes = makeContainer(items, big);
            GtContainer c;
            ASSERT_TRUE(gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), index));
            int n = 0;
            // The steps share one container, so each starts from the state the steps before it
            // left. A new step in the middle changes what the later ones must expect.
            for (const Step& step : steps) {
                SCOPED_TRACE("step " + std::to_string(n++));
                bool ok = false;
                switch (step.op) {
                case read: ok = gtContainerReadItem(context, &c); break;
                case next: ok = gtContainerNext(context, &c); break;
                case previous: ok = gtContainerPrevious(context, &c); break;
                case seek: ok = gtContainerSeek(context, &c, step.argument); break;
                case rewind: ok = gtContainerRewind(context, &c); break;
                }
                ASSERT_EQ(ok, step.ok);
                EXPECT_EQ(c.itemIndex, step.index);
                if (step.op == read && ok) {
                    EXPECT_STREQ(c.label, step.label);
                    // step.index lies within items here, since index 4 goes only with a read that
                    // fails.
                    EXPECT_EQ(inkOf(c), items[step.index].strokes);
                } else if (step.op != read && ok) {
                    EXPECT_EQ(c.label, nullptr) << "moves clear the item";
                    EXPECT_EQ(c.unitCount, 0u);
                    EXPECT_EQ(c.ink.strokeCount, 0);
                }
            }
            gtContainerCloseMemory(context, &c);
        }
}

TEST(GtContainer, Files)
{
    // The process id keeps test runs at the same time from writing to the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("gt_container_" + std::to_string(getpid()) + ".bin")).string();
    const std::vector<uint8_t> bytes = makeContainer(plainItems, true);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is opened for reading.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    IcuContext context;
    for (bool index : {false, true}) {
        SCOPED_TRACE(index ? "indexed" : "not indexed");
        GtContainer c;
        ASSERT_TRUE(gtContainerOpenFile(context, &c, path.c_str(), index));
        // Jumps over two unread items and later returns to the start, so both directions are tried
        // on a file.
        ASSERT_TRUE(gtContainerSeek(context, &c, 2));
        ASSERT_TRUE(gtContainerReadItem(context, &c));
        EXPECT_EQ(inkOf(c), plainItems[2].strokes);
        ASSERT_TRUE(gtContainerRewind(context, &c));
        ASSERT_TRUE(gtContainerReadItem(context, &c));
        EXPECT_EQ(inkOf(c), plainItems[0].strokes);
        EXPECT_TRUE(gtContainerCloseFile(context, &c));
    }

    // "-" is standard input, which stays open.
    ASSERT_NE(std::freopen(path.c_str(), "rb", stdin), nullptr);
    GtContainer c;
    ASSERT_TRUE(gtContainerOpenFile(context, &c, "-", false));
    ASSERT_TRUE(gtContainerNext(context, &c));
    ASSERT_TRUE(gtContainerReadItem(context, &c));
    EXPECT_EQ(inkOf(c), plainItems[1].strokes);
    EXPECT_TRUE(gtContainerCloseFile(context, &c));
    EXPECT_EQ(std::fseek(stdin, 0, SEEK_SET), 0) << "standard input is still open";

    // Standard input still has the file open, but on POSIX systems its name can be removed all the
    // same.
    std::filesystem::remove(path);
    EXPECT_FALSE(gtContainerOpenFile(context, &c, path.c_str(), false));
    EXPECT_FALSE(gtContainerOpenFile(context, &c, nullptr, false));
    EXPECT_TRUE(gtContainerCloseFile(context, &c)) << "nothing is held after a failed open";
}

// Standard input may be a pipe: read forward, item by item. Only what needs
// going back (an index, a rewind) fails there.
TEST(GtContainer, StandardInputFromAPipe)
{
    const std::vector<uint8_t> bytes = makeContainer(plainItems, false);
    IcuContext context;
    for (bool index : {false, true}) {
        SCOPED_TRACE(index ? "indexed" : "not indexed");
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // Nobody reads yet, so the container has to fit into the pipe's buffer. A larger one would
        // block this write for ever.
        ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // With the write end closed, the reader meets the end of the file after the data instead
        // of waiting for more.
        close(ends[1]);
        // freopen wants a path, and Linux offers the read end of the pipe as one under /proc.
        // ends[0] must stay open until freopen has used it.
        const std::string reader = "/proc/self/fd/" + std::to_string(ends[0]);
        ASSERT_NE(std::freopen(reader.c_str(), "rb", stdin), nullptr);
        close(ends[0]);
        GtContainer c;
        if (index) {
            // The open has to fail, but the close after it must still report success. The next
            // round makes a new pipe.
            EXPECT_FALSE(gtContainerOpenFile(context, &c, "-", true));
            EXPECT_TRUE(gtContainerCloseFile(context, &c));
            continue;
        }
        ASSERT_TRUE(gtContainerOpenFile(context, &c, "-", false));
        for (const ItemFixture& item : plainItems) {
            ASSERT_TRUE(gtContainerReadItem(context, &c));
            EXPECT_EQ(inkOf(c), item.strokes);
            EXPECT_EQ(c.label, item.label);
            ASSERT_TRUE(gtContainerNext(context, &c));
        }
        EXPECT_FALSE(gtContainerHasItem(&c));
        // A refused rewind must not make the close fail.
        EXPECT_FALSE(gtContainerRewind(context, &c));
        EXPECT_TRUE(gtContainerCloseFile(context, &c));
    }
}

TEST(GtContainer, WrongHeaders)
{
    IcuContext context;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The bytes A8 A8 read as 0xA8A8 in either byte order, so they match no header tag. The last
    // case stops right after the 8 bytes of tag and length. The data pointer of the empty vector
    // may be null, so the reader has to accept that together with size 0.
    const Case cases[] = {
        {"empty", {}},
        {"an item where the header belongs", makeContainer({}, false, 0xFEA2)},
        {"no marker", {0xA8, 0xA8, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
        {"no item count", {0xA8, 0xFE, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& k : cases)
        for (bool index : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (index ? ", indexed" : ""));
            GtContainer c;
            EXPECT_FALSE(gtContainerOpenMemory(context, &c, k.bytes.data(), k.bytes.size(), index));
            gtContainerCloseMemory(context, &c);
        }
}

// A header length that lies, and items whose contents run past their chunk:
// they fail before the reader allocates anything for them.
TEST(GtContainer, ItemsThatOverrunTheirChunk)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> item;
    };
    // In the first case the stroke count, point count and start take 8 of the 10 bytes, leaving 2,
    // while 65535 points need 2 * 8192 sign bytes and 65534 delta bytes. In the third the stroke
    // count takes 2 bytes of a length of 1, so the label would get 1 - 2 = -1 bytes, a huge number
    // if taken as unsigned.
    const Case cases[] = {
        // A stroke of 65535 points in an item of 10 bytes.
        {"stroke past the length", {0xA2, 0xFE, 0, 1, 10, 0, 0, 0, 1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}},
        // 65535 units in an item without strokes.
        {"units past the length", {0xA4, 0xFE, 0, 1, 4, 0, 0, 0, 0, 0, 0xFF, 0xFF}},
        // The stroke count alone is longer than the item.
        {"label length below zero", {0xA2, 0xFE, 0, 1, 1, 0, 0, 0, 0, 0}},
        // The label claims 4 GB of which there are 3 bytes.
        {"label past the input", {0xA2, 0xFE, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 'a', 'b', 'c'}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The header claims 0x7FFFFFFF (2147483647) bytes, far more than follow, and the open
        // without an index still succeeds.
        std::vector<uint8_t> bytes = {0xA8, 0xFE, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
        bytes.insert(bytes.end(), k.item.begin(), k.item.end());
        FakeContext context;
        GtContainer c;
        ASSERT_TRUE(gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), false));
        // Set after the open so that its allocations do not count. The number is generous, so that
        // the read fails because of the lengths and not for lack of memory.
        context.allocationsLeft = 1000;
        EXPECT_FALSE(gtContainerReadItem(context, &c));
        // The fourth item does not contradict itself: its length leaves 4294967293 bytes for the
        // label. The reader may therefore allocate before it meets the end of the input.
        if (std::string(k.name) != "label past the input") {
            EXPECT_EQ(context.allocationsLeft, 1000) << "nothing was allocated";
        }
        gtContainerCloseMemory(context, &c);
    }
}

// Every prefix and every single-byte change of a container loads and moves
// without a crash, a hang or a leak.
TEST(GtContainer, TruncatedAndDamagedInput)
{
    const std::vector<ItemFixture> items = {
        plainItems[0],
        {0xFEA6, 0x0101, {{{0, 0}}, zigzag(12, 7, 7)}, {1}, "xy"},
        {0xFEA2, 0x0100, {}, {}, "z"},
    };
    const std::vector<uint8_t> whole = makeContainer(items, true);
    IcuContext context;
    // Looks at no results, since changed bytes may still form a valid container. What counts is
    // that the calls return and that close releases what they took.
    auto exercise = [&](const std::vector<uint8_t>& bytes) {
        for (bool index : {false, true}) {
            GtContainer c;
            if (gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), index)) {
                // Five rounds are more than the three items need. The limit keeps a damaged item
                // count from running the loop for a very long time.
                for (int k = 0; k < 5 && gtContainerHasItem(&c); ++k) {
                    gtContainerReadItem(context, &c);
                    gtContainerNext(context, &c);
                }
                // Without an index the undamaged container stands past its last item here, so this
                // steps back onto the third one.
                gtContainerPrevious(context, &c);
                gtContainerReadItem(context, &c);
                gtContainerRewind(context, &c);
                gtContainerReadItem(context, &c);
            }
            gtContainerCloseMemory(context, &c);
        }
    };
    // n runs up to the full size, so the undamaged container is tried too. Each prefix is a vector
    // of its own, so that reading past n leaves the buffer and does not just find the rest of the
    // container.
    for (size_t n = 0; n <= whole.size(); ++n)
        exercise(std::vector<uint8_t>(whole.begin(), whole.begin() + n));
    for (size_t at = 0; at < whole.size(); ++at)
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            // Starts from a fresh copy so that the damage does not add up. The three masks change
            // the lowest bit, the highest bit or all bits of the byte.
            std::vector<uint8_t> bytes = whole;
            bytes[at] ^= flip;
            exercise(bytes);
        }
}

TEST(GtContainer, MemoryFailures)
{
    const std::vector<ItemFixture> items = {plainItems[0], {0xFEA4, 0x0100, {{{0, 0}}, {{1, 1}}}, {0, 1}, "xy"}};
    const std::vector<uint8_t> bytes = makeContainer(items, false);
    bool completed = false;
    // Each round allows one allocation more than the last, so the point of failure moves on step
    // by step through opening, reading and moving. The loop ends with the first round that gets
    // through, and 200 only bounds it.
    for (long left = 0; !completed && left < 200; ++left) {
        FakeContext context;
        context.allocationsLeft = left;
        GtContainer c;
        if (gtContainerOpenMemory(context, &c, bytes.data(), bytes.size(), false)) {
            const bool first = gtContainerReadItem(context, &c);
            // The second read depends on the move, because after a failed move it would find the
            // first item again.
            const bool second = gtContainerNext(context, &c) && gtContainerReadItem(context, &c);
            completed = first && second;
            if (completed) {
                EXPECT_EQ(unitsOf(c), (std::vector<UnitView>{{0, 1, "x", gtUnitCharacter},
                                                             {1, 2, "y", gtUnitCharacter}}));
            }
        }
        // After a failed allocation the item may be half built, and close has to release the part
        // that exists.
        gtContainerCloseMemory(context, &c);
    }
    // Without this check a reader that failed in each round would pass the test.
    EXPECT_TRUE(completed);
}

} // namespace
