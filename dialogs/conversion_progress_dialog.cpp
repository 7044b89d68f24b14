#include "dialogs/conversion_progress_dialog.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <climits>

namespace quillane {

ConversionProgressDialog::ConversionProgressDialog(std::size_t fileCount)
    : dialog_("Progress information", wxEmptyString, static_cast<int>(std::clamp<std::size_t>(fileCount, 1, INT_MAX)),
              nullptr, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE)
{
}

namespace {

// The dialog would grow with every longer path: the middle of the text gives
// way instead.
wxString shownMessage(const wxWindow& dialog, const std::wstring& message)
{
    constexpr int widest = 480;
    wxClientDC dc(const_cast<wxWindow*>(&dialog));
    dc.SetFont(dialog.GetFont());
    return wxControl::Ellipsize(wxString(message), dc, wxELLIPSIZE_MIDDLE, widest);
}

} // namespace

bool ConversionProgressDialog::proceed(std::size_t index, const std::wstring& text)
{
    const wxString message = shownMessage(dialog_, text);
    const int value = static_cast<int>(std::min<std::size_t>(index, dialog_.GetRange()));
    if (dialog_.Update(value, message))
        return true;
    if (wxMessageBox("Do you really want to cancel ?", "Progress dialog question", wxYES_NO | wxICON_QUESTION)
        == wxYES)
        return false;
    // A cancelled dialog ignored the update: show the file again.
    dialog_.Resume();
    dialog_.Update(value, message);
    return true;
}

} // namespace quillane
