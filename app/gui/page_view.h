// The ink canvas of one notebook tab: it shows the main window's current
// page through its own zoom and position, each tab in its own way.
#pragma once

#include "app/core/page_tools.h"
#include "app/core/page_viewport.h"
#include "app/gui/tool_cursors.h"

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include <string>

class wxDC;

namespace quillane {

class PagePainter;
class PageViewHost;

class PageView : public wxScrolledWindow {
public:
    PageView(wxWindow* parent, PageViewHost& host);
    // Stores its zoom-fit mode in the setting "ZoomFit".
    ~PageView() override;

    // Recomputes the content box and, in the fit modes, the zoom and
    // offsets; then repaints. Calls made while one runs are ignored.
    void relayout();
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

    // Draws the current page as the paint handler does.
    void renderTo(wxDC& dc);
    // Strokes first to end - 1 in the time-line colours.
    void drawStrokes(PagePainter& painter, int first, int end);

    PageTool tool() const { return tool_; }
    const ViewTransform& transform() const { return viewport_.transform; }
    PageViewport& viewport() { return viewport_; }
    const ToolCursors& cursors() const { return cursors_; }

private:
    void onSize(wxSizeEvent& event);
    void onPaint(wxPaintEvent& event);
    BackgroundArea backgroundArea() const;
    void drawDirectionMarks(PagePainter& painter, int first, int end);
    // The device box of strokes first to end - 1, for a bounded repaint.
    wxRect strokesArea(int first, int end);

    PageViewHost& host_;
    PageViewport viewport_;
    int lastTimeLinePosition_ = 0;
    PageTool tool_ = PageTool::Pencil;
    ToolCursors cursors_;
    wxBitmap background_;
    int backgroundWidth_ = 0;
    int backgroundHeight_ = 0;

    wxDECLARE_EVENT_TABLE();
};

} // namespace quillane
