/*
 * Turns the layout tools' requests into layout commands for the edit history, and reads boxes back
 * from the page's script so that their guides go along. Adding, pasting and moving show the
 * "Layout" tab before the command is submitted, while removals, resource lines and script edits go
 * to the history directly. The current and copied boxes live in the target's layout state.
 * Commands change that state as they run, so a box needed across a submit is copied out first and
 * the state is read again afterwards.
 */
#include "app/edit/layout_editor.h"

#include "app/edit/layout_commands.h"
#include "app/edit/layout_edit_state.h"
#include "app/edit/layout_lines.h"
#include "document/document.h"

namespace quillane {

LayoutEditor::LayoutEditor(EditTarget& target, EditHistory& history) : target_(target), history_(history)
{
}

void LayoutEditor::submitOnLayoutTab(wxCommand* command)
{
    // The tab changes before the command is submitted, and the title is renewed for that change
    // and again after the submit, whether or not the command was kept.
    if (target_.selectedTab() != FrameTab::Layout) {
        target_.selectTab(FrameTab::Layout);
        target_.updateTitle();
    }
    history_.submit(command);
    target_.updateTitle();
}

void LayoutEditor::addActiveBox(const ActiveBox& box)
{
    submitOnLayoutTab(new AddActiveBoxCommand(target_, box.box()));
}

void LayoutEditor::pasteActiveBox(const ActiveBox& box)
{
    submitOnLayoutTab(new PasteActiveBoxCommand(target_, box));
}

void LayoutEditor::moveActiveBox(const ActiveBox& oldBox, const FloatBox& newBox)
{
    submitOnLayoutTab(new MoveActiveBoxCommand(target_, oldBox, newBox));
}

void LayoutEditor::moveGuideBox(const GuideBox& oldBox, const GuideBox& newBox)
{
    submitOnLayoutTab(new MoveGuideBoxCommand(target_, oldBox.box(), newBox.box()));
}

void LayoutEditor::addGuideBox(const ActiveBox& activeBox, const GuideBox& guideBox)
{
    submitOnLayoutTab(new AddGuideBoxCommand(target_, activeBox, guideBox));
}

void LayoutEditor::addGuideLines(const ActiveBox& activeBox, int baseline, int height)
{
    submitOnLayoutTab(new AddGuideLineCommand(target_, activeBox.box(), baseline, height));
}

bool LayoutEditor::removeActiveBox(const ActiveBox& box)
{
    return history_.submit(new RemoveActiveBoxCommand(target_, box));
}

bool LayoutEditor::removeGuideBox(const GuideBox& box)
{
    return history_.submit(new RemoveGuideBoxCommand(target_, box.box()));
}

bool LayoutEditor::addResourceToActiveBox(const ActiveBox& box, const std::wstring& resourceLine)
{
    return history_.submit(new AddResourceToActiveBoxCommand(target_, box.box(), resourceLine));
}

bool LayoutEditor::editScript(Script& script)
{
    return history_.submit(new EditScriptCommand(target_, script));
}

void LayoutEditor::removeAllLayout()
{
    history_.submit(new RemoveAllLayoutCommand(target_));
}

ActiveBox LayoutEditor::onPage(const ActiveBox& box)
{
    // The exact lookup accepts only a box whose line would read the same, not one that merely
    // overlaps.
    ActiveBox found = activeBoxInScript(target_.currentPage().script, box.box(), true);
    return found.isUnset() ? box : found;
}

void LayoutEditor::copyCurrentActiveBox()
{
    LayoutEditState& state = target_.layoutEdit();
    // Overlap is enough here: the first box in script order that overlaps the current one is
    // copied. Without one the copied box becomes unset, and a later paste does nothing.
    state.copiedActiveBox = activeBoxInScript(target_.currentPage().script, state.currentActiveBox.box(), false);
}

bool LayoutEditor::pasteCopiedActiveBox()
{
    // A copy and not a reference, because the paste command writes a new box into copiedActiveBox
    // when it runs.
    const ActiveBox copied = target_.layoutEdit().copiedActiveBox;
    if (copied.isUnset())
        return false;
    pasteActiveBox(copied);
    return true;
}

void LayoutEditor::moveCurrentActiveBoxBy(float dx, float dy)
{
    // Copied out, since the move command unsets the view's current box. A nudge by zero ends here
    // and adds no command to the history.
    const ActiveBox current = target_.layoutEdit().currentActiveBox;
    if (current.isUnset() || (dx == 0.0f && dy == 0.0f))
        return;
    const ActiveBox box = onPage(current);
    FloatBox moved = box.box();
    moved.translate({dx, dy});
    moveActiveBox(box, moved);
    ActiveBox& now = target_.layoutEdit().currentActiveBox;
    // The move left the current box unset, so it is read back at its new place, guides included. A
    // box at 10, 20 nudged by 1, 0 is looked up at 11, 20. Marking it selected lets Delete act on
    // it afterwards.
    now = onPage(ActiveBox(moved.x, moved.y, moved.width, moved.height));
    now.viewFlags.selected = true;
}

void LayoutEditor::deleteSelectedBoxes()
{
    LayoutEditState& state = target_.layoutEdit();
    if (state.currentActiveBox.viewFlags.selected) {
        // The flags go first, so that a further Delete does not act on the same box again.
        state.currentActiveBox.viewFlags = {};
        // With its guides as the page holds them: left behind, they would
        // join the box above.
        removeActiveBox(onPage(state.currentActiveBox));
    }
    // With both boxes selected, two commands are submitted, one for each.
    if (state.currentGuideBox.viewFlags.selected) {
        state.currentGuideBox.viewFlags = {};
        removeGuideBox(state.currentGuideBox);
    }
}

void LayoutEditor::appendBoxedFields(const std::vector<ActiveBox>& boxes)
{
    // An empty list would submit a command that adds no lines.
    if (!boxes.empty())
        submitOnLayoutTab(new AddBoxedFieldsCommand(target_, boxes));
}

} // namespace quillane
