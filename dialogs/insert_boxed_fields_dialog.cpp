/*
 * Lets the user set up a grid of boxed fields with ten spin controls and shows it in a preview.
 * The table of parameters drives the construction: one pass creates the groups, labels and
 * controls, and grid reads the values back by the same positions. The boxes handed to the owner
 * are rebuilt by updateBoxes when a value changes, when the dialog is shown or hidden, and on OK.
 * The preview computes its own boxes from the controls at each paint, so it does not depend on
 * that stored result.
 */
#include "dialogs/insert_boxed_fields_dialog.h"

#include "dialogs/dialog_size.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace quillane {

namespace {

// One spin control: the title of its group box, its label, its range and its start value. Entries
// with the same group must be neighbours, since the constructor opens a new group box whenever the
// title changes.
struct Parameter {
    const char* group;
    const char* label;
    int minimum;
    int maximum;
    int initial;
};

// In the order of BoxedFieldsGrid's members.
constexpr Parameter kParameters[10] = {
    {"Grid size", "columns", 1, 30, 8},
    {"Grid size", "rows", 1, 30, 2},
    {"Guide boxes size", "width", 1, 1000, 50},
    {"Guide boxes size", "height", 1, 1000, 100},
    {"Margins within active boxes", "width", 0, 30, 10},
    {"Margins within active boxes", "height", 0, 30, 10},
    {"Spacing between boxes", "width", 0, 30, 0},
    {"Spacing between boxes", "height", 0, 30, 0},
    {"Initial position", "x", 0, 10000, 0},
    {"Initial position", "y", 0, 10000, 0},
};

wxRect toRect(const IntRect& r)
{
    return wxRect(r.x, r.y, r.width, r.height);
}

} // namespace

InsertBoxedFieldsDialog::InsertBoxedFieldsDialog(wxWindow* parent, const wxString& title, const wxPoint&,
                                                 const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* previewBox = new wxStaticBoxSizer(wxVERTICAL, this, "Preview");
    preview_ = new wxPanel(previewBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER);
    preview_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    preview_->SetBackgroundColour(*wxWHITE);
    // The platform's spin controls are taller than the size given allows
    // for: without a height of its own the preview would be squeezed flat.
    preview_->SetMinSize(wxSize(-1, 180));
    // Drawing outside a paint event does not last on every platform, and a
    // preview that went blank when uncovered would show nothing.
    preview_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(preview_);
        drawPreview(dc);
    });
    preview_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // The drawing is scaled to the panel, so a new size makes all of it outdated, not just the
        // uncovered strip.
        preview_->Refresh();
        event.Skip();
    });
    previewBox->Add(preview_, 1, wxEXPAND | wxALL, 5);
    top->Add(previewBox, 1, wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* group = nullptr;
    wxFlexGridSizer* rows = nullptr;
    for (std::size_t i = 0; i < spins_.size(); ++i) {
        const Parameter& p = kParameters[i];
        // Entry 0 opens "Grid size", entry 1 finds that title in place and adds its row there,
        // entry 2 opens "Guide boxes size". The ten entries thus make five groups of two rows.
        if (group == nullptr || group->GetStaticBox()->GetLabel() != p.group) {
            group = new wxStaticBoxSizer(wxVERTICAL, this, p.group);
            rows = new wxFlexGridSizer(2, 0, 0);
            rows->AddGrowableCol(1);
            group->Add(rows, 0, wxEXPAND);
            top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
        }
        wxWindow* box = group->GetStaticBox();
        rows->Add(new wxStaticText(box, wxID_ANY, p.label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        spins_[i] = new wxSpinCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                   p.minimum, p.maximum, p.initial, "wxSpinCtrl");
        rows->Add(spins_[i], 0, wxALIGN_RIGHT | wxALL, 5);
        spins_[i]->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { updateBoxes(); });
    }
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            // Takes in values for which no spin event has arrived. The skip afterwards lets the
            // dialog's own OK handling run; without it the dialog would stay open.
            updateBoxes();
            event.Skip();
        },
        wxID_OK);
    SetSizer(top);
    // Must come after SetSizer: the preview's minimum height counts only through the sizer.
    fitAround(*this, size);
}

BoxedFieldsGrid InsertBoxedFieldsDialog::grid() const
{
    BoxedFieldsGrid g;
    // The order has to match kParameters: spins_[2] is built from the guide box width entry and is
    // written to guideWidth here. Moving an entry in one of the two lists alone would swap values
    // without any error.
    int* values[10] = {&g.columns,      &g.rows,          &g.guideWidth,   &g.guideHeight,   &g.marginWidth,
                       &g.marginHeight, &g.spacingWidth, &g.spacingHeight, &g.x,             &g.y};
    for (std::size_t i = 0; i < spins_.size(); ++i)
        *values[i] = spins_[i]->GetValue();
    return g;
}

void InsertBoxedFieldsDialog::updateBoxes()
{
    boxes_ = boxedFields(grid());
    preview_->Refresh();
}

bool InsertBoxedFieldsDialog::Show(bool show)
{
    // The base class result, whether the visibility changed, is passed on; the boxes are rebuilt
    // even if it did not. Until the first update boxes_ is empty, as the constructor does not fill
    // it.
    const bool changed = wxDialog::Show(show);
    updateBoxes();
    return changed;
}

void InsertBoxedFieldsDialog::drawPreview(wxDC& dc) const
{
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const BoxedFieldsGrid g = grid();
    const wxSize size = preview_->GetSize();
    const PreviewScale scale = previewScale(g, size.x, size.y);
    // Rectangles are drawn as outlines only; a filled one would cover what was drawn before it.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const wxPen dotted(*wxBLACK, 1, wxPENSTYLE_DOT);
    const wxPen solid(*wxBLACK, 1, wxPENSTYLE_SOLID);
    // Active boxes are dotted and their guide boxes solid. Each active box is drawn before its own
    // guide boxes, so that solid lines win where the two coincide.
    for (const ActiveBox& box : boxedFields(g)) {
        dc.SetPen(dotted);
        dc.DrawRectangle(toRect(previewRect(g, box, scale)));
        dc.SetPen(solid);
        for (const GuideBox& guide : box.guideBoxes)
            dc.DrawRectangle(toRect(previewRect(g, guide, scale)));
    }
}

} // namespace quillane
