// The batch format conversion page of the conversion dialog's notebook: a
// list of ink files, an output directory and a format, the output path of
// every input shown before anything is written, and the conversion.
#pragma once

#include "document/reader_registry.h"
#include "document/writer_registry.h"

#include <wx/panel.h>

#include <string>
#include <vector>

class wxButton;
class wxCommandEvent;
class wxListBox;
class wxUpdateUIEvent;

namespace quillane {

class ComboFieldEditor;
class DirectoryFieldEditor;
class FileListEditor;

class FormatConversionPage : public wxPanel {
public:
    explicit FormatConversionPage(wxWindow* parent);

    // One output path per input, in the input list's order.
    void updatePreview();
    void updateConvertButton(wxUpdateUIEvent& event);
    void convertFiles(wxCommandEvent& event);

    FileListEditor* inputList() const { return inputs_; }
    DirectoryFieldEditor* outputDirectory() const { return directory_; }
    ComboFieldEditor* formatChoice() const { return format_; }
    wxListBox* previewList() const { return preview_; }
    wxButton* convertButton() const { return convert_; }

private:
    std::vector<std::wstring> outputPaths() const;

    ReaderRegistry readers_;
    WriterRegistry writers_;
    FileListEditor* inputs_;
    DirectoryFieldEditor* directory_;
    ComboFieldEditor* format_;
    wxListBox* preview_;
    wxButton* convert_;
};

} // namespace quillane
