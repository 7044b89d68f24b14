// The commands that change a page's strokes. Strokes that a command removes
// move into it and back; those it moves or scales are kept as they were, so
// that undo restores exactly the coordinates the page had.
#pragma once

#include "app/edit/erase_ink.h"
#include "app/edit/quillane_command.h"
#include "document/stroke_list.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace quillane {

// Copies of some strokes of a page, by index, to put back.
class StrokeSnapshot {
public:
    void take(const StrokeList& strokes, const std::vector<std::size_t>& indices);
    void restore(StrokeList& strokes) const;

private:
    std::vector<std::pair<std::size_t, Stroke>> saved_;
};

// A command that changes some strokes in place (moves, scales): Do keeps
// them and changes them, Undo puts them back. A change that would leave a
// coordinate infinite or undefined is refused whole.
class StrokeChangeCommand : public QuillaneCommand {
public:
    bool Do() override;
    bool Undo() override;

protected:
    using QuillaneCommand::QuillaneCommand;

    // The strokes to change, by index; none refuses the command.
    virtual std::vector<std::size_t> strokesToChange(const StrokeList& strokes) const = 0;
    virtual void change(Stroke& stroke) const = 0;

private:
    StrokeSnapshot before_;
};

// Inserted after the strokes the time line shows.
class InsertStrokeCommand : public QuillaneCommand {
public:
    InsertStrokeCommand(EditTarget& frame, const Stroke& stroke);
    bool Do() override;
    bool Undo() override;

private:
    std::size_t index_;
    Stroke stroke_;
};

// Copies of the strokes a tenth of their box to the right and down, inserted
// after the strokes the ink time line shows.
class PasteInkCommand : public QuillaneCommand {
public:
    PasteInkCommand(EditTarget& frame, const StrokeList& strokes);
    bool Do() override;
    bool Undo() override;

private:
    std::size_t index_;
    StrokeList strokes_;
};

class RemoveStrokesCommand : public QuillaneCommand {
public:
    RemoveStrokesCommand(EditTarget& frame, const SelectionBits& selection);
    bool Do() override;
    bool Undo() override;

private:
    std::vector<std::size_t> selected_;
    std::vector<Stroke> removed_;
};

class MoveSelectionCommand : public StrokeChangeCommand {
public:
    MoveSelectionCommand(EditTarget& frame, const SelectionBits& selection, float dx, float dy);

protected:
    std::vector<std::size_t> strokesToChange(const StrokeList& strokes) const override;
    void change(Stroke& stroke) const override;

private:
    SelectionBits selection_;
    Point delta_;
};

// Scaled about the origin; a factor of 0 or one not finite is refused, as
// its undo could not bring the strokes back.
class ResizeSelectionCommand : public StrokeChangeCommand {
public:
    ResizeSelectionCommand(EditTarget& frame, const SelectionBits& selection, Point origin, float sx, float sy);

protected:
    std::vector<std::size_t> strokesToChange(const StrokeList& strokes) const override;
    void change(Stroke& stroke) const override;

private:
    SelectionBits selection_;
    Point origin_;
    float sx_;
    float sy_;
};

// Moves down (or up) every stroke whose centroid lies below the start y.
class MakeSpaceCommand : public StrokeChangeCommand {
public:
    MakeSpaceCommand(EditTarget& frame, float startY, float endY);

protected:
    std::vector<std::size_t> strokesToChange(const StrokeList& strokes) const override;
    void change(Stroke& stroke) const override;

private:
    SelectionBits marks_;
    float dy_;
};

// Moves right (or left) the stroke nearest to the start point, within 100,
// among those whose centroid is not left of it, and every later stroke.
class MakeWordSpaceCommand : public StrokeChangeCommand {
public:
    MakeWordSpaceCommand(EditTarget& frame, Point start, float endX);

protected:
    std::vector<std::size_t> strokesToChange(const StrokeList& strokes) const override;
    void change(Stroke& stroke) const override;

private:
    std::size_t first_;
    float dx_;
};

// The page's strokes exchanged with a copy whose selected strokes are
// straightened.
class UnskewStrokesCommand : public QuillaneCommand {
public:
    UnskewStrokesCommand(EditTarget& frame, const SelectionBits& selection);
    bool Do() override { return exchange(); }
    bool Undo() override { return exchange(); }

private:
    bool exchange();

    StrokeList strokes_;
};

class EraseInkCommand : public QuillaneCommand {
public:
    EraseInkCommand(EditTarget& frame, const Stroke& path, float radius);
    bool Do() override;
    bool Undo() override;

private:
    InkErasure erasure_;
};

} // namespace quillane
