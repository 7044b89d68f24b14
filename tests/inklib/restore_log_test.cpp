#include "restore_log.h"

#include "inklib/raster_test_support.h"
#include "span_filler.h"
#include "stroke_path.h"

#include <gtest/gtest.h>

using namespace qz;
using namespace qz::testing;

namespace {

// A few overlapping shapes of both colour kinds, one reaching past the clip.
std::vector<PixelBox> drawScene(Rasterizer& r, StrokePath& path, TestBuffer& buffer, RestoreLog* log)
{
    std::vector<PixelBox> boxes;
    path.width = 6;
    path.start(3, 5, 1.25);
    path.add(20, 12, 0.75);
    path.add(35, 4, 1.0);
    path.outline(r);
    boxes.push_back(fillShape(r, buffer.target(), {10, 20, 30, 255}, log));

    path.width = 9;
    path.start(5, 20, 1.0);
    path.add(36, 18, 1.0);
    path.outline(r);
    boxes.push_back(fillShape(r, buffer.target(), {250, 5, 128, 100}, log));

    addContour(r, rect(-5, 10.5, 50, 14.25));
    boxes.push_back(fillShape(r, buffer.target(), {0, 255, 0, 180}, log));

    path.width = 5;
    path.start(20, 12, 1.0);
    path.dot(r);
    boxes.push_back(fillShape(r, buffer.target(), {255, 255, 255, 255}, log));
    return boxes;
}

bool inside(const std::vector<PixelBox>& boxes, int x, int y)
{
    for (const PixelBox& b : boxes)
        if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1)
            return true;
    return false;
}

} // namespace

// Playing the log back leaves the buffer byte for byte as before recording,
// however often the pixels were drawn over; while drawing, nothing outside
// the clip and the touched boxes changes.
TEST(RestoreLog, RecordDrawPlaybackIsIdentity)
{
    for (int format = 0; format <= 5; ++format) {
        for (bool soft : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "format " << format << (soft ? ", soft" : ""));
            TestBuffer buffer(40, 24, format, 7u + static_cast<uint32_t>(format));
            const TestBuffer original = buffer;
            Rasterizer r;
            r.setSoft(soft);
            r.setClip(1, 1, 38, 22);
            StrokePath path;
            RestoreLog log;

            const std::vector<PixelBox> boxes = drawScene(r, path, buffer, &log);
            int changed = 0;
            for (int y = 0; y < buffer.height; ++y)
                for (int x = 0; x < buffer.width; ++x)
                    if (!buffer.pixelEquals(original, x, y)) {
                        ++changed;
                        EXPECT_TRUE(x >= 1 && x <= 38 && y >= 1 && y <= 22) << x << ", " << y;
                        EXPECT_TRUE(inside(boxes, x, y)) << x << ", " << y;
                    }
            EXPECT_GT(changed, 200);
            for (int y = 0; y < buffer.height; ++y)
                for (int i = buffer.width * buffer.bytesPerPixel; i < buffer.stride; ++i)
                    EXPECT_EQ(buffer.bytes[static_cast<size_t>(y * buffer.stride + i)],
                              original.bytes[static_cast<size_t>(y * buffer.stride + i)]);

            log.playBack();
            EXPECT_EQ(buffer.bytes, original.bytes);
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(log.used(), 0u);

            // The emptied log serves the next recording; discarding keeps the drawing.
            drawScene(r, path, buffer, &log);
            const TestBuffer drawn = buffer;
            log.discard();
            log.playBack();
            EXPECT_EQ(buffer.bytes, drawn.bytes);
        }
    }
}

// Zero-coverage runs between shapes are passed over without being saved; a
// single pixel of zero coverage is blended (and saved) like any other.
TEST(RestoreLog, SavesVisitedPixelsOnly)
{
    TestBuffer buffer(12, 4, 5);
    const TestBuffer original = buffer;
    Rasterizer r;
    r.setClip(0, 0, 11, 3);
    addContour(r, rect(2, 1, 3, 2));
    addContour(r, rect(6, 1, 7, 2));
    RestoreLog log;
    fillShape(r, buffer.target(), {1, 2, 3, 255}, &log);

    // Each square's right edge leaves a cell of coverage 0 behind it.
    ASSERT_EQ(log.runs().size(), 2u);
    EXPECT_EQ(log.runs()[0].address, buffer.pixel(2, 1));
    EXPECT_EQ(log.runs()[0].length, 8u);
    EXPECT_EQ(log.runs()[1].address, buffer.pixel(6, 1));
    EXPECT_EQ(log.runs()[1].offset, 8u);
    EXPECT_EQ(log.used(), 16u);
    EXPECT_TRUE(buffer.pixelEquals(original, 3, 1));

    log.playBack();
    EXPECT_EQ(buffer.bytes, original.bytes);
}
