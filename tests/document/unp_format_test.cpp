/*
 * Feeds UNP text to the reader and compares the events or the built document, then saves documents
 * through the writer and compares the bytes. Events go to a RecordingReceiver, or to a
 * DocumentBuilder whose finish() hands over the document. One test joins both halves and shows
 * what the format carries: strokes survive the trip, while page breaks and script lines do not.
 */
#include "document/document_builder.h"
#include "document/unp_format.h"
#include "reader_cases.h"
#include "recording.h"
#include "temp_folder.h"
#include "writer_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace quillane;
using quillane::testing::RecordingReceiver;

// A far first point becomes the offset for the whole file, axis by axis. With 20000000 5 first, x
// is reduced by 20000000 and y stays, so 30000000 7 arrives as 1e+07 7, and 20000001 in the next
// stroke as 1. The shift begins at a magnitude of 16777216; 16777215 passes unchanged.
TEST(UnpReader, EventsOfFiles)
{
    UnpReader reader;
    // Each row holds a name, the file's bytes, the expected result and the events in order. No
    // event marks the end of a stroke, so a pen-up shows only in the later points being dropped.
    quillane::testing::expectReaderCases(quillane::testing::readerOf(reader), "case.unp", {
        {"empty file", "", true, {"startPage"}},
        {"one stroke", ".PEN_DOWN\n10 20\n30 40\n.PEN_UP\n", true,
         {"startPage", "startStroke", "addPoint 10 20", "addPoint 30 40"}},
        {"points outside strokes are ignored", "1 1\n.PEN_DOWN\n2 2\n.PEN_UP\n3 3\n", true,
         {"startPage", "startStroke", "addPoint 2 2"}},
        {"pen-down twice gives an empty first stroke", ".PEN_DOWN\n.PEN_DOWN\n5 6\n", true,
         {"startPage", "startStroke", "startStroke", "addPoint 5 6"}},
        {"keywords are prefixes, matched with their case",
         ".PEN_DOWNWARD\n1 2\n.pen_up\n3 4\n.PEN_UPPER\n5 6\n.PEN_DOWN x\n7 8\n", true,
         {"startPage", "startStroke", "addPoint 1 2", "addPoint 3 4", "startStroke", "addPoint 7 8"}},
        {"header, page size and other dot lines give nothing",
         ".COORD X Y\n.SEGMENT ? ? ? \"\"\n.PAGE_SIZE 2100 2970\n.PEN_DOWN\n.X_DIM 100\n1.5 -2.25\n.PEN_UP\n", true,
         {"startPage", "startStroke", "addPoint 1.5 -2.25"}},
        {"malformed lines in a stroke are skipped", ".PEN_DOWN\nabc\n1\n\n  \n1 2 3\n4,5 6\n1e2 -3e-1\n", true,
         {"startPage", "startStroke", "addPoint 1 2", "addPoint 100 -0.3"}},
        {"CRLF line ends", ".PEN_DOWN\r\n10 20\r\n.PEN_UP\r\n.PEN_DOWN\r\n\r\n30 40\r\n", true,
         {"startPage", "startStroke", "addPoint 10 20", "startStroke", "addPoint 30 40"}},
        {"bytes that are not UTF-8 do not disturb the lines", "\xff\xfe.x\n.PEN_DOWN\n1 2 \xc3\n\x80\n", true,
         {"startPage", "startStroke", "addPoint 1 2"}},
        {"far coordinates are shifted by the first point",
         ".PEN_DOWN\n20000000 5\n30000000 7\n.PEN_DOWN\n20000001 -1\n", true,
         {"startPage", "startStroke", "addPoint 0 5", "addPoint 1e+07 7", "startStroke", "addPoint 1 -1"}},
        {"each axis is shifted on its own", ".PEN_DOWN\n3 -16777216\n4 -16777215\n", true,
         {"startPage", "startStroke", "addPoint 3 0", "addPoint 4 1"}},
        {"just below the far limit nothing is shifted", ".PEN_DOWN\n16777215 -16777215\n", true,
         {"startPage", "startStroke", "addPoint 1.67772e+07 -1.67772e+07"}},
        {"an empty first stroke: the file's first point is the offset",
         ".PEN_DOWN\n.PEN_UP\n.PEN_DOWN\n30000000 1\n30000002 2\n", true,
         {"startPage", "startStroke", "startStroke", "addPoint 0 1", "addPoint 2 2"}},
        {"a last line without line feed", ".PEN_DOWN\n8 9", true, {"startPage", "startStroke", "addPoint 8 9"}},
    });
}

TEST(UnpReader, NumbersIgnoreTheGlobalLocale)
{
    // Has to be alive during the read: a parse that followed this locale would stop at the point
    // in 1.5.
    quillane::testing::GlobalCommaLocale comma;
    qztest::TempFolder folder;
    RecordingReceiver receiver;
    ASSERT_TRUE(UnpReader().read(receiver, folder.write("case.unp", ".PEN_DOWN\n1.5 2000\n")));
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"startPage", "startStroke", "addPoint 1.5 2000"}));
}

TEST(UnpReader, UnreadablePathsGiveFalseAndNoEvent)
{
    UnpReader reader;
    // An unreadable path is not the same as an empty file, which succeeds and still gives
    // startPage.
    quillane::testing::expectUnreadablePathsRefused(quillane::testing::readerOf(reader), L"unp");
}

TEST(UnpReader, EverythingLandsOnOnePage)
{
    qztest::TempFolder folder;
    DocumentBuilder builder;
    ASSERT_TRUE(UnpReader().read(
        builder, folder.write("two.unp", ".PAGE_SIZE 100 100\n.PEN_DOWN\n1 2\n3 4\n.PEN_UP\n.PAGE_SIZE 200 200\n"
                                         ".PEN_DOWN\n.PEN_UP\n.PEN_DOWN\n150 160\n.PEN_UP\n")));
    Document& document = builder.finish();
    ASSERT_EQ(document.pageCount(), 1u);
    const Page& page = document.page(0);
    // Three pen-downs leave two strokes, because the one without points is not kept in the built
    // page. The points span 1 to 150 and 2 to 160, hence a box of 149 by 158.
    EXPECT_EQ(page.strokes, (StrokeList{Stroke{{1, 2}, {3, 4}}, Stroke{{150, 160}}}));
    // The box is fitted to the strokes, not taken from the page-size lines.
    EXPECT_EQ(page.box, FloatBox(1, 2, 149, 158));
}

namespace {

using quillane::testing::makeDocument;
using quillane::testing::OneWriterRegistry;

const char* const unpHeader = ".COORD X Y\n.SEGMENT ? ? ? \"\"\n";

} // namespace

TEST(UnpWriter, WritesPenMarksPageEdgesAndShortNumbers)
{
    const auto document = makeDocument({
        {FloatBox(0, 0, 2100, 2970), {L"AddActiveBox 1 2 3 4"}, {Stroke{{100, 0.5f}, {1234.567f, 1234567.0f}}}},
        {FloatBox(), {}, {Stroke{{-3.25f, 1e-05f}}, Stroke{}}},
        {FloatBox(10, 20, 100, 50.5f), {}, {}},
    });
    // The page size is the far edge of the box, not its extent: 10 + 100 and 20 + 50.5 give 110
    // 70.5. A page without a box gets no size line, an empty stroke still gets its pair of pen
    // marks, and numbers keep six significant digits.
    const std::string expected = std::string(unpHeader)
        + ".PAGE_SIZE 2100 2970\n.PEN_DOWN\n100 0.5\n1234.57 1.23457e+06\n.PEN_UP\n"
          ".PEN_DOWN\n-3.25 1e-05\n.PEN_UP\n.PEN_DOWN\n.PEN_UP\n"
          ".PAGE_SIZE 110 70.5\n";
    qztest::TempFolder folder;
    OneWriterRegistry<UnpWriter> registry;
    ASSERT_TRUE(registry.save(*document, folder.path() / "out.unp"));
    EXPECT_EQ(quillane::testing::fileBytes(folder.path() / "out.unp"), expected);

    quillane::testing::GlobalCommaLocale comma;
    ASSERT_TRUE(registry.save(*document, folder.path() / "comma.unp"));
    EXPECT_EQ(quillane::testing::fileBytes(folder.path() / "comma.unp"), expected);
}

TEST(UnpWriter, RoundTripKeepsStrokesOnOnePage)
{
    // The values are picked to survive six digits: 16777200 is written as 1.67772e+07, which reads
    // back as exactly the same number.
    const auto document = makeDocument({
        {FloatBox(0, 0, 2100, 2970), {L"# a script line"}, {Stroke{{10, 20}, {30.5f, -40.25f}}, Stroke{{7, 8}}}},
        {FloatBox(), {}, {Stroke{{123456, 0.001f}, {-99999, 16777200}}}},
    });
    qztest::TempFolder folder;
    ASSERT_TRUE(OneWriterRegistry<UnpWriter>().save(*document, folder.path() / "trip.unp"));
    DocumentBuilder builder;
    ASSERT_TRUE(UnpReader().read(builder, quillane::testing::widePath(folder.path() / "trip.unp")));
    Document& back = builder.finish();
    ASSERT_EQ(back.pageCount(), 1u);
    EXPECT_EQ(back.page(0).strokes,
              (StrokeList{Stroke{{10, 20}, {30.5f, -40.25f}}, Stroke{{7, 8}},
                          Stroke{{123456, 0.001f}, {-99999, 16777200}}}));
    EXPECT_TRUE(back.page(0).script.empty());
}

TEST(UnpWriter, ValuesThatCannotBeReadBackFailTheSave)
{
    qztest::TempFolder folder;
    const auto target = folder.path() / "keep.unp";
    folder.write("keep.unp", "old content");
    OneWriterRegistry<UnpWriter> registry;
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        // The bad value sits in the second point, so the writer has already been given a good one
        // when the save has to fail.
        const auto document = makeDocument({{FloatBox(), {}, {Stroke{{1, 2}, {bad, 3}}}}});
        EXPECT_FALSE(registry.save(*document, target));
        EXPECT_FALSE(registry.writer().problem().empty());
        EXPECT_EQ(quillane::testing::fileBytes(target), "old content");
    }
    // Only keep.unp may remain, so a failed save must not leave a partial or temporary file beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}
