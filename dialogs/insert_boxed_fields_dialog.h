// Lays out a grid of contiguous boxed fields: counts, guide box size,
// margins, spacing and position, with a preview stretched over its panel.
// The owner reads the boxes after the dialog ended with OK.
#pragma once

#include "recognition/boxed_fields.h"

#include <wx/dialog.h>

#include <array>
#include <vector>

class wxPanel;
class wxSpinCtrl;

namespace quillane {

class InsertBoxedFieldsDialog : public wxDialog {
public:
    // The position is not used: the dialog takes the toolkit's default.
    InsertBoxedFieldsDialog(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size);

    // Rebuilds the boxes from the current values and redraws the preview.
    void updateBoxes();
    // Keeps the boxes current whenever the dialog is shown or hidden.
    bool Show(bool show = true) override;

    const std::vector<ActiveBox>& boxes() const { return boxes_; }
    // The values of the controls, read afresh.
    BoxedFieldsGrid grid() const;
    // The controls in the order of BoxedFieldsGrid's members.
    const std::array<wxSpinCtrl*, 10>& spinControls() const { return spins_; }
    wxPanel* preview() const { return preview_; }

private:
    void drawPreview(wxDC& dc) const;

    std::array<wxSpinCtrl*, 10> spins_{};
    wxPanel* preview_ = nullptr;
    std::vector<ActiveBox> boxes_;
};

} // namespace quillane
