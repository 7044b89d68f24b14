/*
 * Draws one stroke of a list beside its coordinates and lets four tools step through the list.
 * Each tool event ends in showStroke, which sets the index, the screen, the title and the text
 * together, so they stay in step. The screen keeps a pointer to the stroke and a box computed from
 * it; size events refit that box into the window, and painting maps the points through the
 * resulting transform.
 */
#include "dialogs/stroke_viewer.h"

#include "dialogs/common/command_ids.h"
#include "dialogs/common/tool_pictures.h"
#include "dialogs/escape_closes.h"
#include "dialogs/time_tool_bar.h"
#include "document/number_text.h"

#include <wx/dcbuffer.h>
#include <wx/icon.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillane {

namespace {

// Shown while a list has no stroke, which its openers never give.
const Stroke kNoStroke;

// The box grows point by point; a stroke without points leaves it as constructed.
FloatBox strokeBox(const Stroke& stroke)
{
    FloatBox box;
    for (auto p = stroke.rbegin(); p != stroke.rend(); ++p)
        box.unite(*p);
    return box;
}

// The index must lie within the list. It counts from 0 but is shown from 1, so index 0 of three
// strokes reads "Stroke 1/3".
std::wstring strokeTitle(const StrokeList& strokes, std::size_t index)
{
    const Stroke& stroke = strokes[index];
    return L"Stroke " + std::to_wstring(index + 1) + L"/" + std::to_wstring(strokes.size()) + L" ("
        + std::to_wstring(stroke.size()) + L" points, length=" + formatGeneral(strokeLength(stroke)) + L")";
}

std::wstring pointsText(const Stroke& stroke)
{
    std::wstring text;
    for (const Point& p : stroke)
        text += formatNumber(p.x) + L"\t" + formatNumber(p.y) + L"\n";
    return text;
}

} // namespace

wxBEGIN_EVENT_TABLE(StrokeScreen, wxWindow)
    EVT_SIZE(StrokeScreen::onSize)
    EVT_PAINT(StrokeScreen::onPaint)
wxEND_EVENT_TABLE()

StrokeScreen::StrokeScreen(wxWindow* parent, const Stroke& stroke)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxFULL_REPAINT_ON_RESIZE, "panel"),
      stroke_(&stroke),
      box_(strokeBox(stroke))
{
    // wxAutoBufferedPaintDC needs this background style; onPaint clears the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
}

void StrokeScreen::setStroke(const Stroke& stroke)
{
    // Strokes are compared by address, not by content: a stroke changed in place would keep its
    // old box and fit.
    if (&stroke == stroke_)
        return;
    stroke_ = &stroke;
    // The box comes before fitView, which reads it.
    box_ = strokeBox(stroke);
    fitView();
    Refresh();
}

void StrokeScreen::fitView()
{
    const wxSize size = GetClientSize();
    transform_.fitInside(box_, size.x, size.y, 4);
}

// Three passes, later ones on top: lines, crosses, then the dot. A single point gives just the
// dot, since both loops start at 1, and an empty stroke draws nothing.
void StrokeScreen::draw(wxDC& dc) const
{
    const Stroke& stroke = *stroke_;
    std::vector<wxPoint> points;
    points.reserve(stroke.size());
    for (const Point& p : stroke) {
        const DevicePoint d = transform_.toDevicePoint(p);
        points.emplace_back(d.x, d.y);
    }
    dc.SetPen(wxPen(wxColour(0, 0, 160), 1, wxPENSTYLE_SOLID));
    for (std::size_t i = 1; i < points.size(); ++i)
        dc.DrawLine(points[i - 1], points[i]);
    dc.SetPen(wxPen(wxColour(160, 0, 0), 1, wxPENSTYLE_SOLID));
    for (std::size_t i = 1; i < points.size(); ++i) {
        // The toolkit leaves out a line's last pixel: each arm covers 7.
        const wxPoint& p = points[i];
        dc.DrawLine(p.x - 3, p.y, p.x + 4, p.y);
        dc.DrawLine(p.x, p.y - 3, p.x, p.y + 4);
    }
    if (!points.empty()) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(0, 100, 0), wxBRUSHSTYLE_SOLID));
        dc.DrawEllipse(points.front().x - 3, points.front().y - 3, 8, 8);
    }
}

void StrokeScreen::onSize(wxSizeEvent& event)
{
    // No Refresh is needed here, as the window style asks for a full repaint on each resize. Skip
    // lets the default size handling go on.
    fitView();
    event.Skip();
}

void StrokeScreen::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    draw(dc);
}

wxBEGIN_EVENT_TABLE(StrokeViewer, wxDialog)
    EVT_TOOL(ids::TimeLineBeginning, StrokeViewer::onFirst)
    EVT_TOOL(ids::TimeLineBackward, StrokeViewer::onPrevious)
    EVT_TOOL(ids::TimeLineForward, StrokeViewer::onNext)
    EVT_TOOL(ids::TimeLineEnd, StrokeViewer::onLast)
    EVT_UPDATE_UI(ids::TimeLineBeginning, StrokeViewer::onUpdateFirst)
    EVT_UPDATE_UI(ids::TimeLineBackward, StrokeViewer::onUpdatePrevious)
    EVT_UPDATE_UI(ids::TimeLineForward, StrokeViewer::onUpdateNext)
    EVT_UPDATE_UI(ids::TimeLineEnd, StrokeViewer::onUpdateLast)
wxEND_EVENT_TABLE()

StrokeViewer::StrokeViewer(wxWindow* parent, const StrokeList& strokes, std::size_t start)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(660, 550),
               wxDEFAULT_DIALOG_STYLE | wxMAXIMIZE_BOX | wxRESIZE_BORDER, "dialog"),
      strokes_(strokes),
      index_(std::min(start, lastIndex()))
{
    wxIcon icon;
    icon.CopyFromBitmap(toolPicture(ids::StrokeViewer));
    SetIcon(icon);
    screen_ = new StrokeScreen(this, strokes_.empty() ? kNoStroke : strokes_[index_]);
    text_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL | wxTE_DONTWRAP, wxDefaultValidator, "text");
    text_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "X             Y"), 0, wxLEFT, 4);
    column->Add(text_, 1, wxEXPAND);
    column->Add(new TimeToolBar(this), 0, wxLEFT | wxRIGHT, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(screen_, 1, wxEXPAND | wxALL, 4);
    row->Add(column, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 4);
    SetSizer(row);
    Layout();
    // The screen already holds this stroke, so setStroke returns at once and the call serves to
    // fill in the title and the text.
    if (!strokes_.empty())
        showStroke(index_);
    closeOnEscape(*this);
}

void StrokeViewer::showStroke(std::size_t index)
{
    // An index outside the list changes nothing, and the current stroke stays on show.
    if (index >= strokes_.size())
        return;
    index_ = index;
    screen_->setStroke(strokes_[index]);
    SetTitle(strokeTitle(strokes_, index));
    // ChangeValue, unlike SetValue, sends no text event.
    text_->ChangeValue(pointsText(strokes_[index]));
}

// Gives 0 for an empty list, where size() - 1 would wrap to a huge number. The constructor calls
// it while setting index_, which works because strokes_ is declared, and so bound, before index_.
std::size_t StrokeViewer::lastIndex() const
{
    return strokes_.empty() ? 0 : strokes_.size() - 1;
}

void StrokeViewer::onFirst(wxCommandEvent&)
{
    if (index_ != 0)
        showStroke(0);
}

void StrokeViewer::onPrevious(wxCommandEvent&)
{
    // The test also keeps the unsigned index from wrapping below 0.
    if (index_ > 0)
        showStroke(index_ - 1);
}

void StrokeViewer::onNext(wxCommandEvent&)
{
    if (index_ < lastIndex())
        showStroke(index_ + 1);
}

void StrokeViewer::onLast(wxCommandEvent&)
{
    if (index_ != lastIndex())
        showStroke(lastIndex());
}

// The four update handlers repeat the conditions of their command handlers, so a tool is enabled
// just when it would move. With one stroke or none, index and last index are both 0 and all four
// are disabled.
void StrokeViewer::onUpdateFirst(wxUpdateUIEvent& event)
{
    event.Enable(index_ != 0);
}

void StrokeViewer::onUpdatePrevious(wxUpdateUIEvent& event)
{
    event.Enable(index_ > 0);
}

void StrokeViewer::onUpdateNext(wxUpdateUIEvent& event)
{
    event.Enable(index_ < lastIndex());
}

void StrokeViewer::onUpdateLast(wxUpdateUIEvent& event)
{
    event.Enable(index_ != lastIndex());
}

} // namespace quillane
