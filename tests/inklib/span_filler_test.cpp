#include "span_filler.h"

#include "inklib/raster_test_support.h"

#include <gtest/gtest.h>

#include <array>

using namespace qz;
using namespace qz::testing;

namespace {

// Where a format keeps its bytes, written out independently of the library.
struct FormatLayout {
    int format;
    int colourOffset; // first colour byte within the pixel
    int alphaOffset;  // -1: no alpha byte
    bool alphaKept;   // anti-aliased fills update the alpha byte
};
const FormatLayout kLayouts[] = {
    {0, 0, -1, false}, {1, 0, -1, false}, {2, 1, 0, false}, {3, 0, 3, false}, {4, 1, 0, true}, {5, 0, 3, true},
};

struct BlendCase {
    const char* name;
    int alpha;
    int coverage;
    std::array<int, 3> before;
    int alphaBefore;
    std::array<int, 3> after;
    int alphaAfter; // for the formats that keep their alpha byte
};

} // namespace

// Colour (200, 100, 50) in colour-byte order over one pixel; the coverage
// comes from a rectangle exactly coverage/256 of a pixel wide.
TEST(SpanFill, BlendFormulasPerLayout)
{
    const BlendCase cases[] = {
        {"opaque, full", 255, 256, {40, 80, 120}, 60, {200, 100, 50}, 255},
        {"opaque, half", 255, 128, {40, 80, 120}, 60, {120, 90, 85}, 157},
        {"opaque, 100/256", 255, 100, {40, 80, 120}, 60, {102, 87, 92}, 136},
        {"opaque, 1/256", 255, 1, {40, 80, 120}, 60, {40, 80, 119}, 60},
        {"translucent 128, full", 128, 256, {40, 80, 120}, 60, {120, 90, 84}, 157},
        {"translucent 128, half", 128, 128, {40, 80, 120}, 60, {80, 85, 102}, 108},
        {"translucent 128, 100/256", 128, 100, {40, 80, 120}, 60, {71, 83, 106}, 98},
        {"translucent 128 over black, alpha byte 0", 128, 256, {0, 0, 0}, 0, {100, 50, 25}, 128},
        {"translucent 254, full", 254, 256, {40, 80, 120}, 60, {199, 99, 50}, 254},
        {"translucent 0, full", 0, 256, {40, 80, 120}, 60, {40, 80, 120}, 60},
        {"alpha 511 is cut to 255", 511, 256, {40, 80, 120}, 60, {200, 100, 50}, 255},
    };
    for (const BlendCase& c : cases) {
        for (const FormatLayout& layout : kLayouts) {
            for (bool recording : {false, true}) {
                SCOPED_TRACE(::testing::Message() << c.name << ", format " << layout.format
                                                  << (recording ? ", recording" : ""));
                TestBuffer buffer(4, 3, layout.format);
                uint8_t* p = buffer.pixel(1, 1);
                for (int i = 0; i < 3; ++i)
                    p[layout.colourOffset + i] = static_cast<uint8_t>(c.before[i]);
                if (layout.alphaOffset >= 0)
                    p[layout.alphaOffset] = static_cast<uint8_t>(c.alphaBefore);
                const TestBuffer original = buffer;

                Rasterizer r;
                r.setClip(0, 0, 3, 2);
                addContour(r, rect(1, 1, 1 + c.coverage / 256.0, 2));
                RestoreLog log;
                fillShape(r, buffer.target(), {200, 100, 50, c.alpha}, recording ? &log : nullptr);

                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(p[layout.colourOffset + i], c.after[i]) << "colour byte " << i;
                if (layout.alphaOffset >= 0) {
                    EXPECT_EQ(p[layout.alphaOffset], layout.alphaKept ? c.alphaAfter : c.alphaBefore);
                }
                for (int y = 0; y < 3; ++y) {
                    for (int x = 0; x < 4; ++x) {
                        if (x != 1 || y != 1) {
                            EXPECT_TRUE(buffer.pixelEquals(original, x, y)) << x << ", " << y;
                        }
                    }
                }
                if (recording) {
                    log.playBack();
                    EXPECT_EQ(buffer.bytes, original.bytes);
                }
            }
        }
    }
}

TEST(SpanFill, PaintsNothingOutsideTheBuffer)
{
    TestBuffer buffer(10, 10, 4);
    const TestBuffer original = buffer;
    Rasterizer r;

    // An empty rasteriser: nothing painted, nothing touched.
    r.setClip(0, 0, 9, 9);
    EXPECT_TRUE(fillShape(r, buffer.target(), {}, nullptr).empty());
    EXPECT_EQ(buffer.bytes, original.bytes);

    // A clip that reaches past the buffer breaks the contract: the shape
    // that would leave the buffer is not painted at all.
    r.setClip(-5, -5, 50, 50);
    addContour(r, rect(-2, 3, 12, 5));
    const PixelBox box = fillShape(r, buffer.target(), {}, nullptr);
    EXPECT_EQ(box.x0, -2);
    EXPECT_EQ(box.x1, 12);
    EXPECT_EQ(buffer.bytes, original.bytes);

    // The same clip still paints shapes that stay inside.
    addContour(r, rect(2, 3, 4, 5));
    fillShape(r, buffer.target(), {}, nullptr);
    EXPECT_FALSE(buffer.pixelEquals(original, 2, 3));

    // No pixels at all.
    addContour(r, rect(2, 3, 4, 5));
    fillShape(r, PixelTarget{}, {}, nullptr);
    EXPECT_TRUE(r.touchedBox().empty());
}
