// The strokes of a text line with the four guide lines estimated from them;
// the turns of the pen can be marked and the line straightened.
#pragma once

#include "document/guide_lines.h"
#include "document/stroke_list.h"
#include "document/view_transform.h"

#include <wx/dialog.h>
#include <wx/window.h>

class wxDC;

namespace quillane {

class GuideLinesScreen : public wxWindow {
public:
    // Copies the strokes and estimates their lines.
    GuideLinesScreen(wxWindow* parent, const StrokeList& strokes);

    void setShowExtrema(bool show);
    // Turns the strokes so that the lines become horizontal.
    void horizontalize();
    void fitView();
    void draw(wxDC& dc) const;

    const GuideLineEstimate& estimate() const { return estimate_; }
    const StrokeList& strokes() const { return strokes_; }
    const StrokeTurns& turns() const { return turns_; }
    const ViewTransform& transform() const { return transform_; }
    bool showsExtrema() const { return showExtrema_; }

private:
    void onPaint(wxPaintEvent& event);

    StrokeList strokes_;
    GuideLineEstimate estimate_;
    FloatBox box_;
    ViewTransform transform_;
    StrokeTurns turns_;
    bool showExtrema_ = false;
};

class GuideLinesViewer : public wxDialog {
public:
    GuideLinesViewer(wxWindow* parent, const StrokeList& strokes);

    GuideLinesScreen* screen() const { return screen_; }

private:
    GuideLinesScreen* screen_;
};

} // namespace quillane
