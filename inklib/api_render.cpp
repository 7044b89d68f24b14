// The drawing functions of the ink, stroke and page families.
#include "api_support.h"
#include "renderer.h"

using namespace qz;

namespace {

// Draws inks, strokes and page sheets onto a renderer the caller supplies. asRenderer yields a
// reference, so the functions test the renderer for null before using it, along with the ink,
// stroke or page. The drawing then runs inside guardApi, where an exception ends it without
// reaching the C caller.
Renderer& asRenderer(QzRenderer* h) { return *static_cast<Renderer*>(h); }

} // namespace

extern "C" {

void qzInkRender(const QzInk* ink, const QzInkRange* range, QzRenderer* renderer)
{
    if (!ink || !renderer)
        return;
    guardApi([&] {
        // A missing range is split off here because the conversion below reads the fields of
        // range; it goes on as a null pointer.
        if (range == nullptr) {
            asInk(ink)->render(nullptr, asRenderer(renderer));
            return;
        }
        const InkRange r{range->firstStroke, range->firstPoint, range->lastStroke, range->lastPoint};
        asInk(ink)->render(&r, asRenderer(renderer));
    });
}

void qzInkStrokeRender(const QzInkStroke* stroke, int firstPoint, int lastPoint, QzRenderer* renderer)
{
    if (!stroke || !renderer)
        return;
    guardApi([&] { asStroke(stroke)->render(firstPoint, lastPoint, asRenderer(renderer)); });
}

void qzInkStrokeRenderHighlighted(const QzInkStroke* stroke, int firstPoint, int lastPoint, QzRenderer* renderer,
                                  int a, int r, int g, int b)
{
    if (!stroke || !renderer)
        return;
    guardApi([&] { asStroke(stroke)->renderHighlighted(firstPoint, lastPoint, asRenderer(renderer), a, r, g, b); });
}

void qzInkStrokeRenderSelected(const QzInkStroke* stroke, int firstPoint, int lastPoint, QzRenderer* renderer,
                               int a, int r, int g, int b)
{
    if (!stroke || !renderer)
        return;
    guardApi([&] { asStroke(stroke)->renderSelected(firstPoint, lastPoint, asRenderer(renderer), a, r, g, b); });
}

int qzInkPageRender(const QzInkPage* page, QzRenderer* renderer, int frameWidth, int shadowWidth, int highlight,
                    const void* pixels, int pixelFormat, int stride, int imageWidth, int imageHeight)
{
    // An exception or a false result from drawPageSheet also gives 0, so the caller cannot tell
    // the causes apart.
    if (!page || !renderer)
        return 0;
    return guardApi(0, [&] {
        const InkPage& p = *asPage(page);
        const ImageView image{static_cast<const uint8_t*>(pixels), pixelFormat, stride, imageWidth, imageHeight};
        // The image view is handed over just when pixels is set; without pixels the format, stride
        // and image size arguments have no effect.
        return asRenderer(renderer).drawPageSheet(p.getWidth(), p.getHeight(), frameWidth, shadowWidth, highlight,
                                                  pixels ? &image : nullptr)
                   ? 1
                   : 0;
    });
}

} // extern "C"
