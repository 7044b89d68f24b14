/*
 * Wraps the command processor so that a successful submit, undo or redo also updates the window.
 * Undo and redo share one closing step, which they skip when the processor reports failure.
 */
#include "app/edit/edit_history.h"

#include "app/core/frame_texts.h"

namespace quillane {

EditHistory::EditHistory(EditTarget& target, wxCommandProcessor& processor, InkSelection& selection)
    : target_(target), processor_(processor), selection_(selection)
{
}

bool EditHistory::submit(wxCommand* command)
{
    if (!processor_.Submit(command, true))
        return false;
    target_.setModified(true);
    return true;
}

void EditHistory::undo()
{
    // Undo steps the processor back to the previous command, so the name has to be read first;
    // after a redo the current command is the one just redone.
    const wxCommand* command = processor_.GetCurrentCommand();
    const std::wstring name = command ? command->GetName().ToStdWstring() : std::wstring();
    if (!processor_.Undo())
        return;
    afterStep(undoneText(name));
}

void EditHistory::redo()
{
    if (!processor_.Redo())
        return;
    const wxCommand* command = processor_.GetCurrentCommand();
    afterStep(redoneText(command ? command->GetName().ToStdWstring() : std::wstring()));
}

void EditHistory::afterStep(const std::wstring& status)
{
    target_.showStatus(status);
    target_.setModified(true);
    // The selection marks strokes by index, and a step may have shifted those indices.
    selection_.clear();
    target_.updateTitle();
}

void EditHistory::forget()
{
    processor_.ClearCommands();
    selection_.clear();
}

} // namespace quillane
