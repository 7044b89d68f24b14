/*
 * Runs qz::DntReader over files made of a DntHeader and pen records, and checks the events sent
 * and the result. The pen state drives the output: a pen-down record begins a stroke if none is
 * open and adds a point, and a pen-up record ends it. Header fields decide the scale, the page
 * size, how points are turned and where the records begin. The last test compares the two ways
 * into qz::InkLoader, by file and by stream, for the same bytes.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "binary_fixture.h"
#include "event_log.h"
#include "inkformats/dnt_reader.h"
#include "inkformats/ink_loader.h"
#include "loader_test_support.h"
#include "pen_tablet_fixtures.h"

namespace {

using qztest::dntFile;
using qztest::DntHeader;
using qztest::dntRecord;
using qztest::EventLog;
using Events = std::vector<std::string>;
using namespace std::string_literals;

TEST(DntReader, PenRecordsMakeStrokes)
{
    DntHeader header;
    header.offset = 50; // four bytes of something between header and data
    // The tag of the record that puts the pen down picks the colour: 0xA1 black, 0xA3 blue, 0xA5
    // red. An unknown tag neither ends the stroke nor adds to it. The last point lies above 32767
    // on both axes and must come out unsigned.
    const std::string records = dntRecord(0xA1, 10, 20) + dntRecord(0xA1, 11, 21) + // already down: same stroke
                                dntRecord(0xE0, 12, 22) +                         // pen up: no point
                                dntRecord(0xA3, 13, 23) + dntRecord(0x55, 99, 99) + // unknown: skipped
                                dntRecord(0xA5, 49157, 40000);                    // colour stays blue
    EventLog log;
    ASSERT_TRUE(qztest::readBytes<qz::DntReader>(dntFile(header, records), log));
    const Events expected = {"setResolution 1000", "startPage", "setPageSize 25.4 50.8", "startInk",
                             "startStroke", "setColor 255 0 0 0", "addPoint 10 20 0 1", "addPoint 11 21 0 1",
                             "endStroke", "startStroke", "setColor 255 0 0 160", "addPoint 13 23 0 1",
                             "addPoint 49157 40000 0 1", "endStroke", "endInk", "endPage"};
    EXPECT_EQ(log.events, expected);
}

TEST(DntReader, VersionSizesTheDataOffset)
{
    // The same offset of 60 is written for each version, so the single point is found only if the
    // reader takes the offset field in the size that version uses. At 500 units an inch the 1000 x
    // 2000 page is 50.8 x 101.6 mm, twice the size it has at 1000.
    const struct {
        int major, minor;
    } cases[] = {{0, 7}, {1, 0}, {1, 1}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        DntHeader header;
        header.major = c.major;
        header.minor = c.minor;
        header.resolution = 500;
        header.offset = 60;
        EventLog log;
        EXPECT_TRUE(qztest::readBytes<qz::DntReader>(dntFile(header, dntRecord(0xA5, 1, 2)), log));
        EXPECT_EQ(log.events.front(), "setResolution 500");
        EXPECT_EQ(log.only("setPageSize"), Events{"setPageSize 50.8 101.6"});
        EXPECT_EQ(log.only("addPoint"), Events{"addPoint 1 2 0 1"});
        EXPECT_EQ(log.only("setColor"), Events{"setColor 255 160 0 0"});
    }
}

TEST(DntReader, OrientationTurnsPageAndPoints)
{
    // Coordinates are mirrored against the last unit of a side, 999 or 1999, not against its
    // length. Orientation 1 maps (x, y) to (y, 999 - x), 2 to (999 - x, 1999 - y) and 3 to (1999 -
    // y, x); 1 and 3 also swap the page sides. So (10, 20) becomes (20, 989) in orientation 1.
    const struct {
        int orientation;
        int x, y;
        const char* size;
        const char* point;
    } cases[] = {
        {0, 10, 20, "setPageSize 25.4 50.8", "addPoint 10 20 0 1"},
        {1, 10, 20, "setPageSize 50.8 25.4", "addPoint 20 989 0 1"},
        {2, 10, 20, "setPageSize 25.4 50.8", "addPoint 989 1979 0 1"},
        {3, 10, 20, "setPageSize 50.8 25.4", "addPoint 1979 10 0 1"},
        {2, 0, 0, "setPageSize 25.4 50.8", "addPoint 999 1999 0 1"},
        {2, 1500, 0, "setPageSize 25.4 50.8", "addPoint 65035 1999 0 1"}, // beyond the page: 16 bits of -501
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        DntHeader header; // 1000 x 2000 units
        header.orientation = c.orientation;
        EventLog log;
        EXPECT_TRUE(qztest::readBytes<qz::DntReader>(dntFile(header, dntRecord(0xA1, c.x, c.y)), log));
        EXPECT_EQ(log.only("setPageSize"), Events{c.size});
        EXPECT_EQ(log.only("addPoint"), Events{c.point});
    }
}

// The result is whether the records were read to the end of the input.
TEST(DntReader, ResultsOfDamagedFiles)
{
    const std::string stroke = dntRecord(0xA1, 1, 1) + dntRecord(0xA1, 2, 2);
    DntHeader plain;
    DntHeader wrongMagic;
    wrongMagic.magic = "UEDZ";
    DntHeader noWidth;
    noWidth.width = 0;
    DntHeader negativeHeight;
    negativeHeight.height = -5;
    DntHeader orientation4;
    orientation4.orientation = 4;
    std::string badByte = dntRecord(0xA1, 3, 3);
    // Point bytes must stay below 128; this breaks one of them and leaves the tag as it was.
    badByte[2] = '\x80';
    const std::string whole = dntFile(plain, stroke);
    std::string pastTheEnd = whole;
    pastTheEnd[44] = '\xFF'; // data offset 0x00FF: beyond the file

    // The page begins once the magic has matched, before the rest of the header is judged, so a
    // bad width or a cut header still gives one page, begun and ended. A bad record while the pen
    // is down stops the reading: the good stroke appended after it adds nothing to the 2 points. A
    // record cut by the end of the input is dropped and counts as a normal end.
    const struct {
        const char* name;
        std::string file;
        bool accepted;
        size_t pages, strokes, points;
    } cases[] = {
        {"wrong magic", dntFile(wrongMagic, stroke), false, 0, 0, 0},
        {"width 0", dntFile(noWidth, stroke), false, 1, 0, 0},
        {"negative height", dntFile(negativeHeight, stroke), false, 1, 0, 0},
        {"orientation 4", dntFile(orientation4, stroke), false, 1, 0, 0},
        {"point byte of 128 while down", dntFile(plain, stroke + badByte + stroke), false, 1, 1, 2},
        {"last byte not 0 while down", dntFile(plain, stroke + dntRecord(0xA1, 3, 3, 1)), false, 1, 1, 2},
        {"bad point while up is not looked at", dntFile(plain, stroke + dntRecord(0xE0, 3, 3, 1) + stroke), true, 1, 2, 4},
        {"cut inside a record", whole.substr(0, whole.size() - 3), true, 1, 1, 1},
        {"cut inside the header", whole.substr(0, 30), false, 1, 0, 0},
        {"data offset past the end", pastTheEnd, true, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        EXPECT_EQ(qztest::readBytes<qz::DntReader>(c.file, log), c.accepted);
        EXPECT_EQ(log.only("endPage").size(), c.pages);
        EXPECT_EQ(log.only("startStroke").size(), c.strokes);
        EXPECT_EQ(log.only("endStroke").size(), c.strokes);
        EXPECT_EQ(log.only("addPoint").size(), c.points);
    }
}

// A file and the same bytes handed over as a stream give one result, also
// when the data offset points past the end.
TEST(DntReader, FileAndStreamAgree)
{
    qztest::TempFolder folder;
    // The two bytes at 44 and 45 make the offset 0x7FFF, far beyond this file, which has no
    // records. Seeking there may behave differently in a file and in a string stream, yet both
    // must give one page.
    std::string farOffset = dntFile(DntHeader(), "");
    farOffset[44] = '\xFF';
    farOffset[45] = '\x7F';
    for (const std::string& bytes : {dntFile(DntHeader(), dntRecord(0xA1, 5, 6)), farOffset}) {
        qz::InkLoader loader;
        qz::InkDocument fromFile, fromStream;
        // The upper-case extension also checks that the reader is found whatever the case of the
        // file name.
        const bool fileResult = loader.loadFile(fromFile, folder.write("pen.DNT", bytes), 0, 0, 0);
        std::istringstream stream(bytes);
        const bool streamResult = loader.loadFromIOStream(fromStream, stream, L"dnt", 0, 0, 0);
        EXPECT_TRUE(fileResult);
        EXPECT_EQ(fileResult, streamResult);
        ASSERT_EQ(fromFile.pageCount(), 1);
        ASSERT_EQ(fromStream.pageCount(), 1);
        EXPECT_EQ(fromFile.pages[0].strokes.strokeCount(), fromStream.pages[0].strokes.strokeCount());
    }
}

} // namespace
