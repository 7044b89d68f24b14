/*
 * Checks the BoogieBoardReader against hand-made files and then the zlib expansion helpers on
 * their own. Most reader tests wrap a drawing of "x y m" and "x y l" triples with tabletFile, run
 * the reader and compare its verdict and its joined event text. The refusal tests write the marker
 * lines by hand, so that one detail at a time is off. One long drawing goes through the whole load
 * to check the stored page, strokes and scale.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inkformats/boogie_board_reader.h"
#include "inkformats/zlib_expand.h"
#include "zlib_fixture.h"
#include "ink_load_fixture.h"
#include "reader_test_support.h"

namespace {

using qztest::strokeEvents;
using qztest::zlibCompress;

// The tablet's file as far as the reader looks at it: the marker lines round
// one deflate stream, amid lines of a PDF that it skips.
std::string tabletFile(const std::string& drawing, const std::string& lineEnd = "\n")
{
    // The line end is a parameter so that the same file can be made with CR LF, which the reader
    // is expected to refuse.
    return "%PDF-1.4" + lineEnd + "1 0 obj" + lineEnd + "<< /Length 99" + lineEnd + "/Filter /FlateDecode >>" +
           lineEnd + "stream" + lineEnd + zlibCompress(drawing) + lineEnd + "endstream" + lineEnd + "endobj" +
           lineEnd + "%%EOF" + lineEnd;
}

// At resolution 254 one unit is 25.4 / 254 = 0.1 mm, so the page of 140 by 205 mm measures 1400 by
// 2050 units.
const std::string pageEvents = "setResolution 254, startInk, startPage, setPageSize 140 205";
const std::string pageEnd = ", endPage, endInk";

qztest::ReadResult readFile(const std::string& bytes)
{
    return qztest::readJoined<qz::BoogieBoardReader>(bytes);
}

TEST(BoogieBoardReader, Drawings)
{
    struct Case {
        const char* what;
        std::string drawing;
        bool accepted;
        std::string events; // after the page's opening events
    };
    // The drawing is turned and divided by ten: the new x is 1400 - y / 10 and the new y is x /
    // 10. So "14000 1000" becomes 1300,1400. Truncation follows the subtraction: for "-25 -15",
    // 1401.5 gives 1401 and -2.5 gives -2.
    const Case cases[] = {
        {"two points", "14000 1000 m 14100 1100 l", true,
         ", " + strokeEvents("1300,1400 1290,1410") + pageEnd},
        {"two strokes across lines", "0 0 m\n10 20 l\r\n30 40 m 50 60 l\n", true,
         ", " + strokeEvents("1400,0 1398,1") + ", " + strokeEvents("1396,3 1394,5") + pageEnd},
        {"a painting operator ends the drawing", "100 200 m 300 400 l S 500 600 l", true,
         ", " + strokeEvents("1380,10 1360,30") + pageEnd},
        {"a triple cut short ends the drawing", "100 200 m 300", true, ", " + strokeEvents("1380,10") + pageEnd},
        {"negative and far values truncate toward zero", "-25 -15 m 20000 30000 l", true,
         ", " + strokeEvents("1401,-2 -1600,2000") + pageEnd},
        {"a line before any move is refused", "100 200 l", false, ""},
        {"another operator is refused", "100 200 m 300 400 re", false, ", startStroke, " + qztest::pointEvents("1380,10")},
        {"no stroke at all is refused", "S", false, ""},
        {"an empty drawing is refused", "", false, ""},
    };
    for (const Case& c : cases) {
        const qztest::ReadResult result = readFile(tabletFile(c.drawing));
        EXPECT_EQ(result.accepted, c.accepted) << c.what;
        // The opening events are expected for refused drawings as well, because they go out before
        // the operators are judged. A refusal halfway leaves a started stroke and page without
        // their end events.
        EXPECT_EQ(result.events, pageEvents + c.events) << c.what;
    }
}

// The resolution makes the stroke scale 25.4 / resolution the float nearest 0.1 mm.
TEST(BoogieBoardReader, ResolutionIsTheFloatTenthOfAMillimetre)
{
    // Overrides just the one event of interest; the rest fall through to the base class. The
    // double is kept unrounded, which event text showing 254 could not prove.
    struct : qz::DocumentHandler {
        double resolution = 0;
        void setResolution(double r) override { resolution = r; }
    } handler;
    std::istringstream input(tabletFile("1 2 m"), std::ios::in | std::ios::binary);
    ASSERT_TRUE(qz::BoogieBoardReader().read(handler, L"test", input));
    // An exact comparison on purpose. 0.1f is about 0.1000000015 as a double, so a resolution of
    // exactly 254 would fail here.
    EXPECT_EQ(25.4 / handler.resolution, static_cast<double>(0.1f));
}

// Nothing is sent unless the stream is found between its exact marker lines
// and expands.
TEST(BoogieBoardReader, RefusesWithoutItsMarkersOrStream)
{
    const std::string stream = zlibCompress("1 2 m");
    // Most cases reuse the valid stream, so only the framing can cause the refusal. The one cut
    // short lacks three of the four checksum bytes that end a zlib stream.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"lines end in CR LF", tabletFile("1 2 m", "\r\n")},
        {"no filter line", "stream\n" + stream + "\nendstream\n"},
        {"filter line with a trailing blank", "/Filter /FlateDecode >> \nstream\n" + stream + "\nendstream\n"},
        {"the filter line is not followed by stream", "/Filter /FlateDecode >>\n\nstream\n" + stream + "\nendstream\n"},
        {"no endstream line", "/Filter /FlateDecode >>\nstream\n" + stream + "\nendobj\n"},
        {"endstream not on a line of its own", "/Filter /FlateDecode >>\nstream\n" + stream + "endstream\n"},
        {"the stream is not zlib", "/Filter /FlateDecode >>\nstream\nnot deflate\nendstream\n"},
        {"the stream is cut short", "/Filter /FlateDecode >>\nstream\n" + stream.substr(0, stream.size() - 3) +
                                        "\nendstream\n"},
        {"empty stream", "/Filter /FlateDecode >>\nstream\nendstream\n"},
        {"empty input", ""},
    };
    for (const auto& c : cases) {
        const qztest::ReadResult result = readFile(c.bytes);
        EXPECT_FALSE(result.accepted) << c.what;
        EXPECT_EQ(result.events, "") << c.what;
    }
}

TEST(BoogieBoardReader, OnlyTheFirstStreamIsRead)
{
    const std::string bytes = tabletFile("10 20 m") + tabletFile("30 40 m");
    const qztest::ReadResult result = readFile(bytes);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.events, pageEvents + ", " + strokeEvents("1398,1") + pageEnd);
}

TEST(BoogieBoardReader, LongDrawingExpandsInGrowingBuffers)
{
    std::string drawing;
    // Every hundredth point is a move, which gives 30 strokes of 100 points.
    for (int i = 0; i < 3000; ++i)
        drawing += std::to_string(i) + " " + std::to_string(2 * i) + (i % 100 == 0 ? " m\n" : " l\n");
    // Guards the test's purpose: the text has to exceed 32784 bytes, so a single buffer of 4098
    // could not hold it.
    ASSERT_GT(drawing.size(), 8 * 4098u);
    const inktest::DocumentPtr document = inktest::loadBytes("PDF", tabletFile(drawing));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->pageCount(), 1);
    const qz::InkPage& page = document->pages[0];
    // The document keeps lengths in 256ths of a millimetre, so 140 becomes 35840.
    EXPECT_EQ(page.width, 140 * 256);
    EXPECT_EQ(page.height, 205 * 256);
    ASSERT_EQ(page.strokes.strokeCount(), 30);
    const qz::InkStroke& last = page.strokes[29];
    ASSERT_EQ(last.pointCount(), 100);
    EXPECT_EQ(last.points[99].x, 800); // 1400 - 599.8
    // The last line is "2999 5998 l", and 2999 / 10 = 299.9 is cut to 299.
    EXPECT_EQ(last.points[99].y, 299);
    // Scales are stored in 65536ths: 0.1 gives 6553.6, rounded to 6554.
    EXPECT_EQ(last.scaleX, 6554); // 0.1 mm
}

TEST(BoogieBoardReader, EveryPrefixIsHarmless)
{
    const std::string bytes = tabletFile("14000 1000 m 14100 1100 l 1 2 m 3 4 l");
    // The first point at which the file is complete: right after the nine letters of "endstream".
    // Its line end and the lines behind it are not needed.
    const size_t end = bytes.find("endstream") + 9;
    for (size_t n = 0; n <= bytes.size(); ++n)
        EXPECT_EQ(readFile(bytes.substr(0, n)).accepted, n >= end) << n;
}

TEST(ZlibExpand, LimitFollowsTheBestRatioUpToTheCeiling)
{
    // 10320 for 10 bytes means 1032 output bytes per input byte. With 1000 bytes the product
    // 1032000 exceeds the given ceiling, which wins. For SIZE_MAX the product would overflow, so
    // the ceiling has to hold there too.
    EXPECT_EQ(qz::expansionLimit(0), 0u);
    EXPECT_EQ(qz::expansionLimit(10), 10320u);
    EXPECT_EQ(qz::expansionLimit(1000, 100000), 100000u);
    EXPECT_EQ(qz::expansionLimit(SIZE_MAX), qz::maxExpandedBytes);
}

// A stream at deflate's best ratio still expands; one that would pass the
// ceiling is refused however small it is.
TEST(ZlibExpand, GrowingBufferStopsAtTheLimit)
{
    const std::string zeros(4 << 20, '\0');
    const std::string packed = zlibCompress(zeros, 9);
    // Makes sure the ratio is above 1000, close to the 1032 that the limit allows; otherwise the
    // test would not reach the edge.
    ASSERT_LT(packed.size(), zeros.size() / 1000);
    const auto* data = reinterpret_cast<const unsigned char*>(packed.data());
    std::vector<unsigned char> out;

    ASSERT_TRUE(qz::expandGrowing(data, packed.size(), 4098, out));
    EXPECT_EQ(out.size(), zeros.size());

    // The output still holds 4 MiB from the call before, so finding it empty shows that a failure
    // clears it. The next call shows that a ceiling equal to the exact size is enough.
    EXPECT_FALSE(qz::expandGrowing(data, packed.size(), 4098, out, 1 << 20));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(qz::expandGrowing(data, packed.size(), 4098, out, 4 << 20));
}

TEST(ZlibExpand, FixedBufferKeepsItsSize)
{
    const std::string packed = zlibCompress("<a/>");
    const auto* data = reinterpret_cast<const unsigned char*>(packed.data());
    std::vector<unsigned char> buffer(10, 0);
    ASSERT_TRUE(qz::expandInto(data, packed.size(), buffer));
    // The explicit length of 10 keeps the embedded NULs, which would otherwise end the literal
    // after four characters. Output shorter than the buffer leaves the remaining bytes zero and
    // the size unchanged.
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string("<a/>\0\0\0\0\0\0", 10));
    // Three bytes cannot hold the four of "<a/>": too small a buffer is a failure, not a truncated
    // success. An empty buffer is refused likewise.
    std::vector<unsigned char> small(3, 0);
    EXPECT_FALSE(qz::expandInto(data, packed.size(), small));
    std::vector<unsigned char> none;
    EXPECT_FALSE(qz::expandInto(data, packed.size(), none));
}

} // namespace
