// The summary of a batch conversion that had failures: one line per failure
// in a box that scrolls, so that any number of them fits on the screen with
// the OK button, and every line can be selected and copied.
#pragma once

#include "dialogs/conversion/batch_conversion.h"

#include <wx/dialog.h>

class wxTextCtrl;
class wxWindow;

namespace quillane {

class ConversionSummaryDialog : public wxDialog {
public:
    ConversionSummaryDialog(wxWindow* parent, const SummaryMessage& message);

    wxTextCtrl* text() const { return text_; }

private:
    wxTextCtrl* text_ = nullptr;
};

// The dialog for failures, a message box otherwise.
void showConversionSummary(wxWindow* parent, const SummaryMessage& message);

} // namespace quillane
