/*
 * Ties an undoable edit to the page that was current when the command was made, looking that page
 * up again by its index at each use.
 */
#include "app/edit/quillane_command.h"

#include "document/document.h"

namespace quillane {

QuillaneCommand::QuillaneCommand(EditTarget& frame, const wxString& name)
    : wxCommand(true, name), frame_(frame), pageIndex_(frame.currentPageIndex())
{
}

Page* QuillaneCommand::page()
{
    Document& document = frame_.document();
    // With three pages, index 2 gives a page and index 3 gives null.
    return pageIndex_ < document.pageCount() ? &document.page(pageIndex_) : nullptr;
}

void QuillaneCommand::showCommandPage(FrameTab tab)
{
    if (frame_.selectedTab() != tab)
        frame_.selectTab(tab);
    if (frame_.currentPageIndex() != pageIndex_)
        frame_.setCurrentPage(pageIndex_);
    frame_.syncTimeLine();
}

} // namespace quillane
