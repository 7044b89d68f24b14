/*
 * Turns mouse events on the page into scrolling, zooming, ink edits and layout edits, as the
 * current tool and tab decide. A press stores its point and marks the drag as captured; motions
 * extend the stroke, lasso, selection frame or box being dragged and fill the feedback to be
 * painted; the release commits the result through the editor. Ending a drag early drops that state
 * without an edit. Points are kept in device pixels and turned into page units when they are used,
 * so tolerances in pixels are divided by the zoom.
 */
#include "app/tools/page_tool_controller.h"

#include "app/edit/edit_target.h"
#include "app/edit/frame_editor.h"
#include "app/edit/layout_edit_state.h"
#include "app/edit/layout_lines.h"
#include "document/document.h"
#include "document/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quillane {

namespace {

// In device pixels. The release passes half of it in page units, so the eraser covers the same
// width on screen at every zoom: 3 units at zoom 2, 12 at zoom 0.5.
constexpr int kEraserPenWidth = 12;
// Most zoom steps one wheel event makes, however far it turns.
constexpr int kMaxWheelSteps = 10;
// Pixels to either side of the corner, which makes a square of 7 by 7 pixels.
constexpr int kCornerZone = 3;

// Works for a drag in any direction: a press at (10, 40) and a pointer at (4, 60) give x 4, y 40,
// width 6, height 20.
IntRect spanned(DevicePoint a, DevicePoint b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool isSelectionTool(PageTool t)
{
    return t == PageTool::Lasso || t == PageTool::Selector;
}

// The box a move or resize by whole page units gives: truncated corners and
// size, the size made positive by taking the smaller corner.
FloatBox editedBox(const LayoutBox& b, int dx, int dy, bool resizing, bool keepSquare)
{
    const float bx = static_cast<float>(saturatingTruncate(b.x));
    const float by = static_cast<float>(saturatingTruncate(b.y));
    const float bw = static_cast<float>(saturatingTruncate(b.width));
    const float bh = static_cast<float>(saturatingTruncate(b.height));
    if (!resizing)
        return FloatBox(bx + static_cast<float>(dx), by + static_cast<float>(dy), bw, bh);
    // Before the sign is taken off, a negative size means the corner was dragged past the opposite
    // side: x 10 and width 20 with dx -25 give -5, so the box runs from 5 with width 5. A square
    // copies the signed width, so both directions flip together.
    const float w = bw + static_cast<float>(dx);
    const float h = keepSquare ? w : bh + static_cast<float>(dy);
    return FloatBox(w < 0 ? bx + w : bx, h < 0 ? by + h : by, std::abs(w), std::abs(h));
}

// Touching edges count as inside, so a guide box may fill its active box exactly.
bool inside(const FloatBox& inner, const FloatBox& outer)
{
    return inner.x >= outer.x && inner.x + inner.width <= outer.x + outer.width && inner.y >= outer.y &&
           inner.y + inner.height <= outer.y + outer.height;
}

FrameCursor handleCursor(FrameHandle h)
{
    switch (h) {
    case FrameHandle::None: return FrameCursor::Tool;
    case FrameHandle::Inside: return FrameCursor::Sizing;
    case FrameHandle::TopLeft:
    case FrameHandle::BottomRight: return FrameCursor::SizeNWSE;
    case FrameHandle::TopRight:
    case FrameHandle::BottomLeft: return FrameCursor::SizeNESW;
    case FrameHandle::Top:
    case FrameHandle::Bottom: return FrameCursor::SizeNS;
    case FrameHandle::Left:
    case FrameHandle::Right: return FrameCursor::SizeWE;
    }
    // Reached by a value outside the enumeration; it falls back to the tool's own cursor.
    return FrameCursor::Tool;
}

} // namespace

PageToolController::PageToolController(EditTarget& target, FrameEditor& editor, ToolPort& port)
    : target_(target), editor_(editor), port_(port)
{
}

Page& PageToolController::page()
{
    return target_.currentPage();
}

Point PageToolController::toPage(DevicePoint p) const
{
    return port_.transform().toPage(p);
}

double PageToolController::zoom() const
{
    return port_.transform().zoom;
}

void PageToolController::showPosition(DevicePoint p)
{
    port_.showCursorPosition(toPage(p));
}

void PageToolController::restoreToolCursor()
{
    port_.setCursor(cursorForTool(tool_));
}

// Makes the tool current and brings up the tab it works in: Layout for the box and guide line
// tools, Ink Edition for the ink tools. The other four keep the tab. The tool is stored before
// selectTab runs, so anything the tab change sets off already sees it.
void PageToolController::setTool(PageTool tool)
{
    tool_ = tool;
    const FrameTab tab = target_.selectedTab();
    switch (tool) {
    case PageTool::Navigate:
    case PageTool::ZoomIn:
    case PageTool::ZoomOut:
    case PageTool::Selector: restoreToolCursor(); break;
    case PageTool::AddActiveBox:
    case PageTool::AddGuideBox:
    case PageTool::AddGuideLine: {
        LayoutEditState& boxes = target_.layoutEdit();
        // Resetting the flags deselects both boxes, so that drawing a new one does not start with
        // an old one still selected or half moved.
        boxes.currentActiveBox.viewFlags = {};
        boxes.currentGuideBox.viewFlags = {};
        // Forgets an earlier hover. Until a motion finds an active box again, a release with a
        // guide tool adds nothing.
        if (tool != PageTool::AddActiveBox)
            overActiveBox_ = false;
        restoreToolCursor();
        if (tab != FrameTab::Layout) {
            target_.selectTab(FrameTab::Layout);
            target_.updateTitle();
        }
        break;
    }
    case PageTool::Pencil:
    case PageTool::Eraser:
    case PageTool::Spacer:
    case PageTool::WordSpacer:
    case PageTool::Lasso:
        restoreToolCursor();
        if (tab != FrameTab::InkEdition) {
            // The tab must have changed by the time of the second call, which then takes the other
            // way through this case and does the deselecting at the end. This first call returns
            // without repeating it.
            target_.selectTab(FrameTab::InkEdition);
            target_.updateTitle();
            // The tab change may have changed the tool.
            setTool(tool);
            return;
        }
        break;
    }
    // A selection frame can be worked with Lasso and Selector alone, so choosing another tool
    // drops the selection.
    if (!isSelectionTool(tool) &&
        (!editor_.selection().box().isUnset() || target_.layoutEdit().currentActiveBox.viewFlags.selected)) {
        editor_.ink().clearSelection();
        port_.refresh();
    }
}

// The opposite direction of setTool: the tab has changed and the tool follows. Selector has a
// meaning in each tab and stays.
void PageToolController::adaptToTab(FrameTab tab)
{
    if (tool_ == PageTool::Selector)
        return;
    // The range tests below depend on the order in which PageTool declares its values: the three
    // layout tools must stay together, and the ink tools must not come before Pencil.
    const int t = static_cast<int>(tool_);
    switch (tab) {
    case FrameTab::Layout:
        if (t >= static_cast<int>(PageTool::Pencil)) {
            target_.layoutEdit().clearViewFlags();
            setTool(PageTool::AddActiveBox);
        }
        break;
    // Here even Navigate and the zoom tools give way to Selector.
    case FrameTab::Recognition:
        tool_ = PageTool::Selector;
        restoreToolCursor();
        port_.refresh();
        break;
    case FrameTab::InkEdition:
        if (t >= static_cast<int>(PageTool::AddActiveBox) && t <= static_cast<int>(PageTool::AddGuideLine))
            setTool(PageTool::Pencil);
        break;
    }
}

// Drops a running drag without committing it. The cursor is left as it is, so callers that may
// have changed it restore it themselves.
void PageToolController::endDrag()
{
    captured_ = false;
    panning_ = false;
    currentStroke_.clear();
    lasso_.reset();
    frame_.handle = FrameHandle::None;
    LayoutEditState& boxes = target_.layoutEdit();
    // The selected flag is kept: a box whose drag is abandoned stays selected in its old place.
    for (LayoutViewFlags* flags : {&boxes.currentActiveBox.viewFlags, &boxes.currentGuideBox.viewFlags}) {
        flags->moved = false;
        flags->resized = false;
    }
    feedback_ = {};
}

// Does nothing once leftUp has cleared captured_, so a capture loss after a normal release cannot
// undo or repeat anything.
void PageToolController::captureLost()
{
    if (!captured_)
        return;
    endDrag();
    restoreToolCursor();
    port_.refresh();
}

void PageToolController::leftDown(const MouseInput& in)
{
    // A press while a drag runs (the toolkit lost a release) starts afresh.
    if (captured_)
        endDrag();
    // Both are device pixels. During the drag press_ stays put while last_ follows the pointer.
    press_ = last_ = in.p;
    frame_.handle = FrameHandle::None;
    const FrameTab tab = target_.selectedTab();
    switch (tool_) {
    case PageTool::Navigate:
        panning_ = true;
        port_.setZoomFitOff();
        port_.setCursor(ToolCursor::ClosedHand);
        showPosition(in.p);
        break;
    case PageTool::Pencil:
        port_.setZoomFitOff();
        // The stroke holds page units for the edit, the trace device pixels for painting; motion
        // adds to both in step.
        currentStroke_.addPoint(toPage(in.p));
        feedback_.trace = {in.p};
        feedback_.tracePen = ToolFeedback::Pen::Pencil;
        break;
    case PageTool::Eraser:
        currentStroke_.addPoint(toPage(in.p));
        // A second point one pixel to the right gives the trace a length, so the press alone
        // already has a line to paint.
        feedback_.trace = {in.p, {in.p.x + 1, in.p.y}};
        feedback_.tracePen = ToolFeedback::Pen::Eraser;
        showPosition(in.p);
        break;
    case PageTool::Lasso: selectionPress(in); break;
    // What a press does depends on the tab: it takes hold of a layout box, starts an ink
    // selection, or merely shows the position.
    case PageTool::Selector:
        if (tab == FrameTab::Layout)
            layoutSelectorPress(in);
        else if (tab == FrameTab::InkEdition)
            selectionPress(in);
        else
            showPosition(in.p);
        break;
    default: showPosition(in.p); break;
    }
    captured_ = true;
    port_.refresh();
}

void PageToolController::motion(const MouseInput& given)
{
    if (given.p == last_)
        return;
    // The copy may be bent to a square or to the selection's proportions. It is the copy that ends
    // up in last_, and drawnBox reads last_, so the release commits the shape that was shown.
    MouseInput in = given;
    const FrameTab tab = target_.selectedTab();
    // Checked while hovering and while dragging. Outside every active box the motion stops here,
    // so during a drag last_ and the rubber band keep the last place that was inside one.
    if (tool_ == PageTool::AddGuideBox || tool_ == PageTool::AddGuideLine) {
        boxHover(in.p);
        if (!overActiveBox_)
            return;
    }
    if (!captured_) {
        if (tool_ == PageTool::Selector && tab == FrameTab::Layout) {
            showDragStatus(in.p);
            LayoutEditState& boxes = target_.layoutEdit();
            // With both boxes selected the guide box sets the cursor last, and so decides it.
            if (boxes.currentActiveBox.viewFlags.selected)
                setBoxCursor(boxes.currentActiveBox, in.p);
            if (boxes.currentGuideBox.viewFlags.selected)
                setBoxCursor(boxes.currentGuideBox, in.p);
        } else {
            showPosition(in.p);
            if (isSelectionTool(tool_))
                hoverSelectionFrame(in.p);
        }
        // Hovering does not touch last_; the next press sets it.
        return;
    }
    switch (tool_) {
    case PageTool::Navigate:
        if (panning_) {
            ViewTransform& t = port_.transform();
            // The page follows the pointer by the step since the last motion, so last_ must be
            // moved on here: the return skips the update at the end.
            t.offsetX += in.p.x - last_.x;
            t.offsetY += in.p.y - last_.y;
            showPosition(in.p);
            last_ = in.p;
            port_.scrolled();
            return;
        }
        break;
    case PageTool::ZoomIn:
    case PageTool::ZoomOut: showDragStatus(in.p); break;
    case PageTool::AddActiveBox:
    case PageTool::AddGuideBox:
        if (in.shift) {
            // A square: the height follows the width.
            const int side = std::abs(in.p.x - press_.x);
            // With a press at (10, 10) and the pointer at (40, 25) the side is 30 and y becomes
            // 40. A pointer level with the press or above it gives y -20.
            in.p.y = in.p.y > press_.y ? press_.y + side : press_.y - side;
        }
        feedback_.rect = spanned(press_, in.p);
        feedback_.rectPen = tool_ == PageTool::AddActiveBox ? ToolFeedback::Pen::Dotted : ToolFeedback::Pen::Thin;
        showPosition(given.p);
        break;
    case PageTool::AddGuideLine:
        // Looked up at the press and kept for the release, which adds the lines to this box.
        target_.layoutEdit().currentActiveBox = activeBoxAt(toPage(press_));
        // One line at the press height and one at the pointer. The release passes on the lower
        // height and the distance between them: from 100 to 130 at zoom 1 that is 130 and 30.
        feedback_.lines = {{press_, {in.p.x, press_.y}, ToolFeedback::Pen::Thin},
                           {{press_.x, in.p.y}, in.p, ToolFeedback::Pen::Thin}};
        showPosition(in.p);
        break;
    case PageTool::Pencil:
    case PageTool::Eraser:
        feedback_.trace.push_back(in.p);
        currentStroke_.addPoint(toPage(in.p));
        showPosition(in.p);
        break;
    case PageTool::Spacer: {
        // The two lines cross the whole view, since the space is made by height alone and the
        // pointer's x plays no part.
        const IntRect client = port_.clientArea();
        // The line at the press height stays as a reference.
        feedback_.lines = {{{0, press_.y}, {client.width, press_.y}, ToolFeedback::Pen::Dotted},
                           {{0, in.p.y}, {client.width, in.p.y}, ToolFeedback::Pen::Dotted}};
        showPosition(in.p);
        break;
    }
    case PageTool::WordSpacer: {
        const IntRect client = port_.clientArea();
        feedback_.lines = {{{press_.x, 0}, {press_.x, client.height}, ToolFeedback::Pen::Dotted},
                           {{in.p.x, 0}, {in.p.x, client.height}, ToolFeedback::Pen::Dotted}};
        showPosition(in.p);
        break;
    }
    case PageTool::Lasso: selectionMotion(in); break;
    case PageTool::Selector:
        if (tab == FrameTab::Layout) {
            layoutSelectorMotion(in);
        } else if (tab == FrameTab::InkEdition) {
            const FloatBox box = editor_.selection().box();
            // Shift holds the proportions by deriving y from x. For a box of 100 by 50 with its
            // corner at device (20, 30) and zoom 1, x 220 gives y = 30 + 200 * 50 / 100 = 130. The
            // width test keeps the division from zero.
            if (in.shift && frame_.handle == FrameHandle::BottomRight && !box.isUnset() && box.width > 0) {
                const ViewTransform& t = port_.transform();
                in.p.y = t.toDeviceY(box.y) +
                         saturatingTruncate((in.p.x - t.toDeviceX(box.x)) * static_cast<double>(box.height) / box.width);
            }
            selectionMotion(in);
        }
        break;
    }
    last_ = in.p;
    port_.refresh();
}

void PageToolController::leftUp(const MouseInput& in)
{
    if (!captured_)
        return;
    // Cleared before the tool acts, so that a capture loss reported during the edit finds no drag
    // to drop.
    captured_ = false;
    const FrameTab tab = target_.selectedTab();
    switch (tool_) {
    case PageTool::Navigate:
        panning_ = false;
        restoreToolCursor();
        showPosition(in.p);
        break;
    case PageTool::ZoomIn:
    case PageTool::ZoomOut: port_.zoomAt(tool_ == PageTool::ZoomIn, in.p, port_.zoomFactor()); break;
    case PageTool::AddActiveBox:
    case PageTool::AddGuideBox:
    case PageTool::AddGuideLine: {
        feedback_ = {};
        // Reaches to the last motion, not to the release point.
        const FloatBox box = drawnBox();
        // A box may be flat in one direction, 30 by 0 for instance. One that is less than a whole
        // page unit both ways is not taken as drawn.
        const bool drawn = box.width >= 0 && box.height >= 0 && box.width + box.height > 0;
        LayoutEditState& boxes = target_.layoutEdit();
        if (tool_ == PageTool::AddActiveBox) {
            if (drawn) {
                boxes.currentActiveBox = ActiveBox(box.x, box.y, box.width, box.height);
                editor_.layout().addActiveBox(boxes.currentActiveBox);
            }
        } else if (tool_ == PageTool::AddGuideBox) {
            // The guide box goes into the active box it is drawn in; without
            // one its line would join whatever box ends the script.
            const ActiveBox around = activeBoxAt(toPage(press_));
            if (drawn && overActiveBox_ && !around.isUnset()) {
                boxes.currentActiveBox = around;
                boxes.currentGuideBox = GuideBox(box.x, box.y, box.width, box.height);
                editor_.layout().addGuideBox(boxes.currentActiveBox, boxes.currentGuideBox);
            } else if (drawn) {
                target_.showStatus(L"A guide box is drawn inside an active box");
            }
        } else if (drawn && overActiveBox_ && !boxes.currentActiveBox.isUnset()) {
            // The box at the press, as the motion found it: without one the
            // lines would join whatever box ends the script.
            editor_.layout().addGuideLines(boxes.currentActiveBox, saturatingTruncate(box.y + box.height),
                                           saturatingTruncate(box.height));
        } else if (drawn && overActiveBox_) {
            target_.showStatus(L"A guide line is drawn inside an active box");
        }
        showPosition(in.p);
        break;
    }
    case PageTool::Pencil: {
        // The stroke holds the press and every motion, not the release point.
        const Stroke stroke = currentStroke_;
        currentStroke_.clear();
        feedback_ = {};
        editor_.ink().insertStroke(stroke);
        showPosition(in.p);
        break;
    }
    case PageTool::Eraser: {
        // Copied because the member is emptied before the edit, so no drag state is left while the
        // ink changes.
        const Stroke path = currentStroke_;
        currentStroke_.clear();
        feedback_ = {};
        editor_.ink().eraseInk(path, static_cast<float>(kEraserPenWidth * 0.5 / zoom()));
        target_.updateTitle();
        showPosition(in.p);
        break;
    }
    case PageTool::Spacer:
        feedback_ = {};
        // Equal heights mean a click, which makes no space. The title is updated only when
        // makeSpace reports a change.
        if (press_.y != in.p.y && editor_.ink().makeSpace(toPage(press_).y, toPage(in.p).y))
            target_.updateTitle();
        showPosition(in.p);
        break;
    case PageTool::WordSpacer:
        feedback_ = {};
        if (press_.x != in.p.x && editor_.ink().makeWordSpace(toPage(press_), toPage(in.p).x))
            target_.updateTitle();
        showPosition(in.p);
        break;
    case PageTool::Lasso: selectionRelease(in); break;
    case PageTool::Selector:
        if (tab == FrameTab::Layout) {
            layoutSelectorRelease(in);
        } else if (tab == FrameTab::InkEdition) {
            selectionRelease(in);
        } else if (in.ctrl) {
            // A reach of 8 pixels on screen at every zoom, which is 4 page units at zoom 2.
            port_.selectResultAt(toPage(in.p), 8.0 / zoom());
        }
        break;
    }
    feedback_ = {};
    port_.refresh();
}

void PageToolController::doubleClick(const MouseInput& in)
{
    // Whatever press came with the double click, its release finds no drag.
    endDrag();
    switch (tool_) {
    case PageTool::Navigate: {
        // endDrag left the closed hand of the first press in place.
        restoreToolCursor();
        const IntRect client = port_.clientArea();
        ViewTransform& t = port_.transform();
        // Brings the clicked point to the middle: in a view 800 wide, a click at x 300 moves the
        // page by 100, to x 400.
        t.offsetX += client.width / 2 - in.p.x;
        t.offsetY += client.height / 2 - in.p.y;
        port_.scrolled();
        showPosition(in.p);
        break;
    }
    case PageTool::AddActiveBox: {
        // One active box around all strokes of the page. An unset bounding box adds nothing, and
        // only the size is cut to whole units.
        FloatBox box = page().strokes.boundingBox();
        if (!box.isUnset()) {
            box.width = static_cast<float>(saturatingTruncate(box.width));
            box.height = static_cast<float>(saturatingTruncate(box.height));
            editor_.layout().addActiveBox(ActiveBox(box.x, box.y, box.width, box.height));
        }
        break;
    }
    case PageTool::AddGuideBox: {
        LayoutEditState& boxes = target_.layoutEdit();
        boxes.currentActiveBox = activeBoxAt(toPage(in.p));
        const ActiveBox& a = boxes.currentActiveBox;
        if (a.isUnset()) {
            target_.showStatus(L"A guide box is drawn inside an active box");
            break;
        }
        // The margin is a tenth of the active box, cut to whole units: a width of 205 gives 20 on
        // either side and a guide box 165 wide.
        const float i = static_cast<float>(saturatingTruncate(a.width / 10));
        const float j = static_cast<float>(saturatingTruncate(a.height / 10));
        editor_.layout().addGuideBox(a, GuideBox(a.x + i, a.y + j, a.width - 2 * i, a.height - 2 * j));
        break;
    }
    case PageTool::Selector:
        // In the other tabs a double click with Selector does nothing.
        if (target_.selectedTab() == FrameTab::Recognition)
            port_.showResultAt(toPage(in.p));
        break;
    default: port_.showMessage(L"No double-click behaviour was implemented for this tool"); break;
    }
    port_.refresh();
}

void PageToolController::rightUp(const MouseInput& in)
{
    // A modal dialog follows: no drag may outlive it.
    captureLost();
    // In the Layout tab the right button serves the active box whatever the tool is; elsewhere it
    // opens a stroke, for two tools only.
    if (target_.selectedTab() == FrameTab::Layout) {
        port_.addResourcesToActiveBox(activeBoxAt(toPage(in.p)));
        return;
    }
    if (tool_ != PageTool::Pencil && tool_ != PageTool::Selector)
        return;
    // A negative index means no stroke within 8 screen pixels.
    const int stroke = page().strokes.hitTest(toPage(in.p), 8.0 / zoom());
    if (stroke >= 0)
        port_.showStrokeViewer(stroke);
}

void PageToolController::wheel(const MouseInput& in, int rotation, int delta, bool horizontal)
{
    if (horizontal || rotation == 0)
        return;
    // A missing delta takes the usual 120 per notch; the divisions below need it positive.
    if (delta <= 0)
        delta = 120;
    // Computed in 64 bits, so that neither the product nor the sum can overflow before the clamp.
    const long long limit = static_cast<long long>(delta) * kMaxWheelSteps;
    wheelRest_ = static_cast<int>(std::clamp(static_cast<long long>(wheelRest_) + rotation, -limit, limit));
    // Fine turns add up until they make a step: with delta 120, three turns of 50 give 150, one
    // step and a rest of 30. Division truncates towards zero, so turning back behaves alike: -150
    // gives -1 and leaves -30.
    const int steps = wheelRest_ / delta;
    if (steps == 0)
        return;
    wheelRest_ -= steps * delta;
    // The steps are counted without sign here because the direction goes to zoomAt as a flag of
    // its own.
    const double factor = std::pow(port_.wheelZoomFactor(), std::abs(steps));
    port_.zoomAt(steps > 0, in.p, factor);
}

// Ink Edition selection -------------------------------------------------------

const SelectionFrame& PageToolController::selectionFrame()
{
    // While a handle is held, the frame carries the drag and must not be rebuilt. At other times
    // it is made anew from the selection's box, so that it follows zooming, scrolling and edits.
    if (captured_ && frame_.handle != FrameHandle::None)
        return frame_;
    const FloatBox box = editor_.selection().box();
    // Rebuilding replaces the whole frame, so the handle is carried across by hand.
    const FrameHandle handle = frame_.handle;
    frame_ = box.isUnset() ? SelectionFrame() : SelectionFrame::around(port_.transform(), box);
    frame_.handle = handle;
    return frame_;
}

// Tells where a point of the selection would appear if the drag ended now, without changing the
// ink. The point's distance from the frame's anchor is scaled by frame size over box size; a drag
// by the inside adds the shift since the press.
DevicePoint PageToolController::previewPoint(Point q) const
{
    const ViewTransform& t = port_.transform();
    const FloatBox box = editor_.selection().box();
    const FrameHandle h = captured_ ? frame_.handle : FrameHandle::None;
    const int bw = t.toDeviceX(box.x + box.width) - t.toDeviceX(box.x);
    const int bh = t.toDeviceY(box.y + box.height) - t.toDeviceY(box.y);
    // A box 100 pixels wide in a frame pulled to 150 gives 1.5, so a point 40 units from the
    // anchor is shown 60 units away. A box without width keeps factor 1.
    const double fx = bw != 0 ? static_cast<double>(frame_.right - frame_.left) / bw : 1.0;
    const double fy = bh != 0 ? static_cast<double>(frame_.bottom - frame_.top) / bh : 1.0;
    const DevicePoint a = frame_.anchor(h);
    const DevicePoint d = h == FrameHandle::Inside ? DevicePoint{last_.x - press_.x, last_.y - press_.y} : DevicePoint{};
    const Point pa = t.toPage(a);
    const Point pb = t.toPage({a.x + d.x, a.y + d.y});
    return t.toDevicePoint({static_cast<float>(pb.x + (q.x - pa.x) * fx), static_cast<float>(pb.y + (q.y - pa.y) * fy)});
}

// When a selection appears under a tool that cannot work its frame, Selector takes over; Lasso
// stays. The tab is left alone.
void PageToolController::selectionShown()
{
    if (isSelectionTool(tool_))
        return;
    tool_ = PageTool::Selector;
    restoreToolCursor();
}

// The position display serves three purposes: the pointer's place without a selection, the shift
// while the frame is moved, and otherwise the two scale factors.
void PageToolController::showDragStatus(DevicePoint p)
{
    const FloatBox box = editor_.selection().box();
    if (box.isUnset()) {
        showPosition(p);
        return;
    }
    const double z = zoom();
    if (frame_.handle == FrameHandle::Inside) {
        // In page units: 50 pixels from the press at zoom 2 show as 25.
        port_.showCursorPosition({static_cast<float>((p.x - press_.x) / z), static_cast<float>((p.y - press_.y) / z)});
        return;
    }
    // A box 100 units wide at zoom 2 whose frame is 300 pixels wide shows 1.5.
    double fx = (frame_.right - frame_.left) / static_cast<double>(box.width) / z;
    double fy = (frame_.bottom - frame_.top) / static_cast<double>(box.height) / z;
    // A handle on one side scales one direction. The other is shown as exactly 1, where
    // whole-pixel frame edges could give a value slightly off.
    if (frame_.handle == FrameHandle::Top || frame_.handle == FrameHandle::Bottom)
        fx = 1;
    if (frame_.handle == FrameHandle::Left || frame_.handle == FrameHandle::Right)
        fy = 1;
    port_.showCursorPosition({static_cast<float>(fx), static_cast<float>(fy)});
}

void PageToolController::hoverSelectionFrame(DevicePoint p)
{
    const FrameCursor cursor = handleCursor(selectionFrame().hitTest(p));
    if (cursor == FrameCursor::Tool)
        restoreToolCursor();
    else
        port_.setStockCursor(cursor);
}

void PageToolController::selectionPress(const MouseInput& in)
{
    frame_.handle = selectionFrame().hitTest(in.p);
    // Off the frame, Lasso starts its loop here, while Selector's rectangle starts with the first
    // motion.
    if (tool_ == PageTool::Lasso && frame_.handle == FrameHandle::None) {
        lasso_.addPoint(toPage(in.p));
        feedback_.trace = {in.p};
        feedback_.tracePen = ToolFeedback::Pen::Lasso;
    }
    showDragStatus(in.p);
}

void PageToolController::selectionMotion(const MouseInput& in)
{
    if (frame_.handle != FrameHandle::None) {
        frame_.moveHandle(frame_.handle, in.p.x - last_.x, in.p.y - last_.y);
        // The handle moves by steps, so the next one has to start where this one ended. The loop
        // and the rectangle take the pointer's place as it is and need no such care.
        last_ = in.p;
    } else if (tool_ == PageTool::Lasso) {
        feedback_.trace.push_back(in.p);
        lasso_.addPoint(toPage(in.p));
    } else {
        feedback_.rect = spanned(press_, in.p);
        feedback_.rectPen = ToolFeedback::Pen::Dotted;
    }
    showDragStatus(in.p);
}

// Ends a selection drag in one of three ways: a move when the frame was held by its inside, a
// scaling when by another handle, and a new selection when it was not held.
void PageToolController::selectionRelease(const MouseInput& in)
{
    const FrameHandle handle = frame_.handle;
    if (handle == FrameHandle::Inside) {
        const double z = zoom();
        const float dx = static_cast<float>((in.p.x - press_.x) / z);
        const float dy = static_cast<float>((in.p.y - press_.y) / z);
        // A click inside the frame is no move.
        if (dx != 0.0f || dy != 0.0f)
            editor_.ink().moveSelection(dx, dy);
        target_.updateTitle();
    } else if (handle != FrameHandle::None) {
        commitScale(in.shift);
    } else {
        // The old selection goes first, so the new one replaces it, and a click on empty paper
        // just deselects.
        editor_.ink().clearSelection();
        const StrokeList& strokes = page().strokes;
        if (tool_ == PageTool::Lasso) {
            // A loop less than 10 screen pixels across counts as a click and picks the stroke near
            // the release point; at zoom 2 the limit is 5 page units.
            const double r = 10.0 / zoom();
            if (r > lasso_.diagonal()) {
                const int hit = strokes.hitTest(toPage(in.p), r);
                if (hit >= 0)
                    editor_.ink().selectStroke(static_cast<std::size_t>(hit));
            } else {
                selectStrokesInLasso();
            }
        } else {
            // A very small rectangle counts as a click and picks the stroke near its centre. At
            // zoom 1 a box of 4 by 4 gives 16 and is a click, one of 5 by 4 gives 20 and selects
            // by area.
            const FloatBox box = port_.transform().toPageBox(press_, in.p);
            if (static_cast<double>(box.width) * box.height * zoom() <= 16.0) {
                const int hit = strokes.hitTest(box.centre(), 10.0 / zoom());
                if (hit >= 0)
                    editor_.ink().selectStroke(static_cast<std::size_t>(hit));
            } else {
                selectStrokesInsideBox(box);
            }
        }
    }
    // Reset last, because the lasso selection reads the loop and commitScale reads the handle.
    lasso_.reset();
    frame_.handle = FrameHandle::None;
}

// Scales the selection to the frame the drag has left. The anchor of the held handle is the origin
// passed on, and it must be read before the handle is reset.
void PageToolController::commitScale(bool keepAspect)
{
    const FloatBox box = editor_.selection().box();
    if (box.isUnset())
        return;
    const Point origin = toPage(frame_.anchor(frame_.handle));
    // The box's size in whole pixels, to compare with the frame: 100 units at zoom 2 make 200, so
    // a frame of 300 gives factor 1.5. A size of 0 gives factor 1 in place of a division by zero.
    const long long w = saturatingTruncate(box.width * zoom());
    const long long h = saturatingTruncate(box.height * zoom());
    const float sx = w != 0 ? static_cast<float>(frame_.right - frame_.left) / static_cast<float>(w) : 1.0f;
    const float sy = keepAspect ? sx : h != 0 ? static_cast<float>(frame_.bottom - frame_.top) / static_cast<float>(h) : 1.0f;
    editor_.ink().resizeSelection(origin, sx, sy);
    target_.updateTitle();
    frame_.normalise();
}

// Selects strokes whose points all lie in the box, edges included; a stroke that merely crosses it
// is left out.
void PageToolController::selectStrokesInsideBox(const FloatBox& box)
{
    const StrokeList& strokes = page().strokes;
    // The test comes before the decrement takes effect, so the unsigned index ends after 0 without
    // wrapping inside the loop.
    for (std::size_t i = strokes.size(); i-- > 0;) {
        const bool all = std::all_of(strokes[i].begin(), strokes[i].end(), [&](const Point& q) {
            return box.x <= q.x && q.x <= box.x + box.width && box.y <= q.y && q.y <= box.y + box.height;
        });
        if (all)
            editor_.ink().selectStroke(i);
    }
}

void PageToolController::selectStrokesInLasso()
{
    const StrokeList& strokes = page().strokes;
    for (std::size_t i = strokes.size(); i-- > 0;) {
        // Strokes without points are passed over before the lasso is asked.
        if (!strokes[i].empty() && lasso_.containsStroke(strokes[i]))
            editor_.ink().selectStroke(i);
    }
}

// Layout boxes ----------------------------------------------------------------

ActiveBox PageToolController::activeBoxAt(Point p)
{
    // The point is looked up as a cell of one page unit with the point at its top left corner.
    // Callers test the result with isUnset.
    return activeBoxInScript(page().script, FloatBox(p.x, p.y, 1, 1), false);
}

FloatBox PageToolController::drawnBox() const
{
    // Built from the stored drag points, so the caller must not have started another press. The
    // size is cut to whole units, 12.7 to 12, while the place keeps its fraction.
    FloatBox box = port_.transform().toPageBox(press_, last_);
    box.width = static_cast<float>(saturatingTruncate(box.width));
    box.height = static_cast<float>(saturatingTruncate(box.height));
    return box;
}

// Besides the cursor this sets overActiveBox_, on which motion and the release of the guide tools
// depend.
void PageToolController::boxHover(DevicePoint p)
{
    overActiveBox_ = !activeBoxAt(toPage(p)).isUnset();
    port_.setCursor(overActiveBox_ ? ToolCursor::Cross : ToolCursor::NoEntry);
}

bool PageToolController::inCornerZone(const LayoutBox& box, DevicePoint p) const
{
    // A zone of a few pixels whatever the zoom, so that the corner can be
    // taken at every zoom.
    const DevicePoint c = port_.transform().toDevicePoint(
        {static_cast<float>(saturatingTruncate(box.x) + saturatingTruncate(box.width)),
         static_cast<float>(saturatingTruncate(box.y) + saturatingTruncate(box.height))});
    return std::abs(p.x - c.x) <= kCornerZone && std::abs(p.y - c.y) <= kCornerZone;
}

bool PageToolController::inBox(const LayoutBox& box, DevicePoint p) const
{
    const ViewTransform& t = port_.transform();
    const DevicePoint a = t.toDevicePoint(
        {static_cast<float>(saturatingTruncate(box.x)), static_cast<float>(saturatingTruncate(box.y))});
    // Here the sum is truncated, so x 10.6 and width 20.7 end at 31.
    const DevicePoint b = t.toDevicePoint({static_cast<float>(saturatingTruncate(box.x + box.width)),
                                           static_cast<float>(saturatingTruncate(box.y + box.height))});
    // The right and bottom edges are left out, so boxes that touch do not share a pixel.
    return a.x <= p.x && p.x < b.x && a.y <= p.y && p.y < b.y;
}

// The corner is tested before the inside because its zone overlaps the box, and pressOnBox keeps
// the same order, so the cursor tells what a press will do.
void PageToolController::setBoxCursor(const LayoutBox& box, DevicePoint p)
{
    if (box.isUnset())
        port_.setCursor(ToolCursor::Arrow);
    else if (inCornerZone(box, p))
        port_.setStockCursor(FrameCursor::SizeNWSE);
    else if (inBox(box, p))
        port_.setCursor(ToolCursor::Hand);
    else
        port_.setCursor(ToolCursor::Arrow);
}

// Starts a drag on a box that is already selected: a resize at the corner, a move inside. A press
// elsewhere deselects the box.
void PageToolController::pressOnBox(LayoutBox& box, DevicePoint p)
{
    if (!box.viewFlags.selected)
        return;
    if (inCornerZone(box, p)) {
        box.viewFlags.resized = true;
    } else if (inBox(box, p)) {
        box.viewFlags.moved = true;
        port_.setCursor(ToolCursor::ClosedHand);
    } else {
        box.viewFlags = {};
        port_.relayout();
    }
}

void PageToolController::layoutSelectorPress(const MouseInput& in)
{
    LayoutEditState& boxes = target_.layoutEdit();
    pressOnBox(boxes.currentGuideBox, in.p);
    // The guide box has the first claim. If the press has just deselected it, the active box gets
    // its chance with the same press.
    if (!boxes.currentGuideBox.viewFlags.selected)
        pressOnBox(boxes.currentActiveBox, in.p);
    showDragStatus(in.p);
}

namespace {

bool edited(const LayoutBox& box)
{
    return box.viewFlags.moved || box.viewFlags.resized;
}

} // namespace

void PageToolController::layoutSelectorMotion(const MouseInput& in)
{
    LayoutEditState& boxes = target_.layoutEdit();
    // With no box in hand the drag is a rubber band for picking one.
    if (!edited(boxes.currentGuideBox) && !edited(boxes.currentActiveBox)) {
        feedback_.rect = spanned(press_, in.p);
        feedback_.rectPen = ToolFeedback::Pen::Dotted;
        setBoxCursor(boxes.currentGuideBox, in.p);
        setBoxCursor(boxes.currentActiveBox, in.p);
    }
    boxDragFeedback(boxes.currentGuideBox, true, in);
    if (!boxes.currentGuideBox.viewFlags.selected)
        boxDragFeedback(boxes.currentActiveBox, false, in);
    showDragStatus(in.p);
}

// Shows where the box would go. The target is computed from the press each time and the box keeps
// its values until the release, so an abandoned drag needs nothing put back.
void PageToolController::boxDragFeedback(const LayoutBox& box, bool isGuide, const MouseInput& in)
{
    if (box.isUnset() || !edited(box))
        return;
    const double z = zoom();
    // Whole page units, truncated towards zero: 15 pixels at zoom 2 move the box by 7.
    const int dx = saturatingTruncate((in.p.x - press_.x) / z);
    const int dy = saturatingTruncate((in.p.y - press_.y) / z);
    const FloatBox moved = editedBox(box, dx, dy, box.viewFlags.resized, in.shift);
    feedback_.rect = port_.transform().toDevice(moved);
    feedback_.rectPen = ToolFeedback::Pen::Dotted;
    if (box.viewFlags.resized)
        port_.setStockCursor(FrameCursor::SizeNWSE);
    else
        port_.setCursor(ToolCursor::ClosedHand);
    // The active box is found from the guide box's old place. The cursor shows that a release here
    // would be refused, by the test commitBoxEdit makes again.
    if (isGuide) {
        LayoutEditState& boxes = target_.layoutEdit();
        boxes.currentActiveBox = activeBoxInScript(page().script, box.box(), false);
        if (!inside(moved, boxes.currentActiveBox.box()))
            port_.setCursor(ToolCursor::NoEntry);
    }
}

void PageToolController::commitBoxEdit(LayoutBox& box, bool isActiveBox, bool keepSquare)
{
    if (box.isUnset())
        return;
    const double z = zoom();
    // Taken from the last motion, like the shape last shown.
    const int dx = saturatingTruncate((last_.x - press_.x) / z);
    const int dy = saturatingTruncate((last_.y - press_.y) / z);
    const bool resizing = box.viewFlags.resized;
    // Computed before anything is stored: the box passed in is a member of the edit state that is
    // replaced further down.
    const FloatBox next = editedBox(box, dx, dy, resizing, keepSquare);
    // A move along one axis moves too; a drag back to its start changes nothing.
    const bool changed = resizing ? next != box.box() : dx != 0 || dy != 0;
    LayoutEditState& boxes = target_.layoutEdit();
    if (changed && isActiveBox) {
        const ActiveBox held = activeBoxInScript(page().script, box.box(), true);
        // The box found in the script is preferred; if there is none, one is made from the dragged
        // box's own numbers.
        boxes.currentActiveBox = held.isUnset() ? ActiveBox(box.x, box.y, box.width, box.height) : held;
        editor_.layout().moveActiveBox(boxes.currentActiveBox, next);
        boxes.currentActiveBox = ActiveBox(next.x, next.y, next.width, next.height);
    } else if (changed) {
        // Keeps the old place, by which the editor is told which guide box to move, before the
        // current one is overwritten.
        const GuideBox old(box.x, box.y, box.width, box.height);
        boxes.currentActiveBox = activeBoxInScript(page().script, box.box(), false);
        // A guide box cannot leave its active box.
        if (inside(next, boxes.currentActiveBox.box()) && !boxes.currentActiveBox.isUnset()) {
            editor_.layout().moveGuideBox(old, GuideBox(next.x, next.y, next.width, next.height));
            boxes.currentGuideBox = GuideBox(next.x, next.y, next.width, next.height);
        }
    }
    LayoutBox& now = isActiveBox ? static_cast<LayoutBox&>(boxes.currentActiveBox)
                                 : static_cast<LayoutBox&>(boxes.currentGuideBox);
    // Clearing moved and resized ends the drag; selected is set again afterwards, so the box can
    // be taken hold of at once. This happens for an unchanged or refused edit too.
    now.viewFlags = {};
    setBoxCursor(now, last_);
    now.viewFlags.selected = true;
    port_.relayout();
}

// Either commits the box that was dragged or, when none was, picks a new one under the press or
// the rubber band.
void PageToolController::layoutSelectorRelease(const MouseInput& in)
{
    LayoutEditState& boxes = target_.layoutEdit();
    if (edited(boxes.currentGuideBox) || edited(boxes.currentActiveBox)) {
        // Only the box being dragged: a guide box merely set stays put.
        if (edited(boxes.currentGuideBox))
            commitBoxEdit(boxes.currentGuideBox, false, in.shift);
        // Committing a guide box leaves it selected, so the active box is not moved by the same
        // release.
        if (!boxes.currentGuideBox.viewFlags.selected && edited(boxes.currentActiveBox))
            commitBoxEdit(boxes.currentActiveBox, true, in.shift);
        else if (edited(boxes.currentActiveBox))
            boxes.currentActiveBox.viewFlags.moved = boxes.currentActiveBox.viewFlags.resized = false;
        return;
    }
    feedback_ = {};
    boxes.currentActiveBox.viewFlags = {};
    boxes.currentGuideBox.viewFlags = {};
    const Point at = toPage(press_);
    // A click looks up the unit cell under it: one device pixel is less than
    // a unit above zoom 1 and would find no box.
    const FloatBox rubber = last_ == press_ ? FloatBox(at.x, at.y, 1, 1) : port_.transform().toPageBox(press_, last_);
    // The guide box is tried first because it lies within an active box, which would otherwise be
    // picked in its place. It is looked up at the press even after a rubber band, and a miss
    // leaves no current guide box.
    boxes.currentGuideBox = guideBoxInScript(page().script, FloatBox(at.x, at.y, 1, 1));
    if (!boxes.currentGuideBox.isUnset()) {
        boxes.currentGuideBox.viewFlags.selected = true;
        setBoxCursor(boxes.currentGuideBox, in.p);
    }
    if (!boxes.currentGuideBox.viewFlags.selected) {
        // The active box is picked by the whole rubber band, or by the unit cell after a click.
        boxes.currentActiveBox = activeBoxInScript(page().script, rubber, false);
        if (!boxes.currentActiveBox.isUnset()) {
            boxes.currentActiveBox.viewFlags.selected = true;
            setBoxCursor(boxes.currentActiveBox, in.p);
        }
    }
    port_.refresh();
}

} // namespace quillane
