// The ink canvas of one notebook tab: it shows the main window's current
// page through its own zoom and position, each tab in its own way.
#pragma once

#include "app/core/page_tools.h"
#include "app/core/page_viewport.h"
#include "app/edit/layout_edit_state.h"
#include "app/gui/tool_cursors.h"
#include "app/tools/page_tool_controller.h"

#include <wx/bitmap.h>
#include <wx/region.h>
#include <wx/scrolwin.h>

#include <memory>
#include <string>

class wxDC;

namespace quillane {

class PagePainter;
class PageViewHost;

// The view turns its mouse events into the tools' input and draws what the
// tools show (PageToolController).
class PageView : public wxScrolledWindow, private ToolPort {
public:
    PageView(wxWindow* parent, PageViewHost& host);
    // Stores its zoom-fit mode in the setting "ZoomFit".
    ~PageView() override;

    // Recomputes the content box and, in the fit modes, the zoom and
    // offsets; then repaints. Calls made while one runs are ignored.
    void relayout() override;
    void setZoomFit(bool on);
    bool zoomFit() const { return viewport_.zoomFit; }
    void setFitBackground(bool on) { viewport_.fitBackground = on; }
    bool fitBackground() const { return viewport_.fitBackground; }
    void zoomBy(bool zoomIn, double factor);
    // Zooms so that the page point under the device point comes to the
    // centre of the window.
    void zoomAt(bool zoomIn, const wxPoint& point, double factor);

    // Loads the background, or says in a box why it could not; the previous
    // background stays on failure. The caller refreshes.
    bool setBackgroundImage(const std::wstring& path);
    void clearBackground();
    // The page area, in page units, that the background covers.
    void setBackgroundSize(int width, int height);
    const wxBitmap& background() const { return background_; }

    // Repaints after the time-line position changed.
    void refreshTimeLine();

    // Draws the current page as the paint handler does: the page kept in a
    // bitmap of the client size, painted again where it changed or a move of
    // the offsets uncovered it, then what the tools show while they drag.
    void paintTo(wxDC& dc);
    // Draws the current page whole, as a first paint does.
    void renderTo(wxDC& dc);
    // Our repaints paint the kept page again: whole, or the rectangle.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // Strokes first to end - 1 in the time-line colours.
    void drawStrokes(PagePainter& painter, int first, int end);

    PageTool tool() const { return tools_ ? tools_->tool() : tool_; }
    // Chooses a tool (its cursor, and the tab it works on).
    void setTool(PageTool tool);
    // Takes the current tool again: its cursor.
    void reapplyTool();
    // The tools; null for a view whose host makes no edits.
    PageToolController* tools() { return tools_.get(); }
    // The boxes this view edits on the "Layout" tab.
    LayoutEditState& layoutEdit() { return layoutEdit_; }
    const ViewTransform& transform() const { return viewport_.transform; }
    ViewTransform& transform() override { return viewport_.transform; }
    PageViewport& viewport() { return viewport_; }
    const ToolCursors& cursors() const { return cursors_; }

private:
    void onSize(wxSizeEvent& event);
    void onPaint(wxPaintEvent& event);
    // The page without what the tools show; true when something in it is
    // placed on the view rather than on the page.
    bool renderPage(wxDC& dc);
    // Brings the kept page up to date with the page and the transform.
    void updateKeptPage();
    // Moves the kept rows in place; false when they cannot be reached.
    bool moveKeptRows(int dy);
    // Paints the rows again over the full width, into a bitmap of their own:
    // a paint clipped to them would composite the ink otherwise than a paint
    // of the whole.
    void paintKeptRows(int first, int last);
    BackgroundArea backgroundArea() const;
    void drawDirectionMarks(PagePainter& painter, int first, int end);
    // The page's results as the result tree draws them.
    void drawResults(PagePainter& painter);
    void drawSelection(PagePainter& painter);
    void drawLayoutLines(PagePainter& painter, FrameTab tab);
    void drawBoxHighlights(wxDC& dc);
    void drawFeedback(wxDC& dc);

    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onDoubleClick(wxMouseEvent& event);
    void onRightUp(wxMouseEvent& event);
    void onMouseWheel(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    MouseInput input(const wxMouseEvent& event) const;
    // Holds the mouse while the tools drag, and only then.
    void followDrag();
    void releaseDrag();

    // ToolPort
    IntRect clientArea() const override;
    void setZoomFitOff() override { viewport_.zoomFit = false; }
    void zoomAt(bool zoomIn, DevicePoint p, double factor) override { zoomAt(zoomIn, wxPoint(p.x, p.y), factor); }
    double zoomFactor() const override;
    double wheelZoomFactor() const override;
    void setCursor(ToolCursor cursor) override;
    void setStockCursor(FrameCursor cursor) override;
    void showCursorPosition(Point p) override;
    void refresh() override { Refresh(false); }
    void scrolled() override { wxScrolledWindow::Refresh(false); }
    void showMessage(const std::wstring& text) override;
    void showStrokeViewer(int stroke) override;
    void showResultAt(Point p) override;
    void selectResultAt(Point p, double tolerance) override;
    void addResourcesToActiveBox(const ActiveBox& box) override;
    // The device box of strokes first to end - 1, for a bounded repaint.
    wxRect strokesArea(int first, int end);

    PageViewHost& host_;
    PageViewport viewport_;
    int lastTimeLinePosition_ = 0;
    PageTool tool_ = PageTool::Pencil;
    LayoutEditState layoutEdit_;
    std::unique_ptr<PageToolController> tools_;
    ToolCursors cursors_;
    // What the kept page shows besides the transform; another page, tab or
    // kind of ink paints it whole.
    struct KeptContent {
        const Page* page = nullptr;
        std::size_t strokes = 0;
        int tab = -1;
        bool renderInk = false;

        bool operator==(const KeptContent&) const = default;
    };
    KeptContent keptContent() const;
    // The page as last painted, with the transform it was painted with;
    // painted whole when not valid, and where stale again.
    struct KeptPage {
        wxBitmap bitmap;
        ViewTransform transform;
        KeptContent content;
        bool valid = false;
        bool anchoredToView = false;
        wxRegion stale;
    };
    KeptPage kept_;
    wxBitmap background_;
    int backgroundWidth_ = 0;
    int backgroundHeight_ = 0;

    wxDECLARE_EVENT_TABLE();
};

} // namespace quillane
