/*
 * Routes the Edit operations to the ink or the layout editor by the selected tab, with both
 * sharing one undo history. After clearing or a page command the ink selection is dropped before
 * the title update, since its marks refer to strokes that may be gone.
 */
#include "app/edit/frame_editor.h"

#include "app/edit/page_commands.h"

namespace quillane {

FrameEditor::FrameEditor(EditTarget& target, wxCommandProcessor& processor)
    : target_(target), history_(target, processor, selection_), ink_(target, history_, selection_),
      layout_(target, history_)
{
}

void FrameEditor::moveSelection(float dx, float dy)
{
    switch (target_.selectedTab()) {
    case FrameTab::InkEdition: ink_.moveSelection(dx, dy); break;
    case FrameTab::Layout: layout_.moveCurrentActiveBoxBy(dx, dy); break;
    case FrameTab::Recognition: break;
    }
}

void FrameEditor::clear()
{
    if (target_.selectedTab() == FrameTab::Layout)
        layout_.deleteSelectedBoxes();
    else
        ink_.removeSelection();
    selection_.clear();
    target_.updateTitle();
}

void FrameEditor::clearAll()
{
    // This may switch from Recognition to Ink Edition, so the tab is read only afterwards.
    onSelectAll();
    if (target_.selectedTab() != FrameTab::Layout) {
        clear();
        return;
    }
    layout_.removeAllLayout();
    selection_.clear();
    target_.updateTitle();
}

void FrameEditor::onSelectAll()
{
    if (target_.selectedTab() == FrameTab::Layout)
        return;
    if (target_.selectedTab() == FrameTab::Recognition) {
        // Invalidating must precede the tab change: the recorded length of -1 matches no real
        // count, so the sync during selectTab moves the position to the end and all strokes are
        // shown.
        target_.timeLine().invalidate(FrameTab::InkEdition);
        target_.selectTab(FrameTab::InkEdition);
    }
    ink_.selectAll();
    target_.refreshView();
}

bool FrameEditor::insertNewPage()
{
    const bool kept = history_.submit(new InsertNewPageCommand(target_));
    // The history takes ownership of the new command, also when it is refused and deleted.
    afterPageCommand();
    return kept;
}

bool FrameEditor::deletePage()
{
    const bool kept = history_.submit(new DeletePageCommand(target_));
    afterPageCommand();
    return kept;
}

void FrameEditor::afterPageCommand()
{
    selection_.clear();
    target_.updateTitle();
}

} // namespace quillane
