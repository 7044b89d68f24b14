// The edits of the page's layout lines, as the page view's layout tools and
// the Edit menu on the "Layout" tab ask for them.
#pragma once

#include "app/edit/edit_history.h"
#include "app/edit/edit_target.h"
#include "recognition/layout_values.h"

#include <string>
#include <vector>

namespace quillane {

class Script;

class LayoutEditor {
public:
    LayoutEditor(EditTarget& target, EditHistory& history);

    // These show the "Layout" tab first.
    void addActiveBox(const ActiveBox& box);
    void pasteActiveBox(const ActiveBox& box);
    void moveActiveBox(const ActiveBox& oldBox, const FloatBox& newBox);
    void moveGuideBox(const GuideBox& oldBox, const GuideBox& newBox);
    void addGuideBox(const ActiveBox& activeBox, const GuideBox& guideBox);
    void addGuideLines(const ActiveBox& activeBox, int baseline, int height);

    // Whether the command was kept.
    bool removeActiveBox(const ActiveBox& box);
    bool removeGuideBox(const GuideBox& box);
    bool addResourceToActiveBox(const ActiveBox& box, const std::wstring& resourceLine);
    // Takes the script's lines over as the page's new script.
    bool editScript(Script& script);
    void removeAllLayout();

    // The page view's current active box: copied for Paste, moved by a
    // nudge, removed with its guide box by Delete. A nudge reads the box
    // from the page's lines each time, so that its guides go along.
    void copyCurrentActiveBox();
    // Pastes the copied box, when there is one.
    bool pasteCopiedActiveBox();
    void moveCurrentActiveBoxBy(float dx, float dy);
    void deleteSelectedBoxes();

    // Per box: "StartInputUnit CHAR", the box's line and its guide boxes'
    // lines, at the end of the page's script, as one undoable edit: the
    // layout commands exchange whole scripts, so an edit outside the history
    // would be lost by the next undo.
    void appendBoxedFields(const std::vector<ActiveBox>& boxes);

private:
    void submitOnLayoutTab(wxCommand* command);
    // The box as the page's lines hold it, with its guides; as given when
    // the lines do not hold it.
    ActiveBox onPage(const ActiveBox& box);

    EditTarget& target_;
    EditHistory& history_;
};

} // namespace quillane
