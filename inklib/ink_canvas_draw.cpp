// The canvas's picture: full redraws and the box of pixels to show again.
#include "canvas_handles.h"
#include "canvas_tools.h"
#include "ink_canvas.h"
#include "renderer.h"

namespace qz {

bool InkCanvas::hasBuffer() const { return renderer_->pixelData() != nullptr; }

void InkCanvas::clearBackground()
{
    Renderer& r = *renderer_;
    // The saved pixels of a stroke in progress are about to be painted over.
    r.discardRestore();
    r.clearGradient(background1_.a, background1_.r, background1_.g, background1_.b, background2_.a, background2_.r,
                    background2_.g, background2_.b);
}

void InkCanvas::fitPage()
{
    // A caller's renderer keeps the caller's view.
    if (owned_)
        renderer_->fitBox(0, 0, page_->getWidth(), page_->getHeight(), 8);
}

bool InkCanvas::drawSheet()
{
    // An image without pixels or size leaves the sheet white, as none would.
    return renderer_->drawPageSheet(page_->getWidth(), page_->getHeight(), 1, 1, 0,
                                    pageImage_.empty() ? nullptr : &pageImage_);
}

AffineMap InkCanvas::dragPreview() const
{
    // Without a press nothing is being dragged, so the identity map leaves the selection where it
    // lies.
    if (!pointerDown_)
        return {};
    const CanvasMapping m = mapping();
    if (!m.usable())
        return {};
    // The qz:: prefix is needed because the plain name would find this member, which takes no
    // arguments.
    return qz::dragPreview(cursor_, selection_.box, toMm(m, downX_, downY_), toMm(m, lastX_, lastY_));
}

void InkCanvas::drawContent()
{
    Renderer& r = *renderer_;
    const Ink& ink = page_->strokes;
    // Unselected strokes go first, so the selected ones end up on top whatever their order on the
    // page.
    for (int i = 0; i < ink.strokeCount(); ++i)
        if (!selection_.isSelected(i))
            ink[i].render(0, -1, r);
    if (!selection_.isEmpty()) {
        const AffineMap t = dragPreview();
        if (tool_ != kToolView)
            selection_.drawFrame(r, t);
        for (int i = 0; i < ink.strokeCount(); ++i)
            if (selection_.isSelected(i))
                ink[i].renderSelectedTransformed(0, -1, r, 255, 0, 0, 0, t);
    }
    const CanvasMapping m = mapping();
    if (pointerDown_ && cursor_ == kCursorBox && m.usable()) {
        // Adding both corners sorts them, so the drag may run in any direction: from x = 50 to x =
        // 20 gives a band of 20 to 50.
        BoundingBox band;
        band.add(m.toMmX(downX_), m.toMmY(downY_));
        band.add(m.toMmX(lastX_), m.toMmY(lastY_));
        selection_.drawRubberBand(r, band);
    }
    lasso_.draw(r);
    if (pointerDown_ && tool_ == kToolSpacer) {
        r.setColor(128, 0, 0, 0);
        r.fillPixelBox(0, downY_, r.width() - 1, downY_);
        r.fillPixelBox(0, lastY_, r.width() - 1, lastY_);
    }
}

void InkCanvas::redraw(bool drawBackground)
{
    if (hasBuffer()) {
        if (drawBackground)
            clearBackground();
        if (page_ != nullptr) {
            fitPage();
            // Without the background the sheet is skipped too and the content goes over what the
            // buffer holds; with it, a sheet that reports false also stops the content.
            if (!drawBackground || drawSheet())
                drawContent();
        }
    }
    updateBox_ = {0, 0, renderer_->width() - 1, renderer_->height() - 1};
}

bool InkCanvas::takeUpdateBox(PixelBox& box, bool* fullRedraw, bool drawBackground)
{
    // The redraw must come before the box is copied, since it sets the box to the whole buffer.
    // The flag is read before its reset, so the caller learns of the redraw.
    if (fullRedraw_)
        redraw(drawBackground);
    box = updateBox_;
    if (fullRedraw != nullptr)
        *fullRedraw = fullRedraw_;
    updateBox_ = PixelBox{};
    fullRedraw_ = false;
    return fullRedraw != nullptr || !box.empty();
}

bool InkCanvas::renderPage(PixelBox& box, bool& fullRedraw)
{
    if (fullRedraw_ && hasBuffer()) {
        clearBackground();
        if (page_ != nullptr) {
            fitPage();
            drawSheet();
        }
    }
    // The painting above does not widen the box, so a caller has to look at the flag as well. As
    // the flag stays set, the next takeUpdateBox still runs the full redraw.
    box = updateBox_;
    fullRedraw = fullRedraw_;
    return fullRedraw_ || !updateBox_.empty();
}

} // namespace qz
