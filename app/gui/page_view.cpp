/*
 * Paints the host's current page on a scrolled canvas and hands mouse input to the editing tools.
 * A paint brings a bitmap of the page up to date, moving rows and repainting just the stale ones
 * where it can, copies it to the window, then draws the drag feedback on top so that feedback
 * stays out of the bitmap. Mouse events become tool input, and the tools answer through the
 * ToolPort methods, which set cursors, zoom, repaint or open boxes. Both directions share the
 * viewport's transform. A change of page content that the kept bitmap cannot detect must go
 * through Refresh, while a mere move of the offsets can go through scrolled, which keeps the
 * bitmap.
 */
#include "app/gui/page_view.h"

#include "app/core/kept_page.h"
#include "app/core/result_order.h"
#include "app/edit/frame_editor.h"
#include "app/tools/layout_drawing.h"
#include "dialogs/common/image_files.h"
#include "app/gui/cairo_target.h"
#include "app/gui/page_painter.h"
#include "app/gui/page_view_host.h"
#include "settings/settings.h"
#include "document/document.h"
#include "document/number_text.h"
#include "document/script_layout.h"
#include "recognition/recognition_context.h"
#include "recognition/recognizer.h"
#include "recognition/tree/recognition_tree.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

namespace quillane {

namespace {

// Ink of the strokes before the time-line position.
constexpr int kDarkInk = 0x0000A0;
// Ink of the stroke at the time-line position and of those after it.
constexpr int kPaleInk = 0xA0A0DD;
// Used for the layout lines on each tab, and for the page's ink on the "Layout" tab.
constexpr int kLayoutInk = 0x666666;
constexpr int kPageBorder = 0x505050;
// Anti-aliased and rendered ink reaches a little beyond its points.
constexpr int kInkReach = 8;

// Only one relayout runs at a time in the whole program: the size events its
// own changes cause are ignored.
bool relayoutRunning = false;

// Read again at each relayout, so a changed margin or fit behaviour takes effect at the next one
// without the view keeping a copy.
FitSettings fitSettings()
{
    FitSettings s;
    s.zoomFitBehaviour = getZoomFitBehaviour();
    s.leftMargin = getLeftMarginFactor();
    s.rightMargin = getRightMarginFactor();
    s.topMargin = getTopMarginFactor();
    s.bottomMargin = getBottomMarginFactor();
    return s;
}

void showLoadFailure(const wxString& text)
{
    wxMessageBox(text, "Impossible to load background file", wxOK | wxICON_ERROR);
}

} // namespace

wxBEGIN_EVENT_TABLE(PageView, wxScrolledWindow)
    EVT_SIZE(PageView::onSize)
    EVT_PAINT(PageView::onPaint)
    EVT_LEFT_DOWN(PageView::onLeftDown)
    EVT_MOTION(PageView::onMotion)
    EVT_LEFT_UP(PageView::onLeftUp)
    EVT_LEFT_DCLICK(PageView::onDoubleClick)
    EVT_RIGHT_UP(PageView::onRightUp)
    EVT_MOUSEWHEEL(PageView::onMouseWheel)
    EVT_MOUSE_CAPTURE_LOST(PageView::onCaptureLost)
wxEND_EVENT_TABLE()

PageView::PageView(wxWindow* parent, PageViewHost& host)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "panel"),
      host_(host)
{
    // The paint handler covers the whole window itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Tools exist only when the host supplies both an edit target and an editor. Without them
    // tools_ stays null, the mouse handlers do nothing and tool_ alone remembers the chosen tool.
    SetBackgroundColour(*wxWHITE);
    SetScrollRate(4, 4);
    SetCursor(cursors_[cursorForTool(tool_)]);
    viewport_.zoomFit = getZoomFit();
    if (EditTarget* target = host.toolEditTarget()) {
        // ToolPort is a private base, so the conversion must be written here, inside the class;
        // make_unique could not do it from a PageView.
        if (FrameEditor* editor = host.toolEditor())
            tools_ = std::make_unique<PageToolController>(*target, *editor, static_cast<ToolPort&>(*this));
    }
}

PageView::~PageView()
{
    // A window must not be destroyed while it holds the mouse capture.
    releaseDrag();
    // The qualified name reaches the settings function; the member of the same name would hide it.
    quillane::setZoomFit(viewport_.zoomFit);
}

BackgroundArea PageView::backgroundArea() const
{
    return {background_.IsOk(), backgroundWidth_, backgroundHeight_};
}

// Works out the content box first, then lets the viewport derive zoom and offsets from that box
// and the client size. The offsets and zoom may both change, so the final Refresh drops the kept
// page whole.
void PageView::relayout()
{
    if (relayoutRunning)
        return;
    relayoutRunning = true;
    Freeze();
    const BackgroundArea area = backgroundArea();
    const FloatBox content = viewport_.contentBox(host_.currentPage(), fitSettings(), area);
    const wxSize client = GetClientSize();
    viewport_.relayout(content, area, client.x, client.y);
    relayoutRunning = false;
    Thaw();
    Refresh();
}

// Changes the viewport's mode but neither lays out nor repaints; the caller does that. The page's
// box is fitted to its content before the viewport changes.
void PageView::setZoomFit(bool on)
{
    host_.currentPage().fitBoxToContent();
    viewport_.setZoomFit(on);
}

void PageView::zoomBy(bool zoomIn, double factor)
{
    const wxBusyCursor busy;
    host_.currentPage().fitBoxToContent();
    viewport_.zoomBy(zoomIn, factor);
}

// Unlike zoomBy, this also updates the title, repaints and reports the cursor position.
void PageView::zoomAt(bool zoomIn, const wxPoint& point, double factor)
{
    const wxSize client = GetClientSize();
    host_.currentPage().fitBoxToContent();
    {
        // The inner scope ends the busy cursor before the title and the window are updated.
        const wxBusyCursor busy;
        viewport_.zoomAt(zoomIn, {point.x, point.y}, factor, client.x, client.y);
    }
    host_.updateTitle();
    Refresh();
    // The transform has changed by now, so the same device point lies over another page point
    // unless it was already at the centre.
    host_.showCursorPosition(viewport_.transform.toPage({point.x, point.y}));
}

// The member bitmap is replaced only after the file has been found, decoded and converted, which
// is why each failure can simply return.
bool PageView::setBackgroundImage(const std::wstring& path)
{
    if (!wxFileExists(path)) {
        showLoadFailure("The file " + wxString(path) + " does not exists");
        return false;
    }
    const wxImage image = loadImageFile(path);
    wxBitmap bitmap;
    if (image.IsOk())
        bitmap = wxBitmap(image);
    if (!bitmap.IsOk()) {
        showLoadFailure("The file " + wxString(path) + " is not a valid bitmap file");
        return false;
    }
    background_ = bitmap;
    return true;
}

void PageView::clearBackground()
{
    // An invalid bitmap makes backgroundArea report that there is none; the stored width and
    // height stay as they were.
    background_ = wxBitmap();
}

void PageView::setBackgroundSize(int width, int height)
{
    backgroundWidth_ = width;
    backgroundHeight_ = height;
}

// Unites the strokes' page boxes, converts the result to device units, widens it by kInkReach and
// clips it to the client area. A device box with x 10 and width 20 spans 2 to 38, so the result is
// 36 wide if the window is large enough. Indexes outside the page are ignored, and no ink or
// nothing visible gives an empty rectangle.
wxRect PageView::strokesArea(int first, int end)
{
    const Page& page = host_.currentPage();
    FloatBox box;
    const int count = static_cast<int>(page.strokes.size());
    for (int i = std::max(first, 0); i < std::min(end, count); ++i)
        box.unite(page.strokes[i].boundingBox());
    if (box.isUnset())
        return {};
    const IntRect r = viewport_.transform.toDevice(box);
    // Kept within the window, in sums that a far zoom cannot overflow.
    const wxSize client = GetClientSize();
    const long long left = std::max<long long>(static_cast<long long>(r.x) - kInkReach, 0);
    const long long top = std::max<long long>(static_cast<long long>(r.y) - kInkReach, 0);
    const long long right = std::min<long long>(static_cast<long long>(r.x) + r.width + kInkReach, client.x);
    const long long bottom = std::min<long long>(static_cast<long long>(r.y) + r.height + kInkReach, client.y);
    if (right <= left || bottom <= top)
        return {};
    return wxRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top));
}

// On the "InkEdition" tab without direction marks, a move from position 3 to 7 recolours strokes 3
// to 6, and only their area is repainted. Moving back from 7 to 3 gives the same range, hence the
// min and max. Otherwise the whole view is repainted.
void PageView::refreshTimeLine()
{
    const int t = host_.timeLinePosition();
    const bool inkTab = host_.selectedTab() == FrameTab::InkEdition;
    if (inkTab && host_.hasStrokeSelection())
        host_.clearStrokeSelection();
    if (inkTab && !getShowStrokesDirection()) {
        // Only the strokes that change colour.
        const wxRect area = strokesArea(std::min(lastTimeLinePosition_, t), std::max(lastTimeLinePosition_, t));
        if (!area.IsEmpty())
            RefreshRect(area, false);
    } else {
        Refresh();
    }
    // Stored even before the paint happens: a second move then adds only its own strokes, since
    // the first area is already marked stale.
    lastTimeLinePosition_ = t;
}

void PageView::onSize(wxSizeEvent& event)
{
    relayout();
    // Skipping lets the scrolled window handle the size event as well.
    event.Skip();
}

void PageView::onPaint(wxPaintEvent&)
{
    // The page is placed by the view's own offsets, not the window's scroll
    // position.
    wxPaintDC dc(this);
    // The paint DC above must be created even when paintTo returns without drawing, as wxWidgets
    // requires one in each paint handler.
    paintTo(dc);
}

// Marks the kept page before asking for the paint event, because a paint event alone would just
// copy the old bitmap again. Calling the base class directly, as scrolled does, skips this marking
// and leaves the kept rows usable.
void PageView::Refresh(bool eraseBackground, const wxRect* rect)
{
    if (rect)
        kept_.stale.Union(*rect);
    else
        kept_.valid = false;
    wxScrolledWindow::Refresh(eraseBackground, rect);
}

// Holds just what updateKeptPage compares by itself. The time-line position, selections,
// background and layout boxes are not in it, so a change to one of them needs a Refresh to become
// visible.
PageView::KeptContent PageView::keptContent() const
{
    const Page& page = host_.currentPage();
    return {&page, page.strokes.size(), static_cast<int>(host_.selectedTab()), getRenderInk()};
}

// Shifts the pixels directly in the bitmap's cairo image. It returns false when the DC has no
// image surface, and the caller then paints the page whole.
bool PageView::moveKeptRows(int dy)
{
    wxMemoryDC dc(kept_.bitmap);
    cairo_surface_t* surface = imageSurfaceOf(cairoOf(dc));
    if (!surface)
        return false;
    // Pending drawing has to reach memory before the bytes are moved, and cairo has to be told
    // afterwards that they changed.
    cairo_surface_flush(surface);
    // Cairo's 24-bit and 32-bit image formats both use 4 bytes per pixel, so a row 800 pixels wide
    // has 3200 bytes to move. The stride may be larger because of padding.
    moveRows(cairo_image_surface_get_data(surface), cairo_image_surface_get_height(surface),
             cairo_image_surface_get_stride(surface), cairo_image_surface_get_width(surface) * 4, dy);
    cairo_surface_mark_dirty(surface);
    return true;
}

// Paints rows first to last - 1. For 120 to 150 the temporary bitmap has 30 rows, and the origin
// of -120 puts view row 120 on its row 0.
void PageView::paintKeptRows(int first, int last)
{
    const int width = kept_.bitmap.GetWidth();
    wxBitmap bitmap(width, last - first, 24);
    wxMemoryDC from(bitmap);
    from.SetDeviceOrigin(0, -first);
    renderPage(from);
    // Blit also applies the source's origin, so it must be zero again for source row 0 to mean the
    // first painted row.
    from.SetDeviceOrigin(0, 0);
    wxMemoryDC to(kept_.bitmap);
    to.Blit(0, first, width, last - first, &from, 0, 0);
}

// Works in a fixed order: checks size and content, moves rows for a changed offset, then paints
// what is still stale. It needs a client area that is not empty, which paintTo ensures.
void PageView::updateKeptPage()
{
    const wxSize size = GetClientSize();
    if (!kept_.bitmap.IsOk() || kept_.bitmap.GetSize() != size) {
        kept_.bitmap = wxBitmap(size.x, size.y, 24);
        kept_.valid = false;
    }
    const KeptContent content = keptContent();
    if (!(content == kept_.content))
        kept_.valid = false;
    const ViewTransform& now = viewport_.transform;
    if (kept_.valid) {
        const KeptPageMove move = keptPageMove(kept_.transform, now, size.x, size.y);
        // The tests run left to right, so the pixels are moved only for a vertical shift of a page
        // with nothing anchored to the view. Anchored parts must stay put while the page moves, so
        // a shift with them needs a whole paint.
        if (move.whole || (move.dy != 0 && (kept_.anchoredToView || !moveKeptRows(move.dy)))) {
            kept_.valid = false;
        } else if (move.dy != 0) {
            // Rows marked stale before the move have travelled with the pixels: with a dy of -10,
            // stale rows 40 to 59 are now 30 to 49. The uncovered rows are added afterwards
            // because they are already in the new position.
            if (!kept_.stale.IsEmpty())
                kept_.stale.Offset(0, move.dy);
            kept_.stale.Union(0, move.firstUncovered, size.x, move.lastUncovered - move.firstUncovered);
        }
    }
    // Callers may mark rectangles beyond the window, and the move can push stale rows out of it;
    // the rows painted below must lie within the bitmap.
    kept_.stale.Intersect(0, 0, size.x, size.y);
    if (kept_.valid && !kept_.stale.IsEmpty() && kept_.anchoredToView)
        kept_.valid = false;
    if (!kept_.valid) {
        wxMemoryDC dc(kept_.bitmap);
        kept_.anchoredToView = renderPage(dc);
    } else if (!kept_.stale.IsEmpty()) {
        // Rows over the full width: see keptPageMove.
        const wxRect box = kept_.stale.GetBox();
        // The bounding box joins separate areas: stale rows 10 to 19 and 300 to 309 repaint 10 to
        // 309.
        paintKeptRows(box.y, box.y + box.height);
    }
    // The state is recorded only after painting, so that the next update compares against what the
    // bitmap really shows.
    kept_.valid = true;
    kept_.stale.Clear();
    kept_.transform = now;
    kept_.content = content;
}

void PageView::paintTo(wxDC& dc)
{
    const wxSize size = GetClientSize();
    // A minimised or collapsed window has no area, and a bitmap of that size could not be created.
    if (size.x <= 0 || size.y <= 0)
        return;
    // On a screen of more than one pixel per point a bitmap of the client
    // size would be stretched: the page is drawn on the context itself.
    if (GetContentScaleFactor() != 1.0) {
        // The kept page is not maintained on this path, so it must not be reused if the window
        // later returns to a scale of 1.
        kept_.valid = false;
        renderTo(dc);
        return;
    }
    updateKeptPage();
    dc.DrawBitmap(kept_.bitmap, 0, 0);
    drawFeedback(dc);
}

void PageView::renderTo(wxDC& dc)
{
    renderPage(dc);
    drawFeedback(dc);
}

// Draws from back to front: background, layout lines, then the tab's ink or results, and finally
// the page border and box highlights.
bool PageView::renderPage(wxDC& dc)
{
    bool anchored = false;
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    Page& page = host_.currentPage();
    const ViewTransform& t = viewport_.transform;
    const int position = host_.timeLinePosition();
    const FrameTab tab = host_.selectedTab();
    {
        // The painter lives only in this scope, so it is gone before the border's painter and the
        // highlights draw on the same DC.
        PagePainter painter(dc, t, getRenderInk());
        painter.drawBackground(background_, t.offsetX, t.offsetY, t.zoom, backgroundWidth_, backgroundHeight_);
        drawLayoutLines(painter, tab);
        switch (tab) {
        case FrameTab::Layout:
            painter.setPen(kLayoutInk, 1, false);
            for (const Stroke& stroke : page.strokes) {
                if (!stroke.empty())
                    painter.drawKeptPolyline(stroke.data(), stroke.size());
            }
            break;
        case FrameTab::InkEdition:
            drawStrokes(painter, 0, static_cast<int>(page.strokes.size()));
            drawSelection(painter);
            break;
        case FrameTab::Recognition:
            drawResults(painter);
            break;
        }
        // Asked after the drawing, as the answer depends on what was drawn.
        anchored = painter.anchoredToView();
    }
    if (tab != FrameTab::Recognition && getViewA4PageBorders()) {
        PagePainter border(dc, t, false);
        border.setPen(kPageBorder, 1, false);
        // A4 is 210 by 297 mm, so these corners take 10 page units per millimetre. The first point
        // is repeated to close the outline.
        const Point a4[] = {{0, 0}, {2100, 0}, {2100, 2970}, {0, 2970}, {0, 0}};
        border.drawPolyline(a4, 5);
    }
    if (tab == FrameTab::Layout)
        drawBoxHighlights(dc);
    // Lets refreshTimeLine measure its next change from the position this paint has shown.
    lastTimeLinePosition_ = position;
    return anchored;
}

void PageView::drawResults(PagePainter& painter)
{
    RecognitionTree* tree = host_.resultTree();
    if (!tree)
        return;
    const RecognitionContext& results = recognitionOf(host_.currentPage());
    const int t = host_.timeLinePosition();
    // On this tab the time-line position counts results, not strokes: the result whose index
    // equals it is flagged to the tree.
    for (std::size_t i : resultDrawOrder(results.resultCount(), host_.selectedResultIndex())) {
        if (const RecognitionResult* result = results.result(i))
            tree->drawResult(*result, painter, static_cast<long>(i) == t, static_cast<long>(i));
    }
}

void PageView::drawStrokes(PagePainter& painter, int first, int end)
{
    const Page& page = host_.currentPage();
    const int t = host_.timeLinePosition();
    const int count = static_cast<int>(page.strokes.size());
    // With position 3 and five strokes, 0 to 2 come out dark and 3 and 4 pale. If the range starts
    // at or after the position, the pen is pale from the outset.
    painter.setPen(first < t ? kDarkInk : kPaleInk, 1, false);
    for (int i = std::max(first, 0); i < end && i < count; ++i) {
        // The pen changes before the skip below; otherwise an empty or selected stroke at the
        // position would leave the later ones dark.
        if (i == t)
            painter.setPen(kPaleInk, 1, false);
        const Stroke& stroke = page.strokes[i];
        // Selected strokes are drawn by the selection.
        if (stroke.empty() || host_.isStrokeSelected(static_cast<std::size_t>(i)))
            continue;
        painter.drawKeptPolyline(stroke.data(), stroke.size());
    }
    if (getShowStrokesDirection())
        drawDirectionMarks(painter, first, end);
}

void PageView::reapplyTool()
{
    SetCursor(cursors_[cursorForTool(tool())]);
}

// With tools present the controller takes the choice; without them the cursor is set here.
void PageView::setTool(PageTool tool)
{
    tool_ = tool;
    if (tools_)
        tools_->setTool(tool);
    else
        reapplyTool();
}

// The selected strokes, thick, as the frame's current drag would leave them,
// in a dotted frame with its eight handles.
void PageView::drawSelection(PagePainter& painter)
{
    const FloatBox box = host_.selectionBox();
    if (box.isUnset() || !tools_)
        return;
    const SelectionFrame& frame = tools_->selectionFrame();
    wxDC& dc = painter.dc();
    const Page& page = host_.currentPage();
    const int t = host_.timeLinePosition();
    wxPen pen(wxColour(0, 0, 160), 3);
    for (std::size_t i = 0; i < page.strokes.size(); ++i) {
        const Stroke& stroke = page.strokes[i];
        // Selected strokes from the time-line position onwards are red, the earlier ones blue. As
        // in drawStrokes, this precedes the skip.
        if (static_cast<int>(i) == t)
            pen = wxPen(wxColour(255, 0, 0), 3);
        if (stroke.empty() || !host_.isStrokeSelected(i))
            continue;
        dc.SetPen(pen);
        // A line needs two points, so a stroke of one point is drawn as a small dot.
        if (stroke.size() == 1) {
            const DevicePoint p = tools_->previewPoint(stroke[0]);
            dc.DrawEllipse(p.x - 1, p.y - 1, 2, 2);
            continue;
        }
        std::vector<wxPoint> points;
        points.reserve(stroke.size());
        for (const Point& q : stroke) {
            const DevicePoint p = tools_->previewPoint(q);
            points.emplace_back(p.x, p.y);
        }
        dc.DrawLines(static_cast<int>(points.size()), points.data());
    }
    if (!frame.empty) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.DrawRectangle(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
        dc.SetPen(*wxBLACK_PEN);
        const int midX = (frame.left + frame.right) / 2;
        const int midY = (frame.top + frame.bottom) / 2;
        const wxPoint corners[] = {{frame.left, frame.top},  {frame.right, frame.top}, {frame.left, frame.bottom},
                                   {frame.right, frame.bottom}, {midX, frame.top},      {midX, frame.bottom},
                                   {frame.left, midY},        {frame.right, midY}};
        // Offsetting by 3 places each handle around its corner or edge midpoint.
        for (const wxPoint& c : corners)
            dc.DrawRectangle(c.x - 3, c.y - 3, SelectionFrame::kHandleSize, SelectionFrame::kHandleSize);
    }
    painter.clearPen();
    // Told last, once the selection has been drawn; the early return above does not report it.
    tools_->selectionShown();
}

void PageView::drawLayoutLines(PagePainter& painter, FrameTab tab)
{
    // The "InkEdition" tab uses the defaults, "Layout" passes the time-line position, and
    // "Recognition" leaves out the boxes.
    LayoutDrawing how;
    if (tab == FrameTab::Layout)
        how = {host_.timeLinePosition(), true, true};
    else if (tab == FrameTab::Recognition)
        how.drawBoxes = false;
    painter.setPen(kLayoutInk, 1, false);
    drawLayout(layoutScriptsBefore(), host_.currentPage().script, painter, how);
}

// The selected boxes of the "Layout" tab in cyan, with a small square at the
// corner that resizes them.
void PageView::drawBoxHighlights(wxDC& dc)
{
    const ViewTransform& t = viewport_.transform;
    const LayoutBox* edited[] = {&layoutEdit_.currentActiveBox, &layoutEdit_.currentGuideBox};
    for (const LayoutBox* box : edited) {
        if (box->isUnset() || !box->viewFlags.selected)
            continue;
        const DevicePoint a = t.toDevicePoint({static_cast<float>(saturatingTruncate(box->x)),
                                               static_cast<float>(saturatingTruncate(box->y))});
        // The far corner is summed before it is truncated: x 10.7 and width 20.6 give 31.3 and so
        // 31, whereas truncating each first would give 30.
        const DevicePoint b = t.toDevicePoint({static_cast<float>(saturatingTruncate(box->x + box->width)),
                                               static_cast<float>(saturatingTruncate(box->y + box->height))});
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(*wxCYAN_PEN);
        dc.DrawRectangle(a.x, a.y, b.x - a.x, b.y - a.y);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(b.x - 3, b.y - 3, 6, 6);
    }
}

namespace {

wxPen feedbackPen(ToolFeedback::Pen pen)
{
    switch (pen) {
    case ToolFeedback::Pen::Pencil: return wxPen(wxColour(0, 0, 160), 1);
    case ToolFeedback::Pen::Eraser: return wxPen(wxColour(200, 200, 200), 12);
    case ToolFeedback::Pen::Lasso: return wxPen(wxColour(155, 155, 0), 2);
    case ToolFeedback::Pen::Dotted: return wxPen(*wxBLACK, 1, wxPENSTYLE_DOT);
    case ToolFeedback::Pen::Thin: return *wxBLACK_PEN;
    }
    // Reached only for a value outside the enumeration.
    return *wxBLACK_PEN;
}

} // namespace

// What the tools show while they drag, drawn over everything else.
void PageView::drawFeedback(wxDC& dc)
{
    if (!tools_)
        return;
    // Trace, lines and rectangle are independent, so a tool may show several at once.
    const ToolFeedback& f = tools_->feedback();
    if (!f.trace.empty()) {
        std::vector<wxPoint> points;
        for (const DevicePoint& p : f.trace)
            points.emplace_back(p.x, p.y);
        wxPen pen = feedbackPen(f.tracePen);
        pen.SetCap(wxCAP_ROUND);
        dc.SetPen(pen);
        if (points.size() == 1)
            dc.DrawPoint(points[0]);
        else
            dc.DrawLines(static_cast<int>(points.size()), points.data());
        // The dotted line joins the last point to the first and shows how the lasso would close.
        if (f.tracePen == ToolFeedback::Pen::Lasso && points.size() > 1) {
            dc.SetPen(feedbackPen(ToolFeedback::Pen::Dotted));
            dc.DrawLine(points.back(), points.front());
        }
    }
    for (const ToolFeedback::Line& line : f.lines) {
        dc.SetPen(feedbackPen(line.pen));
        dc.DrawLine(line.a.x, line.a.y, line.b.x, line.b.y);
    }
    if (f.rect) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(feedbackPen(f.rectPen));
        // At least one pixel each way, so a rectangle whose drag has only just begun has some
        // size.
        dc.DrawRectangle(f.rect->x, f.rect->y, std::max(f.rect->width, 1), std::max(f.rect->height, 1));
    }
}

MouseInput PageView::input(const wxMouseEvent& event) const
{
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    return {{p.x, p.y}, event.ShiftDown(), event.ControlDown()};
}

// Called after the tools have handled an event, to match the capture to their state. Captures nest
// in wxWidgets, so the mouse is taken only when not already held.
void PageView::followDrag()
{
    const bool dragging = tools_ && tools_->dragging();
    if (dragging && !HasCapture())
        CaptureMouse();
    else if (!dragging)
        releaseDrag();
}

void PageView::releaseDrag()
{
    // Releasing a capture that is not held is an error in wxWidgets; the test lets callers use
    // this freely.
    if (HasCapture())
        ReleaseMouse();
}

void PageView::onLeftDown(wxMouseEvent& event)
{
    event.Skip();  // the window takes the focus
    if (!tools_)
        return;
    tools_->leftDown(input(event));
    followDrag();
}

void PageView::onMotion(wxMouseEvent& event)
{
    if (!tools_)
        return;
    tools_->motion(input(event));
    followDrag();
}

void PageView::onLeftUp(wxMouseEvent& event)
{
    if (!tools_)
        return;
    // Released first: the edits may open a box.
    const bool dragging = tools_->dragging();
    releaseDrag();
    if (dragging)
        tools_->leftUp(input(event));
    // Matches the capture again to whatever state the tools are in after the edit.
    followDrag();
}

void PageView::onDoubleClick(wxMouseEvent& event)
{
    if (!tools_)
        return;
    // As in onLeftUp, the mouse is freed before the tools act, since they may open a box that
    // needs it.
    releaseDrag();
    tools_->doubleClick(input(event));
    followDrag();
}

void PageView::onRightUp(wxMouseEvent& event)
{
    if (!tools_)
        return;
    releaseDrag();
    tools_->rightUp(input(event));
    followDrag();
}

void PageView::onMouseWheel(wxMouseEvent& event)
{
    // Not skipped: the scrolled window would scroll instead.
    if (tools_)
        tools_->wheel(input(event), event.GetWheelRotation(), event.GetWheelDelta(),
                      event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL);
}

void PageView::onCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone, so nothing is released here; the tools are just told. wxWidgets
    // expects a window that captures the mouse to handle this event.
    if (tools_)
        tools_->captureLost();
}

IntRect PageView::clientArea() const
{
    const wxSize client = GetClientSize();
    return {0, 0, client.x, client.y};
}

double PageView::zoomFactor() const
{
    return toolZoomFactor(getZoomFactor());
}

double PageView::wheelZoomFactor() const
{
    // Qualified because the member's own name would otherwise hide the free function.
    return quillane::wheelZoomFactor(getMouseWheelZoomFactor());
}

void PageView::setCursor(ToolCursor cursor)
{
    SetCursor(cursors_[cursor]);
}

void PageView::setStockCursor(FrameCursor cursor)
{
    switch (cursor) {
    case FrameCursor::Tool: reapplyTool(); break;
    case FrameCursor::Sizing: SetCursor(wxCursor(wxCURSOR_SIZING)); break;
    case FrameCursor::SizeNWSE: SetCursor(wxCursor(wxCURSOR_SIZENWSE)); break;
    case FrameCursor::SizeNESW: SetCursor(wxCursor(wxCURSOR_SIZENESW)); break;
    case FrameCursor::SizeNS: SetCursor(wxCursor(wxCURSOR_SIZENS)); break;
    case FrameCursor::SizeWE: SetCursor(wxCursor(wxCURSOR_SIZEWE)); break;
    }
}

void PageView::showCursorPosition(Point p)
{
    host_.showCursorPosition(p);
}

void PageView::showMessage(const std::wstring& text)
{
    releaseDrag();
    wxMessageDialog box(this, text, "Message", wxOK | wxCENTRE);
    box.ShowModal();
}

void PageView::showStrokeViewer(int stroke)
{
    releaseDrag();
    // The index must not be negative, as the cast would turn it into a huge number.
    host_.viewStroke(static_cast<std::size_t>(stroke));
}

void PageView::showResultAt(Point p)
{
    host_.showResultOf(p);
}

// A point on a result selects its tree item only if a stroke lies within the tolerance and the
// tree lists the current page; failing that, the tree selection stays. A point outside the results
// clears the selection and takes the focus.
void PageView::selectResultAt(Point p, double tolerance)
{
    RecognitionTree* tree = host_.resultTree();
    const Page& page = host_.currentPage();
    if (const RecognitionResult* result = recognitionOf(page).resultAt(p)) {
        const int stroke = page.strokes.hitTest(p, tolerance);
        if (stroke >= 0 && tree && host_.resultTreeListsCurrentPage()) {
            // The trees count strokes inside each input unit of the result's
            // ink, which starts at its field's first stroke, not at the page's.
            const RecognitionResult::InkPlace inResult =
                result->inkPlaceOf(page.strokes[static_cast<std::size_t>(stroke)]);
            // The tree wants an index while resultAt gives a pointer, so the list is searched for
            // the same object.
            long resultIndex = 0;
            while (static_cast<std::size_t>(resultIndex) < recognitionOf(page).resultCount()
                   && recognitionOf(page).result(static_cast<std::size_t>(resultIndex)) != result)
                ++resultIndex;
            // A negative stroke means it has no place in the result's ink, and the page's own
            // stroke number is used instead.
            if (inResult.stroke >= 0)
                tree->selectItemAtInk(resultIndex, inResult.unit, inResult.stroke);
            else
                tree->selectItemAtStroke(resultIndex, stroke);
            // The selected result affects the drawing order but is not part of KeptContent, so the
            // kept page has to be dropped explicitly.
            Refresh(false);
        }
        return;
    }
    if (tree)
        tree->UnselectAll();
    SetFocus();
}

void PageView::addResourcesToActiveBox(const ActiveBox& box)
{
    releaseDrag();
    host_.addResourcesTo(box);
}

// Marks each stroke that has points, selected ones included, with a green disc at its start and a
// red diamond at its end.
void PageView::drawDirectionMarks(PagePainter& painter, int first, int end)
{
    const Page& page = host_.currentPage();
    const ViewTransform& t = viewport_.transform;
    wxDC& dc = painter.dc();
    painter.clearPen();
    const int count = static_cast<int>(page.strokes.size());
    for (int j = std::max(first, 0); j < end && j < count; ++j) {
        const Stroke& stroke = page.strokes[j];
        if (stroke.empty())
            continue;
        const DevicePoint start = t.toDevicePoint(stroke.front());
        const DevicePoint last = t.toDevicePoint(stroke.back());
        dc.SetBrush(wxBrush(wxColour(0, 100, 0)));
        dc.DrawEllipse(start.x - 3, start.y - 3, 8, 8);
        dc.SetBrush(wxBrush(wxColour(150, 0, 0)));
        // An end at (100, 50) gives the corners (100, 47), (103, 50), (100, 53) and (97, 50).
        const wxPoint diamond[] = {{last.x, last.y - 3}, {last.x + 3, last.y}, {last.x, last.y + 3}, {last.x - 3, last.y}};
        dc.DrawPolygon(4, diamond, 0, 0, wxODDEVEN_RULE);
        dc.SetBrush(*wxBLACK_BRUSH);
        // Numbers start at 1, so stroke index 0 is labelled 1.
        dc.DrawText(wxString::Format("%d", j + 1), start.x, start.y);
    }
}

} // namespace quillane
