// The progress of a batch conversion in a dialog with an abort button; an
// abort is confirmed by a question before the conversion stops.
#pragma once

#include "dialogs/conversion/batch_conversion.h"

#include <wx/progdlg.h>

namespace quillane {

class ConversionProgressDialog : public ConversionProgress {
public:
    explicit ConversionProgressDialog(std::size_t fileCount);

    bool proceed(std::size_t index, const std::wstring& message) override;
    wxProgressDialog& dialog() { return dialog_; }

private:
    wxProgressDialog dialog_;
};

} // namespace quillane
