/*
 * Builds a page's changed layout lines ahead of time and swaps them with the page's own. A
 * constructor edits the copy of the lines that the base class took; Do and Undo then both come
 * down to the same exchange, so they have to alternate. Several commands also unset the view's
 * current boxes around the exchange, as these may no longer match a line, and pasting keeps the
 * view's copied box in step. Replacing the whole script works by the same swap, with lines taken
 * from the caller instead of a copy.
 */
#include "app/edit/layout_commands.h"

#include "app/edit/layout_edit_state.h"
#include "app/edit/layout_lines.h"
#include "document/document.h"
#include "document/number_text.h"
#include "recognition/extension_registry.h"
#include "recognition/recognition_field.h"

namespace quillane {

namespace {

// The line to insert right after the box's line, or at the end without one.
void insertAfterBoxLine(Script& script, const FloatBox& box, const ScriptLine& line)
{
    // The end check also keeps std::next from stepping past the end when the script does not hold
    // the box.
    const BoxBlock block = findBoxBlock(script, box);
    if (block.line == script.end())
        script.append(line);
    else
        script.insertBefore(std::next(block.line), line);
}

FloatBox shifted(const FloatBox& box, float dx, float dy, float dw = 0.0f, float dh = 0.0f)
{
    return FloatBox(box.x + dx, box.y + dy, box.width + dw, box.height + dh);
}

} // namespace

LayoutCommand::LayoutCommand(EditTarget& frame, const wxString& name) : QuillaneCommand(frame, name)
{
    // Without a page the prepared script stays empty.
    if (Page* p = page())
        preparedScript_ = p->script;
}

bool LayoutCommand::run(bool)
{
    return exchange();
}

bool LayoutCommand::exchange()
{
    Page* p = page();
    if (!p)
        return false;
    // The swap leaves the replaced lines in preparedScript_. After Do it holds the old lines,
    // after Undo the new ones again, so nothing has to be worked out a second time.
    p->script.swap(preparedScript_);
    showCommandPage(FrameTab::Layout);
    return true;
}

void LayoutCommand::clearCurrentActiveBox()
{
    frame_.layoutEdit().clearCurrentActiveBox();
    frame_.reapplyTool();
}

void LayoutCommand::clearCurrentGuideBox()
{
    frame_.layoutEdit().clearCurrentGuideBox();
    frame_.reapplyTool();
}

AddActiveBoxCommand::AddActiveBoxCommand(EditTarget& frame, const FloatBox& box)
    : LayoutCommand(frame, "Add Active Box")
{
    preparedScript_.append(ScriptLine::fromText(activeBoxLineText(box)));
}

bool AddActiveBoxCommand::run(bool)
{
    clearCurrentActiveBox();
    return exchange();
}

// The shift is kept as a whole number so that run can add it on Do and take the same amount off on
// Undo. A box 120.7 wide gets its copy 120 to the right.
PasteActiveBoxCommand::PasteActiveBoxCommand(EditTarget& frame, const ActiveBox& box)
    : LayoutCommand(frame, "Add Active Box"), kept_(box), shift_(saturatingTruncate(box.width))
{
    const float shift = static_cast<float>(shift_);
    preparedScript_.append(ScriptLine::fromText(activeBoxLineText(shifted(box.box(), shift, 0))));
    if (!box.guideBoxes.empty())
        preparedScript_.append(ScriptLine::fromText(guideBoxLineText(shifted(box.guideBoxes.front().box(), shift, 0))));
    // Guide lines are written with their values unchanged, since they hold no horizontal position.
    // One without a count, first baseline or gap has no line text and is left out.
    for (const GuideLine& guideLine : box.guideLines) {
        if (const std::optional<std::wstring> text = guideLinesLineText(guideLine))
            preparedScript_.append(ScriptLine::fromText(*text));
    }
}

bool PasteActiveBoxCommand::run(bool doing)
{
    // The exchange comes first, because the lookup below has to read the lines as they stand after
    // it.
    if (!exchange())
        return false;
    // kept_ follows the box that paste should go on from. With x 10 and width 50, Do moves it to
    // 60, where the lookup finds the copy; Undo takes it back to 10, where it finds the source
    // box. The lookup goes by overlap, and boxes that merely touch at 60 do not overlap.
    kept_.x += static_cast<float>(doing ? shift_ : -shift_);
    // The copy stays the box on the page, so that a further paste goes on.
    frame_.layoutEdit().copiedActiveBox = activeBoxInScript(page()->script, kept_.box(), false);
    if (!doing)
        clearCurrentActiveBox();
    return true;
}

MoveActiveBoxCommand::MoveActiveBoxCommand(EditTarget& frame, const ActiveBox& oldBox, const FloatBox& newBox)
    : LayoutCommand(frame, "Move Active Box")
{
    // The differences are taken in double and cut to whole units, and serve only the guides. When
    // x goes from 10 to 17.9, the box's line gets 17.9 while its guide box moves by 7. A change of
    // less than one unit leaves the guides where they are.
    const float dx = static_cast<float>(saturatingTruncate(double(newBox.x) - oldBox.x));
    const float dy = static_cast<float>(saturatingTruncate(double(newBox.y) - oldBox.y));
    const float dw = static_cast<float>(saturatingTruncate(double(newBox.width) - oldBox.width));
    const float dh = static_cast<float>(saturatingTruncate(double(newBox.height) - oldBox.height));
    // The box's line is replaced last: until then it marks the block.
    if (!oldBox.guideBoxes.empty()) {
        const FloatBox guide = oldBox.guideBoxes.front().box();
        const BoxBlock block = findBoxBlock(preparedScript_, oldBox.box());
        // Searching only the active box's block keeps an equal guide box of another active box
        // untouched. When the box's line is missing, the block spans the whole script.
        const Script::iterator line = findGuideBoxLine(block.first, block.last, guide);
        if (line != block.last)
            replaceArguments(*line, guideBoxLineText(shifted(guide, dx, dy, dw, dh)));
    }
    for (const GuideLine& guideLine : oldBox.guideLines) {
        // Only the first baseline moves; the count, the gap and the heights stay. The search below
        // uses the unmoved guide line, since that is what the script still holds.
        GuideLine moved = guideLine;
        moved.firstBaseline = guideLine.firstBaseline.value_or(0.0f) + dy;
        const std::optional<std::wstring> text = guideLinesLineText(moved);
        const BoxBlock block = findBoxBlock(preparedScript_, oldBox.box());
        const Script::iterator line = findGuideLinesLine(block.first, block.last, guideLine);
        if (text && line != block.last)
            replaceArguments(*line, *text);
    }
    const BoxBlock block = findBoxBlock(preparedScript_, oldBox.box());
    // The line takes the new box with its fractions, not the truncated differences.
    if (block.line != preparedScript_.end())
        replaceArguments(*block.line, activeBoxLineText(newBox));
}

bool MoveActiveBoxCommand::run(bool)
{
    clearCurrentActiveBox();
    return exchange();
}

RemoveActiveBoxCommand::RemoveActiveBoxCommand(EditTarget& frame, const ActiveBox& box)
    : LayoutCommand(frame, "Remove Active Box")
{
    removeActiveBoxLines(preparedScript_, box);
}

AddResourceToActiveBoxCommand::AddResourceToActiveBoxCommand(EditTarget& frame, const FloatBox& box,
                                                             const std::wstring& resourceLine)
    : LayoutCommand(frame, "Add Resource To Active Box")
{
    insertAfterBoxLine(preparedScript_, box, ScriptLine::fromText(resourceLine));
}

AddGuideBoxCommand::AddGuideBoxCommand(EditTarget& frame, const ActiveBox& activeBox, const GuideBox& guideBox)
    : LayoutCommand(frame, "Set Guide Box"), activeBox_(activeBox.box()), guideBox_(guideBox)
{
    insertAfterBoxLine(preparedScript_, activeBox_, ScriptLine::fromText(guideBoxLineText(guideBox.box())));
}

bool AddGuideBoxCommand::run(bool doing)
{
    // Do passes the guide box on to the view, and Undo unsets the view's current guide box, whose
    // line the exchange then takes away.
    if (doing) {
        // The view's current active box takes the guide box when it is still
        // the box this command was made for; the command keeps copies, as
        // the view's boxes go when the window is rebuilt.
        ActiveBox& current = frame_.layoutEdit().currentActiveBox;
        if (current.box() == activeBox_)
            current.addIfContained(guideBox_);
    } else {
        clearCurrentGuideBox();
    }
    return exchange();
}

MoveGuideBoxCommand::MoveGuideBoxCommand(EditTarget& frame, const FloatBox& oldBox, const FloatBox& newBox)
    : LayoutCommand(frame, "Move Guide Box")
{
    // No active box is given, so the whole script is searched and the first guide box line that
    // writes the same numbers is taken. Without a match the prepared lines stay equal to the
    // page's.
    const Script::iterator line = findGuideBoxLine(preparedScript_.begin(), preparedScript_.end(), oldBox);
    if (line != preparedScript_.end())
        replaceArguments(*line, guideBoxLineText(newBox));
}

bool MoveGuideBoxCommand::run(bool)
{
    clearCurrentGuideBox();
    return exchange();
}

RemoveGuideBoxCommand::RemoveGuideBoxCommand(EditTarget& frame, const FloatBox& guideBox)
    : LayoutCommand(frame, "Remove Guide Box")
{
    const Script::iterator line = findGuideBoxLine(preparedScript_.begin(), preparedScript_.end(), guideBox);
    // The check matters: the end iterator names no line and must not be erased.
    if (line != preparedScript_.end())
        preparedScript_.lines.erase(line);
}

bool RemoveGuideBoxCommand::run(bool)
{
    clearCurrentGuideBox();
    return exchange();
}

AddGuideLineCommand::AddGuideLineCommand(EditTarget& frame, const FloatBox& activeBox, int baseline, int height)
    : LayoutCommand(frame, "Set Guide Line")
{
    GuideLine guideLine;
    guideLine.count = 1;
    guideLine.firstBaseline = static_cast<float>(baseline);
    guideLine.gap = 0.0f;
    guideLine.toMid = static_cast<float>(height);
    // guideLinesLineText gives a text here because count, first baseline and gap are all set
    // above. A baseline of 40 and a height of 12 write "SetGuideLines 1 40 0 12"; the unset values
    // after toMid are left off.
    const ScriptLine line = ScriptLine::fromText(*guideLinesLineText(guideLine));
    const BoxBlock block = findBoxBlock(preparedScript_, activeBox);
    if (block.line == preparedScript_.end()) {
        preparedScript_.append(line);
        return;
    }
    // Steps over the guides already below the box, so the new line becomes the last of them. The
    // first line of another kind, such as a resource, ends the run.
    Script::iterator at = std::next(block.line);
    while (at != preparedScript_.end() && (at->isCommand(L"setguidebox") || at->isCommand(L"setguidelines")))
        ++at;
    preparedScript_.insertBefore(at, line);
}

AddBoxedFieldsCommand::AddBoxedFieldsCommand(EditTarget& frame, const std::vector<ActiveBox>& boxes)
    : LayoutCommand(frame, "Add Contiguous Boxed Fields")
{
    for (const ActiveBox& box : boxes) {
        preparedScript_.append(ScriptLine(L"StartInputUnit", L"CHAR"));
        preparedScript_.append(ScriptLine::fromText(activeBoxLineText(box.box())));
        // Here all guide boxes are written, where a pasted box takes only its first.
        for (const GuideBox& guideBox : box.guideBoxes)
            preparedScript_.append(ScriptLine::fromText(guideBoxLineText(guideBox.box())));
    }
}

RemoveAllLayoutCommand::RemoveAllLayoutCommand(EditTarget& frame) : LayoutCommand(frame, "Remove All Layout")
{
    const std::unique_ptr<RecognitionFieldList> fields = parseScriptWithActiveExtension(preparedScript_);
    if (!fields) {
        // No kind to read the fields: every layout line goes.
        preparedScript_.lines.remove_if([](const ScriptLine& line) {
            return line.isCommand(L"addactivebox") || line.isCommand(L"setguidebox")
                || line.isCommand(L"setguidelines");
        });
        return;
    }
    for (const std::unique_ptr<IRecognitionField>& field : *fields) {
        // Fields of another type give a null pointer and are passed over, so their lines stay.
        if (const auto* boxes = dynamic_cast<const RecognitionField*>(field.get())) {
            // Each box takes its first guide box and its guide lines along; other lines of its
            // block, such as resources, remain.
            for (const ActiveBox& box : boxes->activeBoxes())
                removeActiveBoxLines(preparedScript_, box);
        }
    }
}

bool RemoveAllLayoutCommand::run(bool)
{
    clearCurrentGuideBox();
    return exchange();
}

EditScriptCommand::EditScriptCommand(EditTarget& frame, Script& script) : QuillaneCommand(frame, "Edit script")
{
    script_.swap(script);
}

bool EditScriptCommand::exchange()
{
    Page* p = page();
    if (!p)
        return false;
    // The same swap serves Do and Undo: after Do, script_ holds the lines the page had, ready to
    // go back.
    p->script.swap(script_);
    showCommandPage(FrameTab::Layout);
    return true;
}

} // namespace quillane
