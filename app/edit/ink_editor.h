// The ink selection of the current page and the edits of its strokes, as the
// page view's tools, the Edit menu and the command line ask for them.
#pragma once

#include "app/edit/edit_history.h"
#include "app/edit/edit_target.h"
#include "app/edit/ink_selection.h"

#include <string>
#include <string_view>

namespace quillane {

class InkEditor {
public:
    InkEditor(EditTarget& target, EditHistory& history, InkSelection& selection);

    const InkSelection& selection() const { return selection_; }
    void clearSelection() { selection_.clear(); }
    void selectStroke(std::size_t index);
    // The strokes the time line shows.
    void selectAll();
    void updateSelectionBox();
    // Every stroke of the page flipped, whatever the time line shows.
    void invertSelection();

    // After the strokes the time line shows; the time line then shows it.
    void insertStroke(const Stroke& stroke);
    // The pasted strokes become the selection.
    bool pasteInk(const StrokeList& strokes);
    bool makeSpace(float startY, float endY);
    bool makeWordSpace(Point start, float endX);
    bool eraseInk(const Stroke& path, float radius);
    bool moveSelection(float dx, float dy);
    bool resizeSelection(Point origin, float sx, float sy);
    // The selected strokes go, in one step even when none is selected.
    void removeSelection();
    void unskew();

    // The selected strokes as the clipboard holds them.
    std::string copyText() const;
    // Pastes the strokes of a clipboard text; any other text changes nothing.
    bool pasteText(std::string_view text);

private:
    const StrokeList& strokes();
    SelectionBits selectionBits() { return selection_.bitsFor(strokes()); }

    EditTarget& target_;
    EditHistory& history_;
    InkSelection& selection_;
};

} // namespace quillane
