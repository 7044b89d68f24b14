// The commands that change a page's layout lines: each prepares the page's
// new lines when it is made, and Do and Undo exchange them with the page's
// lines, so that undo and redo always restore exactly the lines the page had.
#pragma once

#include "app/edit/quillane_command.h"
#include "document/script.h"
#include "recognition/layout_values.h"

#include <string>
#include <vector>

namespace quillane {

class LayoutCommand : public QuillaneCommand {
public:
    bool Do() override { return run(true); }
    bool Undo() override { return run(false); }

protected:
    // Starts from a copy of the page's lines.
    LayoutCommand(EditTarget& frame, const wxString& name);

    // By default the exchange alone.
    virtual bool run(bool doing);
    // Exchanges the page's lines with the prepared ones and shows the page on
    // the "Layout" tab.
    bool exchange();
    // The page view's edited boxes, unset; the view takes its tool again.
    void clearCurrentActiveBox();
    void clearCurrentGuideBox();

    Script preparedScript_;
};

class AddActiveBoxCommand : public LayoutCommand {
public:
    AddActiveBoxCommand(EditTarget& frame, const FloatBox& box);

protected:
    bool run(bool doing) override;
};

// A copy of the box one box width (truncated) to its right, with its first
// guide box; the page view's copied box follows the copy on the page.
class PasteActiveBoxCommand : public LayoutCommand {
public:
    PasteActiveBoxCommand(EditTarget& frame, const ActiveBox& box);

protected:
    bool run(bool doing) override;

private:
    ActiveBox kept_;
    int shift_;
};

// The box's line takes the new box; its first guide box and guide lines move
// by the differences truncated to whole units.
class MoveActiveBoxCommand : public LayoutCommand {
public:
    MoveActiveBoxCommand(EditTarget& frame, const ActiveBox& oldBox, const FloatBox& newBox);

protected:
    bool run(bool doing) override;
};

// The box's line with its first guide box and guide lines; its resources stay.
class RemoveActiveBoxCommand : public LayoutCommand {
public:
    RemoveActiveBoxCommand(EditTarget& frame, const ActiveBox& box);
};

// The resource line goes right after the box's line (the end without one).
class AddResourceToActiveBoxCommand : public LayoutCommand {
public:
    AddResourceToActiveBoxCommand(EditTarget& frame, const FloatBox& box, const std::wstring& resourceLine);
};

// The guide box line goes right after the box's line (the end without one).
class AddGuideBoxCommand : public LayoutCommand {
public:
    AddGuideBoxCommand(EditTarget& frame, const ActiveBox& activeBox, const GuideBox& guideBox);

protected:
    bool run(bool doing) override;

private:
    FloatBox activeBox_;
    GuideBox guideBox_;
};

class MoveGuideBoxCommand : public LayoutCommand {
public:
    MoveGuideBoxCommand(EditTarget& frame, const FloatBox& oldBox, const FloatBox& newBox);

protected:
    bool run(bool doing) override;
};

class RemoveGuideBoxCommand : public LayoutCommand {
public:
    RemoveGuideBoxCommand(EditTarget& frame, const FloatBox& guideBox);

protected:
    bool run(bool doing) override;
};

// "SetGuideLines 1 <baseline> 0 <height>" after the box's line and the guide
// lines that directly follow it (the end without the box's line).
class AddGuideLineCommand : public LayoutCommand {
public:
    AddGuideLineCommand(EditTarget& frame, const FloatBox& activeBox, int baseline, int height);
};

// Per box, at the end of the lines: "StartInputUnit CHAR", the box's line and
// its guide boxes' lines.
class AddBoxedFieldsCommand : public LayoutCommand {
public:
    AddBoxedFieldsCommand(EditTarget& frame, const std::vector<ActiveBox>& boxes);
};

// Every active box the active kind reads in the page's lines, with its guides;
// by command word when no kind is active.
class RemoveAllLayoutCommand : public LayoutCommand {
public:
    explicit RemoveAllLayoutCommand(EditTarget& frame);

protected:
    bool run(bool doing) override;
};

// The page's lines exchanged with a whole new script.
class EditScriptCommand : public QuillaneCommand {
public:
    // Takes the script's lines over: the caller's script is left empty.
    EditScriptCommand(EditTarget& frame, Script& script);
    bool Do() override { return exchange(); }
    bool Undo() override { return exchange(); }

private:
    bool exchange();

    Script script_;
};

} // namespace quillane
