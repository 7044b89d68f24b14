// A recognition result as read-only text, all of it selected so that it is
// copied at once.
#pragma once

#include <wx/dialog.h>

#include <string>

namespace quillane {

class ResultViewer : public wxDialog {
public:
    // Lines wrap only when the setting "WrapLinesInRecognitionTextEditor" is
    // on; otherwise the text scrolls sideways.
    ResultViewer(wxWindow* parent, const std::wstring& title, const std::wstring& text, int fontSize,
                 const std::wstring& fontFace);
};

} // namespace quillane
