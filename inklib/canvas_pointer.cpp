// What the canvas does with pointer input, tool by tool.
#include "canvas_edits.h"
#include "canvas_handles.h"
#include "canvas_tools.h"
#include "fixed_point.h"
#include "ink_canvas.h"
#include "renderer.h"

#include <algorithm>

namespace qz {

namespace {

// The factor becomes a divisor in TabletGrid, so 0 and negative values count as 1.
int validFactor(int factor) { return factor > 0 ? factor : 1; }

InkPoint pointAt(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 1}; }

// While it lives, the pen's points (kept factor times finer than pixels) map
// to millimetres like a mouse stroke's.
class TabletGrid {
public:
    // Keeps the raw scale fields rather than the converted values, so the destructor restores them
    // exactly, without rounding.
    TabletGrid(InkStroke& stroke, int factor) : stroke_(stroke), scaleX_(stroke.scaleX), scaleY_(stroke.scaleY)
    {
        // With 0.25 mm per unit and factor 4 a unit becomes 0.0625 mm, so a pen point at 400 lands
        // at 25 mm, just like a mouse point at 100.
        if (factor != 1)
            stroke.setScale(stroke.getScaleX() / factor, stroke.getScaleY() / factor);
    }
    ~TabletGrid()
    {
        stroke_.scaleX = scaleX_;
        stroke_.scaleY = scaleY_;
    }
    TabletGrid(const TabletGrid&) = delete;
    TabletGrid& operator=(const TabletGrid&) = delete;

private:
    InkStroke& stroke_;
    int32_t scaleX_;
    int32_t scaleY_;
};

// The corners may come in any order, so a band dragged up or to the left still gives an ordered
// box.
BoundingBox spanned(const MmPoint& a, const MmPoint& b)
{
    BoundingBox box;
    box.add(a.x, a.y);
    box.add(b.x, b.y);
    return box;
}

// Pixel positions are ints of the whole range (a tablet's are saturated to
// it), so their differences are taken in double.
double delta(int to, int from) { return static_cast<double>(to) - static_cast<double>(from); }

} // namespace

void InkCanvas::endGesture()
{
    // Otherwise the release would act with the new tool and that tool's
    // stroke from an earlier gesture.
    if (pointerDown_)
        pointerUp(lastX_, lastY_, false, gestureFactor_);
}

void InkCanvas::setTool(int tool)
{
    endGesture();
    tool_ = tool;
    // The tools from pen to box share their numbers with their cursors; the view tool borrows the
    // box cursor, and other values leave the cursor alone.
    if (tool >= kToolPen && tool <= kToolBox)
        cursor_ = tool;
    else if (tool == kToolView)
        cursor_ = kCursorBox;
    if (!isSelectionTool(tool) && !selection_.isEmpty()) {
        selection_.clear();
        fullRedraw_ = true;
    }
}

void InkCanvas::restartStroke(InkStroke& stroke, const CanvasMapping& m, int x, int y)
{
    stroke.setScale(1 / m.scale, 1 / m.scale);
    stroke.setScaleXY(0, 0);
    // This makes the stroke's own mapping the inverse of m: with scale 4 and tx 20, pixel 100
    // becomes 100 / 4 - 20 / 4 = 20 mm. The divisions need a mapping that is usable, which
    // pointerDown checks first.
    stroke.setTranslation(-m.tx / m.scale, -m.ty / m.scale);
    stroke.clear();
    stroke.addPoint(pointAt(x, y));
}

void InkCanvas::drawIncrementally(const InkStroke& stroke)
{
    Renderer& r = *renderer_;
    // Put back what the previous drawing of the stroke covered, so that a
    // translucent stroke does not darken where it overlaps itself.
    if (r.recording()) {
        // The area put back and the area painted next are both added to the update box; without
        // the first, remains of the old drawing could stay on screen.
        r.endRestore();
        growUpdateBox(r.dirtyBox());
    }
    // Recording has to start before the render, so that the next call, or finishStroke, can take
    // this drawing off again.
    r.beginRestore();
    stroke.render(0, -1, r);
    growUpdateBox(r.dirtyBox());
}

void InkCanvas::finishStroke(const InkStroke& stroke)
{
    Renderer& r = *renderer_;
    if (r.recording()) {
        r.endRestore();
        growUpdateBox(r.dirtyBox());
    }
    // Drawn once more with no recording begun, so this last drawing of the stroke stays.
    stroke.render(0, -1, r);
    growUpdateBox(r.dirtyBox());
}

void InkCanvas::addToPage(const InkStroke& stroke)
{
    if (page_ == nullptr)
        return;
    page_->strokes.addStroke(stroke);
    modified_ = true;
}

void InkCanvas::pointerDown(int x, int y, int factor)
{
    const CanvasMapping m = mapping();
    // With an unusable mapping no gesture starts: pointerDown_ is not set here, and the positions
    // of the press are not taken over.
    if (!m.usable())
        return;
    factor = validFactor(factor);
    gestureFactor_ = factor;
    downX_ = lastX_ = x;
    downY_ = lastY_ = y;
    switch (tool_) {
    case kToolPen: {
        restartStroke(pen_, m, x, y);
        pen_.maxPressure = 1;
        pen_.simulatePressure(pressureSensitivity_);
        // The fine scale applies only until the end of this case. Between calls pen_ holds its
        // mouse scale, and each later step sets up its own grid.
        TabletGrid grid(pen_, factor);
        drawIncrementally(pen_);
        break;
    }
    case kToolHighlighter:
        restartStroke(highlighter_, m, x, y);
        drawIncrementally(highlighter_);
        break;
    case kToolEraser:
        restartStroke(eraser_, m, x, y);
        drawIncrementally(eraser_);
        break;
    case kToolSpacer: fullRedraw_ = true; break;
    case kToolLasso:
        lasso_.clear();
        lasso_.addPoint(m.toMmX(x), m.toMmY(y));
        break;
    default: break;
    }
    pointerDown_ = true;
}

void InkCanvas::pointerMove(int x, int y, int factor, bool redraw)
{
    // Reports without movement are dropped, so strokes and lasso gain no repeated points from
    // them.
    if (x == lastX_ && y == lastY_)
        return;
    const CanvasMapping m = mapping();
    if (!m.usable())
        return;
    factor = validFactor(factor);
    if (pointerDown_) {
        switch (tool_) {
        case kToolPen:
            // The point is stored even when redraw is false; the next drawing renders the whole
            // stroke and so shows it.
            pen_.addPoint(pointAt(x, y));
            pen_.simulatePressure(pressureSensitivity_);
            if (redraw) {
                TabletGrid grid(pen_, factor);
                drawIncrementally(pen_);
            }
            break;
        case kToolHighlighter:
            highlighter_.addPoint(pointAt(x, y));
            drawIncrementally(highlighter_);
            break;
        case kToolEraser:
            eraser_.addPoint(pointAt(x, y));
            drawIncrementally(eraser_);
            break;
        case kToolSpacer: fullRedraw_ = true; break;
        case kToolLasso:
        case kToolBox:
            // The cursor found while hovering decides what the drag does. It is not updated from
            // the hit test while the pointer is down, so a move stays a move wherever the pointer
            // goes.
            if (cursor_ == kCursorLasso) {
                lasso_.addPoint(m.toMmX(x), m.toMmY(y));
            } else if (cursor_ == kCursorMove && page_ != nullptr &&
                       moveSelected(page_->strokes, selection_, delta(x, lastX_) / m.scale,
                                    delta(y, lastY_) / m.scale)) {
                modified_ = true;
            }
            fullRedraw_ = true;
            break;
        default: break;
        }
    } else if (isSelectionTool(tool_) && page_ != nullptr) {
        cursor_ = cursorForZone(selection_.hitTest(m, x, y), tool_);
    }
    // Set only after the switch, which needs the previous position. The early return for an
    // unusable mapping skips this, so the next usable move covers the whole distance.
    lastX_ = x;
    lastY_ = y;
}

void InkCanvas::pointerUp(int x, int y, bool addToSelection, int factor)
{
    if (!pointerDown_)
        return;
    // Reset ahead of the returns below, so the gesture is over whichever tool handles the release.
    pointerDown_ = false;
    factor = validFactor(factor);
    switch (tool_) {
    case kToolPen: {
        // The grid must outlive addToPage, so that the stroke is handed to the page with the fine
        // scale its points were stored in.
        TabletGrid grid(pen_, factor);
        finishStroke(pen_);
        addToPage(pen_);
        return;
    }
    case kToolHighlighter:
        finishStroke(highlighter_);
        addToPage(highlighter_);
        return;
    case kToolEraser:
        finishStroke(eraser_);
        if (page_ != nullptr && page_->erase(eraser_))
            modified_ = true;
        // Needed even when nothing was erased, because finishStroke has just drawn the eraser's
        // stroke over the page.
        fullRedraw_ = true;
        return;
    default: break;
    }
    // Pen, highlighter and eraser strokes carry their own scale and are finished above without it;
    // the remaining tools convert pixels here and give up if they cannot.
    const CanvasMapping m = mapping();
    if (!m.usable())
        return;
    if (tool_ == kToolSpacer) {
        // The row pressed on divides the page, and the distance runs to the last move position,
        // not to the release.
        if (page_ != nullptr && insertSpace(page_->strokes, m, downY_, delta(lastY_, downY_) / m.scale))
            modified_ = true;
        fullRedraw_ = true;
    } else if (isSelectionTool(tool_)) {
        selectionPointerUp(m, x, y, !addToSelection);
    }
}

void InkCanvas::selectionPointerUp(const CanvasMapping& m, int x, int y, bool clear)
{
    // Only the two end points are compared, so a drag that returns to its start counts as a click.
    const bool click = x == downX_ && y == downY_;
    const MmPoint down = toMm(m, downX_, downY_);
    switch (cursor_) {
    case kCursorLasso:
    case kCursorBox:
        if (clear)
            selection_.clear();
        if (page_ != nullptr) {
            const Ink& ink = page_->strokes;
            // The reach is 8 pixels whatever the zoom: at scale 4 that is 2 mm.
            if (click)
                selectNearest(ink, selection_, down.x, down.y, 8 / m.scale);
            else if (cursor_ == kCursorBox)
                selectInBand(ink, selection_, spanned(down, toMm(m, lastX_, lastY_)));
            else if (!lasso_.isEmpty())
                selectInLasso(ink, selection_, lasso_);
        }
        if (!click && cursor_ == kCursorLasso)
            lasso_.clear();
        fullRedraw_ = true;
        break;
    case kCursorRotate: rotateByHandle(m); break;
    // The move cursor needs nothing here, because pointerMove has already shifted the strokes step
    // by step.
    default:
        if (cursor_ >= kCursorTopEdge && cursor_ <= kCursorBottomRight)
            scaleByHandle(m);
        break;
    }
}

void InkCanvas::scaleByHandle(const CanvasMapping& m)
{
    // The last move position decides, not the release.
    const auto scale =
        handleScale(cursor_, selection_.box, delta(lastX_, downX_) / m.scale, delta(lastY_, downY_) / m.scale);
    if (!scale)
        return;
    if (page_ != nullptr && scaleSelected(page_->strokes, selection_, *scale))
        modified_ = true;
    fullRedraw_ = true;
}

void InkCanvas::rotateByHandle(const CanvasMapping& m)
{
    const BoundingBox& box = selection_.box;
    // A box shrunk to one point has nothing to turn, but a flat one, with only width or only
    // height, still rotates.
    if (box.isEmpty() || (box.xMax == box.xMin && box.yMax == box.yMin))
        return;
    if (page_ != nullptr &&
        rotateSelected(page_->strokes, selection_, toMm(m, downX_, downY_), toMm(m, lastX_, lastY_)))
        modified_ = true;
    fullRedraw_ = true;
}

// The pen keeps fractions of a pixel by storing positions factor times finer: 100.25 with factor 4
// is kept as 401. Down, move and up of one stroke must pass the same factor, since each grid
// applies to all points stored so far.
void InkCanvas::tabletDown(double x, double y, int factor)
{
    factor = validFactor(factor);
    if (tool_ == kToolPen)
        pointerDown(saturateToInt32(x * factor), saturateToInt32(y * factor), factor);
    else
        pointerDown(saturateToInt32(x), saturateToInt32(y), 1);
}

void InkCanvas::tabletMove(double x, double y, int factor, bool redraw)
{
    factor = validFactor(factor);
    if (tool_ == kToolPen)
        pointerMove(saturateToInt32(x * factor), saturateToInt32(y * factor), factor, redraw);
    else
        pointerMove(saturateToInt32(x), saturateToInt32(y), 1, true);
}

void InkCanvas::tabletUp(double x, double y, bool addToSelection, int factor)
{
    factor = validFactor(factor);
    if (tool_ == kToolPen)
        pointerUp(saturateToInt32(x * factor), saturateToInt32(y * factor), addToSelection, factor);
    else
        pointerUp(saturateToInt32(x), saturateToInt32(y), addToSelection, 1);
}

} // namespace qz
