// Asks for a background image file and the page size it covers, in
// millimetres.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxFileDirPickerEvent;
class wxFilePickerCtrl;
class wxSpinCtrl;
class wxStaticText;

namespace quillane {

class LoadBackgroundDialog : public wxDialog {
public:
    // The position is not used.
    LoadBackgroundDialog(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size);

    // What was chosen when OK was pressed: empty and 0 before. The path is
    // kept even when the file is no image.
    const std::wstring& getImagePath() const { return imagePath_; }
    int getPageWidth() const { return pageWidth_; }
    int getPageHeight() const { return pageHeight_; }

private:
    void onFileChanged(wxFileDirPickerEvent& event);
    void onOk(wxCommandEvent& event);

    std::wstring imagePath_;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    wxFilePickerCtrl* picker_ = nullptr;
    wxSpinCtrl* width_ = nullptr;
    wxSpinCtrl* height_ = nullptr;
    wxStaticText* information_ = nullptr;
};

} // namespace quillane
