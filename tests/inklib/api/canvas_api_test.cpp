// The canvas family of the C API, used through qz.h and the shared library.
#include "qz.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <tuple>
#include <vector>

namespace {

// Owns the handle and destroys it at the end of the scope. A copy would destroy the same handle
// twice, so pass the handle on and not the struct.
struct Canvas {
    QzInkCanvas* h;
    explicit Canvas(int format = 4) : h(qzCreateInkCanvas(format)) {}
    ~Canvas() { qzInkCanvasDestroy(h); }
};

struct Page {
    QzInkPage* h;
    Page(double w = 42, double hgt = 67) : h(qzCreateInkPage(w, hgt)) {}
    ~Page() { qzInkPageDestroy(h); }
};

// The coordinates are page units, not pixels. The local stroke is destroyed once it has been
// added, so the page's ink has to keep the stroke without this handle.
void addStroke(QzInkPage* page, const std::vector<std::pair<int, int>>& xy, double thickness = 0.5)
{
    QzInkStroke* s = qzCreateInkStroke();
    qzInkStrokeSetThickness(s, thickness);
    for (const auto& [x, y] : xy)
        qzInkStrokeAddPoint(s, x, y, 0, 1);
    qzInkAddStroke(qzInkPageGetInk(page), s);
    qzInkStrokeDestroy(s);
}

// Asks for the update box without a fullRedraw pointer, which changes what the result means: it is
// then 1 only if there is something to update. The call also draws, so it uses up the pending
// changes.
std::tuple<int, int, int, int> updateBox(QzInkCanvas* c, int* result = nullptr)
{
    int l = 0, t = 0, r = 0, b = 0;
    const int res = qzInkCanvasGetUpdateBox(c, &l, &t, &r, &b, nullptr, true);
    if (result != nullptr)
        *result = res;
    return {l, t, r, b};
}

} // namespace

TEST(CanvasApi, Defaults)
{
    // Destroying NULL is allowed, and the Canvas destructor relies on it after a test has
    // destroyed the handle by hand.
    qzInkCanvasDestroy(nullptr);
    Canvas c;
    ASSERT_NE(c.h, nullptr);
    EXPECT_EQ(qzInkCanvasGetPenColor(c.h), 0xFF0000A0u);
    EXPECT_EQ(qzInkCanvasGetHighlighterColor(c.h), 0x80FFFF00u);
    EXPECT_EQ(qzInkCanvasGetPenThickness(c.h), 0.5);
    EXPECT_EQ(qzInkCanvasGetHighlighterThickness(c.h), 8);
    EXPECT_EQ(qzInkCanvasGetEraserThickness(c.h), 6);
    EXPECT_EQ(qzInkCanvasGetSelectedPenColor(c.h), 0xFF0000A0u);
    EXPECT_EQ(qzInkCanvasGetSelectedPenThickness(c.h), 0.5);
    EXPECT_EQ(qzInkCanvasGetPressureSensitivity(c.h), 1);
    EXPECT_EQ(qzInkCanvasGetTool(c.h), 0);
    EXPECT_EQ(qzInkCanvasGetCursor(c.h), 0);
    EXPECT_EQ(qzInkCanvasGetPage(c.h), nullptr);
    EXPECT_EQ(qzInkCanvasGetBuffer(c.h), nullptr);
    EXPECT_EQ(qzInkCanvasGetWidth(c.h), 0);
    EXPECT_EQ(qzInkCanvasIsSelectionEmpty(c.h), 1);
    EXPECT_EQ(qzInkCanvasIsModified(c.h), 0);
    EXPECT_EQ(qzInkCanvasGetClipboardData(c.h), nullptr);
    EXPECT_EQ(qzRendererGetPixelFormat(qzInkCanvasGetRenderer(c.h)), 4);

    // Each argument keeps its low 8 bits, so 511 becomes 255 and 259 becomes 3. The first argument
    // lands in the top byte of the colour.
    qzInkCanvasSetPenColor(c.h, 256 + 255, 1, 2, 259);
    EXPECT_EQ(qzInkCanvasGetPenColor(c.h), 0xFF010203u) << "colours are cut to bytes";
    qzInkCanvasSetEraserThickness(c.h, 2.3);
    // The eraser thickness is held in steps of 1/256: 2.3 * 256 is 588.8, which is stored as 589.
    EXPECT_EQ(qzInkCanvasGetEraserThickness(c.h), 589 / 256.0);
}

TEST(CanvasApi, BufferRowsAreWholeWords)
{
    struct Case {
        int format, width, height, stride;
    };
    // Strides are multiples of 4 bytes. In format 1 a row of 5 pixels takes 15 bytes and is filled
    // up to 16.
    const Case cases[] = {{0, 3, 2, 12}, {1, 5, 7, 16}, {4, 3, 1, 12}, {2, 1, 1, 4}, {3, 10, 3, 40}};
    for (const Case& k : cases) {
        Canvas c(k.format);
        qzInkCanvasResize(c.h, k.width, k.height);
        EXPECT_EQ(qzInkCanvasGetWidth(c.h), k.width) << k.format;
        EXPECT_EQ(qzInkCanvasGetHeight(c.h), k.height) << k.format;
        EXPECT_EQ(qzInkCanvasGetStride(c.h), k.stride) << k.format;
        EXPECT_NE(qzInkCanvasGetBuffer(c.h), nullptr) << k.format;
    }
    // No buffer for sizes of 0 or less, nor for one the renderer cannot address.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-4, -4}, {INT_MAX, 2}, {70000, 70000}, {INT_MAX, INT_MAX}}) {
        Canvas c;
        // The canvas first gets a real buffer, so the checks below show that the second resize
        // drops it and not merely that none was made.
        qzInkCanvasResize(c.h, 10, 10);
        qzInkCanvasResize(c.h, w, h);
        EXPECT_EQ(qzInkCanvasGetBuffer(c.h), nullptr) << w << " x " << h;
        EXPECT_EQ(qzInkCanvasGetWidth(c.h), 0) << w << " x " << h;
        int full = 0;
        // Right and bottom are the last pixel inside the box, so a size of 0 gives -1.
        EXPECT_EQ(updateBox(c.h, &full), std::make_tuple(0, 0, -1, -1));
    }
}

TEST(CanvasApi, UpdateBoxAndFullRedraw)
{
    Canvas c;
    bool full = false;
    EXPECT_EQ(qzInkCanvasGetUpdateBox(c.h, nullptr, nullptr, nullptr, nullptr, &full, true), 1);
    EXPECT_TRUE(full) << "a fresh canvas has a full redraw pending";

    qzInkCanvasResize(c.h, 30, 20);
    int result = 0;
    // The corners are inclusive: 30 x 20 pixels end at 29 and 19.
    EXPECT_EQ(updateBox(c.h, &result), std::make_tuple(0, 0, 29, 19));
    EXPECT_EQ(result, 1);
    // With nothing to update the box is inverted, its left and top above its right and bottom, so
    // it must not be used as a pixel range unless the result is 1.
    EXPECT_EQ(updateBox(c.h, &result), std::make_tuple(INT_MAX, INT_MAX, INT_MIN, INT_MIN));
    EXPECT_EQ(result, 0) << "nothing changed and no fullRedraw pointer";
    // Set to true beforehand so that the false below proves the call wrote it. The call returns 1
    // although nothing changed, because a fullRedraw pointer was given; such a caller has to look
    // at the flag and the box.
    full = true;
    EXPECT_EQ(qzInkCanvasGetUpdateBox(c.h, nullptr, nullptr, nullptr, nullptr, &full, true), 1);
    EXPECT_FALSE(full);

    // The page drawing alone keeps the pending flag and the box.
    qzInkCanvasSetBackgroundColor(c.h, 255, 1, 2, 3, 255, 1, 2, 3);
    int l = 0, t = 0, r = 0, b = 0;
    // Changing the background left a full redraw pending. This call reports it but does not use it
    // up, which is why the next one returns 1 even without a fullRedraw pointer.
    EXPECT_EQ(qzInkCanvasRenderPage(c.h, &l, &t, &r, &b, &full), 1);
    EXPECT_TRUE(full);
    EXPECT_EQ(qzInkCanvasRenderPage(c.h, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    const uint8_t* p = static_cast<const uint8_t*>(qzInkCanvasGetBuffer(c.h));
    // Both ends of the gradient have the same colour, so the first pixel is 1, 2, 3 however the
    // gradient is computed. The buffer pointer is at the red byte, with alpha just before it.
    EXPECT_EQ(std::make_tuple(p[0], p[1], p[2]), std::make_tuple(1, 2, 3));
}

TEST(CanvasApi, DrawsThePageIntoItsBuffer)
{
    // 42 x 67 mm in 100 x 150 pixels: 2 pixels per mm, 8 pixels of margin.
    Canvas c;
    Page page;
    addStroke(page.h, {{5, 20}, {35, 20}}, 2);
    qzInkCanvasResize(c.h, 100, 150);
    qzInkCanvasSetPage(c.h, page.h);
    EXPECT_EQ(qzInkCanvasGetPage(c.h), page.h);
    bool full = false;
    // The pixels read below exist only after this call, since setting the page does not hand back
    // a drawn buffer.
    qzInkCanvasGetUpdateBox(c.h, nullptr, nullptr, nullptr, nullptr, &full, true);
    EXPECT_TRUE(full);
    // Fetched once for the whole test; neither the size nor the renderer changes after this.
    const uint8_t* buffer = static_cast<const uint8_t*>(qzInkCanvasGetBuffer(c.h));
    const int stride = qzInkCanvasGetStride(c.h);
    const auto rgb = [&](int x, int y) {
        const uint8_t* q = buffer + y * stride + 4 * x;
        return std::make_tuple(int(q[0]), int(q[1]), int(q[2]));
    };
    EXPECT_EQ(rgb(0, 0), std::make_tuple(104, 128, 160)) << "the top of the background gradient";
    EXPECT_EQ(buffer[-1], 255) << "the buffer starts at the alpha byte";
    EXPECT_EQ(rgb(50, 100), std::make_tuple(255, 255, 255)) << "the page sheet";
    // Pixel 40, 48 is page position (40 - 8) / 2 = 16, (48 - 8) / 2 = 20, which is on the line
    // from 5, 20 to 35, 20. Pixel 50, 100 is 21, 46, on the sheet but far from the ink.
    EXPECT_EQ(rgb(40, 48), std::make_tuple(0, 0, 0)) << "the stroke";
    EXPECT_EQ(qzRendererGetScale(qzInkCanvasGetRenderer(c.h)), 2);

    // A page image covers the sheet; one without size leaves it white.
    const uint8_t red[4] = {255, 200, 0, 0}; // format 4: A, R, G, B
    struct Case {
        const void* pixels;
        int width;
        std::tuple<int, int, int> sheet;
    };
    const Case cases[] = {{red, 1, {200, 0, 0}}, {red, 0, {255, 255, 255}}, {nullptr, 1, {255, 255, 255}}};
    // The image is a single pixel, so finding its colour in the middle of the sheet shows that it
    // is stretched over the page. Each new image, even an empty one, makes a full redraw pending.
    for (const Case& k : cases) {
        qzInkCanvasSetPageImage(c.h, k.pixels, 4, 4, k.width, 1);
        qzInkCanvasGetUpdateBox(c.h, nullptr, nullptr, nullptr, nullptr, &full, true);
        EXPECT_TRUE(full);
        EXPECT_EQ(rgb(50, 100), k.sheet) << k.width;
    }

    // Without the background the ink goes over the caller's pixels: neither
    // the gradient nor the sheet nor the new page image is drawn.
    qzInkCanvasSetPageImage(c.h, red, 4, 4, 1, 1);
    qzInkCanvasGetUpdateBox(c.h, nullptr, nullptr, nullptr, nullptr, &full, false);
    EXPECT_TRUE(full);
    // The last table row left the sheet white, so drawing the red image now would turn this pixel
    // to 200, 0, 0.
    EXPECT_EQ(rgb(50, 100), std::make_tuple(255, 255, 255)) << "the sheet of the last drawing";
    EXPECT_EQ(rgb(40, 48), std::make_tuple(0, 0, 0)) << "the stroke";
}

TEST(CanvasApi, NullOutPointersAreSkipped)
{
    Canvas c;
    Page page;
    addStroke(page.h, {{5, 5}, {10, 10}});
    qzInkCanvasResize(c.h, 40, 40);
    qzInkCanvasSetPage(c.h, page.h);
    EXPECT_EQ(qzInkCanvasGetSelectionBox(c.h, nullptr, nullptr, nullptr, nullptr), 0);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_EQ(qzInkCanvasGetSelectionBox(c.h, &x0, &y0, &x1, &y1), 0);
    // With nothing selected the call returns 0 but still writes its empty box, so the values count
    // only when the result is 1.
    EXPECT_EQ(x0, DBL_MAX);
    qzInkCanvasSelectAll(c.h);
    EXPECT_EQ(qzInkCanvasGetSelectionBox(c.h, nullptr, &y0, nullptr, nullptr), 1);
    // The box follows the stroke's points and leaves out its thickness; half of 0.5 would
    // otherwise move this edge to 4.75.
    EXPECT_EQ(y0, 5);
    EXPECT_EQ(qzInkCanvasGetSelectionBox(c.h, &x0, &y0, &x1, &y1), 1);
    EXPECT_EQ(std::make_tuple(x0, y0, x1, y1), std::make_tuple(5.0, 5.0, 10.0, 10.0));
    // This must come before the update call: it leaves the full redraw pending, so the next call
    // can still return 1 without any pointers.
    EXPECT_EQ(qzInkCanvasRenderPage(c.h, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(qzInkCanvasGetUpdateBox(c.h, nullptr, nullptr, nullptr, nullptr, nullptr, true), 1);
}

TEST(CanvasApi, RenderersOfTheCaller)
{
    Canvas c;
    qzInkCanvasResize(c.h, 20, 20);
    QzRenderer* own = qzInkCanvasGetRenderer(c.h);
    qzInkCanvasSetRenderer(c.h, nullptr);
    EXPECT_EQ(qzInkCanvasGetRenderer(c.h), own) << "NULL keeps the renderer";
    qzInkCanvasSetRenderer(c.h, own);
    EXPECT_EQ(qzInkCanvasGetRenderer(c.h), own) << "handing back its own renderer keeps it alive";
    // Reads through the renderer after it was handed back; the size of 20 shows that its buffer
    // was kept as well.
    EXPECT_EQ(qzInkCanvasGetWidth(c.h), 20);
    // Uses up the redraw pending from the resize, so the full box expected further down can only
    // come from the change of renderer.
    qzInkCanvasGetUpdateBox(c.h, nullptr, nullptr, nullptr, nullptr, nullptr, true);

    QzRenderer* mine = qzCreateRenderer(3);
    std::vector<uint8_t> pixels(8 * 4 * 6);
    // The renderer draws straight into this vector: 8 pixels of 4 bytes make a stride of 32, times
    // 6 rows. The vector must live as long as the renderer draws.
    qzRendererSetBuffer(mine, pixels.data(), 8 * 4, 8, 6);
    qzInkCanvasSetRenderer(c.h, mine);
    EXPECT_EQ(qzInkCanvasGetRenderer(c.h), mine);
    EXPECT_EQ(qzInkCanvasGetBuffer(c.h), pixels.data());
    EXPECT_EQ(qzInkCanvasGetStride(c.h), 32);
    qzInkCanvasResize(c.h, 100, 100);
    EXPECT_EQ(qzInkCanvasGetWidth(c.h), 8) << "a caller's renderer keeps the caller's buffer";
    int result = 0;
    EXPECT_EQ(updateBox(c.h, &result), std::make_tuple(0, 0, 7, 5));
    // Destroyed by hand so that the renderer can be checked afterwards. The handle is then set to
    // NULL to keep the Canvas destructor from destroying it again.
    qzInkCanvasDestroy(c.h);
    c.h = nullptr;
    EXPECT_EQ(qzRendererGetWidth(mine), 8) << "the caller's renderer outlives the canvas";
    // A renderer passed in stays the caller's to destroy, unlike the one the canvas made for
    // itself.
    qzRendererDestroy(mine);
}

TEST(CanvasApi, ClipboardRoundTrip)
{
    Canvas c;
    Page page;
    addStroke(page.h, {{5, 5}, {10, 10}});
    qzInkCanvasSetPage(c.h, page.h);
    qzInkCanvasCopy(c.h);
    // Copying with nothing selected gives no data. Pasting that NULL with length 0 must change
    // neither the stroke count nor the modified flag.
    EXPECT_EQ(qzInkCanvasGetClipboardLength(c.h), 0);
    EXPECT_EQ(qzInkCanvasGetClipboardData(c.h), nullptr);
    qzInkCanvasPaste(c.h, qzInkCanvasGetClipboardData(c.h), qzInkCanvasGetClipboardLength(c.h));
    EXPECT_EQ(qzInkGetStrokeCount(page.h), 1);
    EXPECT_EQ(qzInkCanvasIsModified(c.h), 0);

    // Both ends of the range count, so 0 to 0 selects the one stroke.
    qzInkCanvasSelectRange(c.h, 0, 0);
    qzInkCanvasCopy(c.h);
    // Copied out, so the bytes no longer depend on memory that belongs to the canvas.
    const std::vector<uint8_t> bytes(qzInkCanvasGetClipboardData(c.h),
                                     qzInkCanvasGetClipboardData(c.h) + qzInkCanvasGetClipboardLength(c.h));
    // The clipboard is a binary ink record that the ink family reads.
    QzReader* reader = qzCreateReader(bytes.data(), static_cast<int>(bytes.size()));
    QzInk* ink = qzCreateInk();
    qzInkRead(ink, reader);
    EXPECT_TRUE(qzReaderIsOk(reader));
    // The record must be used up to its last byte; being at the end shows that nothing follows the
    // ink.
    EXPECT_TRUE(qzReaderIsAtEnd(reader));
    EXPECT_EQ(qzInkGetStrokeCount(ink), 1);
    qzInkDestroy(ink);
    qzReaderDestroy(reader);

    qzInkCanvasPaste(c.h, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(qzInkGetStrokeCount(page.h), 2);
    EXPECT_EQ(qzInkCanvasIsModified(c.h), 1);
    QzBoundingBox box;
    qzInkStrokeComputeBoundingBox(qzInkGetStroke(page.h, 1), 0, -1, &box);
    // Pasting moves the stroke by 5 in x and y, so the points at 5 and 10 come out at 10 and 15.
    EXPECT_EQ(std::make_tuple(box.xMin, box.yMin, box.xMax, box.yMax), std::make_tuple(10.0, 10.0, 15.0, 15.0));
    qzInkCanvasDelete(c.h);
    EXPECT_EQ(qzInkGetStrokeCount(page.h), 1) << "the pasted stroke was selected";
}

TEST(CanvasApi, MouseAndTabletStrokes)
{
    Canvas c;
    Page page;
    qzInkCanvasResize(c.h, 100, 150);
    qzInkCanvasSetPage(c.h, page.h);
    qzInkCanvasGetUpdateBox(c.h, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    // The page layout is 2 pixels per unit with a margin of 8, so pixel 28 is (28 - 8) / 2 = 10
    // and pixel 48 is 20. The boxes below are checked in these page units.
    qzInkCanvasHandleMouseDown(c.h, 28, 28);
    qzInkCanvasHandleMouseMove(c.h, 48, 28, 0, true);
    qzInkCanvasHandleMouseUp(c.h, 48, 28, false);
    qzInkCanvasHandleTabletDown(c.h, 28, 48, 0, 4);
    qzInkCanvasHandleTabletMove(c.h, 48, 48, 0, 4, true);
    qzInkCanvasHandleTabletUp(c.h, 48, 48, false, 4);
    // ASSERT, since the strokes are fetched by index next: the mouse stroke is 0 and the tablet
    // stroke 1, in the order they were finished.
    ASSERT_EQ(qzInkGetStrokeCount(page.h), 2);
    QzBoundingBox mouse, tablet;
    qzInkStrokeComputeBoundingBox(qzInkGetStroke(page.h, 0), 0, -1, &mouse);
    qzInkStrokeComputeBoundingBox(qzInkGetStroke(page.h, 1), 0, -1, &tablet);
    EXPECT_EQ(std::make_tuple(mouse.xMin, mouse.xMax), std::make_tuple(10.0, 20.0));
    EXPECT_EQ(std::make_tuple(tablet.xMin, tablet.xMax, tablet.yMin), std::make_tuple(10.0, 20.0, 20.0));
    EXPECT_EQ(qzInkStrokeGetScaleX(qzInkGetStroke(page.h, 1)), 0.125);
    EXPECT_EQ(qzInkCanvasIsModified(c.h), 1);
}
