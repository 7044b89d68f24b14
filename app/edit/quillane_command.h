// The base of the undoable edits: each command keeps the index of the page it
// was made on and always works on that page, whatever page is current, and
// then shows that page again in its tab.
#pragma once

#include "app/core/time_line.h"
#include "app/edit/edit_target.h"

#include <wx/cmdproc.h>

#include <cstddef>

namespace quillane {

class Page;

class QuillaneCommand : public wxCommand {
public:
    // The page is the frame's current page; the command can be undone.
    QuillaneCommand(EditTarget& frame, const wxString& name);

    std::size_t pageIndex() const { return pageIndex_; }

protected:
    // Null when the document no longer has the page; the command then does
    // nothing and reports failure.
    Page* page();
    // Selects the tab when another is selected, makes the command's page
    // current and re-synchronises the time line.
    void showCommandPage(FrameTab tab);

    EditTarget& frame_;
    std::size_t pageIndex_;
};

} // namespace quillane
