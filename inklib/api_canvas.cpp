// The canvas family of the C API.
#include "api_support.h"
#include "canvas_edits.h"
#include "ink_canvas.h"
#include "renderer.h"

using namespace qz;

namespace {

// Dereferences without a test, so the caller must have ruled out null first.
InkCanvas& canvasOf(QzInkCanvas* h) { return *static_cast<InkCanvas*>(h); }
// The const handle gives a const canvas, which keeps the getters from changing it.
const InkCanvas& canvasOf(const QzInkCanvas* h) { return *static_cast<const InkCanvas*>(h); }

// Edits and drawing may allocate (strokes, selection bits, the rasteriser,
// the restore log); running out of memory abandons the call. Without a
// canvas nothing happens.
template <typename F>
void edit(QzInkCanvas* canvas, F&& f)
{
    // The null test comes before the canvas is turned into a reference, so f can count on a live
    // one.
    if (canvas)
        guardApi([&] { f(canvasOf(canvas)); });
}

// A getter's value, or its failure value without a canvas.
template <typename T, typename F>
T query(const QzInkCanvas* canvas, T onNull, F&& f)
{
    // T is deduced from onNull, so the literal that a getter passes also fixes the type its value
    // is converted to. Getters returning pointers name T themselves, since nullptr alone would not
    // give it. This does not go through guardApi, so f has to be a plain read that cannot throw.
    return canvas ? f(canvasOf(canvas)) : onNull;
}

// Lets a caller pass null for each result it does not want.
template <typename T>
void put(T* out, T value)
{
    if (out != nullptr)
        *out = value;
}

void putBox(const PixelBox& box, int* left, int* top, int* right, int* bottom)
{
    put(left, static_cast<int>(box.x0));
    put(top, static_cast<int>(box.y0));
    put(right, static_cast<int>(box.x1));
    put(bottom, static_cast<int>(box.y1));
}

} // namespace

extern "C" {

QzInkCanvas* qzCreateInkCanvas(int pixelFormat)
{
    // The type is spelled out because the lambda yields an InkCanvas pointer while the failure
    // value is a bare nullptr. The caller owns the new canvas and ends it with qzInkCanvasDestroy.
    return guardApi<QzInkCanvas*>(nullptr, [&] { return new InkCanvas(pixelFormat); });
}

// Deleting null does nothing, so no test is needed. The cast comes first so that the destructor of
// InkCanvas runs.
void qzInkCanvasDestroy(QzInkCanvas* canvas) { delete static_cast<InkCanvas*>(canvas); }

void qzInkCanvasResize(QzInkCanvas* canvas, int width, int height)
{
    edit(canvas, [&](InkCanvas& c) { c.resize(width, height); });
}

void qzInkCanvasSetRenderer(QzInkCanvas* canvas, QzRenderer* renderer)
{
    // A null renderer stays null through the cast and reaches setRenderer as such.
    edit(canvas, [&](InkCanvas& c) { c.setRenderer(static_cast<Renderer*>(renderer)); });
}

QzRenderer* qzInkCanvasGetRenderer(const QzInkCanvas* canvas)
{
    // The canvas gives a reference, so null here means that there was no canvas.
    return query<QzRenderer*>(canvas, nullptr, [](const InkCanvas& c) { return &c.renderer(); });
}
void* qzInkCanvasGetBuffer(const QzInkCanvas* canvas)
{
    // The pointer, like the width, height and stride below, is asked of the current renderer at
    // each call and not remembered here. Fetch the four together, and again after changing the
    // renderer or the size.
    return query<void*>(canvas, nullptr, [](const InkCanvas& c) { return c.renderer().pixelData(); });
}
int qzInkCanvasGetWidth(const QzInkCanvas* canvas)
{
    return query(canvas, 0, [](const InkCanvas& c) { return c.renderer().width(); });
}
int qzInkCanvasGetHeight(const QzInkCanvas* canvas)
{
    return query(canvas, 0, [](const InkCanvas& c) { return c.renderer().height(); });
}
int qzInkCanvasGetStride(const QzInkCanvas* canvas)
{
    return query(canvas, 0, [](const InkCanvas& c) { return c.renderer().stride(); });
}

void qzInkCanvasSetPage(QzInkCanvas* canvas, QzInkPage* page)
{
    edit(canvas, [&](InkCanvas& c) { c.setPage(asPage(page)); });
}
QzInkPage* qzInkCanvasGetPage(const QzInkCanvas* canvas)
{
    return query<QzInkPage*>(canvas, nullptr, [](const InkCanvas& c) { return c.page(); });
}

void qzInkCanvasSetPageImage(QzInkCanvas* canvas, const void* pixels, int pixelFormat, int stride, int width,
                             int height)
{
    edit(canvas, [&](InkCanvas& c) {
        // The order is pixels, format, stride, width, height. Four of these are plain ints, so a
        // swap would still compile.
        c.setPageImage({static_cast<const uint8_t*>(pixels), pixelFormat, stride, width, height});
    });
}

void qzInkCanvasSetBackgroundColor(QzInkCanvas* canvas, int a1, int r1, int g1, int b1, int a2, int r2, int g2,
                                   int b2)
{
    edit(canvas, [&](InkCanvas& c) {
        // Each colour is four ints with alpha first, as in the other colour setters.
        c.setBackgroundColours(CanvasColour::of(a1, r1, g1, b1), CanvasColour::of(a2, r2, g2, b2));
    });
}

void qzInkCanvasSetTool(QzInkCanvas* canvas, int tool)
{
    edit(canvas, [&](InkCanvas& c) { c.setTool(tool); });
}
int qzInkCanvasGetTool(const QzInkCanvas* canvas)
{
    return query(canvas, 0, [](const InkCanvas& c) { return c.tool(); });
}
int qzInkCanvasGetCursor(const QzInkCanvas* canvas)
{
    return query(canvas, 0, [](const InkCanvas& c) { return c.cursor(); });
}

void qzInkCanvasHandleMouseDown(QzInkCanvas* canvas, int x, int y)
{
    // A mouse has no factor to report, so 1 stands where the tablet calls pass theirs.
    edit(canvas, [&](InkCanvas& c) { c.pointerDown(x, y, 1); });
}

void qzInkCanvasHandleMouseMove(QzInkCanvas* canvas, int x, int y, int, bool redraw)
{
    // The unnamed argument is accepted and ignored.
    edit(canvas, [&](InkCanvas& c) { c.pointerMove(x, y, 1, redraw); });
}

void qzInkCanvasHandleMouseUp(QzInkCanvas* canvas, int x, int y, bool addToSelection)
{
    // Here the selection flag comes before the constant, while in a move the constant comes before
    // the flag. Since bool and int convert to each other silently, a swap would go unnoticed.
    edit(canvas, [&](InkCanvas& c) { c.pointerUp(x, y, addToSelection, 1); });
}

void qzInkCanvasHandleTabletDown(QzInkCanvas* canvas, double x, double y, int, int factor)
{
    // Tablet positions stay fractional all the way to the canvas, unlike the whole pixels of the
    // mouse. The unnamed int is not used.
    edit(canvas, [&](InkCanvas& c) { c.tabletDown(x, y, factor); });
}

void qzInkCanvasHandleTabletMove(QzInkCanvas* canvas, double x, double y, int, int factor, bool redraw)
{
    edit(canvas, [&](InkCanvas& c) { c.tabletMove(x, y, factor, redraw); });
}

void qzInkCanvasHandleTabletUp(QzInkCanvas* canvas, double x, double y, bool addToSelection, int factor)
{
    // The factor is last here but third in tabletMove, so the two calls cannot be copied from one
    // another.
    edit(canvas, [&](InkCanvas& c) { c.tabletUp(x, y, addToSelection, factor); });
}

void qzInkCanvasSetPenColor(QzInkCanvas* canvas, int a, int r, int g, int b)
{
    edit(canvas, [&](InkCanvas& c) { c.setPenColour(CanvasColour::of(a, r, g, b)); });
}

void qzInkCanvasSetHighlighterColor(QzInkCanvas* canvas, int a, int r, int g, int b)
{
    edit(canvas, [&](InkCanvas& c) { c.setHighlighterColour(CanvasColour::of(a, r, g, b)); });
}

void qzInkCanvasSetPenThickness(QzInkCanvas* canvas, double mm)
{
    edit(canvas, [&](InkCanvas& c) { c.setPenThickness(mm); });
}
void qzInkCanvasSetHighlighterThickness(QzInkCanvas* canvas, double mm)
{
    edit(canvas, [&](InkCanvas& c) { c.setHighlighterThickness(mm); });
}
void qzInkCanvasSetEraserThickness(QzInkCanvas* canvas, double mm)
{
    edit(canvas, [&](InkCanvas& c) { c.setEraserThickness(mm); });
}

uint32_t qzInkCanvasGetPenColor(const QzInkCanvas* canvas)
{
    // 0u and not 0: with an int as T, a packed colour whose top bit is set would not fit.
    return query(canvas, 0u, [](const InkCanvas& c) { return colourOf(c.pen()).packed(); });
}
uint32_t qzInkCanvasGetHighlighterColor(const QzInkCanvas* canvas)
{
    return query(canvas, 0u, [](const InkCanvas& c) { return colourOf(c.highlighter()).packed(); });
}
double qzInkCanvasGetPenThickness(const QzInkCanvas* canvas)
{
    // 0.0 makes T a double; a plain 0 would cut a thickness of 0.656 down to 0.
    return query(canvas, 0.0, [](const InkCanvas& c) { return c.pen().getThickness(); });
}
double qzInkCanvasGetHighlighterThickness(const QzInkCanvas* canvas)
{
    return query(canvas, 0.0, [](const InkCanvas& c) { return c.highlighter().getThickness(); });
}
double qzInkCanvasGetEraserThickness(const QzInkCanvas* canvas)
{
    return query(canvas, 0.0, [](const InkCanvas& c) { return c.eraser().getThickness(); });
}
uint32_t qzInkCanvasGetSelectedPenColor(const QzInkCanvas* canvas)
{
    // This colour is passed on as the canvas gives it, without the packing step of the pen and
    // highlighter getters.
    return query(canvas, 0u, [](const InkCanvas& c) { return c.selectedPenColour(); });
}
double qzInkCanvasGetSelectedPenThickness(const QzInkCanvas* canvas)
{
    return query(canvas, 0.0, [](const InkCanvas& c) { return c.selectedPenThickness(); });
}

void qzInkCanvasSetPressureSensitivity(QzInkCanvas* canvas, double factor)
{
    edit(canvas, [&](InkCanvas& c) { c.setPressureSensitivity(factor); });
}
double qzInkCanvasGetPressureSensitivity(const QzInkCanvas* canvas)
{
    return query(canvas, 0.0, [](const InkCanvas& c) { return c.pressureSensitivity(); });
}

void qzInkCanvasSetSelectionColor(QzInkCanvas* canvas, int a, int r, int g, int b)
{
    edit(canvas, [&](InkCanvas& c) { c.setSelectionColour(CanvasColour::of(a, r, g, b)); });
}

void qzInkCanvasSetHandlesColor(QzInkCanvas* canvas, int a, int r, int g, int b)
{
    edit(canvas, [&](InkCanvas& c) { c.setHandlesColour(CanvasColour::of(a, r, g, b)); });
}

void qzInkCanvasClearSelection(QzInkCanvas* canvas)
{
    edit(canvas, [&](InkCanvas& c) { c.clearSelection(); });
}
void qzInkCanvasSelectAll(QzInkCanvas* canvas)
{
    edit(canvas, [](InkCanvas& c) { c.selectAll(); });
}
void qzInkCanvasInvertSelection(QzInkCanvas* canvas)
{
    edit(canvas, [](InkCanvas& c) { c.invertSelection(); });
}
void qzInkCanvasSelectRange(QzInkCanvas* canvas, int first, int last)
{
    // The bounds are not checked or put in order here; selectRange receives them as given.
    edit(canvas, [&](InkCanvas& c) { c.selectRange(first, last); });
}

int qzInkCanvasIsSelectionEmpty(const QzInkCanvas* canvas)
{
    // Without a canvas the answer is 0, the same as for a selection that holds something, so a
    // caller that may have no canvas must test for that itself.
    return query(canvas, 0, [](const InkCanvas& c) { return c.selection().isEmpty() ? 1 : 0; });
}

int qzInkCanvasGetSelectionBox(const QzInkCanvas* canvas, double* xMin, double* yMin, double* xMax, double* yMax)
{
    // Without a canvas the four outputs keep what they held.
    if (!canvas)
        return 0;
    const BoundingBox& box = canvasOf(canvas).selection().box;
    // The bounds are stored even when the box is empty, so they mean something only when the call
    // returns 1.
    put(xMin, box.xMin);
    put(yMin, box.yMin);
    put(xMax, box.xMax);
    put(yMax, box.yMax);
    return box.isEmpty() ? 0 : 1;
}

void qzInkCanvasDelete(QzInkCanvas* canvas)
{
    // Removes what is selected; the canvas itself is freed by qzInkCanvasDestroy.
    edit(canvas, [&](InkCanvas& c) { c.deleteSelection(); });
}
void qzInkCanvasCopy(QzInkCanvas* canvas)
{
    edit(canvas, [](InkCanvas& c) { c.copy(); });
}
void qzInkCanvasPaste(QzInkCanvas* canvas, const uint8_t* data, int length)
{
    edit(canvas, [&](InkCanvas& c) { c.paste(data, length); });
}
const uint8_t* qzInkCanvasGetClipboardData(const QzInkCanvas* canvas)
{
    // No copy is made here: the pointer is the clipboard's own, so the caller must not free it,
    // and should read its length before making further edits.
    return query<const uint8_t*>(canvas, nullptr, [](const InkCanvas& c) { return c.clipboard().data(); });
}
int qzInkCanvasGetClipboardLength(const QzInkCanvas* canvas)
{
    return query(canvas, 0, [](const InkCanvas& c) { return c.clipboard().length(); });
}
int qzInkCanvasIsModified(QzInkCanvas* canvas)
{
    // Called directly and not through query, which would hand over a const canvas. The handle is
    // not const either, unlike that of the plain getters.
    return canvas && canvasOf(canvas).takeModified() ? 1 : 0;
}

int qzInkCanvasGetUpdateBox(QzInkCanvas* canvas, int* left, int* top, int* right, int* bottom, bool* fullRedraw,
                            bool drawBackground)
{
    if (!canvas)
        return 0;
    // If memory runs out while drawing, the result is 0 and putBox is not reached, so the four
    // bounds stay as the caller left them.
    return guardApi(0, [&] {
        PixelBox box;
        // The caller's fullRedraw pointer is handed over as it is, so storing through it is left
        // to takeUpdateBox.
        const bool result = canvasOf(canvas).takeUpdateBox(box, fullRedraw, drawBackground);
        // The box is stored whatever the result was; the return value alone carries the canvas's
        // answer.
        putBox(box, left, top, right, bottom);
        return result ? 1 : 0;
    });
}

int qzInkCanvasRenderPage(QzInkCanvas* canvas, int* left, int* top, int* right, int* bottom, bool* fullRedraw)
{
    if (!canvas)
        return 0;
    return guardApi(0, [&] {
        PixelBox box;
        // renderPage needs a real bool to write to, while the caller may pass null for fullRedraw;
        // the local serves the one and put the other.
        bool pending = false;
        // The call must come before both stores, since it fills the box and the flag. An exception
        // in it leaves all five outputs untouched and makes the result 0.
        const bool result = canvasOf(canvas).renderPage(box, pending);
        putBox(box, left, top, right, bottom);
        put(fullRedraw, pending);
        return result ? 1 : 0;
    });
}

} // extern "C"
