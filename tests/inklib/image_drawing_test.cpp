// Image drawing: tiling, copying and resampling into a pixel box, channel
// order conversion, and boxes and images that are huge, partly outside or empty.
#include "image_drawing.h"

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "inklib/pixel_buffer.h"
#include "qz.h"

using testing_support::makeRenderer;
using testing_support::PixelBuffer;

namespace {

// The channels are int, so expected values can be computed without wrapping at 255 and gtest
// prints numbers rather than characters.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// The even formats store red before blue, the odd ones blue before red. The next two helpers add
// where the colour bytes and the alpha byte sit within a pixel.
bool redFirst(int format) { return format == 0 || format == 2 || format == 4; }
int colourOffset(int format) { return format == 2 || format == 4 ? 1 : 0; }
// Formats 0 and 1 have no alpha to read, so callers test for format >= 2 before using this offset.
int alphaOffset(int format) { return format == 2 || format == 4 ? 0 : 3; }

// An image made in test code: width x height pixels of one format, rows
// padded by 5 bytes.
struct Image {
    // The stride counts the padding, so code that takes the row length from the width alone reads
    // shifted rows and fails the comparisons. It must stay declared before bytes, whose size is
    // computed from it.
    int format, width, height, stride;
    std::vector<uint8_t> bytes;

    Image(int format_, int width_, int height_)
        : format(format_), width(width_), height(height_),
          stride(width_ * testing_support::bytesPerPixel(format_) + 5),
          bytes(static_cast<size_t>(stride * height_), 0xEE)
    {
    }

    uint8_t* pixel(int x, int y) { return bytes.data() + y * stride + x * testing_support::bytesPerPixel(format); }

    // The alpha argument is dropped for formats 0 and 1, which lets one loop fill an image of any
    // format.
    void set(int x, int y, Rgb c, int alpha = 255)
    {
        uint8_t* p = pixel(x, y) + colourOffset(format);
        p[0] = static_cast<uint8_t>(redFirst(format) ? c.r : c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(redFirst(format) ? c.b : c.r);
        if (format >= 2)
            pixel(x, y)[alphaOffset(format)] = static_cast<uint8_t>(alpha);
    }

    void draw(QzRenderer* r, double x, double y, double w, double h) const
    {
        qzRendererDrawImage(r, x, y, w, h, bytes.data(), format, stride, width, height);
    }
};

// Undoes the channel order of the buffer's format, so expectations are written as red, green, blue
// whatever the buffer holds.
Rgb colourAt(PixelBuffer& b, int x, int y)
{
    const uint8_t* p = b.pixel(x, y) + colourOffset(b.format);
    return redFirst(b.format) ? Rgb{p[0], p[1], p[2]} : Rgb{p[2], p[1], p[0]};
}

int alphaAt(PixelBuffer& b, int x, int y) { return b.pixel(x, y)[alphaOffset(b.format)]; }

TEST(ImageDrawing, CopyConvertsChannelOrderBetweenEveryPairOfFormats)
{
    for (int imageFormat = 0; imageFormat <= 5; ++imageFormat) {
        for (int bufferFormat = 0; bufferFormat <= 5; ++bufferFormat) {
            Image image(imageFormat, 3, 2);
            // Red changes with x, green with y and blue with both, and their ranges do not meet.
            // Swapped channels, swapped axes and an offset of one pixel therefore all give a wrong
            // colour.
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    image.set(x, y, {10 + x, 20 + y, 30 + x + y});
            auto r = makeRenderer(bufferFormat);
            PixelBuffer b(bufferFormat, 6, 5, 0);
            b.bind(r.get());
            // Pixels whose centres lie in the box: 1..3 by 2..3, the image's size.
            image.draw(r.get(), 1.0, 2.0, 3.0, 2.0);
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 6; ++x) {
                    const bool inside = x >= 1 && x <= 3 && y >= 2 && y <= 3;
                    // Buffer pixel (1,2) is the box's corner and shows image pixel (0,0), which is
                    // (10,20,30). Outside the box the zeros must survive.
                    const Rgb expected = inside ? Rgb{10 + x - 1, 20 + y - 2, 30 + x - 1 + y - 2} : Rgb{0, 0, 0};
                    ASSERT_EQ(colourAt(b, x, y), expected)
                        << "image " << imageFormat << " buffer " << bufferFormat << " at " << x << "," << y;
                    if (bufferFormat >= 2) {
                        // The image is opaque, so a drawn pixel ends with alpha 255 even when the
                        // image format carries none.
                        ASSERT_EQ(alphaAt(b, x, y), inside ? 255 : 0);
                    }
                }
            }
            EXPECT_TRUE(b.guardsIntact());
        }
    }
}

TEST(ImageDrawing, SmallImagesWithAlphaAreTiledFromTheBoxCorner)
{
    Image tile(5, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            tile.set(x, y, {x * 16, y * 16, 200}, 255);
    // The colour is white on purpose: if alpha were ignored or weighted wrongly, this pixel would
    // stand out against the background.
    tile.set(3, 5, {255, 255, 255}, 0);  // fully transparent
    tile.set(7, 2, {255, 0, 0}, 128);    // half

    auto r = makeRenderer(4);
    PixelBuffer b(4, 110, 60);
    b.bind(r.get());
    // Alpha 0 in the cleared background lets the alpha check below tell drawn pixels from
    // untouched ones.
    qzRendererClear(r.get(), 0, 50, 60, 70);
    // A 100 x 50 box starting left of and above the buffer: tiles still start
    // at the box's corner, pixel (-5, -3).
    tile.draw(r.get(), -5.0, -3.0, 100.0, 50.0);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 110; ++x) {
            // The box runs from -5 to 95 and from -3 to 47, so columns up to 94 and rows up to 46
            // belong to it.
            const bool inside = x <= 94 && y <= 46;
            // Shifts by the box's corner before wrapping: buffer pixel (0,0) shows tile pixel
            // (5,3), and column 11 starts the next tile.
            const int u = (x + 5) % 16, v = (y + 3) % 16;
            // The half transparent pixel is blended with integer division that rounds down: red is
            // (255 * 128 + 50 * 127) / 255 = 38990 / 255 = 152, green 29 and blue 34.
            Rgb expected{50, 60, 70};
            if (inside && u == 3 && v == 5)
                expected = {50, 60, 70};
            else if (inside && u == 7 && v == 2)
                expected = {(255 * 128 + 50 * 127) / 255, (60 * 127) / 255, (70 * 127) / 255};
            else if (inside)
                expected = {u * 16, v * 16, 200};
            ASSERT_EQ(colourAt(b, x, y), expected) << x << "," << y;
            // Alpha becomes 255 throughout the box, even under the fully transparent tile pixel,
            // whose colour leaves the background as it was.
            ASSERT_EQ(alphaAt(b, x, y), inside ? 255 : 0) << x << "," << y;
        }
    }
    EXPECT_TRUE(b.guardsIntact());
}

TEST(ImageDrawing, ShrinkingAveragesTheCoveredSourcePixels)
{
    // A fixed seed makes a failure repeatable. The expected averages are read back from the image,
    // so the order in which the random values are drawn does not matter.
    std::mt19937 random(7);
    Image image(5, 300, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            image.set(x, y, {int(random() % 256), int(random() % 256), int(random() % 256)}, int(random() % 256));
    auto r = makeRenderer(1);
    PixelBuffer b(1, 100, 100);
    b.bind(r.get());
    // 300 pixels onto 100 in both directions, so buffer pixel (x, y) covers exactly the 3 x 3
    // source block starting at (3x, 3y).
    image.draw(r.get(), 0.0, 0.0, 100.0, 100.0);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            double sum[3] = {0, 0, 0};
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    const uint8_t* p = image.pixel(3 * x + i, 3 * y + j);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += p[k];
                }
            }
            // Same channel order (B, G, R) on both sides; alpha is ignored.
            const uint8_t* d = b.pixel(x, y);
            // A difference of 1 is allowed because a third has no exact integer weight: the filter
            // uses 1366, 1365 and 1365 of 4096, as the weight test below shows.
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(d[k], sum[k] / 9.0, 1.0) << x << "," << y << " byte " << k;
        }
    }
}

TEST(ImageDrawing, DoublingInterpolatesBetweenNeighbours)
{
    auto r = makeRenderer(0);
    PixelBuffer b(0, 8, 4);
    b.bind(r.get());

    // With a single source pixel there is no neighbour to blend with, so both halves of the box
    // must take its colour exactly.
    Image one(0, 1, 1);
    one.set(0, 0, {9, 99, 199});
    one.draw(r.get(), 0.0, 0.0, 2.0, 1.0);
    EXPECT_EQ(colourAt(b, 0, 0), (Rgb{9, 99, 199}));
    EXPECT_EQ(colourAt(b, 1, 0), (Rgb{9, 99, 199}));

    Image two(0, 2, 1);
    const Rgb a{0, 100, 255}, c{200, 0, 1};
    two.set(0, 0, a);
    two.set(1, 0, c);
    // Two pixels onto four. The centre of buffer pixel 1 falls at 0.75 in the source, a quarter of
    // the way from centre 0.5 to centre 1.5. The outer two pixels lie beyond the source centres
    // and are held at the end colours.
    two.draw(r.get(), 0.0, 1.0, 4.0, 1.0);
    EXPECT_EQ(colourAt(b, 0, 1), a);
    // 3/4 and 1/4, rounded half down: (3 * 255 + 1) / 4 = 191.5 gives 191.
    EXPECT_EQ(colourAt(b, 1, 1), (Rgb{50, 75, 191}));
    EXPECT_EQ(colourAt(b, 2, 1), (Rgb{150, 25, 64}));
    EXPECT_EQ(colourAt(b, 3, 1), c);
    // Column 4 is the first one right of the box, so the interpolation must not spill over.
    EXPECT_EQ(colourAt(b, 4, 1), (Rgb{0, 0, 0}));

    // Growing in both directions keeps a constant image constant.
    Image flat(3, 3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            flat.set(x, y, {17, 34, 51});
    // Three columns onto eight need uneven weights. A constant colour comes out unchanged only if
    // each set of weights adds up to the whole.
    flat.draw(r.get(), 0.0, 2.0, 8.0, 2.0);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(colourAt(b, x, 3), (Rgb{17, 34, 51})) << x;
}

TEST(ImageDrawing, BoxPartlyOutsideShowsItsOwnPart)
{
    Image image(2, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.set(x, y, {x, y, 7});
    // The first box is cut at the left and top and the second at the right. The third leaves only
    // image column 3, in buffer column 0, on the last two rows.
    const struct {
        double x, y;
    } boxes[] = {{-2.0, -1.0}, {3.0, 2.0}, {-3.0, 4.0}};
    for (const auto& box : boxes) {
        auto r = makeRenderer(3);
        PixelBuffer b(3, 5, 6, 0);
        b.bind(r.get());
        image.draw(r.get(), box.x, box.y, 4.0, 4.0);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 5; ++x) {
                // The corners are whole numbers, so the conversion loses nothing. For the corner
                // (-2,-1), buffer pixel (0,0) shows image pixel (2,1).
                const int u = x - int(box.x), v = y - int(box.y);
                const bool inside = u >= 0 && u < 4 && v >= 0 && v < 4;
                const Rgb expected = inside ? Rgb{u, v, 7} : Rgb{0, 0, 0};
                ASSERT_EQ(colourAt(b, x, y), expected) << box.x << "," << box.y;
            }
        }
        EXPECT_TRUE(b.guardsIntact());
    }
}

TEST(ImageDrawing, NullEmptyAndNonFiniteDrawNothing)
{
    // The pixels are left at the filler 0xEE, so a case that drew anyway would change the buffer.
    Image image(4, 2, 2);
    // Each case spoils one thing and keeps the rest drawable, so a failure names its cause. The
    // box at -1e30 is finite but far outside the int range, so testing for NaN and infinity is not
    // enough.
    const struct {
        const char* name;
        const void* pixels;
        int width, height;
        double x, w;
    } cases[] = {
        {"null pixels", nullptr, 2, 2, 0.0, 4.0},
        {"zero width", image.bytes.data(), 0, 2, 0.0, 4.0},
        {"negative height", image.bytes.data(), 2, -1, 0.0, 4.0},
        {"NaN box", image.bytes.data(), 2, 2, NAN, 4.0},
        {"infinite width", image.bytes.data(), 2, 2, 0.0, -INFINITY},
        {"empty box", image.bytes.data(), 2, 2, 1.0, 0.0},
        {"box far left", image.bytes.data(), 2, 2, -1e30, 4.0},
    };
    for (const auto& c : cases) {
        auto r = makeRenderer(5);
        PixelBuffer b(5, 6, 6, 3);
        b.bind(r.get());
        const auto before = b.pixels();
        // The stride stays that of the real image even where the width or height is altered, so
        // the size alone is what rejects those cases.
        qzRendererDrawImage(r.get(), c.x, 0.0, c.w, 4.0, c.pixels, 4, image.stride, c.width, c.height);
        EXPECT_EQ(b.pixels(), before) << c.name;
    }
}

TEST(ImageDrawing, HugeBoxesSaturateAndStayInTheBuffer)
{
    Image image(0, 2, 2);
    image.set(0, 0, {10, 10, 10});
    image.set(1, 0, {20, 20, 20});
    image.set(0, 1, {30, 30, 30});
    image.set(1, 1, {40, 40, 40});
    // At 1e9 the box still fits in int32, from -1e9 to 1e9. At 1e12 and 1e300 its edges lie beyond
    // that range and have to be clamped before they become integers.
    for (double scale : {1e9, 1e12, 1e300}) {
        auto r = makeRenderer(4);
        PixelBuffer b(4, 7, 5);
        b.bind(r.get());
        qzRendererSetScale(r.get(), scale);
        // The box spans (nearly) the whole int32 range around the buffer.
        image.draw(r.get(), -1.0, -1.0, 2.0, 2.0);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                const Rgb c = colourAt(b, x, y);
                // Which blend appears depends on how the edges were clamped, so only the range is
                // checked: an average of 10, 20, 30 and 40 cannot leave it.
                ASSERT_GE(c.r, 10) << scale;
                ASSERT_LE(c.r, 40) << scale;
                ASSERT_EQ(alphaAt(b, x, y), 255);
            }
        }
        EXPECT_TRUE(b.guardsIntact());
    }
}

TEST(ImageDrawing, ScaleFilterWeights)
{
    const struct {
        // The weights are in units of 1/4096. The offset is the first source pixel times step:
        // pixel 3 with a step of 8 gives 24, and the last of 100 pixels taken from 300 starts at
        // 297 * 4.
        int64_t source, index, destination, step;
        std::vector<int32_t> taps;
        int64_t firstOffset;
    } cases[] = {
        {2, 0, 4, 3, {4096}, 0},            // held at the first pixel
        {2, 1, 4, 3, {3072, 1024}, 0},      // 3/4 of pixel 0
        {2, 2, 4, 3, {1024, 3072}, 0},
        {2, 3, 4, 3, {4096}, 3},            // held at the last pixel
        {5, 3, 5, 8, {4096}, 24},           // same size
        {300, 0, 100, 4, {1366, 1365, 1365}, 0},
        {300, 99, 100, 4, {1366, 1365, 1365}, 297 * 4},
        {3, 0, 2, 1, {2731, 1365}, 0},      // 1 1/2 pixels: all of 0, half of 1
        {3, 1, 2, 1, {1365, 2731}, 1},
        {10, 0, 1, 1, {4096 - 9 * 410, 410, 410, 410, 410, 410, 410, 410, 410, 410}, 0},
    };
    // Rounding errors go into the first weight when shrinking. For ten pixels onto one, 409.6
    // rounds to 410; nine of these make 3690, and the first weight takes the remaining 406.
    for (const auto& c : cases) {
        const qz::ScaleFilter f = qz::buildScaleFilter(c.source, c.index, c.destination, c.step);
        EXPECT_EQ(f.taps, c.taps) << c.source << " " << c.index << " " << c.destination;
        EXPECT_EQ(f.firstOffset, c.firstOffset) << c.source << " " << c.index << " " << c.destination;
    }

    // Sizes near the int32 range: the filter stays on the source pixels and
    // the weights still sum to 4096.
    std::mt19937_64 random(3);
    const int64_t sizes[] = {1, 2, 3, 255, 256, 65536, 2147483647LL, 4294967296LL};
    for (int64_t s : {int64_t{1}, int64_t{7}, int64_t{65535}, int64_t{2147483647}}) {
        for (int64_t d : sizes) {
            // The first, middle, last and a random position. The two ends are where a filter would
            // most easily reach past the source.
            for (int64_t index : {int64_t{0}, d / 2, d - 1, int64_t(random() % uint64_t(d))}) {
                // For example 2147483647 onto 256 would need over 8 million weights and is
                // skipped, while onto 65536 it needs about 32768 and is built.
                if (d < s && s / d > 100000)
                    continue; // one tap per source pixel: too many to build here
                const qz::ScaleFilter f = qz::buildScaleFilter(s, index, d, 1);
                // The start value is an int64_t, so the sum is taken in 64 bits. A sum other than
                // 4096 would brighten or darken the picture.
                EXPECT_EQ(std::accumulate(f.taps.begin(), f.taps.end(), int64_t{0}), 4096) << s << " " << d;
                EXPECT_GE(f.firstOffset, 0);
                // With a step of 1 the offset is a pixel index, so offset plus count is one past
                // the last source pixel used.
                EXPECT_LE(f.firstOffset + static_cast<int64_t>(f.taps.size()), s) << s << " " << d << " " << index;
            }
        }
    }
}

} // namespace
