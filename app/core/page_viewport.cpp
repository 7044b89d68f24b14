/*
 * Works out the zoom and offsets that place a page's content in a client area. The box from
 * contentBox goes into relayout, which writes the shared transform; both read zoomFit, so the flag
 * has to stay the same between the two calls. Zooming by a factor changes the transform directly
 * and drops both fit modes, so that a later relayout does not replace the chosen zoom.
 */
#include "app/core/page_viewport.h"

#include "document/document.h"
#include "document/number_text.h"
#include "document/script_layout.h"

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

void widenByMargins(FloatBox& box, const FitSettings& s)
{
    // The old size is kept because the margins are percentages of it: a width of 200 with 10 left
    // and 5 right moves x by -20 and becomes 230.
    const float w = box.width;
    const float h = box.height;
    box.x -= w * static_cast<float>(s.leftMargin) / 100.0f;
    box.y -= h * static_cast<float>(s.topMargin) / 100.0f;
    box.width = w + w * static_cast<float>(s.leftMargin) / 100.0f + w * static_cast<float>(s.rightMargin) / 100.0f;
    box.height = h + h * static_cast<float>(s.topMargin) / 100.0f + h * static_cast<float>(s.bottomMargin) / 100.0f;
}

int halfFree(int client, float extent, double zoom)
{
    return static_cast<int>((static_cast<long long>(client) - saturatingTruncate(extent * zoom + 0.5) - 1) / 2);
}

constexpr double kDefaultZoomFactor = 1.5;

} // namespace

double toolZoomFactor(double stored)
{
    // NaN fails the comparison and infinity the isfinite test, so both give the default; exactly
    // 1.0 is refused as it would leave the zoom unchanged.
    return stored > 1.0 && std::isfinite(stored) ? stored : kDefaultZoomFactor;
}

double wheelZoomFactor(double stored)
{
    return stored > 0.0 && std::isfinite(stored) ? stored : kDefaultZoomFactor;
}

ViewTransform PageViewport::initialSaved()
{
    ViewTransform t;
    t.zoom = 0.0;
    return t;
}

void PageViewport::setZoomFit(bool on)
{
    fitBackground = false;
    // Switching off with nothing saved takes the else branch, so the view stays where it is
    // instead of getting a zoom of 0.
    if (!on && savedTransform.zoom != 0.0)
        transform = savedTransform;
    else
        savedTransform = transform;
    zoomFit = on;
}

void PageViewport::zoomBy(bool zoomIn, double factor)
{
    fitBackground = false;
    zoomFit = false;
    transform.zoom = ViewTransform::limitZoom(zoomIn ? transform.zoom * factor : transform.zoom / factor);
}

void PageViewport::zoomAt(bool zoomIn, DevicePoint point, double factor, int clientWidth, int clientHeight)
{
    // The page point has to be read before zoomBy changes the zoom it is computed with. For p.x
    // 100, a new zoom of 2 and a client width of 800, offsetX becomes 400 - 200 = 200.
    const Point p = transform.toPage(point);
    zoomBy(zoomIn, factor);
    transform.offsetX = clientWidth / 2 - saturatingTruncate(p.x * transform.zoom + 0.5);
    transform.offsetY = clientHeight / 2 - saturatingTruncate(p.y * transform.zoom + 0.5);
}

FloatBox PageViewport::contentBox(const Page& page, const FitSettings& settings, const BackgroundArea& background) const
{
    FloatBox box;
    if (zoomFit) {
        // A page without strokes takes the other branch whatever the setting says.
        if (settings.zoomFitBehaviour != 0 && !page.strokes.empty()) {
            box = layoutBox(page.script, false);
            box.unite(page.strokes.boundingBox());
        } else {
            box = layoutBox(page.script, true);
            if (box.isUnset())
                box = page.strokes.boundingBox();
        }
        if (!box.isUnset())
            widenByMargins(box, settings);
    } else {
        box = page.contentBox();
    }
    // Joined after the margins, so these widen the content alone and the background counts at its
    // exact size.
    if (background.valid && background.width >= 0 && background.height >= 0)
        box.unite(FloatBox(0, 0, static_cast<float>(background.width), static_cast<float>(background.height)));
    return box;
}

void PageViewport::relayout(const FloatBox& content, const BackgroundArea& background, int clientWidth,
                            int clientHeight)
{
    const bool clientShown = clientWidth > 0 && clientHeight > 0;
    const IntRect client{0, 0, clientWidth, clientHeight};
    if (content.isUnset()) {
        transform.offsetX = 0;
        transform.offsetY = 0;
        fitCentre = {};
    } else if (zoomFit && !fitBackground) {
        fitCentre = content.centre();
        // Without a client area there is nothing to scale into, so only fitCentre is updated and
        // the transform waits for a later call.
        if (clientShown) {
            transform.fitBox(content, client);
            transform.centreBox(content, client);
        }
    } else if (zoomFit) {
        // With the background fit on, the content is only positioned here and the zoom is kept.
        const IntRect r = transform.toDevice(content);
        if (r.width <= clientWidth && r.height <= clientHeight) {
            transform.centreBox(content, client);
            fitCentre = content.centre();
        } else {
            // Too large to centre: its top-left corner keeps a margin.
            const IntRect room{0, 0, std::max(clientWidth, r.width + 2 * transform.margin),
                               std::max(clientHeight, r.height + 2 * transform.margin)};
            // In a client 500 wide, a box 600 wide with a margin of 10 gets a room of 620, so half
            // the surplus is that margin.
            transform.centreBox(content, room);
        }
    }
    // Comes last because a background fit overrides the transform set above; fitBox must precede
    // halfFree, which needs the new zoom.
    if (fitBackground && background.valid && clientShown) {
        const FloatBox area(0, 0, static_cast<float>(background.width), static_cast<float>(background.height));
        transform.fitBox(area, client);
        transform.offsetX = halfFree(clientWidth, area.width, transform.zoom);
        transform.offsetY = halfFree(clientHeight, area.height, transform.zoom);
    }
}

} // namespace quillane
