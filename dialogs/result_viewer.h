// A recognition result as read-only text, all of it selected so that it is
// copied at once.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxTextCtrl;
class wxWindow;

namespace quillane {

// The text of a result in a read-only rich text control named "text", lines
// scrolling sideways instead of wrapping, in the font of that point size and
// face, the caret at the start; what the kinds' own viewers show.
wxTextCtrl* createResultTextCtrl(wxWindow* parent, const std::wstring& text, int fontSize,
                                 const std::wstring& faceName);

class ResultViewer : public wxDialog {
public:
    // Lines wrap only when the setting "WrapLinesInRecognitionTextEditor" is
    // on; otherwise the text scrolls sideways.
    ResultViewer(wxWindow* parent, const std::wstring& title, const std::wstring& text, int fontSize,
                 const std::wstring& fontFace);
};

} // namespace quillane
