/*
 * Draws strokes with their four estimated guide lines, scaled to the window, beside two controls
 * that act on the drawing. The screen keeps its own strokes and what is derived from them:
 * estimate, bounding box, turns and view transform. Resizing renews the transform only;
 * straightening changes the strokes and then renews box and transform, in that order. Painting
 * reads this state through draw and changes nothing.
 */
#include "dialogs/guide_lines_viewer.h"

#include "dialogs/escape_closes.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include <vector>

namespace quillane {

namespace {

constexpr int kShowExtremaId = 0;
constexpr int kHorizontalizeId = 1;
constexpr int kInset = 8;

const wxColour kDarkRed(160, 0, 0);
const wxColour kGreen(0, 128, 0);

// Two 5-pixel arms from the point, rising (tops) or falling (bottoms).
void drawMarks(wxDC& dc, const ViewTransform& t, const std::vector<Point>& points, int rise)
{
    // Device y grows downwards, so a rise of -1 puts the outer ends above the point: for (100, 50)
    // the arms run from (95, 45) to (100, 50) and on to (105, 45).
    for (const Point& p : points) {
        const DevicePoint d = t.toDevicePoint(p);
        dc.DrawLine(d.x - 5, d.y + rise * 5, d.x, d.y);
        dc.DrawLine(d.x, d.y, d.x + 5, d.y + rise * 5);
    }
}

} // namespace

// Members are initialised in the order of their declaration; strokes_ comes first because the
// estimate, the box and the turns are computed from this copy.
GuideLinesScreen::GuideLinesScreen(wxWindow* parent, const StrokeList& strokes)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxFULL_REPAINT_ON_RESIZE, "panel"),
      strokes_(strokes),
      estimate_(estimateGuideLines(strokes_)),
      box_(strokes_.boundingBox()),
      turns_(displayedTurns(strokes_))
{
    // The buffered paint context requires this style; the background is then cleared in onPaint
    // and not by the system beforehand.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // No Refresh is needed here: the full-repaint style already invalidates the whole window
        // on a resize.
        fitView();
        event.Skip();
    });
    Bind(wxEVT_PAINT, &GuideLinesScreen::onPaint, this);
}

void GuideLinesScreen::setShowExtrema(bool show)
{
    showExtrema_ = show;
    Refresh();
}

void GuideLinesScreen::horizontalize()
{
    // Strokes, turns and estimate are handed over together so that marks and guide lines keep
    // matching the strokes. The qualified name reaches the free function, which this method hides.
    quillane::horizontalize(strokes_, turns_, estimate_);
    // Turned strokes have another extent; fitting to the old box would place them wrongly.
    box_ = strokes_.boundingBox();
    fitView();
    Refresh();
}

void GuideLinesScreen::fitView()
{
    const wxSize size = GetClientSize();
    transform_.fitInside(box_, size.x, size.y, kInset);
}

void GuideLinesScreen::draw(wxDC& dc) const
{
    if (!box_.isUnset()) {
        const wxPenStyle styles[4] = {wxPENSTYLE_LONG_DASH, wxPENSTYLE_SOLID, wxPENSTYLE_SOLID, wxPENSTYLE_LONG_DASH};
        const double left = box_.x;
        const double right = static_cast<double>(box_.x) + box_.width;
        for (int k = 0; k < 4; ++k) {
            dc.SetPen(wxPen(k < 2 ? kDarkRed : kGreen, 1, styles[k]));
            // Positions are heights at x = 0: a slope of 0.1 and a position of 20 give y = 25 at x
            // = 50.
            const auto y = [&](double x) { return static_cast<float>(estimate_.slope * x + estimate_.positions[k]); };
            const DevicePoint a = transform_.toDevicePoint({static_cast<float>(left), y(left)});
            const DevicePoint b = transform_.toDevicePoint({static_cast<float>(right), y(right)});
            dc.DrawLine(a.x, a.y, b.x, b.y);
        }
    }
    dc.SetPen(wxPen(wxColour(0, 0, 200), 1, wxPENSTYLE_SOLID));
    for (const Stroke& stroke : strokes_) {
        // A single point has no segment to draw and would stay invisible. An empty stroke falls
        // through to the loop below, which then does nothing.
        if (stroke.size() == 1) {
            const DevicePoint d = transform_.toDevicePoint(stroke.front());
            dc.DrawPoint(d.x, d.y);
            continue;
        }
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            const DevicePoint a = transform_.toDevicePoint(stroke[i - 1]);
            const DevicePoint b = transform_.toDevicePoint(stroke[i]);
            dc.DrawLine(a.x, a.y, b.x, b.y);
        }
    }
    // Marks come last so that they lie on top of the strokes.
    if (showExtrema_) {
        dc.SetPen(wxPen(kGreen, 3, wxPENSTYLE_SOLID));
        drawMarks(dc, transform_, turns_.tops, -1);
        dc.SetPen(wxPen(kDarkRed, 3, wxPENSTYLE_SOLID));
        drawMarks(dc, transform_, turns_.bottoms, 1);
    }
}

void GuideLinesScreen::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    draw(dc);
}

GuideLinesViewer::GuideLinesViewer(wxWindow* parent, const StrokeList& strokes)
    : wxDialog(parent, wxID_ANY, "Guide Lines", wxDefaultPosition, wxSize(800, 600),
               wxDEFAULT_DIALOG_STYLE | wxMAXIMIZE_BOX | wxRESIZE_BORDER, "dialog"),
      screen_(new GuideLinesScreen(this, strokes))
{
    auto* showExtrema = new wxCheckBox(this, kShowExtremaId, "Show Extrema");
    auto* straighten = new wxButton(this, kHorizontalizeId, "Horizontalize");
    showExtrema->Bind(wxEVT_CHECKBOX,
                      [this](wxCommandEvent& event) { screen_->setShowExtrema(event.IsChecked()); });
    straighten->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { screen_->horizontalize(); });

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(showExtrema, 0, wxALL, 4);
    column->Add(straighten, 0, wxALL, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(screen_, 1, wxEXPAND | wxALL, 4);
    row->Add(column, 0, wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM, 4);
    SetSizer(row);
    Layout();
    closeOnEscape(*this);
}

} // namespace quillane
