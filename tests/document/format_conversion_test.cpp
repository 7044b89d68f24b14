// Every format the tests can make a file of is read through the reader
// registry, saved in every format of the writer registry and read back: the
// strokes and points survive within each format's precision, and the pages
// where the format keeps them.
#include "document/reader_registry.h"
#include "document/stroke_list.h"
#include "document/writer_registry.h"
#include "inkformats/pen_tablet_fixtures.h"
#include "inkformats/stf_encoder.h"
#include "io_support.h"
#include "notes_fixture.h"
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

struct Source {
    const char* name;
    const char* file;  // name with the format's extension
    std::string bytes;
};

// Points in tenths of a millimetre, as the "notes" writer stores them.
StrokeSetup tenths(std::vector<std::pair<int, int>> points)
{
    StrokeSetup stroke;
    stroke.points = std::move(points);
    stroke.sx = stroke.sy = 0.1;
    return stroke;
}

qztest::StfStroke stfStroke(std::vector<std::pair<int, int>> points)
{
    qztest::StfStroke stroke;
    stroke.time = 10;
    for (std::size_t i = 0; i < points.size(); ++i)
        stroke.points.push_back(qztest::stfAbsolute(points[i].first, points[i].second, i == 0 ? 3 : 0));
    return stroke;
}

std::vector<Source> sources()
{
    const std::string notesStyle = "4278190256 3 3 0\n";
    const std::string notesPageEnd = "2 1\n0\n70\n0\n0\n";
    return {
        {"qnf", "in.qnf",
         "StartPage\nSetPageBox 0 0 2100 2970\nAddActiveBox 10 10 100 50\nAddStroke\n10.5 20.25\n30 40\nAddStroke\n"
         "50 60\nStartPage\nAddStroke\n70 80\n90 100\n"},
        {"ink script", "in.ink",
         "START_PAGE \"1\" STROKE 2 10.5 20.25 30 40 STROKE 1 50 60 START_PAGE \"2\" STROKE 2 70 80 90 100"},
        {"text notes", "in.notes",
         "2100 2970\n3\n2\n2\n" + notesStyle + "2\n10 20\n30 40\n" + notesStyle + "1\n50 60\n" + notesPageEnd + "1\n"
             + notesStyle + "2\n70 80\n90 100\n" + notesPageEnd},
        {"notes container", "in.notes", notesContainer({{{}, {tenths({{10, 20}, {30, 40}}), tenths({{50, 60}})}}, {{}, {tenths({{70, 80}, {90, 100}})}}})},
        {"pnt", "in.pnt", qztest::pntFile({{8000, 10000, {{20, 0, 0, 0, {{10, 20}, {30, 40}}}, {20, 0, 0, 0, {{50, 60}}}}},
                                           {8000, 10000, {{20, 0, 0, 0, {{70, 80}, {90, 100}}}}}})},
        {"unp", "in.unp", ".COORD X Y\n.PEN_DOWN\n10.5 20.25\n30 40\n.PEN_UP\n.PEN_DOWN\n50 60\n.PEN_UP\n"},
        {"crosspad ps", "in.ps", "10 20 moveto\n30 40 lineto\nstroke\n50 60 moveto\nstroke\nshowpage\n70 80 moveto\n"
                                 "90 100 lineto\nstroke\n"},
        {"digimemo", "in.dhw", qztest::dhwHeader(8500, 11000) + qztest::dhwStroke(0x81, {{100, 200}, {300, 400}})
                                   + qztest::dhwStroke(0x81, {{500, 600}})},
        {"pgc", "in.pgc", qztest::stfBlock({stfStroke({{10, 20}, {30, 40}}), stfStroke({{50, 60}})})
                              + qztest::stfBlock({stfStroke({{70, 80}, {90, 100}})})},
        {"dnt", "in.dnt", qztest::dntFile({}, qztest::dntRecord(0xA1, 10, 20) + qztest::dntRecord(0xA1, 30, 40)
                                                  + qztest::dntRecord(0xE0, 0, 0) + qztest::dntRecord(0xA1, 50, 60))},
        {"anoto svg", "in.svg", "<?xml version=\"1.0\"?><svg width=\"595\" height=\"842\">"
                                "<Anoto:Activate PageAddress=\"1.2.3.4\"/><path id=\"stroke1\" d=\"M 10 20 L 30 40\"/>"
                                "<path id=\"stroke2\" d=\"M 50 60\"/></svg>"},
        {"dppml", "in.xml", "<?xml version=\"1.0\"?><dppML version=\"1\"><page><ink:trace>10 20 0 ,20,20,10</ink:trace>"
                            "<ink:trace>50 60 0</ink:trace></page><page><ink:trace>70 80 0</ink:trace></page></dppML>"},
        {"irex", "in.irx", "<notes><screen><dpi>160</dpi></screen><pages><page><width>1000</width><height>1200</height>"
                           "<strokes><stroke>10 20 0 30 40 0</stroke><stroke>50 60 0</stroke></strokes></page></pages>"
                           "</notes>"},
        {"trakson", "in.trak", R"({"format": "trakson", "version": 1, "channels": [{"name": "X"}, {"name": "Y"}],)"
                               R"( "strokes": [{"X": [10.5, 30], "Y": [20.25, 40]}, {"X": [50], "Y": [60]}]})"},
    };
}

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
    if (!createReaderRegistry().read(document, widePath(readable)))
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
    const ReaderRegistry readers = createReaderRegistry();
    const WriterRegistry writers = createWriterRegistry();
    ASSERT_EQ(writers.extensions().size(), targets().size());  // a new writer joins the table
    for (const Source& source : sources()) {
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
    ASSERT_TRUE(createReaderRegistry().read(
        document, folder.write("wide.pnt", qztest::pntFile({{40000, 50000, {{20, 0, 0, 0, {{40000, 16}, {65535, 2}}}}}}))));
    const WriterRegistry writers = createWriterRegistry();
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
