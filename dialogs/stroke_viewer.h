// One stroke of a list at a time: drawn alone and fitted, its points as text
// and, in the title, its number, point count and length. The time-line tools
// walk the list.
#pragma once

#include "document/float_geometry.h"
#include "document/stroke_list.h"
#include "document/view_transform.h"

#include <wx/dialog.h>
#include <wx/window.h>

class wxDC;
class wxTextCtrl;
class wxUpdateUIEvent;

namespace quillane {

class StrokeScreen : public wxWindow {
public:
    StrokeScreen(wxWindow* parent, const Stroke& stroke);

    // Nothing for the stroke already on show.
    void setStroke(const Stroke& stroke);
    // Fits and centres the stroke in the window's current size.
    void fitView();
    // The lines between the points, a cross at every point but the first,
    // and a green dot at the first.
    void draw(wxDC& dc) const;
    const ViewTransform& transform() const { return transform_; }

private:
    void onSize(wxSizeEvent& event);
    void onPaint(wxPaintEvent& event);

    const Stroke* stroke_;
    FloatBox box_;
    ViewTransform transform_;

    wxDECLARE_EVENT_TABLE();
};

class StrokeViewer : public wxDialog {
public:
    // The list must outlive the dialog and stay as it is while it is open;
    // the start index is kept within it.
    StrokeViewer(wxWindow* parent, const StrokeList& strokes, std::size_t start);

    void showStroke(std::size_t index);
    std::size_t strokeIndex() const { return index_; }
    StrokeScreen* screen() const { return screen_; }

private:
    void onFirst(wxCommandEvent& event);
    void onPrevious(wxCommandEvent& event);
    void onNext(wxCommandEvent& event);
    void onLast(wxCommandEvent& event);
    void onUpdateFirst(wxUpdateUIEvent& event);
    void onUpdatePrevious(wxUpdateUIEvent& event);
    void onUpdateNext(wxUpdateUIEvent& event);
    void onUpdateLast(wxUpdateUIEvent& event);
    std::size_t lastIndex() const;

    const StrokeList& strokes_;
    std::size_t index_ = 0;
    StrokeScreen* screen_ = nullptr;
    wxTextCtrl* text_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

} // namespace quillane
