/*
 * Checks how files of the notes formats become pages and strokes. Each test writes its bytes to a
 * temporary folder and reads them back on one of two paths: importInkDocument sends events to a
 * recording receiver, and the reader registry from createAllReaders fills a Document. The first
 * path shows the exact order of events, the second the finished pages with their names and boxes.
 * Both have to refuse the same bad files.
 */
#include "recognition/engine_formats.h"
#include "document/ink_import.h"
#include "document/reader_registry.h"
#include "io_support.h"
#include "notes_fixture.h"
#include "recording.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::testing;


// The transform's rows: x uses sxy with Y, y uses syx with X; millimetres
// become tenths of a millimetre.
TEST(InkImport, PointsGoThroughTheStrokeTransform)
{
    struct Case {
        const char* name;
        StrokeSetup stroke;
        std::string events;
    };
    // The numbers after the points are sx, sy, sxy, syx and the translation in x and y. The second
    // case gives x = 10 * 2 + 1 = 21 mm, so 210, and y = 20 * 3 + 2 = 62 mm, so 620. With sxy 0.5,
    // x = 10 + 0.5 * 20 = 20 mm, so 200.
    const std::vector<Case> cases = {
        {"identity", {{{10, 20}, {-3, 4}}}, "startStroke; addPoint 100 200; addPoint -30 40; endStroke"},
        {"scale and translation", {{{10, 20}}, 2, 3, 0, 0, 1, 2}, "startStroke; addPoint 210 620; endStroke"},
        {"shear xy", {{{10, 20}}, 1, 1, 0.5, 0, 0, 0}, "startStroke; addPoint 200 200; endStroke"},
        {"shear yx", {{{10, 20}}, 1, 1, 0, 0.25, 0, 0}, "startStroke; addPoint 100 225; endStroke"},
        {"extremes", {{{-32768, 32767}}}, "startStroke; addPoint -327680 327670; endStroke"},
    };
    qztest::TempFolder folder;
    for (const Case& c : cases) {
        const std::wstring path = folder.write("a.notes", notesContainer({{{1, 2, 3, 4}, {c.stroke}}}));
        RecordingReceiver receiver;
        ASSERT_TRUE(importInkDocument(receiver, path)) << c.name;
        std::string text;
        // Starts at 1 because event 0 is the page start, which is compared by itself below.
        for (std::size_t i = 1; i < receiver.events.size(); ++i)
            text += (i > 1 ? "; " : "") + receiver.events[i];
        EXPECT_EQ(receiver.events.at(0), "startPage 1.2.3.4") << c.name;
        EXPECT_EQ(text, c.events) << c.name;
    }
}

TEST(InkImport, PagesKeepTheirAddressAndGetABoxFittedToTheirInk)
{
    qztest::TempFolder folder;
    // The upper-case extension has to find the same reader as .notes.
    const std::wstring path = folder.write(
        "a.NOTES", notesContainer({{{7, 0, 65535, 1}, {{{{1, 2}, {3, 5}}}}}, {{0, 0, 0, 0}, {}}, {{1, 1, 1, 1}, {{{{4, 4}}}}}}));
    Document document;
    ASSERT_TRUE(createAllReaders().read(document, path));
    ASSERT_EQ(document.pageCount(), 3u);
    EXPECT_EQ(document.page(0).name, "7.0.65535.1");
    EXPECT_EQ(document.page(1).name, "0.0.0.0");
    // A box is the corner and size of the ink: points (1,2) and (3,5) mm reach from 10,20 to
    // 30,50, so 20 wide and 30 high. A page without ink gets no box, and a single point gets one
    // of size zero.
    EXPECT_EQ(describe(document), "[page box 10 20 20 30 (10,20 30,50)][page][page box 40 40 0 0 (40,40)]");
}

// The text notes format stores tenths of a millimetre; the library keeps them
// with a scale of 1/10 in 16.16 fixed point.
TEST(InkImport, TextNotesFile)
{
    qztest::TempFolder folder;
    const std::wstring path = folder.write(
        "t.notes", "2100 2970\n3\n1\n1\n4278190256 3 3 0\n2\n10 20\n300 400\n2 1\n0\n70\n0\n0\n");
    Document document;
    ASSERT_TRUE(createAllReaders().read(document, path));
    ASSERT_EQ(document.pageCount(), 1u);
    ASSERT_EQ(document.page(0).strokes.size(), 1u);
    const Stroke& stroke = document.page(0).strokes[0];
    ASSERT_EQ(stroke.size(), 2u);
    const Point expected[] = {{10, 20}, {300, 400}};
    // The tolerance grows with the value because the scale itself is rounded: 65536 / 10 = 6553.6
    // has to become 6553 or 6554, which is off by less than one part in 10,000. For 400 that
    // allows 0.04.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(stroke[i].x, expected[i].x, expected[i].x * 1e-4);
        EXPECT_NEAR(stroke[i].y, expected[i].y, expected[i].y * 1e-4);
    }
}

TEST(InkImport, FilesWithoutPagesOrUnreadable)
{
    qztest::TempFolder folder;
    struct Case {
        const char* name;
        std::wstring path;
    };
    // The last path needs its length of 12, or the string would end at the zero and name a.notes
    // alone.
    const Case cases[] = {
        {"no pages", folder.write("empty.notes", notesContainer({}))},
        {"not notes", folder.write("bad.notes", "v3.0\nOTHER\n1\nx\n")},
        {"missing", widePath(folder.path() / "missing.notes")},
        {"zero in the path", std::wstring(L"a.notes\0.qnf", 12)},
    };
    for (const Case& c : cases) {
        RecordingReceiver receiver;
        EXPECT_FALSE(importInkDocument(receiver, c.path)) << c.name;
        EXPECT_TRUE(receiver.events.empty()) << c.name;
        // Starts with two pages so that a failed read which cleared or extended the document would
        // show.
        Document document(2);
        EXPECT_FALSE(createAllReaders().read(document, c.path)) << c.name;
        EXPECT_EQ(document.pageCount(), 2u) << c.name;
    }
}
