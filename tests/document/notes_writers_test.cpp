/*
 * Saves small documents with NotesWriter, which makes a text form, and Notes3Writer, which makes a
 * container around a binary ink document. The results are checked in three ways: byte for byte, by
 * unpacking the container with the ink library in storedPages, and by reading the file back with
 * reopen and comparing through expectSameStrokes. The last tests cover saves that must fail, what
 * they leave on disk, and the problem text they report. Each test works in its own temporary
 * folder.
 */
#include "document/document_builder.h"
#include "document/ink_import.h"
#include "document/notes_writers.h"
#include "recording.h"
#include "temp_folder.h"
#include "writer_support.h"

#include "inklib/qz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace quillane;
using quillane::testing::fileBytes;
using quillane::testing::makeDocument;
using quillane::testing::OneWriterRegistry;
using quillane::testing::widePath;

namespace {

// Follows the strokes of every page, the last one included; a page without strokes is "0\n" and
// then this.
const std::string pageEnd = "2 1\n0\n70\n0\n0\n";
// Precedes the point count of each stroke.
const std::string strokeStyle = "4278190256 3 3 0\n";

// The document read back as the application opens a notes file.
std::unique_ptr<Document> reopen(const std::filesystem::path& path)
{
    DocumentBuilder builder;
    // The builder is finished only after a successful read. A failed one gives null, so callers
    // assert the result before using it.
    if (!NotesReader().read(builder, widePath(path)))
        return nullptr;
    auto document = std::make_unique<Document>();
    document->swap(builder.finish());
    return document;
}

// The stored points and transform, as peers of the format see them.
struct StoredStroke {
    std::vector<std::pair<int, int>> points;
    // Kept apart from the points, which are the raw stored integers before any scaling.
    double scaleX = 0, scaleY = 0;
};
struct StoredPage {
    double width = 0, height = 0;
    std::vector<StoredStroke> strokes;
};

std::vector<StoredPage> storedPages(const std::string& file)
{
    std::vector<StoredPage> pages;
    QzReader* fileReader = qzCreateReader(reinterpret_cast<const uint8_t*>(file.data()), static_cast<int>(file.size()));
    QzNotesDocument* notes = qzCreateNotesDocument();
    qzNotesDocumentRead(notes, fileReader);
    int length = 0;
    const uint8_t* chunk = qzNotesDocumentGetChunk(notes, "QZ_INK_DOCUMENT", 0, &length);
    // The ASSERT macros return without a value and so cannot be used in a function that returns a
    // vector; these checks record a failure and go on.
    EXPECT_TRUE(qzReaderIsOk(fileReader));
    EXPECT_NE(chunk, nullptr);
    QzReader* inkReader = qzCreateReader(chunk, length);
    QzInkDocument* document = qzCreateInkDocument();
    qzInkDocumentRead(document, inkReader);
    EXPECT_TRUE(qzReaderIsOk(inkReader));
    // The chunk must hold nothing after the ink document.
    EXPECT_TRUE(qzReaderIsAtEnd(inkReader));
    for (int p = 0; p < qzInkDocumentGetPageCount(document); ++p) {
        QzInkPage* page = qzInkDocumentGetPage(document, p);
        StoredPage stored{qzInkPageGetWidth(page), qzInkPageGetHeight(page), {}};
        QzInk* ink = qzInkPageGetInk(page);
        for (int s = 0; s < qzInkGetStrokeCount(ink); ++s) {
            QzInkStroke* stroke = qzInkGetStroke(ink, s);
            StoredStroke strokeData{{}, qzInkStrokeGetScaleX(stroke), qzInkStrokeGetScaleY(stroke)};
            // The strides are in bytes, so the pointers step as char and are turned back into
            // 16-bit integers at each point. x and y have separate strides, and the loop makes no
            // assumption that they are equal.
            const auto* x = reinterpret_cast<const char*>(qzInkStrokeGetFirstX(stroke));
            const auto* y = reinterpret_cast<const char*>(qzInkStrokeGetFirstY(stroke));
            for (int i = 0; i < qzInkStrokeGetPointCount(stroke); ++i)
                strokeData.points.emplace_back(
                    *reinterpret_cast<const int16_t*>(x + i * qzInkStrokeGetXByteStride(stroke)),
                    *reinterpret_cast<const int16_t*>(y + i * qzInkStrokeGetYByteStride(stroke)));
            stored.strokes.push_back(strokeData);
        }
        pages.push_back(stored);
    }
    // The readers and the container go last to first; notes outlives the reader that was created
    // on its chunk.
    qzInkDocumentDestroy(document);
    qzReaderDestroy(inkReader);
    qzNotesDocumentDestroy(notes);
    qzReaderDestroy(fileReader);
    return pages;
}

// Both formats keep whole units, and the ink library's 16.16 scale of a tenth
// of a millimetre (0.100006) is what reading them back goes through.
void expectSameStrokes(const StrokeList& back, const StrokeList& written, const std::string& what)
{
    // The size checks are fatal because the loops index both lists with the same number. A fatal
    // failure leaves only this function, and the calling test continues.
    ASSERT_EQ(back.size(), written.size()) << what;
    for (std::size_t s = 0; s < back.size(); ++s) {
        ASSERT_EQ(back[s].size(), written[s].size()) << what << " stroke " << s;
        for (std::size_t i = 0; i < back[s].size(); ++i) {
            for (auto [got, sent] : {std::pair(back[s][i].x, written[s][i].x), std::pair(back[s][i].y, written[s][i].y)}) {
                // Writing drops the fraction toward zero, so 30.7 is expected back as 30 and -3.7
                // as -3.
                const float stored = std::trunc(sent);
                // The relative part covers the scale: 32767 comes back about 2 too large, against
                // an allowance of about 3.3. The absolute part covers coordinates at or near 0,
                // where the relative part vanishes.
                EXPECT_NEAR(got, stored, 1e-4 * std::fabs(stored) + 1e-3) << what << " stroke " << s << " point " << i;
            }
        }
    }
}

} // namespace

TEST(NotesWriter, TextOfWorkedExamples)
{
    struct Case {
        const char* name;
        std::vector<quillane::testing::PageSpec> pages;
        std::string text;
    };
    // The size is taken over all pages from x + width and y + height: 1000 comes from the first
    // page and 100 + 500 = 600 from the second. In the case below 1, the edges are -10 + 10.5 =
    // 0.5 and -10 + 10 = 0. The last case reaches both ends of the 16-bit range after truncation.
    const std::vector<Case> cases = {
        {"one A4 page without strokes", {{FloatBox(0, 0, 2100, 2970), {}, {}}}, "2100 2970\n3\n1\n0\n" + pageEnd},
        {"unset boxes give A4", {{FloatBox(), {}, {}}, {FloatBox(), {}, {}}},
         "2100 2970\n3\n2\n0\n" + pageEnd + "0\n" + pageEnd},
        {"the size is the largest right and bottom edge",
         {{FloatBox(0, 0, 1000, 500), {}, {}}, {FloatBox(200, 100, 500, 500), {}, {}}},
         "1000 600\n3\n2\n0\n" + pageEnd + "0\n" + pageEnd},
        {"boxes ending below 1 give A4 too", {{FloatBox(-10, -10, 10.5f, 10), {}, {}}},
         "2100 2970\n3\n1\n0\n" + pageEnd},
        {"points are truncated toward zero; script lines are not written",
         {{FloatBox(), {L"AddActiveBox 0 0 5 5"}, {Stroke{{12.9f, -3.7f}, {32767.9f, -32768.9f}}, Stroke{{0, 0}}}}},
         "2100 2970\n3\n1\n2\n" + strokeStyle + "2\n12 -3\n32767 -32768\n" + strokeStyle + "1\n0 0\n" + pageEnd},
    };
    qztest::TempFolder folder;
    // One writer serves all cases and overwrites the same file, so state left over from an earlier
    // save would show in a later text.
    OneWriterRegistry<NotesWriter> registry;
    for (const Case& c : cases) {
        const auto document = makeDocument(c.pages);
        ASSERT_TRUE(registry.save(*document, folder.path() / "out.notes2")) << c.name;
        EXPECT_EQ(fileBytes(folder.path() / "out.notes2"), c.text) << c.name;
    }
}

TEST(NotesWriter, RoundTripThroughTheNotesReader)
{
    // The empty middle page must survive, or the strokes of the third would come back under the
    // wrong index. Page boxes are not compared.
    const auto document = makeDocument({
        {FloatBox(0, 0, 2100, 2970), {}, {Stroke{{10, 20}, {30.7f, 40.2f}, {-5, 2969}}, Stroke{{1000, 1000}}}},
        {FloatBox(), {}, {}},
        {FloatBox(), {}, {Stroke{{32767, -32768}}}},
    });
    qztest::TempFolder folder;
    ASSERT_TRUE(OneWriterRegistry<NotesWriter>().save(*document, folder.path() / "trip.notes2"));
    // No reader has the extension "notes2"; the notes reader reads the text
    // form under "notes".
    std::filesystem::rename(folder.path() / "trip.notes2", folder.path() / "trip.notes");
    const auto back = reopen(folder.path() / "trip.notes");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->pageCount(), 3u);
    for (std::size_t p = 0; p < 3; ++p)
        expectSameStrokes(back->page(p).strokes, document->page(p).strokes, "page " + std::to_string(p));
}

TEST(Notes3Writer, StoresWholeUnitsScaledToMillimetresOnA4Pages)
{
    // The last point lies beyond the 16-bit range by half a unit on each axis and still fits once
    // truncated. The second page has its own box and script line, yet its stored size must stay
    // that of A4.
    const auto document = makeDocument({
        {FloatBox(), {}, {Stroke{{12.9f, -3.7f}, {-32768.5f, 32767.5f}}}},
        {FloatBox(0, 0, 500, 500), {L"AddActiveBox 0 0 5 5"}, {}},
    });
    qztest::TempFolder folder;
    ASSERT_TRUE(OneWriterRegistry<Notes3Writer>().save(*document, folder.path() / "out.notes"));
    const std::vector<StoredPage> pages = storedPages(fileBytes(folder.path() / "out.notes"));
    ASSERT_EQ(pages.size(), 2u);
    for (const StoredPage& page : pages) {
        EXPECT_EQ(page.width, 210);
        EXPECT_EQ(page.height, 297);
    }
    ASSERT_EQ(pages[0].strokes.size(), 1u);
    EXPECT_EQ(pages[0].strokes[0].points, (std::vector<std::pair<int, int>>{{12, -3}, {-32768, 32767}}));
    // Stored points are tenths of a millimetre, so 2100 units span the 210 of the page width. The
    // comparison is approximate because a 16.16 scale cannot hold 0.1 exactly.
    EXPECT_NEAR(pages[0].strokes[0].scaleX, 0.1, 1e-4);
    EXPECT_NEAR(pages[0].strokes[0].scaleY, 0.1, 1e-4);
    EXPECT_TRUE(pages[1].strokes.empty());
}

TEST(Notes3Writer, EmptyDocumentIsOneChunkOfZeroPages)
{
    Document empty;
    qztest::TempFolder folder;
    ASSERT_TRUE(OneWriterRegistry<Notes3Writer>().save(empty, folder.path() / "empty.notes"));
    // The length is given because the text holds null bytes, at which a plain string constructor
    // would stop: 5 + 16 + 2 for the three lines, five zero bytes and a newline make 29. The "5"
    // line matches the count of zero bytes.
    EXPECT_EQ(fileBytes(folder.path() / "empty.notes"), std::string("v3.0\nQZ_INK_DOCUMENT\n5\n\0\0\0\0\0\n", 29));
}

TEST(Notes3Writer, RoundTripKeepsPagesStrokesAndPoints)
{
    const auto document = makeDocument({
        {FloatBox(0, 0, 2100, 2970), {}, {Stroke{{10, 20}, {30.7f, 40.2f}, {2099, 2969}}, Stroke{{1000, 1000}}}},
        {FloatBox(), {}, {}},
        {FloatBox(), {}, {Stroke{{-300, 5}, {16000, -16000}}}},
    });
    qztest::TempFolder folder;
    OneWriterRegistry<Notes3Writer> registry;
    ASSERT_TRUE(registry.save(*document, folder.path() / "trip.notes"));
    const auto back = reopen(folder.path() / "trip.notes");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->pageCount(), 3u);
    for (std::size_t p = 0; p < 3; ++p)
        expectSameStrokes(back->page(p).strokes, document->page(p).strokes, "page " + std::to_string(p));

    // A single page saves alone.
    ASSERT_TRUE(registry.savePage(document->page(2), folder.path() / "page.notes"));
    const auto page = reopen(folder.path() / "page.notes");
    ASSERT_TRUE(page);
    // The third page of the document is the only one in this file, so it is found at index 0.
    ASSERT_EQ(page->pageCount(), 1u);
    expectSameStrokes(page->page(0).strokes, document->page(2).strokes, "saved page");
}

TEST(NotesWriters, CoordinatesBeyond16BitsFailTheSaveAndKeepTheOldFile)
{
    // 32768 and -32769 are the first whole numbers outside the range on either side. 65535 would
    // turn into -1 if it were cut to 16 bits, and NaN compares false with every bound, so a test
    // for "too small or too large" alone would let it through.
    const float tooLarge[] = {32768.0f, -32769.0f, 65535.0f, 1e9f, std::numeric_limits<float>::quiet_NaN(),
                              -std::numeric_limits<float>::infinity()};
    qztest::TempFolder folder;
    folder.write("keep.notes2", "old");
    folder.write("keep.notes", "old");
    OneWriterRegistry<NotesWriter> text;
    OneWriterRegistry<Notes3Writer> container;
    for (float bad : tooLarge) {
        // One bad coordinate at a time, after a good first point, so that x and y must each be
        // checked and the failure comes in the middle of a stroke.
        for (bool onX : {true, false}) {
            const Point p = onX ? Point{bad, 1} : Point{1, bad};
            const auto document = makeDocument({{FloatBox(), {}, {Stroke{{0, 0}, p}}}});
            EXPECT_FALSE(text.save(*document, folder.path() / "keep.notes2")) << bad;
            EXPECT_NE(text.writer().problem().find(L"cannot be stored"), std::wstring::npos);
            EXPECT_FALSE(container.save(*document, folder.path() / "keep.notes")) << bad;
            EXPECT_NE(container.writer().problem().find(L"cannot be stored"), std::wstring::npos);
        }
    }
    EXPECT_EQ(fileBytes(folder.path() / "keep.notes2"), "old");
    EXPECT_EQ(fileBytes(folder.path() / "keep.notes"), "old");
    // Just the two old files: a failed save leaves no partial or temporary file beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);

    // The writers are ready for the next file after a failed one.
    const auto good = makeDocument({{FloatBox(), {}, {Stroke{{1, 2}}}}});
    EXPECT_TRUE(text.save(*good, folder.path() / "keep.notes2"));
    EXPECT_TRUE(container.save(*good, folder.path() / "keep.notes"));
    // A successful save also clears the problem text of the failed one.
    EXPECT_TRUE(container.writer().problem().empty());
}

TEST(NotesWriters, UnwritableTargetsFail)
{
    qztest::TempFolder folder;
    const auto document = makeDocument({{FloatBox(), {}, {Stroke{{1, 2}}}}});
    const auto missing = folder.path() / "no such folder";
    EXPECT_FALSE(OneWriterRegistry<NotesWriter>().save(*document, missing / "a.notes2"));
    EXPECT_FALSE(OneWriterRegistry<Notes3Writer>().save(*document, missing / "a.notes"));
    // The file is made in memory and saved at the close, which fails.
    Notes3Writer writer;
    // Opening succeeds although the folder is missing, so a caller must check the result of close
    // to know that the file exists.
    EXPECT_TRUE(writer.open(widePath(missing / "a.notes")));
    EXPECT_FALSE(writer.close());
    EXPECT_NE(writer.problem().find(L"does not exist"), std::wstring::npos);
}
