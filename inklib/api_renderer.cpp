// The renderer family of the C API.
#include "api_guard.h"
#include "qz.h"
#include "renderer.h"

using namespace qz;

namespace {

// Hands a Renderer to C as an opaque handle. The constructor takes just the pixel format; pixel
// memory, stride and size come through qzRendererSetBuffer. Scale, translation, colour, thickness
// and font are set by separate calls and kept in the renderer between them. Setters and drawing
// functions mostly run through draw and getters through query, while functions that need a result
// from guarded work test the handle themselves. Exceptions caught at this boundary are dropped, so
// a void function gives its caller no sign of failure.
Renderer* asRenderer(QzRenderer* h) { return static_cast<Renderer*>(h); }
const Renderer* asRenderer(const QzRenderer* h) { return static_cast<const Renderer*>(h); }

// Drawing may grow the rasteriser's blocks or the restore log; running out of
// memory then abandons the drawing. Without a renderer nothing happens.
template <typename F>
void draw(QzRenderer* renderer, F&& f)
{
    // The test has to come first, as the handle is dereferenced to give f its reference.
    if (renderer)
        guardApi([&] { f(*asRenderer(renderer)); });
}

// A getter's value, or its failure value without a renderer.
template <typename T, typename F>
T query(const QzRenderer* renderer, T onNull, F&& f)
{
    // Runs without guardApi, so f has to be a plain getter that does not throw. onNull also fixes
    // T: 0 makes it int and 0.0 makes it double.
    return renderer ? f(*asRenderer(renderer)) : onNull;
}

} // namespace

extern "C" {

QzRenderer* qzCreateRenderer(int pixelFormat)
{
    // The result type is spelt out because nullptr alone would deduce std::nullptr_t. The
    // constructor runs inside the guard, so an exception from it also gives null.
    return guardApi<QzRenderer*>(nullptr, [&] { return new Renderer(pixelFormat); });
}

void qzRendererDestroy(QzRenderer* renderer) { delete asRenderer(renderer); }

void qzRendererSetBuffer(QzRenderer* renderer, void* pixels, int stride, int width, int height)
{
    draw(renderer, [&](Renderer& r) { r.setBuffer(static_cast<uint8_t*>(pixels), stride, width, height); });
}

void* qzRendererGetPixelData(const QzRenderer* renderer)
{
    return query<void*>(renderer, nullptr, [](const Renderer& r) { return r.pixelData(); });
}
int qzRendererGetWidth(const QzRenderer* renderer)
{
    return query(renderer, 0, [](const Renderer& r) { return r.width(); });
}
int qzRendererGetHeight(const QzRenderer* renderer)
{
    return query(renderer, 0, [](const Renderer& r) { return r.height(); });
}
int qzRendererGetStride(const QzRenderer* renderer)
{
    return query(renderer, 0, [](const Renderer& r) { return r.stride(); });
}
int qzRendererGetPixelFormat(const QzRenderer* renderer)
{
    return query(renderer, 0, [](const Renderer& r) { return r.pixelFormat(); });
}

void qzRendererGetBoundingBox(const QzRenderer* renderer, int* x0, int* y0, int* x1, int* y1)
{
    // Without a renderer the outputs keep their old values, so a caller that may pass null should
    // set them beforehand.
    if (!renderer)
        return;
    // One copy of the box feeds the four outputs, and a null pointer skips the output it stands
    // for.
    const PixelBox box = asRenderer(renderer)->dirtyBox();
    if (x0)
        *x0 = box.x0;
    if (y0)
        *y0 = box.y0;
    if (x1)
        *x1 = box.x1;
    if (y1)
        *y1 = box.y1;
}

void qzRendererSetScale(QzRenderer* renderer, double scale)
{
    draw(renderer, [&](Renderer& r) { r.setScale(scale); });
}
double qzRendererGetScale(const QzRenderer* renderer)
{
    // A missing renderer reports 0.0, which a caller must not divide by.
    return query(renderer, 0.0, [](const Renderer& r) { return r.scale(); });
}

void qzRendererSetTranslation(QzRenderer* renderer, double tx, double ty)
{
    draw(renderer, [&](Renderer& r) { r.setTranslation(tx, ty); });
}

double qzRendererGetTranslationX(const QzRenderer* renderer)
{
    return query(renderer, 0.0, [](const Renderer& r) { return r.translationX(); });
}
double qzRendererGetTranslationY(const QzRenderer* renderer)
{
    return query(renderer, 0.0, [](const Renderer& r) { return r.translationY(); });
}

void qzRendererFitBox(QzRenderer* renderer, double x0, double y0, double x1, double y1, int margin)
{
    draw(renderer, [&](Renderer& r) { r.fitBox(x0, y0, x1, y1, margin); });
}

int qzRendererFitHeight(QzRenderer* renderer, double x0, double y0, double x1, double y1, int margin)
{
    if (!renderer)
        return 0;
    // 0 is the result both for a null renderer and for an exception while fitting.
    return guardApi(0, [&] { return asRenderer(renderer)->fitHeight(x0, y0, x1, y1, margin); });
}

int qzRendererFitWidth(QzRenderer* renderer, double x0, double y0, double x1, double y1, int margin)
{
    if (!renderer)
        return 0;
    return guardApi(0, [&] { return asRenderer(renderer)->fitWidth(x0, y0, x1, y1, margin); });
}

void qzRendererSetColor(QzRenderer* renderer, int a, int r, int g, int b)
{
    // The parameter is called target because r is already the red component here.
    draw(renderer, [&](Renderer& target) { target.setColor(a, r, g, b); });
}

void qzRendererSetThickness(QzRenderer* renderer, double width)
{
    draw(renderer, [&](Renderer& r) { r.setThickness(width); });
}

void qzRendererSetPressureFactor(QzRenderer* renderer, double factor)
{
    draw(renderer, [&](Renderer& r) { r.setPressureFactor(factor); });
}

void qzRendererSetSmoothing(QzRenderer* renderer, double smoothing)
{
    draw(renderer, [&](Renderer& r) { r.setSmoothing(smoothing); });
}

void qzRendererEnableSoftAntialiasing(QzRenderer* renderer, int on)
{
    // Any nonzero int switches it on, so 2 counts the same as 1.
    draw(renderer, [&](Renderer& r) { r.enableSoftAntialiasing(on != 0); });
}

int qzRendererShowGuideLines(QzRenderer* renderer, int on, int a, int r, int g, int b)
{
    if (!renderer)
        return 0;
    return asRenderer(renderer)->showGuideLines(on != 0, a, r, g, b) ? 1 : 0;
}

void qzRendererEnableRtlText(QzRenderer* renderer, int on)
{
    draw(renderer, [&](Renderer& r) { r.enableRtlText(on != 0); });
}

void qzRendererSetFontName(QzRenderer* renderer, const wchar_t* name)
{
    // A null name becomes an empty string, since building a std::wstring from a null pointer is
    // undefined. The string is built inside the guarded lambda because that may allocate.
    draw(renderer, [&](Renderer& r) { r.setFontName(name ? std::wstring(name) : std::wstring()); });
}

void qzRendererSetFontSize(QzRenderer* renderer, double size)
{
    draw(renderer, [&](Renderer& r) { r.setFontSize(size); });
}
double qzRendererGetFontSize(const QzRenderer* renderer)
{
    return query(renderer, 0.0, [](const Renderer& r) { return r.fontSize(); });
}

void qzRendererSetTextRenderer(QzRenderer* renderer, const QzTextRenderer* table, void* context)
{
    draw(renderer, [&](Renderer& r) { r.setTextRenderer(table, context); });
}

// Text is drawn and measured at pixel positions; the page arguments are mapped first.
double qzRendererDrawText(QzRenderer* renderer, const wchar_t* text, int bold, int underline, double x, double y,
                          double spacing)
{
    if (!renderer)
        return 0.0;
    return guardApi(0.0, [&] {
        Renderer& r = *asRenderer(renderer);
        // Positions go through toPixelX and toPixelY, while spacing is a length and takes the
        // scale alone: at scale 2, a spacing of 3 becomes 6 pixels. Bold is reduced to a bool, but
        // underline is passed on as an int.
        return r.drawText(text, bold != 0, underline, r.toPixelX(x), r.toPixelY(y), spacing * r.scale());
    });
}

double qzRendererDrawTextInBox(QzRenderer* renderer, const wchar_t* text, int bold, int underline, double x,
                               double y, double width, double height)
{
    if (!renderer)
        return 0.0;
    return guardApi(0.0, [&] {
        Renderer& r = *asRenderer(renderer);
        // Width and height are lengths too, so at scale 0.5 a box of 200 by 80 becomes 100 by 40
        // pixels.
        return r.drawTextInBox(text, bold != 0, underline, r.toPixelX(x), r.toPixelY(y), width * r.scale(),
                               height * r.scale());
    });
}

void qzRendererMeasureText(QzRenderer* renderer, const wchar_t* text, int* glyphCount, int bold, int underline,
                           double* width, double* height)
{
    // No scaling is applied to the results here. With a null renderer, glyphCount, width and
    // height are not written.
    draw(renderer, [&](Renderer& r) { r.measureText(text, glyphCount, bold != 0, underline, width, height); });
}

void qzRendererClear(QzRenderer* renderer, int a, int r, int g, int b)
{
    draw(renderer, [&](Renderer& target) { target.clear(a, r, g, b); });
}

void qzRendererClearGradient(QzRenderer* renderer, int a1, int r1, int g1, int b1, int a2, int r2, int g2, int b2)
{
    draw(renderer, [&](Renderer& r) { r.clearGradient(a1, r1, g1, b1, a2, r2, g2, b2); });
}

void qzRendererFillBox(QzRenderer* renderer, double x0, double y0, double x1, double y1)
{
    draw(renderer, [&](Renderer& r) { r.fillBox(x0, y0, x1, y1); });
}

void qzRendererDrawBox(QzRenderer* renderer, double x0, double y0, double x1, double y1)
{
    draw(renderer, [&](Renderer& r) { r.drawBox(x0, y0, x1, y1); });
}

void qzRendererMoveTo(QzRenderer* renderer, double x, double y)
{
    // A line is spread over several C calls, with its progress held in the renderer between them.
    // Each call is guarded on its own, so one that fails does not stop the later ones.
    draw(renderer, [&](Renderer& r) { r.moveTo(x, y); });
}

void qzRendererLineTo(QzRenderer* renderer, double x, double y)
{
    draw(renderer, [&](Renderer& r) { r.lineTo(x, y); });
}

void qzRendererLineEnd(QzRenderer* renderer)
{
    draw(renderer, [](Renderer& r) { r.lineEnd(); });
}

void qzRendererPolygonMoveTo(QzRenderer* renderer, double x, double y)
{
    draw(renderer, [&](Renderer& r) { r.polygonMoveTo(x, y); });
}

void qzRendererPolygonLineTo(QzRenderer* renderer, double x, double y)
{
    draw(renderer, [&](Renderer& r) { r.polygonLineTo(x, y); });
}

void qzRendererPolygonRender(QzRenderer* renderer)
{
    // Takes no points itself: it works on those given by the polygon move and line calls before
    // it.
    draw(renderer, [](Renderer& r) { r.polygonRender(); });
}

void qzRendererDrawImage(QzRenderer* renderer, double x, double y, double width, double height, const void* pixels,
                         int pixelFormat, int stride, int imageWidth, int imageHeight)
{
    // Wraps the caller's pointer and layout without reading the pixels, so it can be built before
    // draw tests the renderer.
    const ImageView image{static_cast<const uint8_t*>(pixels), pixelFormat, stride, imageWidth, imageHeight};
    draw(renderer, [&](Renderer& r) { r.drawImage(x, y, width, height, image); });
}

void qzRendererBeginRestore(QzRenderer* renderer)
{
    draw(renderer, [&](Renderer& r) { r.beginRestore(); });
}
void qzRendererEndRestore(QzRenderer* renderer)
{
    draw(renderer, [&](Renderer& r) { r.endRestore(); });
}

} // extern "C"
