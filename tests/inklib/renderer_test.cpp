// Renderer state, pixel formats, clip, fits, clears, boxes and the page sheet,
// driven through the C API the way a caller draws.
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "inklib/pixel_buffer.h"
#include "ink_model.h"
#include "qz.h"
#include "renderer.h"

using testing_support::makeRenderer;
using testing_support::PixelBuffer;

namespace {

// The outline is one move and three lines; the edge back to the start is left to the render call.
// Corners are drawing coordinates, so the renderer's scale, translation, clip and current colour
// all apply.
void fillRectangle(QzRenderer* r, double x0, double y0, double x1, double y1)
{
    qzRendererPolygonMoveTo(r, x0, y0);
    qzRendererPolygonLineTo(r, x1, y0);
    qzRendererPolygonLineTo(r, x1, y1);
    qzRendererPolygonLineTo(r, x0, y1);
    qzRendererPolygonRender(r);
}

// Copies one pixel in memory order, so expected values must be written in the byte order of the
// buffer's format. Formats 0 and 1 give three bytes, formats 2 to 5 give four including alpha.
std::vector<uint8_t> bytesOf(PixelBuffer& b, int x, int y)
{
    const int n = testing_support::bytesPerPixel(b.format);
    return std::vector<uint8_t>(b.pixel(x, y), b.pixel(x, y) + n);
}

TEST(Renderer, PixelDataPointsAtFirstColourByte)
{
    // Formats 2 and 4 store alpha at byte 0, so their first colour byte is at offset 1. The rest
    // start with a colour, and the unknown format 9 is also expected at offset 0.
    const struct {
        int format;
        int offset;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}, {9, 0}};
    for (const auto& c : cases) {
        auto r = makeRenderer(c.format);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(qzRendererGetPixelData(r.get()), nullptr) << "no buffer yet";
        PixelBuffer b(c.format, 4, 3);
        b.bind(r.get());
        EXPECT_EQ(qzRendererGetPixelData(r.get()), b.data() + c.offset) << "format " << c.format;
        EXPECT_EQ(qzRendererGetWidth(r.get()), 4);
        EXPECT_EQ(qzRendererGetHeight(r.get()), 3);
        EXPECT_EQ(qzRendererGetStride(r.get()), b.stride);
        EXPECT_EQ(qzRendererGetPixelFormat(r.get()), c.format);
    }
}

TEST(Renderer, DefaultsAndPlainState)
{
    auto r = makeRenderer(4);
    EXPECT_EQ(qzRendererGetScale(r.get()), 1.0);
    EXPECT_EQ(qzRendererGetTranslationX(r.get()), 0.0);
    EXPECT_EQ(qzRendererGetTranslationY(r.get()), 0.0);
    EXPECT_EQ(qzRendererGetFontSize(r.get()), 64.0);
    qzRendererSetFontSize(r.get(), 12.5);
    EXPECT_EQ(qzRendererGetFontSize(r.get()), 12.5);
    qzRendererSetScale(r.get(), 2.5);
    qzRendererSetTranslation(r.get(), -3.25, 7.5);
    EXPECT_EQ(qzRendererGetScale(r.get()), 2.5);
    EXPECT_EQ(qzRendererGetTranslationX(r.get()), -3.25);
    EXPECT_EQ(qzRendererGetTranslationY(r.get()), 7.5);
    qzRendererSetFontName(r.get(), L"Serif");
    qzRendererSetFontName(r.get(), nullptr);

    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // With nothing drawn the dirty box is inverted, minimum above maximum on both axes. Callers
    // can therefore recognise an empty box by x0 > x1 without a separate flag.
    qzRendererGetBoundingBox(r.get(), &x0, &y0, &x1, &y1);
    EXPECT_GT(x0, x1);
    EXPECT_GT(y0, y1);
    // Each output pointer may be null; the call must simply return.
    qzRendererGetBoundingBox(r.get(), nullptr, nullptr, nullptr, nullptr);

    // The guide-line switch answers with the previous state.
    EXPECT_EQ(qzRendererShowGuideLines(r.get(), 1, 255, 0, 0, 255), 0);
    // Non-zero values count as on, and the state is kept as 0 or 1: after this 7 the next call
    // reports 1, not 7.
    EXPECT_EQ(qzRendererShowGuideLines(r.get(), 7, 255, 0, 0, 255), 1);
    EXPECT_EQ(qzRendererShowGuideLines(r.get(), 0, 255, 0, 0, 255), 1);
    EXPECT_EQ(qzRendererShowGuideLines(r.get(), 0, 255, 0, 0, 255), 0);
    qzRendererDestroy(nullptr);
}

TEST(Renderer, ClearWritesColourAndAlphaBytesPerFormat)
{
    // The clear takes alpha, red, green, blue, here 10, 20, 30, 40, while the rows list bytes in
    // memory order. Formats 0 and 1 have no alpha byte, so the 10 is dropped; formats 3 and 5
    // store blue first and alpha last.
    const struct {
        int format;
        std::vector<uint8_t> pixel;
    } cases[] = {
        {0, {20, 30, 40}},     {1, {40, 30, 20}},     {2, {10, 20, 30, 40}}, {3, {40, 30, 20, 10}},
        {4, {10, 20, 30, 40}}, {5, {40, 30, 20, 10}},
        // Unknown formats keep the channel values and take only the alpha.
        {9, {0, 0, 0, 10}},
    };
    for (const auto& c : cases) {
        auto r = makeRenderer(c.format);
        PixelBuffer b(c.format, 5, 4, 0x77);
        b.bind(r.get());
        qzRendererClear(r.get(), 10, 20, 30, 40);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(bytesOf(b, x, y), c.pixel) << "format " << c.format << " at " << x << "," << y;
        EXPECT_TRUE(b.guardsIntact()) << "format " << c.format;

        // The clear's colour does not stay: a box afterwards is opaque black.
        qzRendererFillBox(r.get(), 0, 0, 1, 1);
        // The index skips the leading alpha byte of formats 2 and 4. In the known formats the
        // clear left 20 or 40 in this byte, so a 0 can come from the box alone.
        EXPECT_EQ(b.byte(0, 0, c.format == 2 || c.format == 4 ? 1 : 0), 0) << "format " << c.format;
    }
}

TEST(Renderer, GradientRunsFromTopToBottomRowWithTruncatingSteps)
{
    auto r = makeRenderer(4);
    PixelBuffer b(4, 2, 4);
    b.bind(r.get());
    // The colours run alpha, red, green, blue, first for the top row and then for the bottom row.
    // Row y is start + (end - start) * y / (height - 1), which hits both ends exactly: with four
    // rows, alpha in row 2 is 200 + (-200 / 3) = 134.
    qzRendererClearGradient(r.get(), 200, 0, 255, 7, 100, 255, 0, 7);
    const std::array<std::array<int, 4>, 4> rows = {{
        {200, 0, 255, 7},
        {167, 85, 170, 7}, // 200 + (-100 * 1) / 3 truncates toward zero: -33
        {134, 170, 85, 7},
        {100, 255, 0, 7},
    }};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(b.byte(x, y, i), rows[y][i]) << "row " << y << " byte " << i;

    // One row: the averages.
    PixelBuffer one(5, 3, 1);
    auto r5 = makeRenderer(5);
    one.bind(r5.get());
    qzRendererClearGradient(r5.get(), 255, 10, 20, 31, 0, 20, 40, 60);
    // A single row would make the divisor height - 1 zero, so it takes the mean of both colours,
    // rounded down: alpha 255 / 2 = 127, red 30 / 2 = 15, green 60 / 2 = 30, blue 91 / 2 = 45.
    // Format 5 stores them as blue, green, red, alpha.
    EXPECT_EQ(bytesOf(one, 1, 0), (std::vector<uint8_t>{45, 30, 15, 127}));
}

TEST(Renderer, FillBoxOpaqueAndTranslucentInEveryFormat)
{
    for (int format = 0; format <= 5; ++format) {
        for (int alpha : {255, 128}) {
            auto r = makeRenderer(format);
            PixelBuffer b(format, 4, 4);
            b.bind(r.get());
            qzRendererClear(r.get(), 0, 100, 100, 100);
            qzRendererSetColor(r.get(), alpha, 200, 50, 0);
            // Pixels whose centres lie in the box: 1..2 in both directions.
            qzRendererFillBox(r.get(), 1.0, 1.0, 3.0, 3.0);

            const bool redFirst = format == 0 || format == 2 || format == 4;
            const int colourAt = format == 2 || format == 4 ? 1 : 0;
            const int alphaAt = format == 2 || format == 4 ? 0 : 3;
            // Opaque boxes must store the colour exactly. Alpha 128 goes about halfway from the
            // background of 100: red 100 + 50 = 150, green 100 - 25 = 75, blue 100 - 50 = 50.
            const std::array<int, 3> rgb = alpha == 255 ? std::array<int, 3>{200, 50, 0}
                                                        : std::array<int, 3>{150, 75, 50};
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                    // c0 and c2 are the outer two colour bytes in memory order, so red and blue
                    // swap places between the red-first and blue-first formats. Green sits in the
                    // middle either way.
                    const int c0 = inside ? (redFirst ? rgb[0] : rgb[2]) : 100;
                    const int c2 = inside ? (redFirst ? rgb[2] : rgb[0]) : 100;
                    EXPECT_EQ(b.byte(x, y, colourAt), c0) << format << " " << alpha << " " << x << "," << y;
                    EXPECT_EQ(b.byte(x, y, colourAt + 1), inside ? rgb[1] : 100);
                    EXPECT_EQ(b.byte(x, y, colourAt + 2), c2);
                    // Formats 0 and 1 have no fourth byte to check. In the others a box stores its
                    // own alpha instead of blending it: 128 over a cleared 0 reads 128, not 64.
                    if (format >= 2) {
                        EXPECT_EQ(b.byte(x, y, alphaAt), inside ? alpha : 0) << format << " alpha";
                    }
                }
            }
            EXPECT_TRUE(b.guardsIntact());
        }
    }
}

// The outline is blended even at full alpha, with a shift by 8 in place of a division by 255: 0 +
// (255 * 255 >> 8) = 254. The alpha byte keeps the 7 from the clear, unlike a filled box, which
// replaces it.
TEST(Renderer, DrawBoxOutlinesStopOneStepShortAndLeaveAlpha)
{
    auto r = makeRenderer(5);
    PixelBuffer b(5, 6, 6);
    b.bind(r.get());
    qzRendererClear(r.get(), 7, 0, 0, 0);
    qzRendererSetColor(r.get(), 255, 255, 255, 255);
    qzRendererDrawBox(r.get(), 1.0, 1.0, 5.0, 5.0); // pixels 1..4
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Columns 1 and 4 form the sides, rows 1 and 4 the top and bottom; the inside stays
            // black. A corner reads 254 whether it is blended once or twice, because 254 + (1 *
            // 255 >> 8) is still 254.
            const bool onOutline = (x == 1 || x == 4) && y >= 1 && y <= 4 ? true
                                   : (y == 1 || y == 4) && x >= 1 && x <= 4;
            EXPECT_EQ(bytesOf(b, x, y), (std::vector<uint8_t>{uint8_t(onOutline ? 254 : 0),
                                                              uint8_t(onOutline ? 254 : 0),
                                                              uint8_t(onOutline ? 254 : 0), 7}))
                << x << "," << y;
        }
    }
    // Boxes reaching beyond the buffer are cut to it.
    qzRendererDrawBox(r.get(), -10.0, -10.0, 100.0, 3.0);
    // Coordinates far outside the int range must be limited before they become pixel indices. This
    // box covers the whole buffer, which is why the last pixel below is white with alpha 255
    // instead of the 7 the outlines left.
    qzRendererFillBox(r.get(), -1e300, -1e300, 1e300, 1e300);
    // NaN compares false with everything, so a plain minimum or maximum need not catch it. The
    // requirement here is that nothing is written outside the buffer.
    qzRendererFillBox(r.get(), NAN, 0.0, 3.0, 3.0);
    EXPECT_TRUE(b.guardsIntact());
    EXPECT_EQ(bytesOf(b, 5, 5), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(Renderer, ColourArgumentsAreCutToEightBits)
{
    auto r = makeRenderer(5);
    PixelBuffer b(5, 8, 8);
    b.bind(r.get());
    qzRendererClear(r.get(), 255, 100, 100, 100);

    // 256 is alpha 0: nothing changes, where an uncut 256 would overflow the blend.
    qzRendererSetColor(r.get(), 256, 0, 0, 0);
    fillRectangle(r.get(), 0, 0, 8, 8);
    // The sample is taken from the middle because column 0 and row 0 lie outside the clip at zero
    // translation and would stay unchanged regardless of alpha.
    EXPECT_EQ(bytesOf(b, 4, 4), (std::vector<uint8_t>{100, 100, 100, 255}));

    // The low eight bits remain: 511 gives alpha 255, 257 gives red 1, 258 gives green 2 and 515
    // gives blue 3, stored blue first by format 5.
    qzRendererSetColor(r.get(), 511, 257, 258, 259 + 256);
    fillRectangle(r.get(), 0, 0, 8, 8);
    EXPECT_EQ(bytesOf(b, 4, 4), (std::vector<uint8_t>{3, 2, 1, 255}));

    // The clear cuts its arguments the same way, negatives included: -1 becomes 255, 300 becomes
    // 44, -256 becomes 0 and 0x1FF becomes 255.
    qzRendererClear(r.get(), -1, 300, -256, 0x1FF);
    EXPECT_EQ(bytesOf(b, 0, 0), (std::vector<uint8_t>{255, 0, 44, 255}));
}

TEST(Renderer, ClipLeavesColumnZeroAndRowZeroAtZeroTranslation)
{
    auto r = makeRenderer(4);
    PixelBuffer b(4, 8, 8);
    b.bind(r.get());
    qzRendererSetColor(r.get(), 255, 255, 0, 0);
    // The rectangle overshoots the buffer on all sides, so any pixel left at 0 was held back by
    // the clip and not by the shape.
    fillRectangle(r.get(), -10, -10, 20, 20);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(b.byte(x, y, 1), x == 0 || y == 0 ? 0 : 255) << x << "," << y;
    int x0, y0, x1, y1;
    qzRendererGetBoundingBox(r.get(), &x0, &y0, &x1, &y1);
    // The box is in pixels with inclusive maxima: 7 is the last column and row of an 8 by 8
    // buffer, and the minima of 1 follow the clip.
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({1, 1, 7, 7}));
    EXPECT_TRUE(b.guardsIntact());
}

TEST(Renderer, ClipStaysInsideTheBufferWhateverTheTranslation)
{
    const struct {
        double tx, ty;
    } cases[] = {{-3.5, -2.5}, {-1000.0, 0.0}, {0.0, -1e12}, {5.0, 5.0}, {1e12, -1e12}, {NAN, INFINITY}};
    for (const auto& c : cases) {
        for (int soft : {0, 1}) {
            auto r = makeRenderer(5);
            PixelBuffer b(5, 8, 6);
            // The translation has to be set before the bind, because binding lays the clip out
            // from the translation in force at that moment. The values include ones no int can
            // hold, as well as NaN and infinity.
            qzRendererSetTranslation(r.get(), c.tx, c.ty);
            qzRendererEnableSoftAntialiasing(r.get(), soft);
            b.bind(r.get());
            qzRendererBeginRestore(r.get());
            qzRendererSetColor(r.get(), 200, 255, 255, 255);
            // Cover the whole buffer whatever the translation.
            qzRendererSetTranslation(r.get(), 0.0, 0.0);
            fillRectangle(r.get(), -1e6, -1e6, 1e6, 1e6);
            // A stroke 50 wide is far taller than the 6 rows, so the line drawing must also be cut
            // at the top and bottom, and at both ends, which lie outside the columns.
            qzRendererSetThickness(r.get(), 50.0);
            qzRendererMoveTo(r.get(), -5, 3);
            qzRendererLineTo(r.get(), 20, 3);
            qzRendererLineEnd(r.get());
            EXPECT_TRUE(b.guardsIntact()) << c.tx << "," << c.ty << " soft " << soft;
            qzRendererEndRestore(r.get());
            EXPECT_TRUE(b.guardsIntact());
        }
    }
    // A negative translation now reaches the first column and row.
    auto r = makeRenderer(5);
    PixelBuffer b(5, 8, 6);
    qzRendererSetTranslation(r.get(), -3.5, -2.5);
    b.bind(r.get());
    // Going back to zero after the bind leaves the clip where the negative translation put it. The
    // fill is then in buffer coordinates and can reach pixel 0, 0, which the default clip would
    // exclude.
    qzRendererSetTranslation(r.get(), 0.0, 0.0);
    fillRectangle(r.get(), -10, -10, 20, 20);
    EXPECT_EQ(bytesOf(b, 0, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(bytesOf(b, 7, 5), (std::vector<uint8_t>{0, 0, 0, 255}));
}

TEST(Renderer, TranslationMovesDrawingButNotTheClip)
{
    auto r = makeRenderer(0);
    PixelBuffer b(0, 12, 6);
    b.bind(r.get()); // clip from translation 0: columns and rows from 1
    qzRendererSetTranslation(r.get(), -2.0, 0.0);
    qzRendererSetColor(r.get(), 255, 9, 9, 9);
    fillRectangle(r.get(), 0, 0, 5, 6); // pixels 0..2 after the move
    EXPECT_EQ(b.byte(0, 3, 0), 0) << "column 0 stays outside the clip";
    EXPECT_EQ(b.byte(1, 3, 0), 9);
    EXPECT_EQ(b.byte(2, 3, 0), 9);
    EXPECT_EQ(b.byte(3, 3, 0), 0);

    // A fit lays the clip out again.
    qzRendererFitBox(r.get(), 0, 0, 12, 6, 0);
    qzRendererSetTranslation(r.get(), -2.0, 0.0);
    fillRectangle(r.get(), 0, 0, 5, 6);
    EXPECT_EQ(b.byte(1, 3, 0), 9);
}

TEST(Renderer, FitsSetScaleAndTranslation)
{
    const double nan = NAN;
    // The box fit takes the smaller scale and centres: min(180 / 100, 80 / 100) = 0.8, then tx =
    // (200 - 80) / 2 = 60. A margin that eats the buffer leaves one pixel to fit into, hence 1 /
    // 10 = 0.1. Height and width fits set both translations to the margin and return the pixels
    // needed in the other direction, margins included: 100 * 1.6 + 20 = 180.
    const struct {
        const char* name;
        int kind; // 0 box, 1 height, 2 width
        double x0, y0, x1, y1;
        int margin;
        double scale, tx, ty;
        int result;
    } cases[] = {
        {"box", 0, 0, 0, 100, 100, 10, 0.8, 60, 10, 0},
        {"box offset", 0, 10, 20, 60, 45, 0, 4.0, -40, -80, 0},
        {"box zero width", 0, 10, 20, 10, 80, 0, 3.0, 1, 2, 0},
        {"box NaN", 0, nan, 0, 10, 10, 0, 3.0, 1, 2, 0},
        {"box margin beyond size", 0, 0, 0, 10, 10, 500, 0.1, 99.5, 49.5, 0},
        {"height", 1, 5, 0, 105, 50, 10, 1.6, 10, 10, 180},
        {"height zero", 1, 5, 7, 105, 7, 10, 3.0, 1, 2, 320},
        {"width", 2, 0, 10, 95, 60, 5, 2.0, 5, 5, 110},
        {"width zero", 2, 4, 0, 4, 30, 1, 3.0, 1, 2, 92},
    };
    for (const auto& c : cases) {
        auto r = makeRenderer(4);
        PixelBuffer b(4, 200, 100);
        b.bind(r.get());
        // Starting from 3, 1, 2 instead of the defaults shows that a box with zero or NaN extent
        // leaves scale and translation untouched. The height and width fits still compute their
        // result with the old scale: 100 * 3 + 20 = 320.
        qzRendererSetScale(r.get(), 3.0);
        qzRendererSetTranslation(r.get(), 1.0, 2.0);
        int result = 0;
        if (c.kind == 0)
            qzRendererFitBox(r.get(), c.x0, c.y0, c.x1, c.y1, c.margin);
        else if (c.kind == 1)
            result = qzRendererFitHeight(r.get(), c.x0, c.y0, c.x1, c.y1, c.margin);
        else
            result = qzRendererFitWidth(r.get(), c.x0, c.y0, c.x1, c.y1, c.margin);
        EXPECT_NEAR(qzRendererGetScale(r.get()), c.scale, 1e-12) << c.name;
        EXPECT_NEAR(qzRendererGetTranslationX(r.get()), c.tx, 1e-9) << c.name;
        EXPECT_NEAR(qzRendererGetTranslationY(r.get()), c.ty, 1e-9) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

TEST(Renderer, FitResetsTheDirtyBoxAndHugeResultsSaturate)
{
    auto r = makeRenderer(4);
    PixelBuffer b(4, 20, 20);
    b.bind(r.get());
    fillRectangle(r.get(), 2, 2, 6, 6);
    int x0, y0, x1, y1;
    qzRendererGetBoundingBox(r.get(), &x0, &y0, &x1, &y1);
    EXPECT_LE(x0, x1);
    qzRendererFitBox(r.get(), 0, 0, 10, 10, 0);
    qzRendererGetBoundingBox(r.get(), &x0, &y0, &x1, &y1);
    // The box is inverted again, so anything that needs the old dirty area has to read it before
    // the fit.
    EXPECT_GT(x0, x1);

    // The scale of 20 / 1e-300 times a width of 1e300 overflows even a double, so the result is
    // held at the largest int.
    EXPECT_EQ(qzRendererFitHeight(r.get(), 0, 0, 1e300, 1e-300, 0), 2147483647);
    // Here the two margins alone add up to more than an int can hold, so the sum must not be
    // formed in int arithmetic.
    EXPECT_EQ(qzRendererFitWidth(r.get(), 0, 0, 1, 1, 2147483647), 2147483647);
}

struct Rgba {
    int r, g, b, a;
};

// Pixel of a format 4 buffer as r, g, b, a.
Rgba at(PixelBuffer& b, int x, int y)
{
    const uint8_t* p = b.pixel(x, y);
    return {p[1], p[2], p[3], p[0]};
}

bool operator==(const Rgba& l, const Rgba& r) { return l.r == r.r && l.g == r.g && l.b == r.b && l.a == r.a; }

// Lets a failed EXPECT_EQ print the pixel as readable channels instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Rgba& c)
{
    return os << "(" << c.r << "," << c.g << "," << c.b << " a" << c.a << ")";
}

// The page sheet through the C++ renderer; the page export only adds the
// page's size.
struct SheetFixture {
    // The renderer draws straight into the buffer's memory, so both live together in the fixture
    // and must use the same format, 4.
    qz::Renderer renderer{4};
    PixelBuffer buffer;

    // The opaque grey of 100 gives blends a known base, and the translation puts the sheet's top
    // left corner at pixel 10, 10, leaving room around it for frame and shadow.
    SheetFixture(int width, int height) : buffer(4, width, height)
    {
        renderer.setBuffer(buffer.data(), buffer.stride, width, height);
        renderer.clear(255, 100, 100, 100);
        renderer.setTranslation(10.0, 10.0);
    }
};

TEST(Renderer, PageSheetFrameShadowSheetAndHighlight)
{
    SheetFixture f(60, 60);
    PixelBuffer& b = f.buffer;
    f.renderer.setColor(255, 1, 2, 3);
    // 30 x 20 page units at scale 1: the sheet is pixels 10..39 by 10..29.
    EXPECT_TRUE(f.renderer.drawPageSheet(30.0, 20.0, 2, 3, 0x101, nullptr));

    const Rgba grey{100, 100, 100, 255}, black{0, 0, 0, 255}, white{255, 255, 255, 255};
    const Rgba shadow{75, 75, 75, 255};      // 100 + (0 - 100) * 64 / 255
    const Rgba highlight{177, 170, 50, 255}; // v + ((c - v) * 128 >> 8) over grey
    // Around the sheet come two frame pixels, 8..9 and 40..41, then three of shadow, 42..44. The
    // highlight is a one-pixel ring just outside the frame, at column 7 on the left and 42 on the
    // right. It is blended after the shadow: with 255, 240, 0 over 75, red is 75 + (180 * 128 >>
    // 8) = 165 and blue is 75 + (-75 * 128 >> 8) = 37, as the shift rounds down.
    const struct {
        int x, y;
        Rgba colour;
        const char* what;
    } cases[] = {
        {20, 15, white, "sheet"},
        {10, 10, white, "sheet corner"},
        {39, 29, white, "sheet corner"},
        {8, 8, black, "frame top left"},
        {9, 20, black, "frame left"},
        {40, 20, black, "frame right"},
        {41, 31, black, "frame bottom right"},
        {43, 20, shadow, "shadow right"},
        {44, 33, shadow, "shadow corner"},
        {20, 34, shadow, "shadow below"},
        {43, 10, grey, "shadow starts d - c rows below the frame's top"},
        {45, 20, grey, "beyond the shadow"},
        {7, 20, highlight, "highlight left"},
        {20, 7, highlight, "highlight top"},
        {6, 20, grey, "beyond the highlight"},
        {42, 20, Rgba{165, 157, 37, 255}, "highlight over shadow"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(b, c.x, c.y), c.colour) << c.what << " at " << c.x << "," << c.y;
    EXPECT_EQ(f.renderer.colour().c0, 1) << "the caller's colour comes back";
    EXPECT_TRUE(b.guardsIntact());
}

TEST(Renderer, PageSheetGuideLines)
{
    SheetFixture f(100, 200);
    f.renderer.showGuideLines(true, 255, 0, 0, 255);
    // Sheet rows 10..144: step 134 / 27, so lines inset by 4 pixels.
    EXPECT_TRUE(f.renderer.drawPageSheet(50.0, 135.0, 0, 0, 0, nullptr));
    const Rgba guide{0, 0, 255, 255}, white{255, 255, 255, 255};
    std::vector<int> rows;
    // Column 30 crosses all the lines, so each contributes two rows here. The expected rows match
    // 10 + k * 134 / 27 for k from 2 to 25: 19.93 rounds to 20 for the first line and 134.07 to
    // 134 for the last, whose second row is 135.
    for (int y = 0; y < 200; ++y)
        if (at(f.buffer, 30, y) == guide)
            rows.push_back(y);
    ASSERT_EQ(rows.size(), 48u) << "24 lines two pixels high";
    EXPECT_EQ(rows.front(), 20);
    EXPECT_EQ(rows[1], 21);
    EXPECT_EQ(rows.back(), 135);
    // The sheet spans columns 10..59, and the inset of 4, the step 4.96 cut to a whole number,
    // leaves lines from 14 to 55.
    EXPECT_EQ(at(f.buffer, 13, 20), white);
    EXPECT_EQ(at(f.buffer, 14, 20), guide);
    EXPECT_EQ(at(f.buffer, 55, 20), guide);
    EXPECT_EQ(at(f.buffer, 56, 20), white);
}

TEST(Renderer, PageSheetOutsideTheBufferDrawsNothing)
{
    // The sheet alone decides, not its frame. At -29 its last column is pixel 0 and it is drawn;
    // at -30 it ends at -1 and nothing is, though the two-pixel frame would reach columns 0 and 1.
    // On the far side 59 is the last start that still shows, and NaN counts as outside.
    const struct {
        double tx, ty;
        bool drawn;
    } cases[] = {{-100.0, 10.0, false}, {-29.0, 10.0, true}, {-30.0, 10.0, false}, {60.0, 0.0, false},
                 {59.0, 0.0, true},     {0.0, 60.0, false},  {0.0, -20.0, false},  {NAN, 0.0, false}};
    for (const auto& c : cases) {
        SheetFixture f(60, 60);
        // The copy is taken before the call, so a false result can be held to leaving the pixels
        // exactly as they were.
        const auto before = f.buffer.pixels();
        f.renderer.setTranslation(c.tx, c.ty);
        EXPECT_EQ(f.renderer.drawPageSheet(30.0, 20.0, 2, 3, 1, nullptr), c.drawn) << c.tx << "," << c.ty;
        if (!c.drawn) {
            EXPECT_EQ(f.buffer.pixels(), before);
        }
        EXPECT_TRUE(f.buffer.guardsIntact());
    }
}

TEST(Renderer, PageSheetBackgroundImage)
{
    SheetFixture f(40, 40);
    // A 3 x 2 image of format 0 copied into a 3 x 2 pixel sheet.
    const uint8_t image[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, /* padding */
                             10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0};
    // The stride of 11 is nine colour bytes plus two of padding. The second row must start at byte
    // 11, so pixel 2, 1 begins at 11 + 6 = 17 and reads 16, 17, 18; ignoring the padding would
    // shift the whole row.
    const qz::ImageView view{image, 0, 11, 3, 2};
    EXPECT_TRUE(f.renderer.drawPageSheet(3.0, 2.0, 0, 0, 0, &view));
    EXPECT_EQ(at(f.buffer, 10, 10), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(at(f.buffer, 12, 11), (Rgba{16, 17, 18, 255}));
    EXPECT_EQ(at(f.buffer, 13, 11), (Rgba{100, 100, 100, 255}));

    // An empty image counts as none: the sheet is white.
    const qz::ImageView empty{image, 0, 11, 0, 2};
    // Drawing over the previous sheet makes the check meaningful: the pixel held 1, 2, 3 and has
    // to turn white.
    EXPECT_TRUE(f.renderer.drawPageSheet(3.0, 2.0, 0, 0, 0, &empty));
    EXPECT_EQ(at(f.buffer, 10, 10), (Rgba{255, 255, 255, 255}));
}

TEST(Renderer, PageExportDrawsTheSheetOfThePageSize)
{
    qz::InkPage page;
    page.setSize(30.0, 20.0);
    auto r = makeRenderer(4);
    PixelBuffer b(4, 60, 60);
    b.bind(r.get());
    qzRendererClear(r.get(), 255, 100, 100, 100);
    qzRendererSetTranslation(r.get(), 10.0, 10.0);
    EXPECT_EQ(qzInkPageRender(&page, r.get(), 2, 3, 0, nullptr, 0, 0, 0, 0), 1);
    // Pixels 39 and 40 straddle the right edge, the last of the sheet and the first of the frame,
    // so together they pin the width of 30 taken from the page.
    EXPECT_EQ(at(b, 39, 29), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(at(b, 40, 29), (Rgba{0, 0, 0, 255}));

    // A 1 x 1 image of format 0 stretched over the sheet.
    const uint8_t red[] = {200, 10, 20};
    // With a frame and shadow of 0 the image is the whole drawing. Its single pixel must fill the
    // 30 by 20 sheet, so a sample near the middle has its colour.
    EXPECT_EQ(qzInkPageRender(&page, r.get(), 0, 0, 0, red, 0, 3, 1, 1), 1);
    EXPECT_EQ(at(b, 25, 20), (Rgba{200, 10, 20, 255}));

    // The sheet now covers columns -100..-71, entirely left of the buffer, so the export has to
    // return 0 and leave the pixels alone.
    qzRendererSetTranslation(r.get(), -100.0, 10.0);
    const auto before = b.pixels();
    EXPECT_EQ(qzInkPageRender(&page, r.get(), 2, 3, 1, nullptr, 0, 0, 0, 0), 0);
    EXPECT_EQ(b.pixels(), before);
}

} // namespace
