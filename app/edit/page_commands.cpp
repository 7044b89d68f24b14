/*
 * Inserts and removes whole pages as undoable steps. A successful insert moves the command's page
 * index on to the new page and its undo moves it back; a delete keeps the index, which undo needs
 * to restore the page in its place. Each successful step then makes a page current and
 * synchronises the time line.
 */
#include "app/edit/page_commands.h"

#include <algorithm>

namespace quillane {

namespace {

void showPage(EditTarget& frame, std::size_t index)
{
    frame.setCurrentPage(index);
    frame.syncTimeLine();
}

} // namespace

InsertNewPageCommand::InsertNewPageCommand(EditTarget& frame) : QuillaneCommand(frame, "Insert New Page")
{
}

bool InsertNewPageCommand::Do()
{
    Document& document = frame_.document();
    if (pageIndex_ >= document.pageCount())
        return false;
    document.insertPage(static_cast<int>(pageIndex_ + 1));
    ++pageIndex_;
    showPage(frame_, pageIndex_);
    return true;
}

bool InsertNewPageCommand::Undo()
{
    Document& document = frame_.document();
    if (pageIndex_ == 0 || pageIndex_ >= document.pageCount())
        return false;
    document.removePage(static_cast<int>(pageIndex_));
    --pageIndex_;
    showPage(frame_, pageIndex_);
    return true;
}

DeletePageCommand::DeletePageCommand(EditTarget& frame) : QuillaneCommand(frame, "Delete Page")
{
}

bool DeletePageCommand::Do()
{
    Document& document = frame_.document();
    if (document.pageCount() < 2 || pageIndex_ >= document.pageCount())
        return false;
    // Taken out before the page goes, or undo would have no content to put back.
    document.page(pageIndex_).swap(held_);
    document.removePage(static_cast<int>(pageIndex_));
    // Deleting the last of five pages, index 4, leaves four, so index 3 is shown.
    showPage(frame_, std::min(pageIndex_, document.pageCount() - 1));
    return true;
}

bool DeletePageCommand::Undo()
{
    Document& document = frame_.document();
    // An index equal to the count is valid: the deleted page was then the last.
    if (pageIndex_ > document.pageCount())
        return false;
    document.insertPage(static_cast<int>(pageIndex_));
    document.page(pageIndex_).swap(held_);
    showPage(frame_, pageIndex_);
    return true;
}

} // namespace quillane
