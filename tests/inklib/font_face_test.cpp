// Faces read through FreeType: the 36-unit metrics, advances, outlines and the
// properties the font search filters on, and files that are no fonts.
#include "font_face.h"

#include "font_test_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace qz {
namespace {

using qztest::dejaVuFile;

// Faces opened in a test body are locals and are destroyed before the engine, which lives as long
// as the fixture. Keep that order when adding tests, since a FreeType face must not outlive its
// library.
class FontFaceTest : public ::testing::Test {
protected:
    std::unique_ptr<FontFace> open(const std::string& name) { return engine.open(dejaVuFile(name), 0); }
    FontEngine engine;
};

TEST_F(FontFaceTest, MetricsDescribeA36UnitCell)
{
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf"}) {
        SCOPED_TRACE(name);
        auto face = open(name);
        ASSERT_TRUE(face);
        const FontMetrics& m = face->metrics();
        EXPECT_EQ(m.height, m.ascent + m.descent);
        EXPECT_NEAR(m.height, 36, 1);
        EXPECT_GT(m.ascent, m.descent);
        // The descent is a positive amount measured downwards, while the underscore position
        // further down is a signed coordinate with y upwards. Code that places text must not mix
        // the two.
        EXPECT_GT(m.descent, 0);
        EXPECT_GE(m.internalLeading, 0);
        EXPECT_LT(m.internalLeading, m.height / 2);
        EXPECT_GE(m.externalLeading, 0);
        EXPECT_LT(m.underscorePosition, 0) << "the underline lies below the baseline";
        EXPECT_GE(m.underscoreSize, 1);
        EXPECT_GT(face->unitScale(), 0.0);
    }
}

TEST_F(FontFaceTest, AdvancesAndMissingGlyphs)
{
    auto face = open("DejaVuSans.ttf");
    ASSERT_TRUE(face);
    // The cast to char32_t turns a negative wide character into a very large code, which then has
    // no glyph, instead of a negative index.
    auto advanceOf = [&](wchar_t c) { return face->advance(face->glyphIndex(static_cast<char32_t>(c))); };
    EXPECT_LT(advanceOf(L'i'), advanceOf(L'm'));
    EXPECT_GT(advanceOf(L' '), 0);
    EXPECT_LT(advanceOf(L'm'), 36);

    // Private use, beyond Unicode, and a negative wide character.
    for (wchar_t c : {static_cast<wchar_t>(0xE000), static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-5)})
        EXPECT_EQ(face->glyphIndex(static_cast<char32_t>(c)), 0u) << static_cast<long>(c);
    EXPECT_GT(face->advance(0), 0) << "the missing glyph still advances";
    // The expected 3 counts positions, not distinct characters, so the repeated "a" counts twice.
    // The array has no terminator, hence the explicit length of 5.
    const wchar_t mixed[] = {L'a', static_cast<wchar_t>(0xE000), L'b', L'a', static_cast<wchar_t>(-1)};
    EXPECT_EQ(face->countCovered(std::wstring_view(mixed, 5)), 3);
}

TEST_F(FontFaceTest, OutlinesHaveTheExpectedContours)
{
    auto face = open("DejaVuSans.ttf");
    ASSERT_TRUE(face);
    const FontMetrics& m = face->metrics();
    struct Case {
        wchar_t c;
        int contours; // 0: no outline
        bool curves;
    } cases[] = {
        {L'l', 1, false}, {L'H', 1, false}, {L'i', 2, false}, {L'o', 2, true}, {L'e', 2, true}, {L' ', 0, false},
    };
    // Shared by all cases on purpose: the space comes after "e", so the outline is still filled at
    // that point and must be emptied by a call that finds nothing.
    GlyphOutline outline;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.c));
        const uint32_t glyph = face->glyphIndex(static_cast<char32_t>(c.c));
        const bool has = face->outline(glyph, outline);
        EXPECT_EQ(has, c.contours > 0);
        if (!has) {
            EXPECT_TRUE(outline.empty());
            continue;
        }
        int moves = 0, curves = 0;
        size_t points = 0;
        for (GlyphOutline::Op op : outline.ops) {
            // Each contour opens with one Move, so counting moves counts contours: two for "o",
            // its outer and inner edge.
            moves += op == GlyphOutline::Op::Move;
            curves += op == GlyphOutline::Op::Quadratic || op == GlyphOutline::Op::Cubic;
            // A quadratic step uses two points, a cubic three and the others one. The sum must
            // match the point list exactly, because a reader walks both lists in step.
            points += op == GlyphOutline::Op::Quadratic ? 2 : op == GlyphOutline::Op::Cubic ? 3 : 1;
        }
        EXPECT_EQ(outline.ops.front(), GlyphOutline::Op::Move);
        EXPECT_EQ(moves, c.contours);
        EXPECT_EQ(curves > 0, c.curves);
        EXPECT_EQ(points, outline.points.size());
        // In the 36-unit font, y upwards: inside the advance and the cell.
        const int advance = face->advance(glyph);
        for (const OutlinePoint& p : outline.points) {
            EXPECT_GE(p.x, -1.0);
            EXPECT_LE(p.x, advance + 1.0);
            EXPECT_GE(p.y, -m.descent - 1.0);
            EXPECT_LE(p.y, m.ascent + 1.0);
        }
    }
}

TEST_F(FontFaceTest, PropertiesTheSearchFiltersOn)
{
    struct Case {
        const char* file;
        bool fixed;
        bool bold;
    } cases[] = {
        {"DejaVuSans.ttf", false, false},
        {"DejaVuSans-Bold.ttf", false, true},
        {"DejaVuSansMono.ttf", true, false},
        {"DejaVuSerif.ttf", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto face = open(c.file);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->isFixedPitch(), c.fixed);
        EXPECT_EQ(face->isBold(), c.bold);
        EXPECT_FALSE(face->isSymbol());
        EXPECT_FALSE(face->isScript());
    }
}

TEST_F(FontFaceTest, FilesThatAreNoFontsDoNotOpen)
{
    const qztest::TempFolder folder;
    // Writes the bytes and returns the full path, so a file can be created right where its name is
    // needed.
    auto write = [&](const std::string& name, const std::string& bytes) {
        folder.write(name, bytes);
        return (folder.path() / name).string();
    };
    std::ifstream real(dejaVuFile("DejaVuSans.ttf"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string font((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    // Also ensures that the cuts at 256 and 4096 bytes below really shorten the font.
    ASSERT_GT(font.size(), 4096u);

    const std::string paths[] = {
        write("empty.ttf", ""),
        write("text.ttf", "not a font at all\n"),
        write("header.ttf", std::string("\0\1\0\0\0\x40\0\0", 8)), // claims 64 tables
        folder.path().string(),
        (folder.path() / "missing.ttf").string(),
    };
    for (const std::string& path : paths)
        EXPECT_FALSE(engine.open(path, 0)) << path;
    EXPECT_FALSE(engine.open(dejaVuFile("DejaVuSans.ttf"), 7)) << "no face at that index";

    // A cut-off font may open; whatever it answers, it answers safely.
    for (size_t size : {size_t{256}, size_t{4096}, font.size() / 2}) {
        // Each pass rewrites the same file. The face of the previous pass is already gone by then,
        // because it is local to the loop body.
        auto face = engine.open(write("cut.ttf", font.substr(0, size)), 0);
        if (!face)
            continue;
        GlyphOutline outline;
        for (wchar_t c : {L'A', L'o', L' '}) {
            const uint32_t glyph = face->glyphIndex(static_cast<char32_t>(c));
            // The results are ignored on purpose: with damaged data the answers are not defined
            // here, only that the calls return.
            face->outline(glyph, outline);
            face->advance(glyph);
        }
    }
}

} // namespace
} // namespace qz
