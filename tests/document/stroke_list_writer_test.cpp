/*
 * Saves documents as ink files and compares the bytes: a stroke count, then for each stroke its
 * point count and its points with six decimals. The format has no pages, so a whole document is
 * written as one column, with a page's strokes moved down by the box heights of the pages before
 * it. The tests go through the registry or drive one writer by hand from open to close.
 */
#include "recognition/engine_formats.h"
#include "document/stroke_list_writer.h"
#include "document/writer_registry.h"
#include "io_support.h"
#include "recording.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::testing;

TEST(InkWriter, StrokeListLayout)
{
    using Events = std::function<void(DocumentBuilder&)>;
    struct Case {
        const char* name;
        Events events;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"one stroke",
         [](DocumentBuilder& b) {
             b.startStroke();
             b.addPoint(1, 2);
             b.addPoint(3.5f, 4);
         },
         "1\n2\n1.000000 2.000000\n3.500000 4.000000\n"},
        {"no strokes", [](DocumentBuilder&) {}, "0\n"},
        {"pages stack by their box heights",
         [](DocumentBuilder& b) {
             b.setPageBox(0, 0, 2100, 2970);
             // No stroke was started, yet the point must end up in one, as the expected file
             // shows.
             b.addPoint(5, 10);
             b.startPage();
             b.setPageBox(0, 0, 2100, 2970);
             // The box height of the first page is added: 10 + 2970 = 2980.
             b.addPoint(5, 10);
         },
         "2\n1\n5.000000 10.000000\n1\n5.000000 2980.000000\n"},
        {"a page without a box adds nothing",
         [](DocumentBuilder& b) {
             b.startPage();  // empty, so it keeps an unset box
             b.startPage();
             // The height of 500 moves the next page, from 1 to 501. The top of 100 plays no part,
             // so this page's own point stays at y = 1.
             b.setPageBox(100, 100, 10, 500);
             b.addPoint(0, 1);
             b.startPage();
             b.setPageBox(0, 0, 10, 10);
             b.addPoint(-0.25f, 1);
         },
         "2\n1\n0.000000 1.000000\n1\n-0.250000 501.000000\n"},
    };
    // Numbers formatted with the global locale would now come out as 1,000000, while the file must
    // keep the point.
    GlobalCommaLocale comma;
    const WriterRegistry writers = createAllWriters();
    for (const Case& c : cases) {
        Document document;
        buildDocument(document, c.events);
        qztest::TempFolder folder;
        const std::filesystem::path path = folder.path() / "out.ink";
        ASSERT_TRUE(writers.save(document, widePath(path))) << c.name;
        EXPECT_EQ(fileBytes(path), c.file) << c.name;
    }
}

TEST(InkWriter, OnePageIsWrittenUnshifted)
{
    Document document;
    buildDocument(document, [](DocumentBuilder& b) {
        b.setPageBox(0, 0, 10, 100);
        b.addPoint(1, 1);
        b.startPage();
        b.setPageBox(0, 0, 10, 100);
        b.addPoint(2, 2);
    });
    qztest::TempFolder folder;
    const std::filesystem::path path = folder.path() / "page.ink";
    // As part of the document this point would be written at y = 102, but a page saved alone
    // starts at 0.
    ASSERT_TRUE(createAllWriters().savePage(document.page(1), widePath(path)));
    EXPECT_EQ(fileBytes(path), "1\n1\n2.000000 2.000000\n");
}

TEST(InkWriter, OneWriterWritesFilesOneAfterTheOther)
{
    qztest::TempFolder folder;
    InkWriter writer;
    for (const char* name : {"a.ink", "b.ink"}) {
        ASSERT_TRUE(writer.open(widePath(folder.path() / name)));
        writer.startPage();
        // If this height survived into the second file, its point would be written at y = 51.
        writer.setPageBox(0, 0, 1, 50);
        writer.startStroke();
        writer.addPoint(1, 1);
        writer.endStroke();
        writer.endPage();
        ASSERT_TRUE(writer.close());
        EXPECT_EQ(fileBytes(folder.path() / name), "1\n1\n1.000000 1.000000\n") << name;
    }
}

TEST(InkWriter, PagesStackedBeyondTheFloatRangeFailTheSave)
{
    Document document;
    buildDocument(document, [](DocumentBuilder& b) {
        // Each height fits into a float, whose limit is about 3.4e38, but two of them push the
        // third page down by 6e38.
        b.setPageBox(0, 0, 1, 3e38f);
        b.startPage();
        b.setPageBox(0, 0, 1, 3e38f);
        b.startPage();
        b.addPoint(0, 3e38f);
    });
    qztest::TempFolder folder;
    const WriterRegistry writers = createAllWriters();
    EXPECT_FALSE(writers.save(document, widePath(folder.path() / "out.ink")));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.ink"));
    // The name only has to select the writer by its extension; it is the same one that failed
    // above and still holds the reason.
    EXPECT_FALSE(writers.writerFor(L"a.ink")->problem().empty());
}
