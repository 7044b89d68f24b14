// Every format the tests can make a file of is read through the reader
// registry, saved in every format of the writer registry and read back: the
// strokes and points survive within each format's precision, and the pages
// where the format keeps them.
#include "recognition/engine_formats.h"
#include "document/reader_registry.h"
#include "document/stroke_list.h"
#include "document/writer_registry.h"
#include "format_sources.h"
#include "io_support.h"
#include "recognition/engine_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace quillane;
using namespace quillane::testing;
using namespace std::string_literals;

namespace {

using Pages = std::vector<StrokeList>;

Pages pagesOf(const Document& document)
{
    Pages pages;
    for (std::size_t i = 0; i < document.pageCount(); ++i)
        pages.push_back(document.page(i).strokes);
    return pages;
}

// All strokes on one page; page k moved down by the heights of the boxes of
// the pages before it.
Pages stacked(const Document& document, bool shift)
{
    StrokeList all;
    float offset = 0;
    for (std::size_t i = 0; i < document.pageCount(); ++i) {
        for (Stroke stroke : document.page(i).strokes) {
            for (Point& p : stroke)
                p.y += offset;
            all.push_back(stroke);
        }
        if (shift && !document.page(i).box.isUnset())
            offset += document.page(i).box.height;
    }
    return {all};
}

Pages truncated(Pages pages)
{
    for (StrokeList& list : pages) {
        for (Stroke& stroke : list) {
            for (Point& p : stroke)
                p = {std::trunc(p.x), std::trunc(p.y)};
        }
    }
    return pages;
}

struct Target {
    const char* extension;
    // The pages the saved file must give back, from the source document.
    std::function<Pages(const Document&)> expected;
    // Allowed difference of a coordinate v.
    std::function<double(double)> tolerance;
};

std::vector<Target> targets()
{
    return {
        {"qnf", pagesOf, [](double v) { return 1e-6 * std::abs(v) + 1e-6; }},
        {"ink", [](const Document& d) { return stacked(d, true); }, [](double v) { return 1e-6 * std::abs(v) + 1e-6; }},
        // Six significant digits.
        {"unp", [](const Document& d) { return stacked(d, false); }, [](double v) { return 5e-6 * std::abs(v); }},
        // Both notes forms hold whole tenths of a millimetre; the ink library
        // reads them back with a stroke scale of 1/10 in 16.16 fixed point.
        {"notes2", [](const Document& d) { return truncated(pagesOf(d)); }, [](double v) { return 1e-4 * std::abs(v); }},
        {"notes", [](const Document& d) { return truncated(pagesOf(d)); }, [](double v) { return 1e-4 * std::abs(v); }},
        // Floats as they are, all on one page.
        {"trak", [](const Document& d) { return stacked(d, false); }, [](double) { return 0.0; }},
    };
}

// Reads what the writer of the extension wrote.
bool readBack(const std::filesystem::path& file, const std::string& extension, Pages& pages)
{
    if (extension == "ink") {
        // The stroke list that the "ink" reader of the ink library reads.
        std::wistringstream in(widenUtf8(fileBytes(file)));
        StrokeList list;
        readStrokeList(in, list);
        pages = {list};
        return !in.fail();
    }
    std::filesystem::path readable = file;
    if (extension == "notes2") {
        // No application reader has this extension; the library's notes
        // reader reads the text form under "notes".
        readable.replace_extension(".notes");
        std::filesystem::copy_file(file, readable, std::filesystem::copy_options::overwrite_existing);
    }
    Document document;
    if (!createAllReaders().read(document, widePath(readable)))
        return false;
    pages = pagesOf(document);
    return true;
}

std::string compare(const Pages& got, const Pages& want, const std::function<double(double)>& tolerance)
{
    if (got.size() != want.size())
        return "page count " + std::to_string(got.size()) + " instead of " + std::to_string(want.size());
    for (std::size_t p = 0; p < want.size(); ++p) {
        if (got[p].size() != want[p].size())
            return "page " + std::to_string(p) + ": stroke count " + std::to_string(got[p].size());
        for (std::size_t s = 0; s < want[p].size(); ++s) {
            if (got[p][s].size() != want[p][s].size())
                return "page " + std::to_string(p) + " stroke " + std::to_string(s) + ": point count";
            for (std::size_t k = 0; k < want[p][s].size(); ++k) {
                const Point a = got[p][s][k], b = want[p][s][k];
                if (std::abs(a.x - b.x) > tolerance(b.x) || std::abs(a.y - b.y) > tolerance(b.y))
                    return "page " + std::to_string(p) + " stroke " + std::to_string(s) + " point "
                           + std::to_string(k) + ": " + narrowToUtf8(formatNumber(a.x)) + ","
                           + narrowToUtf8(formatNumber(a.y)) + " instead of " + narrowToUtf8(formatNumber(b.x))
                           + "," + narrowToUtf8(formatNumber(b.y));
            }
        }
    }
    return "";
}

} // namespace

TEST(FormatConversion, EveryReadableFormatToEveryWritableFormat)
{
    const qztest::ConfiguredEngine engine;
    const ReaderRegistry readers = createAllReaders();
    const WriterRegistry writers = createAllWriters();
    ASSERT_EQ(writers.extensions().size(), targets().size());  // a new writer joins the table
    for (const Source& source : formatSources()) {
        qztest::TempFolder folder;
        Document document;
        ASSERT_TRUE(readers.read(document, folder.write(source.file, source.bytes))) << source.name;
        ASSERT_FALSE(document.page(0).strokes.empty()) << source.name;
        for (const Target& target : targets()) {
            const std::filesystem::path out = folder.path() / ("out."s + target.extension);
            ASSERT_TRUE(writers.save(document, widePath(out))) << source.name << " to " << target.extension;
            Pages back;
            ASSERT_TRUE(readBack(out, target.extension, back)) << source.name << " to " << target.extension;
            EXPECT_EQ(compare(back, target.expected(document), target.tolerance), "")
                << source.name << " to " << target.extension;
        }
    }
}

// The note-taker pen counts in 1/1200 inch up to 65535; the notes formats
// hold 16-bit coordinates, so such a page cannot be saved there, and the
// save says so rather than wrapping the values.
TEST(FormatConversion, CoordinatesAFormatCannotHoldFailTheSave)
{
    const qztest::ConfiguredEngine engine;
    qztest::TempFolder folder;
    Document document;
    ASSERT_TRUE(createAllReaders().read(
        document, folder.write("wide.pnt", qztest::pntFile({{40000, 50000, {{20, 0, 0, 0, {{40000, 16}, {65535, 2}}}}}}))));
    const WriterRegistry writers = createAllWriters();
    for (const char* extension : {"notes2", "notes"}) {
        const std::string name = "out."s + extension;
        folder.write(name, "old");
        EXPECT_FALSE(writers.save(document, widePath(folder.path() / name))) << extension;
        EXPECT_EQ(fileBytes(folder.path() / name), "old") << extension;
        EXPECT_EQ(writers.writerFor(widePath(folder.path() / name))->problem(),
                  L"The coordinate 40000 cannot be stored in this format.")
            << extension;
    }
    for (const char* extension : {"qnf", "ink", "unp", "trak"}) {
        const std::filesystem::path out = folder.path() / ("out."s + extension);
        EXPECT_TRUE(writers.save(document, widePath(out))) << extension;
        EXPECT_TRUE(writers.writerFor(widePath(out))->problem().empty()) << extension;
    }
}
