/*
 * Turns requests for ink edits into commands handed to the edit history, and keeps the selection
 * in step with the strokes those commands change. Edits of selected strokes pass the command a
 * copy of the selection bits cut to the page's stroke count. Moving and resizing then measure the
 * selection box anew, unskewing clears the selection, and pasting replaces it with the pasted
 * strokes. Text from the clipboard is first read into strokes and then takes the same way as
 * pasted ink.
 */
#include "app/edit/ink_editor.h"

#include "app/core/clipboard_text.h"
#include "app/edit/ink_commands.h"
#include "document/document.h"

#include <algorithm>

namespace quillane {

InkEditor::InkEditor(EditTarget& target, EditHistory& history, InkSelection& selection)
    : target_(target), history_(history), selection_(selection)
{
}

const StrokeList& InkEditor::strokes()
{
    return target_.currentPage().strokes;
}

void InkEditor::selectStroke(std::size_t index)
{
    selection_.select(index, strokes());
}

void InkEditor::selectAll()
{
    // A negative time line position counts as zero: cast as it is, it would become a huge count
    // and select the whole page.
    selection_.selectFirst(static_cast<std::size_t>(std::max(target_.timeLinePosition(), 0)), strokes());
}

void InkEditor::updateSelectionBox()
{
    selection_.updateBox(strokes());
}

void InkEditor::invertSelection()
{
    selection_.invert(strokes());
}

void InkEditor::insertStroke(const Stroke& stroke)
{
    history_.submit(new InsertStrokeCommand(target_, stroke));
    target_.updateTitle();
}

bool InkEditor::pasteInk(const StrokeList& pasted)
{
    const bool kept = history_.submit(new PasteInkCommand(target_, pasted));
    if (kept) {
        const std::size_t end = static_cast<std::size_t>(std::max(target_.timeLinePosition(), 0));
        selection_.resetTo(end);
        // The pasted strokes are taken to be the last ones before the time line position, read
        // after the submit: with 3 pasted and the position at 10, strokes 7, 8 and 9 are selected.
        // The min keeps the unsigned subtraction from wrapping below zero.
        for (std::size_t i = end - std::min(end, pasted.size()); i < end; ++i)
            selection_.select(i, strokes());
    }
    target_.updateTitle();
    return kept;
}

bool InkEditor::makeSpace(float startY, float endY)
{
    return history_.submit(new MakeSpaceCommand(target_, startY, endY));
}

bool InkEditor::makeWordSpace(Point start, float endX)
{
    return history_.submit(new MakeWordSpaceCommand(target_, start, endX));
}

bool InkEditor::eraseInk(const Stroke& path, float radius)
{
    return history_.submit(new EraseInkCommand(target_, path, radius));
}

bool InkEditor::moveSelection(float dx, float dy)
{
    const bool kept = history_.submit(new MoveSelectionCommand(target_, selectionBits(), dx, dy));
    updateSelectionBox();
    return kept;
}

bool InkEditor::resizeSelection(Point origin, float sx, float sy)
{
    const bool kept = history_.submit(new ResizeSelectionCommand(target_, selectionBits(), origin, sx, sy));
    updateSelectionBox();
    return kept;
}

void InkEditor::removeSelection()
{
    history_.submit(new RemoveStrokesCommand(target_, selectionBits()));
}

void InkEditor::unskew()
{
    history_.submit(new UnskewStrokesCommand(target_, selectionBits()));
    selection_.clear();
    target_.updateTitle();
}

std::string InkEditor::copyText() const
{
    const StrokeList& page = target_.currentPage().strokes;
    StrokeList selected;
    // The indices ascend, so the copied strokes keep their order on the page.
    for (std::size_t i : selection_.indices(page.size()))
        selected.append(page[i]);
    return strokesClipboardText(selected);
}

bool InkEditor::pasteText(std::string_view text)
{
    const std::optional<StrokeList> pasted = readStrokesClipboardText(text);
    return pasted && pasteInk(*pasted);
}

} // namespace quillane
