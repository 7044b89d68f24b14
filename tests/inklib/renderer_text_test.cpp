// Text drawn and measured by the renderer, checked by structure (advances,
// line counts, where ink lands) rather than by exact pixels.
#include "renderer.h"

#include "font_test_support.h"
#include "pixel_buffer.h"
#include "qz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace qz {
namespace {

using testing_support::makeRenderer;
using testing_support::PixelBuffer;
using testing_support::RendererHandle;

// The handle's pointer is cast down unchecked, so it must hold a Renderer. Tests use this to look
// at the chosen font. The reference is valid only while the handle lives.
Renderer& internal(const RendererHandle& h) { return *static_cast<Renderer*>(h.get()); }

// Columns and rows that differ from the background (format 0, white).
struct Ink {
    // The edges start inverted, so the first inked pixel sets all four through min and max. With
    // no ink x0 stays above x1, which is what any() reads. Check any() before doing arithmetic on
    // the edges: they are still at the limits of int then.
    int x0 = std::numeric_limits<int>::max(), y0 = std::numeric_limits<int>::max();
    int x1 = std::numeric_limits<int>::min(), y1 = std::numeric_limits<int>::min();
    long darkness = 0; // sum of 255 - byte over all colour bytes
    bool any() const { return x0 <= x1; }
};

// Scans the whole page, so ink of earlier draws counts too. A test that compares two draws must
// take the first result before the second draw, or bind another page.
Ink inkOf(PixelBuffer& b)
{
    Ink ink;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // White gives 765 - 3 * 255 = 0 and is skipped, black gives 765, and a grey of 200 in
            // each byte gives 165. Summing the three bytes makes their order irrelevant.
            const int d = 3 * 255 - b.byte(x, y, 0) - b.byte(x, y, 1) - b.byte(x, y, 2);
            if (d == 0)
                continue;
            ink.darkness += d;
            ink.x0 = std::min(ink.x0, x);
            ink.y0 = std::min(ink.y0, y);
            ink.x1 = std::max(ink.x1, x);
            ink.y1 = std::max(ink.y1, y);
        }
    return ink;
}

// Expected values are derived from the face the renderer chose itself, so they hold for whichever
// face that is. A test starts with its own renderer and a white page of 400 by 200 pixels.
class RendererTextTest : public qztest::PrivateFontsTest {
protected:
    // The renderer is declared before the buffer, so both exist when the body binds them, and the
    // buffer is destroyed first. Both are given format 0, the layout inkOf() reads.
    RendererTextTest() : renderer(makeRenderer(0)), buffer(0, 400, 200, 255) { buffer.bind(renderer.get()); }

    // Advances of the text's characters in the chosen face, whole font units.
    long advanceSum(const std::wstring& text)
    {
        // The tests draw or measure before they come here, so a face has been chosen by then.
        const FontSelection* fonts = internal(renderer).fontSelection();
        EXPECT_TRUE(fonts && fonts->face());
        long sum = 0;
        // One wchar_t is taken as one character, and no kerning between pairs is added. The sum
        // therefore matches only a layout made of plain advances.
        for (wchar_t c : text)
            sum += fonts->face()->advance(fonts->face()->glyphIndex(static_cast<char32_t>(c)));
        return sum;
    }
    // The values are in font units. At size 36 and scale 1 a font unit is one pixel; elsewhere the
    // tests multiply by scale * size / 36.
    const FontMetrics& metrics() { return internal(renderer).fontSelection()->face()->metrics(); }

    RendererHandle renderer;
    PixelBuffer buffer;
};

// Spacing is taken off between neighbours only, so n characters lose it n - 1 times and a single
// "i" ignores its spacing of 5. A negative spacing widens the text.
TEST_F(RendererTextTest, AdvanceIsTheSumOfTheAdvancesLessTheSpacing)
{
    struct Case {
        std::wstring text;
        double scale;
        double fontSize;
        double spacing;
    } cases[] = {
        {L"Hello", 1.0, 36.0, 0.0},  {L"Hello", 1.0, 36.0, 2.0}, {L"Hello", 2.5, 10.0, 1.5},
        {L"Hello", 0.5, 64.0, -3.0}, {L"i", 1.0, 20.0, 5.0},     {L"a b\tc", 1.0, 18.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " scale " << c.scale << " size " << c.fontSize
                                          << " spacing " << c.spacing);
        qzRendererSetScale(renderer.get(), c.scale);
        qzRendererSetFontSize(renderer.get(), c.fontSize);
        const double drawn = qzRendererDrawText(renderer.get(), c.text.c_str(), 0, 0, 1.0, 1.0, c.spacing);
        const double unit = c.scale * c.fontSize / 36.0;
        // For "Hello" at scale 2.5, size 10 and spacing 1.5, the unit is 25 / 36 and the four gaps
        // take off 4 * 1.5 * 2.5 = 15 pixels. At scale 0.5 and spacing -3 they add 6 pixels.
        const double expected =
            advanceSum(c.text) * unit - static_cast<double>(c.text.size() - 1) * c.spacing * c.scale;
        EXPECT_NEAR(drawn, expected, 1e-9);

        // Starting at -1 shows that the call really wrote both results.
        double width = -1, height = -1;
        qzRendererMeasureText(renderer.get(), c.text.c_str(), nullptr, 0, 0, &width, &height);
        EXPECT_NEAR(width, advanceSum(c.text) * c.fontSize / 36.0, 1e-9) << "page units, no spacing";
        const FontMetrics& m = metrics();
        // The line is the font size plus the scaled descent and leadings, so only the metrics
        // shrink with size / 36. At size 18 it is 18 plus half their sum. The scale plays no part,
        // as in the width.
        EXPECT_NEAR(height, (m.descent + m.internalLeading + m.externalLeading) * c.fontSize / 36.0 + c.fontSize,
                    1e-9);
    }
}

// At size 36 with the scale left alone, font units are pixels, so the metrics are added to the
// position without conversion.
TEST_F(RendererTextTest, InkLandsInTheLineBox)
{
    qzRendererSetColor(renderer.get(), 255, 0, 0, 0);
    qzRendererSetFontSize(renderer.get(), 36.0);
    const double advance = qzRendererDrawText(renderer.get(), L"Hello", 0, 0, 20.0, 30.0, 0.0);
    // A text that failed to draw returns 0, and the bounds below would then say nothing.
    ASSERT_GT(advance, 40.0);
    const FontMetrics& m = metrics();
    // The y passed to the draw is the top of the line, not the baseline. The baseline lies below
    // it by the height less the descent, plus the external leading.
    const double baseline = 30.0 + (m.height - m.descent + m.externalLeading);
    const Ink ink = inkOf(buffer);
    ASSERT_TRUE(ink.any());
    EXPECT_GE(ink.x0, 20);
    EXPECT_LE(ink.x1, 20 + advance + 1);
    EXPECT_GE(ink.y0, 30 + m.internalLeading - 1) << "capitals start below the internal leading";
    EXPECT_LE(ink.y1, baseline + 1) << "no descenders in the text";

    // The box must hold the ink but may be larger, hence inequalities in place of exact edges.
    int x0, y0, x1, y1;
    qzRendererGetBoundingBox(renderer.get(), &x0, &y0, &x1, &y1);
    EXPECT_LE(x0, ink.x0);
    EXPECT_LE(y0, ink.y0);
    EXPECT_GE(x1, ink.x1);
    EXPECT_GE(y1, ink.y1);

    // Descenders reach below the baseline.
    qzRendererDrawText(renderer.get(), L"gy", 0, 0, 200.0, 30.0, 0.0);
    // "Hello" is still on the page but ends by baseline + 1, as checked above, so ink beyond
    // baseline + 3 can only come from the new letters.
    EXPECT_GT(inkOf(buffer).y1, baseline + 3);
}

// The "a" lets a font be chosen, and the character it lacks then falls back to glyph 0. A text
// made only of such characters draws nothing, as NothingIsDrawnWithoutAFont checks.
TEST_F(RendererTextTest, MissingCharactersShowTheMissingGlyph)
{
    qzRendererSetColor(renderer.get(), 255, 0, 0, 0);
    qzRendererSetFontSize(renderer.get(), 36.0);
    const double letter = qzRendererDrawText(renderer.get(), L"a", 0, 0, 10.0, 10.0, 0.0);
    // Taken before the second draw, which puts the "a" on the same place again. A right edge that
    // moves can then only be the second glyph's.
    const Ink a = inkOf(buffer);
    const std::wstring text = L"a\uE000";
    const double both = qzRendererDrawText(renderer.get(), text.c_str(), 0, 0, 10.0, 10.0, 0.0);
    EXPECT_NEAR(both, letter + internal(renderer).fontSelection()->face()->advance(0), 1e-9);
    EXPECT_GT(inkOf(buffer).x1, a.x1 + 3) << "the missing glyph is drawn after the letter";
}

TEST_F(RendererTextTest, UnderlineSpansTheAdvance)
{
    qzRendererSetColor(renderer.get(), 255, 0, 0, 0);
    qzRendererSetFontSize(renderer.get(), 72.0);
    // White space has no outline: only the bar is drawn.
    double advance = qzRendererDrawText(renderer.get(), L"    ", 0, 0, 10.0, 10.0, 0.0);
    EXPECT_GT(advance, 0.0);
    EXPECT_FALSE(inkOf(buffer).any());

    advance = qzRendererDrawText(renderer.get(), L"    ", 0, 1, 10.0, 10.0, 0.0);
    const Ink bar = inkOf(buffer);
    ASSERT_TRUE(bar.any());
    EXPECT_NEAR(bar.x0, 10, 1);
    // x1 is the last inked column, so x1 + 1 is the bar's right edge. One pixel of slack covers
    // partly covered columns.
    EXPECT_NEAR(bar.x1 + 1, 10 + advance, 1);
    const FontMetrics& m = metrics();
    const double unit = 2.0;
    // Size 72 makes a font unit two pixels. Rows grow downwards while underscorePosition counts
    // upwards from the baseline, hence the minus: a position of -4 would put the centre 8 pixels
    // below the baseline.
    const double centre = 10.0 + (m.height - m.descent + m.externalLeading) * unit - m.underscorePosition * unit;
    // Rows 30 to 33 cover the span from 30 to 34, and (30 + 33 + 1) / 2 gives its middle, 32.
    EXPECT_NEAR((bar.y0 + bar.y1 + 1) / 2.0, centre, 1.0);
    // The two extra rows allow for a bar that starts and ends inside a pixel row.
    EXPECT_LE(bar.y1 - bar.y0 + 1, m.underscoreSize * unit + 2);
}

// Underlining is switched on for both draws, so a bar without letters would show up as ink too.
TEST_F(RendererTextTest, NothingIsDrawnWithoutAFont)
{
    qzRendererSetColor(renderer.get(), 255, 0, 0, 0);
    struct Case {
        const char* what;
        const wchar_t* fontName;
        const wchar_t* text;
    } cases[] = {
        {"a face that is not installed", L"No Such Face", L"Hello"},
        {"an installed monospaced face", L"DejaVu Sans Mono", L"Hello"},
        {"an empty text", L"", L""},
        {"no text", L"", nullptr},
        {"characters no font has", L"", L"\uE000\uE001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qzRendererSetFontName(renderer.get(), c.fontName);
        EXPECT_EQ(qzRendererDrawText(renderer.get(), c.text, 0, 1, 10.0, 10.0, 0.0), 0.0);
        EXPECT_EQ(qzRendererDrawTextInBox(renderer.get(), c.text, 1, 1, 10.0, 10.0, 100.0, 100.0), 0.0);
        // The count must come back untouched, while width and height must be overwritten with 0.
        // The start values 3 and -1 tell the two apart.
        int glyphCount = 3;
        double width = -1, height = -1;
        qzRendererMeasureText(renderer.get(), c.text, &glyphCount, 0, 0, &width, &height);
        EXPECT_EQ(width, 0.0);
        EXPECT_EQ(height, 0.0);
        EXPECT_EQ(glyphCount, 3);
        EXPECT_FALSE(inkOf(buffer).any());
    }
}

TEST_F(RendererTextTest, ANamedFaceIsFoundOnceAndDrawnEachTime)
{
    qzRendererSetColor(renderer.get(), 255, 0, 0, 0);
    qzRendererSetFontName(renderer.get(), L"DejaVu Serif");
    qzRendererDrawText(renderer.get(), L"Text", 0, 0, 10.0, 10.0, 0.0);
    const long once = inkOf(buffer).darkness;
    qzRendererDrawText(renderer.get(), L"Text", 0, 0, 10.0, 10.0, 0.0);
    // Solid black pixels cannot get darker, so the growth comes from partly covered ones: one at
    // half coverage goes from about 127 to about 63.
    EXPECT_GT(inkOf(buffer).darkness, once) << "edge pixels blend a second time";
    // Two draws with one search show that the second draw reused the face found by the first.
    EXPECT_EQ(internal(renderer).fontSelection()->searches(), 1);
    EXPECT_EQ(internal(renderer).fontSelection()->face()->familyName(), "DejaVu Serif");
}

TEST_F(RendererTextTest, BoldDrawsHeavierStrokes)
{
    qzRendererSetColor(renderer.get(), 255, 0, 0, 0);
    qzRendererDrawText(renderer.get(), L"Ink", 0, 0, 10.0, 10.0, 0.0);
    const long regular = inkOf(buffer).darkness;
    EXPECT_FALSE(internal(renderer).fontSelection()->face()->isBold());
    // The bold text gets its own page, since on the first one the regular strokes would be counted
    // with it.
    PixelBuffer second(0, 400, 200, 255);
    second.bind(renderer.get());
    qzRendererDrawText(renderer.get(), L"Ink", 1, 0, 10.0, 10.0, 0.0);
    EXPECT_TRUE(internal(renderer).fontSelection()->face()->isBold());
    // Bold must bring over a quarter more ink: with 1000 for the regular text, more than 1250.
    EXPECT_GT(inkOf(second).darkness, regular * 5 / 4);
}

// The call returns the height used, in pixels, as the number of lines times size * scale. Here a
// line is 20 * 1.5 = 30 pixels, so "abababab" in four lines uses 120.
TEST_F(RendererTextTest, BoxedTextWrapsIntoLines)
{
    const double scale = 1.5, fontSize = 20.0;
    qzRendererSetScale(renderer.get(), scale);
    qzRendererSetFontSize(renderer.get(), fontSize);
    double ab = 0, height = 0;
    // Measured in page units, the same units as the box width. The 0.01 added in the cases keeps
    // rounding from pushing the second character to the next line.
    qzRendererMeasureText(renderer.get(), L"ab", nullptr, 0, 0, &ab, &height);
    ASSERT_GT(ab, 0.0);
    const double line = fontSize * scale;
    struct Case {
        const char* what;
        std::wstring text;
        double width; // page units
        int lines;
    } cases[] = {
        {"a wide box holds one line", L"ab ab ab", 1000.0, 1},
        {"two characters a line", L"abababab", ab + 0.01, 4},
        {"a space stays at the end of its line", L"ab ab", ab + 0.01, 2},
        {"narrower than a character: one character a line", L"abc", 0.5, 3},
        {"spaces never start a line", L"a b c", 0.5, 3},
        {"only white space", L"   ", 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new page for each case keeps the ink of other cases out of the height check.
        PixelBuffer page(0, 400, 400, 255);
        page.bind(renderer.get());
        // A box height of 1 is far less than one line, yet all lines count and are drawn.
        const double used = qzRendererDrawTextInBox(renderer.get(), c.text.c_str(), 0, 0, 2.0, 2.0, c.width, 1.0);
        EXPECT_NEAR(used, c.lines * line, 1e-9);
        if (c.lines > 1) {
            // Ink spreads over the lines (the box height is not a clip).
            const Ink ink = inkOf(page);
            // From the first line's top to the last line's there are lines - 1 steps, so four
            // lines must span more than 3 * 30 - 1 = 89 rows.
            EXPECT_GT(ink.y1 - ink.y0, (c.lines - 1) * line - 1);
        }
        EXPECT_TRUE(page.guardsIntact());
    }
}

// The count goes in as a number of characters and comes out as the index of the last one measured:
// 3 becomes 2, and 6 is cut to the five letters and becomes 4. Zero and negative counts measure
// nothing and come back unchanged.
TEST_F(RendererTextTest, MeasuringCountsClampToTheGlyphs)
{
    const std::wstring text = L"Hello";
    qzRendererSetFontSize(renderer.get(), 36.0);
    double all = 0, height = 0;
    qzRendererMeasureText(renderer.get(), text.c_str(), nullptr, 0, 0, &all, &height);
    // At size 36 the font units equal page units, so the sum needs no factor. The measuring call
    // above must come first, as it gets the face chosen.
    auto firstAdvances = [&](int n) { return static_cast<double>(advanceSum(text.substr(0, static_cast<size_t>(n)))); };
    struct Case {
        int count;
        double width;
        int countAfter;
    } cases[] = {
        {1, firstAdvances(1), 0}, {3, firstAdvances(3), 2},     {5, all, 4},
        {6, all, 4},              {1000000, all, 4},            {0, 0.0, 0},
        {-3, 0.0, -3},            {std::numeric_limits<int>::min(), 0.0, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        int count = c.count;
        double width = -1, h = -1;
        qzRendererMeasureText(renderer.get(), text.c_str(), &count, 0, 0, &width, &h);
        EXPECT_NEAR(width, c.width, 1e-9);
        EXPECT_EQ(count, c.countAfter);
        // The height belongs to the line, so it is the same for each count, even where the width
        // is 0.
        EXPECT_EQ(h, height);
    }
}

// Asking for one character gives the leftmost one shown. For three Hebrew letters that is the
// third, so the index returned is 2 and the width is that letter's. The switch for right-to-left
// text changes nothing here.
TEST_F(RendererTextTest, RightToLeftTextIsMeasuredInDisplayOrder)
{
    const std::wstring hebrew = L"\u05D0\u05D1\u05D2";
    for (int rtl : {0, 1}) {
        SCOPED_TRACE(rtl);
        qzRendererEnableRtlText(renderer.get(), rtl);
        int count = 1;
        double width = 0, height = 0;
        qzRendererMeasureText(renderer.get(), hebrew.c_str(), &count, 0, 0, &width, &height);
        EXPECT_EQ(count, 2) << "the last character is shown first";
        // No size is set in this test, so the factor uses the 64 a renderer starts with.
        EXPECT_NEAR(width, advanceSum(hebrew.substr(2)) * 64.0 / 36.0, 1e-9);
        // Latin keeps its order either way.
        count = 1;
        qzRendererMeasureText(renderer.get(), L"abc", &count, 0, 0, &width, &height);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(RendererTextTest, DrawingIsRecordedForRestore)
{
    // The arguments are alpha, red, green and blue, so this is an opaque dark blue.
    qzRendererSetColor(renderer.get(), 255, 0, 0, 200);
    const std::vector<uint8_t> before = buffer.pixels();
    qzRendererBeginRestore(renderer.get());
    qzRendererDrawText(renderer.get(), L"Restore", 0, 1, 5.0, 5.0, 0.0);
    qzRendererDrawTextInBox(renderer.get(), L"and again", 0, 0, 5.0, 80.0, 50.0, 10.0);
    // Shows that there is something to undo; without ink the comparison below would hold by
    // itself.
    EXPECT_TRUE(inkOf(buffer).any());
    qzRendererEndRestore(renderer.get());
    EXPECT_EQ(buffer.pixels(), before);
}

// Only the guard bytes around the pixels are checked, not what is drawn. Both the single-line and
// the boxed path run for each case, with underlining on.
TEST_F(RendererTextTest, TextOutsideTheBufferOrOfAbsurdSizeIsSafe)
{
    qzRendererSetColor(renderer.get(), 255, 0, 0, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double scale, fontSize, x, y;
    } cases[] = {
        {"across the left and top edges", 1.0, 64.0, -20.0, -30.0},
        {"across the right and bottom edges", 1.0, 64.0, 370.0, 170.0},
        {"far outside", 1.0, 64.0, -1e9, 1e9},
        {"huge letters", 1e5, 64.0, 0.0, 0.0},
        {"huge letters far away", 1e9, 1e9, 0.0, 0.0},
        {"not a number", 1.0, nan, 10.0, 10.0},
        {"infinite size", 1.0, inf, 10.0, 10.0},
        {"position not a number", 1.0, 64.0, nan, nan},
        {"zero size", 1.0, 0.0, 10.0, 10.0},
        {"negative size", 1.0, -40.0, 200.0, 150.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qzRendererSetScale(renderer.get(), c.scale);
        qzRendererSetFontSize(renderer.get(), c.fontSize);
        qzRendererDrawText(renderer.get(), L"Wide text, drawn\u00E9", 0, 1, c.x, c.y, 0.0);
        qzRendererDrawTextInBox(renderer.get(), L"Wide text in a box", 1, 1, c.x, c.y, 10.0, 10.0);
        EXPECT_TRUE(buffer.guardsIntact());
    }
}

// An outside text renderer that records what it is given.
struct Recorded {
    std::vector<double> sizes;
    std::wstring text;
    // -1 marks a flag that no call has set, which 0 could not show.
    int bold = -1, underline = -1;
    uint32_t colour = 0;
    double x = 0, y = 0, spacing = 0;
    // Kept only to compare its address with the caller's variable.
    int* glyphCount = nullptr;
    int draws = 0, measures = 0;

    // Drawing and measuring both store here, so the fields show the latest call. The text is
    // copied and does not depend on the pointer afterwards.
    void heard(const wchar_t* t, int b, int u)
    {
        text = t;
        bold = b;
        underline = u;
    }
};

// The context is the pointer handed over at installation, so that Recorded must live as long as
// calls can reach it.
Recorded* as(void* context) { return static_cast<Recorded*>(context); }

// Lambdas without captures convert to the plain function pointers of the table; their state
// travels through the context. The fixed results make conversions visible: at scale 2 the 10 by 6
// comes back as 5 by 3, while the 42 comes back as it is.
const QzTextRenderer kOutside = {
    [](void* context, double size) { as(context)->sizes.push_back(size); },
    [](void* context, const wchar_t* text, int* glyphCount, int bold, uint8_t underline, double* width,
       double* height) {
        Recorded* r = as(context);
        ++r->measures;
        r->heard(text, bold, underline);
        r->glyphCount = glyphCount;
        *width = 10.0;
        *height = 6.0;
    },
    [](void* context, const wchar_t* text, int bold, int underline, uint32_t colour, double x, double y,
       double spacing) {
        Recorded* r = as(context);
        ++r->draws;
        r->heard(text, bold, underline);
        r->colour = colour;
        r->x = x;
        r->y = y;
        r->spacing = spacing;
        return 42.0;
    },
};

TEST_F(RendererTextTest, AnInstalledTextRendererDrawsAndMeasures)
{
    for (int format : {0, 1, 4, 5}) {
        SCOPED_TRACE(format);
        RendererHandle r = makeRenderer(format);
        PixelBuffer page(format, 100, 100, 255);
        page.bind(r.get());
        const std::vector<uint8_t> blank = page.pixels();
        Recorded seen;
        qzRendererSetScale(r.get(), 2.0);
        qzRendererSetTranslation(r.get(), 5.0, 7.0);
        qzRendererSetTextRenderer(r.get(), &kOutside, &seen);
        qzRendererSetFontSize(r.get(), 10.0);
        // The size is passed on when it is set, already scaled: 10 * 2 = 20. The getter still
        // reports the 10 that was set.
        EXPECT_EQ(seen.sizes, std::vector<double>{20.0}) << "pixels";
        EXPECT_EQ(qzRendererGetFontSize(r.get()), 10.0);

        qzRendererSetColor(r.get(), 0x80, 0x11, 0x22, 0x33);
        EXPECT_EQ(qzRendererDrawText(r.get(), L"outside", 1, 1, 3.0, 4.0, 0.5), 42.0);
        EXPECT_EQ(seen.draws, 1);
        EXPECT_EQ(seen.text, L"outside");
        EXPECT_EQ(seen.colour, 0x80112233u) << "A, R, G, B whatever the byte order";
        // The position is scaled, then translated: 3 * 2 + 5 = 11 and 4 * 2 + 7 = 15. The spacing
        // is only scaled, 0.5 * 2 = 1.
        EXPECT_EQ(seen.x, 11.0);
        EXPECT_EQ(seen.y, 15.0);
        EXPECT_EQ(seen.spacing, 1.0);
        EXPECT_EQ(seen.bold, 1);
        EXPECT_EQ(seen.underline, 1);

        int count = 2;
        double width = 0, height = 0;
        qzRendererMeasureText(r.get(), L"measured", &count, 0, 1, &width, &height);
        EXPECT_EQ(seen.measures, 1);
        // The caller's own pointer is passed through, so the outside renderer can write the count
        // itself.
        EXPECT_EQ(seen.glyphCount, &count);
        EXPECT_EQ(width, 5.0) << "page units";
        EXPECT_EQ(height, 3.0);
        EXPECT_EQ(page.pixels(), blank);

        // Boxed text is always drawn by the renderer itself.
        EXPECT_GT(qzRendererDrawTextInBox(r.get(), L"box", 0, 0, 1.0, 1.0, 40.0, 10.0), 0.0);
        EXPECT_EQ(seen.draws, 1);
        EXPECT_NE(page.pixels(), blank);

        // Removed, the renderer draws lines again.
        qzRendererSetTextRenderer(r.get(), nullptr, &seen);
        EXPECT_GT(qzRendererDrawText(r.get(), L"own", 0, 0, 1.0, 20.0, 0.0), 0.0);
        EXPECT_EQ(seen.draws, 1);
        qzRendererSetFontSize(r.get(), 12.0);
        // After removal the recorder hears no new size, though its context was passed again with
        // the null table.
        EXPECT_EQ(seen.sizes.size(), 1u);
    }
}

// An installed table replaces the built-in drawing even where its entries are null: nothing is
// drawn and the results are 0. The font size is still kept by the renderer.
TEST_F(RendererTextTest, ATextRendererWithoutOperationsDoesNothing)
{
    const QzTextRenderer empty = {nullptr, nullptr, nullptr};
    qzRendererSetTextRenderer(renderer.get(), &empty, nullptr);
    const std::vector<uint8_t> blank = buffer.pixels();
    qzRendererSetFontSize(renderer.get(), 30.0);
    EXPECT_EQ(qzRendererGetFontSize(renderer.get()), 30.0);
    EXPECT_EQ(qzRendererDrawText(renderer.get(), L"none", 0, 0, 1.0, 1.0, 0.0), 0.0);
    double width = -1, height = -1;
    qzRendererMeasureText(renderer.get(), L"none", nullptr, 0, 0, &width, &height);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(height, 0.0);
    EXPECT_EQ(buffer.pixels(), blank);
}

} // namespace
} // namespace qz
