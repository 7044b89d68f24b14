// The main window's editing: its undo history, its ink selection, the ink
// and layout edits, and the Edit menu operations that act by the selected
// tab ("Layout": the page view's boxes; "Ink Edition": the ink selection;
// "Recognition": mostly nothing). The window keeps one and delegates to it.
#pragma once

#include "app/edit/edit_history.h"
#include "app/edit/edit_target.h"
#include "app/edit/ink_editor.h"
#include "app/edit/ink_selection.h"
#include "app/edit/layout_editor.h"

namespace quillane {

class FrameEditor {
public:
    FrameEditor(EditTarget& target, wxCommandProcessor& processor);
    FrameEditor(const FrameEditor&) = delete;
    FrameEditor& operator=(const FrameEditor&) = delete;

    EditHistory& history() { return history_; }
    InkEditor& ink() { return ink_; }
    LayoutEditor& layout() { return layout_; }
    const InkSelection& selection() const { return selection_; }

    // Ink Edition: the selected strokes; Layout: the current active box.
    void moveSelection(float dx, float dy);
    // Layout: the selected boxes; elsewhere the selected strokes.
    void clear();
    // Select All first; then Layout: every box; elsewhere the strokes selected.
    void clearAll();
    // Nothing on Layout; from Recognition the "Ink Edition" tab is selected
    // with its time line at the end; then the strokes the time line shows.
    void onSelectAll();

    bool insertNewPage();
    bool deletePage();

private:
    void afterPageCommand();

    EditTarget& target_;
    InkSelection selection_;
    EditHistory history_;
    InkEditor ink_;
    LayoutEditor layout_;
};

} // namespace quillane
