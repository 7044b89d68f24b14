#include "app/gui/page_view.h"

#include "app/gui/image_files.h"
#include "app/gui/page_painter.h"
#include "app/gui/page_view_host.h"
#include "app/settings/settings.h"
#include "document/document.h"

#include <wx/dcbuffer.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>

namespace quillane {

namespace {

constexpr int kDarkInk = 0x0000A0;
constexpr int kPaleInk = 0xA0A0DD;
constexpr int kLayoutInk = 0x666666;
constexpr int kPageBorder = 0x505050;
// Anti-aliased and rendered ink reaches a little beyond its points.
constexpr int kInkReach = 8;

// Only one relayout runs at a time in the whole program: the size events its
// own changes cause are ignored.
bool relayoutRunning = false;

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
wxEND_EVENT_TABLE()

PageView::PageView(wxWindow* parent, PageViewHost& host)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "panel"),
      host_(host)
{
    // The paint handler covers the whole window itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    SetScrollRate(4, 4);
    SetCursor(cursors_[cursorForTool(tool_)]);
    viewport_.zoomFit = getZoomFit();
}

PageView::~PageView()
{
    quillane::setZoomFit(viewport_.zoomFit);
}

BackgroundArea PageView::backgroundArea() const
{
    return {background_.IsOk(), backgroundWidth_, backgroundHeight_};
}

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

void PageView::zoomAt(bool zoomIn, const wxPoint& point, double factor)
{
    const wxSize client = GetClientSize();
    host_.currentPage().fitBoxToContent();
    {
        const wxBusyCursor busy;
        viewport_.zoomAt(zoomIn, {point.x, point.y}, factor, client.x, client.y);
    }
    host_.updateTitle();
    Refresh();
    host_.showCursorPosition(viewport_.transform.toPage({point.x, point.y}));
}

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
    background_ = wxBitmap();
}

void PageView::setBackgroundSize(int width, int height)
{
    backgroundWidth_ = width;
    backgroundHeight_ = height;
}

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
    lastTimeLinePosition_ = t;
}

void PageView::onSize(wxSizeEvent& event)
{
    relayout();
    event.Skip();
}

void PageView::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DoPrepareDC(dc);
    renderTo(dc);
}

void PageView::renderTo(wxDC& dc)
{
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    Page& page = host_.currentPage();
    const ViewTransform& t = viewport_.transform;
    const int position = host_.timeLinePosition();
    const FrameTab tab = host_.selectedTab();
    {
        PagePainter painter(dc, t, getRenderInk());
        painter.drawBackground(background_, t.offsetX, t.offsetY, t.zoom, backgroundWidth_, backgroundHeight_);
        switch (tab) {
        case FrameTab::Layout:
            painter.setPen(kLayoutInk, 1, false);
            for (const Stroke& stroke : page.strokes) {
                if (!stroke.empty())
                    painter.drawPolyline(stroke.data(), stroke.size());
            }
            break;
        case FrameTab::InkEdition:
            drawStrokes(painter, 0, static_cast<int>(page.strokes.size()));
            break;
        case FrameTab::Recognition:
            break;
        }
    }
    if (tab != FrameTab::Recognition && getViewA4PageBorders()) {
        PagePainter border(dc, t, false);
        border.setPen(kPageBorder, 1, false);
        const Point a4[] = {{0, 0}, {2100, 0}, {2100, 2970}, {0, 2970}, {0, 0}};
        border.drawPolyline(a4, 5);
    }
    lastTimeLinePosition_ = position;
}

void PageView::drawStrokes(PagePainter& painter, int first, int end)
{
    const Page& page = host_.currentPage();
    const int t = host_.timeLinePosition();
    const int count = static_cast<int>(page.strokes.size());
    painter.setPen(first < t ? kDarkInk : kPaleInk, 1, false);
    for (int i = std::max(first, 0); i < end && i < count; ++i) {
        if (i == t)
            painter.setPen(kPaleInk, 1, false);
        const Stroke& stroke = page.strokes[i];
        // Selected strokes are drawn by the selection.
        if (stroke.empty() || host_.isStrokeSelected(static_cast<std::size_t>(i)))
            continue;
        painter.drawPolyline(stroke.data(), stroke.size());
    }
    if (getShowStrokesDirection())
        drawDirectionMarks(painter, first, end);
}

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
        const wxPoint diamond[] = {{last.x, last.y - 3}, {last.x + 3, last.y}, {last.x, last.y + 3}, {last.x - 3, last.y}};
        dc.DrawPolygon(4, diamond, 0, 0, wxODDEVEN_RULE);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawText(wxString::Format("%d", j + 1), start.x, start.y);
    }
}

} // namespace quillane
