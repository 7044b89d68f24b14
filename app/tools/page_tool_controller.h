// The page view's twelve tools as state machines over plain mouse input: the
// view turns its toolkit events into these calls and draws the feedback the
// controller keeps (traces, rubber bands, the selection frame's preview), so
// that every tool runs and is tested without a display.
#pragma once

#include "app/core/page_tools.h"
#include "app/core/time_line.h"
#include "app/tools/selection_frame.h"
#include "document/float_geometry.h"
#include "document/lasso_polygon.h"
#include "document/view_transform.h"
#include "recognition/layout_values.h"

#include <optional>
#include <string>
#include <vector>

namespace quillane {

class EditTarget;
class FrameEditor;
class Page;

struct MouseInput {
    DevicePoint p;
    bool shift = false;
    bool ctrl = false;
};

// Cursors beyond the tools' own: the toolkit's stock sizing cursors.
enum class FrameCursor { Tool, Sizing, SizeNWSE, SizeNESW, SizeNS, SizeWE };

// What the tools need of their view and of the window beyond the edits.
class ToolPort {
public:
    virtual ~ToolPort() = default;

    virtual ViewTransform& transform() = 0;
    virtual IntRect clientArea() const = 0;
    virtual void setZoomFitOff() = 0;
    virtual void zoomAt(bool zoomIn, DevicePoint p, double factor) = 0;
    virtual double zoomFactor() const = 0;
    virtual double wheelZoomFactor() const = 0;

    virtual void setCursor(ToolCursor cursor) = 0;
    virtual void setStockCursor(FrameCursor cursor) = 0;
    virtual void showCursorPosition(Point p) = 0;
    // Repaints the view (the feedback changed).
    virtual void refresh() = 0;
    // Repaints the view after its offsets alone changed: the page it shows
    // is the same, moved.
    virtual void scrolled() { refresh(); }
    // Lays the view out again and repaints it.
    virtual void relayout() = 0;

    virtual void showMessage(const std::wstring& text) = 0;
    virtual void showStrokeViewer(int stroke) = 0;
    virtual void showResultAt(Point p) = 0;
    // Ctrl-click on the "Recognition" tab: selects the tree item of the
    // result's stroke at the point, or clears the tree's selection.
    virtual void selectResultAt(Point p, double tolerance) = 0;
    virtual void addResourcesToActiveBox(const ActiveBox& box) = 0;
};

// What the view draws over the page while a tool works, in device pixels.
struct ToolFeedback {
    enum class Pen { Pencil, Eraser, Lasso, Dotted, Thin };
    struct Line {
        DevicePoint a;
        DevicePoint b;
        Pen pen;
    };
    std::vector<DevicePoint> trace;  // pencil, eraser or lasso path
    Pen tracePen = Pen::Pencil;
    std::vector<Line> lines;
    std::optional<IntRect> rect;
    Pen rectPen = Pen::Dotted;

    bool empty() const { return trace.empty() && lines.empty() && !rect; }
};

class PageToolController {
public:
    PageToolController(EditTarget& target, FrameEditor& editor, ToolPort& port);

    PageTool tool() const { return tool_; }
    void setTool(PageTool tool);
    // After a change of tab: tools of another tab give way to this tab's
    // (the selector stays everywhere).
    void adaptToTab(FrameTab tab);

    void leftDown(const MouseInput& in);
    void motion(const MouseInput& in);
    void leftUp(const MouseInput& in);
    void doubleClick(const MouseInput& in);
    void rightUp(const MouseInput& in);
    // A rotation in wheel units, delta per notch; partial notches add up.
    void wheel(const MouseInput& in, int rotation, int delta, bool horizontal);
    // The view lost the mouse: the drag ends and leaves nothing behind.
    void captureLost();
    bool dragging() const { return captured_; }

    const ToolFeedback& feedback() const { return feedback_; }
    // The frame around the selection box as the view draws it; kept as the
    // drag left it while a handle is dragged.
    const SelectionFrame& selectionFrame();
    // Where a selected stroke's point shows during the current handle drag.
    DevicePoint previewPoint(Point q) const;
    // The view showed a selection: a tool other than the lasso or the
    // selector gives way to the selector.
    void selectionShown();
    bool overActiveBox() const { return overActiveBox_; }

    // How selection tools pick strokes, by the page's points.
    void selectStrokesInsideBox(const FloatBox& box);
    void selectStrokesInLasso();

private:
    Page& page();
    Point toPage(DevicePoint p) const;
    double zoom() const;
    void showPosition(DevicePoint p);
    void showDragStatus(DevicePoint p);
    void restoreToolCursor();
    void endDrag();

    // Ink Edition selection.
    void selectionPress(const MouseInput& in);
    void selectionMotion(const MouseInput& in);
    void selectionRelease(const MouseInput& in);
    void hoverSelectionFrame(DevicePoint p);
    void commitScale(bool keepAspect);

    // Layout boxes.
    void boxHover(DevicePoint p);
    void layoutSelectorPress(const MouseInput& in);
    void layoutSelectorMotion(const MouseInput& in);
    void layoutSelectorRelease(const MouseInput& in);
    void boxDragFeedback(const LayoutBox& box, bool isGuide, const MouseInput& in);
    void setBoxCursor(const LayoutBox& box, DevicePoint p);
    void pressOnBox(LayoutBox& box, DevicePoint p);
    void commitBoxEdit(LayoutBox& box, bool isActiveBox, bool keepSquare);
    bool inCornerZone(const LayoutBox& box, DevicePoint p) const;
    bool inBox(const LayoutBox& box, DevicePoint p) const;
    FloatBox drawnBox() const;
    ActiveBox activeBoxAt(Point p);

    EditTarget& target_;
    FrameEditor& editor_;
    ToolPort& port_;
    PageTool tool_ = PageTool::Pencil;
    bool captured_ = false;
    bool panning_ = false;
    bool overActiveBox_ = false;
    DevicePoint press_;
    DevicePoint last_;
    Stroke currentStroke_;
    LassoPolygon lasso_;
    SelectionFrame frame_;
    int wheelRest_ = 0;
    ToolFeedback feedback_;
};

} // namespace quillane
