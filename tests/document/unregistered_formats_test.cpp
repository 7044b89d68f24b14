/*
 * Checks several stroke formats and document helpers: SVG text, binary stroke records, stroke
 * lists, point-list reading, documents built from packed arrays, and path lookups. Writer tests
 * make a document from page specs, save it into a temporary folder, through a one-writer registry
 * or by driving the writer directly, and compare the whole file with the expected bytes. Reader
 * tests compare receiver events or the document that a builder finishes.
 */
#include "document/document_builder.h"
#include "document/packed_strokes.h"
#include "document/path_queries.h"
#include "document/point_lists_reader.h"
#include "document/stroke_list_writer.h"
#include "document/stroke_record_writer.h"
#include "document/svg_writer.h"
#include "reader_cases.h"
#include "recording.h"
#include "temp_folder.h"
#include "writer_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace quillane;
using quillane::testing::fileBytes;
using quillane::testing::makeDocument;
using quillane::testing::OneWriterRegistry;
using quillane::testing::PageSpec;
using quillane::testing::RecordingReceiver;

namespace {

// Stops before the closing svg tag, so that the animated variant's circle and motion can be placed
// between the path and that tag.
std::string svgElement(const std::string& width, const std::string& height, const std::string& viewBox,
                       const std::string& path)
{
    return "<svg \n  width='" + width + "' \n  height='" + height
           + "' \n  preserveAspectRatio='xMinYMin meet' \n  style='border: 1px solid #cccccc;' \n  viewBox='" + viewBox
           + "'> \n<path id=\"motionPath\" fill=\"none\" stroke=\"#000000\" stroke-miterlimit=\"10\" d=\"" + path
           + "\"/>\n\n";
}

std::string u32(std::uint32_t v)
{
    std::string s;
    // Puts the lowest byte first whatever the host's byte order: 12 becomes 0C 00 00 00.
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string i16(std::int16_t v)
{
    // The unsigned form keeps the bit pattern of a negative value, so that the shift brings down
    // plain bits: -3 is FFFD and gives the bytes FD FF.
    const auto bits = static_cast<std::uint16_t>(v);
    return std::string{static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

// For writers that no registry chooses: no extension of their own.
bool writeDirectly(DocumentWriter& writer, const Document& document, const std::filesystem::path& path)
{
    // After a failed open nothing is sent and close() is not called. Otherwise the result of
    // close() is the only verdict, so a value refused while the document is being sent has to be
    // reported there.
    if (!writer.open(quillane::testing::widePath(path)))
        return false;
    document.sendTo(writer);
    return writer.close();
}

} // namespace

TEST(SvgWriter, OnePathOverAllStrokes)
{
    struct Case {
        const char* name;
        std::vector<PageSpec> pages;
        std::string svg;
    };
    // Without a page box, the view box starts 20 before the smallest coordinates, and its size is
    // the largest coordinate, taken as at least 0, plus 50. Points from 100 to 300 and 50 to 200
    // give 80 30 350 250; with a largest x of -60 the width is 50. Path coordinates are rounded,
    // 1.4 to 1 and 2.6 to 3, and an empty stroke adds no M.
    const std::vector<Case> cases = {
        {"no page box: the view box comes from the points",
         {{FloatBox(), {}, {Stroke{{100, 200}, {300, 50}}}}},
         svgElement("350", "250", "80 30 350 250", " M 100,200 300,50")},
        {"a page box is the view box; strokes of all pages in one path",
         {{FloatBox(0, 0, 2100, 2970), {}, {Stroke{{1.4f, 2.6f}}, Stroke{}}}, {FloatBox(), {}, {Stroke{{5, 6}, {7, 8}}}}},
         svgElement("2100", "2970", "0 0 2100 2970", " M 1,3 M 5,6 7,8")},
        {"points that are all negative never give a negative width or height",
         {{FloatBox(), {}, {Stroke{{-100, -50}, {-60, -80}}}}},
         svgElement("50", "50", "-120 -100 50 50", " M -100,-50 -60,-80")},
    };
    qztest::TempFolder folder;
    OneWriterRegistry<SvgWriter> registry;
    for (const Case& c : cases) {
        // One writer saves all the cases in turn, so a box or a point kept from the previous
        // document would show in the next file.
        ASSERT_TRUE(registry.save(*makeDocument(c.pages), folder.path() / "out.svg")) << c.name;
        EXPECT_EQ(fileBytes(folder.path() / "out.svg"), c.svg + "</svg>\n") << c.name;
    }
}

TEST(SvgWriter, AnimatedVariantTakesOneSecondPerStroke)
{
    // The empty stroke is not counted: three strokes, two of them with points, give a duration of
    // 2s.
    const auto document = makeDocument({{FloatBox(0, 0, 10, 10), {}, {Stroke{{1, 1}}, Stroke{}, Stroke{{2, 2}}}}});
    qztest::TempFolder folder;
    OneWriterRegistry<AnimatedSvgWriter> registry;
    ASSERT_TRUE(registry.save(*document, folder.path() / "out.svg"));
    EXPECT_EQ(fileBytes(folder.path() / "out.svg"),
              "<html>\n" + svgElement("10", "10", "0 0 10 10", " M 1,1 M 2,2")
                  + "<circle id='circle' r='4' cx='0' cy='0' fill='none' stroke='red' />\n   <animateMotion \n"
                    "      xlink:href='#circle'\n      dur='2s'\n      begin='1s'\n      fill='freeze'\n"
                    "      repeatCount='1'>\n      <mpath xlink:href='#motionPath' />\n   </animateMotion>\n</svg>\n"
                    "</html>\n");
}

TEST(StrokeRecordWriter, RecordsOfPagesAndStrokes)
{
    // Coordinates are cut toward zero, -3.7 to -3, and 32767 is the largest value a signed 16-bit
    // field can hold. The second box counts as unset because its height is negative.
    const auto document = makeDocument({
        {FloatBox(0, 0, 2100, 2970), {}, {Stroke{{1, 2}}}},
        {FloatBox(0, 0, 10.9f, -0.5f), {}, {Stroke{{-3.7f, 32767}, {4, 5}}}},
    });
    const std::string header = u32(0) + u32(4) + u32(1);
    // After the header, each record is a tag, the payload's length in bytes, and the payload. A
    // page record has two 2-byte sizes and eight zero bytes, 12 in all; a stroke record has 4
    // bytes per point, so two points make 8.
    const std::string expected = header + u32(1) + u32(12) + i16(2100) + i16(2970) + std::string(8, '\0')
                                 + u32(2) + u32(4) + i16(1) + i16(2)
                                 // An unset box is not sent: the second page's
                                 // strokes follow the first page's.
                                 + u32(2) + u32(8) + i16(-3) + i16(32767) + i16(4) + i16(5);
    qztest::TempFolder folder;
    StrokeRecordWriter writer;
    ASSERT_TRUE(writeDirectly(writer, *document, folder.path() / "out.bin"));
    EXPECT_EQ(fileBytes(folder.path() / "out.bin"), expected);

    // A document without pages gives the header alone, even though the same writer has just
    // written records.
    ASSERT_TRUE(writeDirectly(writer, Document(), folder.path() / "empty.bin"));
    EXPECT_EQ(fileBytes(folder.path() / "empty.bin"), header);

    // Both a point and a page size beyond 16 bits must make the write fail rather than wrap
    // around.
    for (const PageSpec& far : {PageSpec{FloatBox(), {}, {Stroke{{40000, 2}}}},
                                PageSpec{FloatBox(0, 0, 100, 70000), {}, {}}}) {
        EXPECT_FALSE(writeDirectly(writer, *makeDocument({far}), folder.path() / "far.bin"));
        EXPECT_NE(writer.problem().find(L"cannot be stored"), std::wstring::npos);
        // The writer is shared by both rows, so its problem text is emptied here and the second
        // row has to produce its own.
        writer.clearProblem();
    }
}

TEST(PagedStrokeListWriter, OneStrokeListPerPage)
{
    // Each page that is written gives its size, its stroke count, and then each stroke's point
    // count and points. The size is the box's own width and height, 10.25 20, without its position
    // of 5 5. The middle page, with neither box nor strokes, leaves no lines at all.
    const auto document = makeDocument({
        {FloatBox(0, 0, 2100, 2970), {L"AddActiveBox 1 2 3 4"}, {Stroke{{1, 2}, {3.5f, 4}}}},
        {FloatBox(), {}, {}},
        {FloatBox(5, 5, 10.25f, 20), {}, {Stroke{{0.5f, 1234567}}, Stroke{{6, 7}}}},
    });
    qztest::TempFolder folder;
    PagedStrokeListWriter writer;
    ASSERT_TRUE(writeDirectly(writer, *document, folder.path() / "out.txt"));
    EXPECT_EQ(fileBytes(folder.path() / "out.txt"),
              "2100 2970\n1\n2\n1 2\n3.5 4\n10.25 20\n2\n1\n0.5 1.23457e+06\n1\n6 7\n");
}

TEST(ReadPointLists, EventsOfStrokeLists)
{
    // A list is a stroke count, then for each stroke a point count and its points. Events already
    // sent are not taken back on failure: a stroke announcing three points but holding one still
    // delivers that point before the result is false. A point count of zero fails before
    // startStroke.
    quillane::testing::expectReaderCases(readPointLists, "case.txt", {
        {"empty file", "", true, {"startPage"}},
        {"no stroke", "0\n", true, {"startPage"}},
        {"the ink writer's layout", "1\n2\n1.000000 2.000000\n3.500000 4.000000\n", true,
         {"startPage", "startStroke", "addPoint 1 2", "addPoint 3.5 4"}},
        {"CRLF line ends", "1\r\n2\r\n1 2\r\n3 4\r\n", true,
         {"startPage", "startStroke", "addPoint 1 2", "addPoint 3 4"}},
        {"times and pressures after a point are dropped", "2\n1\n1 2 0 1\n1\n3 4 7 8\n", true,
         {"startPage", "startStroke", "addPoint 1 2", "startStroke", "addPoint 3 4"}},
        {"lists follow each other", "1\n1\n1 1\n1\n1\n2 2", true,
         {"startPage", "startStroke", "addPoint 1 1", "startStroke", "addPoint 2 2"}},
        {"a negative stroke count", "-1\n", false, {"startPage"}},
        {"a stroke without points", "1\n0\n", false, {"startPage"}},
        {"fewer points than announced", "1\n3\n1 2\n", false, {"startPage", "startStroke", "addPoint 1 2"}},
        {"text that is no count", "\xff\xfe", false, {"startPage"}},
    });
    quillane::testing::expectUnreadablePathsRefused(readPointLists, L"txt");
}

TEST(ReadPointLists, ReadsWhatTheInkWriterWrites)
{
    // The height of the first box, 50, is added to the second page's y, so 6 comes back as 56
    // while x stays 5.
    const auto document = makeDocument({
        {FloatBox(0, 0, 100, 50), {}, {Stroke{{1, 2}, {3.25f, 4}}}},
        {FloatBox(), {}, {Stroke{{5, 6}}}},
    });
    qztest::TempFolder folder;
    ASSERT_TRUE(OneWriterRegistry<InkWriter>().save(*document, folder.path() / "list.ink"));
    DocumentBuilder builder;
    ASSERT_TRUE(readPointLists(builder, quillane::testing::widePath(folder.path() / "list.ink")));
    Document& back = builder.finish();
    ASSERT_EQ(back.pageCount(), 1u);
    // The second page lies below the first one's box.
    EXPECT_EQ(back.page(0).strokes, (StrokeList{Stroke{{1, 2}, {3.25f, 4}}, Stroke{{5, 56}}}));
}

TEST(PackedStrokes, BuildOnePage)
{
    const Point points[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    // Each entry is the index just past a stroke's last point, and a stroke begins where the
    // previous one ended. The ranges are 0 to 2, 2 to 2, 2 to 3 and 3 to 5; the second holds no
    // point and yields no stroke.
    const std::uint32_t ends[] = {2, 2, 3, 5};
    const PackedStrokes packed{points, ends, 4};
    const StrokeList once{Stroke{{1, 1}, {2, 2}}, Stroke{{3, 3}}, Stroke{{4, 4}, {5, 5}}};
    StrokeList twice = once;
    twice.insert(twice.end(), once.begin(), once.end());

    struct Case {
        unsigned repeat;
        StrokeList strokes;
    };
    // A repeat of 0 gives the strokes once, just as 1 does.
    for (const Case& c : {Case{0, once}, Case{1, once}, Case{2, twice}}) {
        Document document(3);
        // The old name must be gone afterwards, which shows that building replaces the document
        // instead of adding to it.
        document.name = "old";
        buildRepeatedDocument(document, packed, c.repeat);
        ASSERT_EQ(document.pageCount(), 1u) << c.repeat;
        EXPECT_EQ(document.page(0).strokes, c.strokes) << c.repeat;
        EXPECT_TRUE(document.name.empty());
    }
    Document document;
    buildDocumentFromPoints(document, packed);
    ASSERT_EQ(document.pageCount(), 1u);
    EXPECT_EQ(document.page(0).strokes, once);
    EXPECT_EQ(document.page(0).box, FloatBox(1, 1, 4, 4));

    // Empty input still leaves one page, and the strokes of the previous build are dropped.
    buildDocumentFromPoints(document, PackedStrokes{});
    ASSERT_EQ(document.pageCount(), 1u);
    EXPECT_TRUE(document.page(0).strokes.empty());
}

TEST(PathQueries, ExtensionEquals)
{
    EXPECT_TRUE(extensionEquals(L"qnf", L"qnf"));
    EXPECT_FALSE(extensionEquals(L"qnf", L"QNF"));
    EXPECT_FALSE(extensionEquals(L"qn", L"qnf"));
    // A null extension is treated as an empty one, so it matches an empty text and nothing longer.
    EXPECT_TRUE(extensionEquals(nullptr, L""));
    EXPECT_FALSE(extensionEquals(nullptr, L"a"));
}

TEST(PathQueries, NeighbourPathOfTheFolderReader)
{
    qztest::TempFolder folder;
    const auto path = [&](const char* name) { return quillane::testing::widePath(folder.path() / name); };
    DirReader reader;
    folder.write("only.qnf", "");
    reader.load(path("only.qnf"));
    // With no other file of the kind in the folder there is no neighbour, and the result is an
    // empty path.
    EXPECT_EQ(neighbourPath(reader), L"");

    folder.write("b.qnf", "");
    folder.write("c.qnf", "");
    folder.write("skip.txt", "");
    struct Case {
        const char* current;
        const char* neighbour;
    };
    // The neighbour is the next .qnf file by name, and for the last one the file before it:
    // only.qnf gives c.qnf. A current file of another kind gives the first, b.qnf.
    for (const Case& c : {Case{"b.qnf", "c.qnf"}, Case{"c.qnf", "only.qnf"}, Case{"only.qnf", "c.qnf"},
                          Case{"skip.txt", "b.qnf"}}) {
        reader.load(path(c.current));
        EXPECT_EQ(neighbourPath(reader), path(c.neighbour)) << c.current;
    }
}
