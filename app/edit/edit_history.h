// The undo history of the main window: every edit goes in as one command,
// undo and redo report what they did in the status bar.
#pragma once

#include "app/edit/edit_target.h"
#include "app/edit/ink_selection.h"

#include <wx/cmdproc.h>

namespace quillane {

class EditHistory {
public:
    // The processor keeps the history without limit; the selection is
    // dropped after each undo and redo.
    EditHistory(EditTarget& target, wxCommandProcessor& processor, InkSelection& selection);

    // Takes the command: it is done and kept, and the document marked
    // modified, or it did nothing and is deleted (false).
    bool submit(wxCommand* command);
    // Nothing when there is nothing to undo or redo. Both mark the document
    // modified, also when it comes back to its saved state.
    void undo();
    void redo();
    // For a new or newly read document: its pages are not the commands'.
    void forget();

    wxCommandProcessor& processor() { return processor_; }

private:
    void afterStep(const std::wstring& status);

    EditTarget& target_;
    wxCommandProcessor& processor_;
    InkSelection& selection_;
};

} // namespace quillane
