/*
 * Implements the undoable edits on a page's strokes. Constructors fix what a command will act on,
 * such as an insertion index, marks or a finished erasure, so that a redo repeats the same edit
 * whatever the time line or selection shows by then. Do and Undo look the page up again, return
 * false if they cannot apply, and otherwise bring up the Ink Edition tab. In-place changes share
 * one base class that snapshots the strokes first; the others insert, remove, swap or replace
 * strokes. Since strokes are addressed by index, commands rely on being undone in reverse order.
 */
#include "app/edit/ink_commands.h"

#include "document/document.h"

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

std::vector<std::size_t> setBits(const SelectionBits& bits, std::size_t count)
{
    std::vector<std::size_t> indices;
    // The smaller size bounds the loop, so marks beyond the last stroke are ignored and strokes
    // without a mark count as unselected. The indices come out in ascending order.
    for (std::size_t i = 0; i < std::min(bits.size(), count); ++i) {
        if (bits[i])
            indices.push_back(i);
    }
    return indices;
}

bool finitePoints(const Stroke& stroke)
{
    return std::all_of(stroke.begin(), stroke.end(), [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// Where new strokes go: after the strokes a time line shows, within the page.
std::size_t insertionIndex(int position, const StrokeList& strokes)
{
    // With 5 strokes, a position of 7 becomes 5, which appends, and a negative one becomes 0. The
    // wide signed type lets both values be compared without a sign mix-up.
    return static_cast<std::size_t>(std::clamp<long long>(position, 0, static_cast<long long>(strokes.size())));
}

} // namespace

void StrokeSnapshot::take(const StrokeList& strokes, const std::vector<std::size_t>& indices)
{
    saved_.clear();
    for (std::size_t i : indices)
        saved_.emplace_back(i, strokes[i]);
}

void StrokeSnapshot::restore(StrokeList& strokes) const
{
    for (const auto& [index, stroke] : saved_) {
        if (index < strokes.size())
            strokes[index] = stroke;
    }
}

bool StrokeChangeCommand::Do()
{
    Page* p = page();
    if (!p)
        return false;
    StrokeList& strokes = p->strokes;
    const std::vector<std::size_t> indices = strokesToChange(strokes);
    // Returning false here keeps an edit without effect out of the undo history.
    if (indices.empty())
        return false;
    // The copies must be taken before the first change; both the refusal below and Undo depend on
    // them.
    before_.take(strokes, indices);
    bool finite = true;
    for (std::size_t i : indices) {
        change(strokes[i]);
        finite = finite && finitePoints(strokes[i]);
    }
    if (!finite) {
        // One bad coordinate in one stroke puts back all of them, so the page is never left half
        // changed.
        before_.restore(strokes);
        return false;
    }
    showCommandPage(FrameTab::InkEdition);
    return true;
}

bool StrokeChangeCommand::Undo()
{
    Page* p = page();
    if (!p)
        return false;
    before_.restore(p->strokes);
    showCommandPage(FrameTab::InkEdition);
    return true;
}

InsertStrokeCommand::InsertStrokeCommand(EditTarget& frame, const Stroke& stroke)
    : QuillaneCommand(frame, "Insert Stroke"), index_(0), stroke_(stroke)
{
    // The index is read once, here: Do moves the time line, so reading it again on redo could give
    // another place.
    if (Page* p = page())
        index_ = insertionIndex(frame.timeLinePosition(), p->strokes);
}

bool InsertStrokeCommand::Do()
{
    Page* p = page();
    // An index equal to the size is valid, as it appends; Undo needs an existing stroke there and
    // so refuses equality.
    if (!p || index_ > p->strokes.size())
        return false;
    p->strokes.insert(static_cast<int>(index_), stroke_);
    showCommandPage(FrameTab::InkEdition);
    // This writes to the current slot, so it follows the switch to the ink tab. Inserting at index
    // 3 sets the position to 4, which shows the new stroke as the last one.
    frame_.setTimeLinePosition(static_cast<int>(index_) + 1);
    return true;
}

bool InsertStrokeCommand::Undo()
{
    Page* p = page();
    if (!p || index_ >= p->strokes.size())
        return false;
    p->strokes.erase(static_cast<int>(index_));
    showCommandPage(FrameTab::InkEdition);
    frame_.setTimeLinePosition(static_cast<int>(index_));
    return true;
}

PasteInkCommand::PasteInkCommand(EditTarget& frame, const StrokeList& strokes)
    : QuillaneCommand(frame, "Paste Ink"), index_(0), strokes_(strokes)
{
    // Pasted from another tab the ink still goes where the ink time line
    // stands: the other tabs' positions count boxes or results.
    if (Page* p = page())
        index_ = insertionIndex(frame.timeLine().position(FrameTab::InkEdition), p->strokes);
    const FloatBox box = strokes_.boundingBox();
    // The shift keeps the copies from covering their originals: a box of 40 by 20 moves them by 4
    // and 2. It is applied once, so a redo does not shift them further.
    if (!box.isUnset())
        strokes_.translate({static_cast<float>(double(box.width) / 10), static_cast<float>(double(box.height) / 10)});
}

bool PasteInkCommand::Do()
{
    Page* p = page();
    // The strokes are checked after the shift, and one coordinate that is not finite refuses the
    // whole paste.
    if (!p || index_ > p->strokes.size() || !std::all_of(strokes_.begin(), strokes_.end(), finitePoints))
        return false;
    p->strokes.insert(static_cast<int>(index_), strokes_.begin(), strokes_.end());
    showCommandPage(FrameTab::InkEdition);
    frame_.setTimeLinePosition(static_cast<int>(index_ + strokes_.size()));
    return true;
}

bool PasteInkCommand::Undo()
{
    Page* p = page();
    // The full pasted range must still lie within the page before it is erased.
    if (!p || index_ + strokes_.size() > p->strokes.size())
        return false;
    p->strokes.erase(static_cast<int>(index_), static_cast<int>(index_ + strokes_.size()));
    showCommandPage(FrameTab::InkEdition);
    frame_.setTimeLinePosition(static_cast<int>(index_));
    return true;
}

RemoveStrokesCommand::RemoveStrokesCommand(EditTarget& frame, const SelectionBits& selection)
    : QuillaneCommand(frame, "Remove Strokes")
{
    if (Page* p = page())
        selected_ = setBits(selection, p->strokes.size());
    // Each removed stroke is kept under the same k as its index in selected_.
    removed_.resize(selected_.size());
}

bool RemoveStrokesCommand::Do()
{
    Page* p = page();
    // The indices ascend, so checking the last one covers them all.
    if (!p || (!selected_.empty() && selected_.back() >= p->strokes.size()))
        return false;
    // Erasing from the back leaves the lower indices valid: for 1 and 3, stroke 3 goes first and
    // stroke 1 has not moved.
    for (std::size_t k = selected_.size(); k-- > 0;) {
        removed_[k] = std::move(p->strokes[selected_[k]]);
        p->strokes.erase(static_cast<int>(selected_[k]));
    }
    showCommandPage(FrameTab::InkEdition);
    return true;
}

bool RemoveStrokesCommand::Undo()
{
    Page* p = page();
    if (!p)
        return false;
    // Going upwards restores the original places: once stroke 1 is back, index 3 is right again.
    // The strokes move out of removed_, and the next Do fills it again.
    for (std::size_t k = 0; k < selected_.size(); ++k) {
        const std::size_t at = std::min(selected_[k], p->strokes.size());
        p->strokes.insert(static_cast<int>(at), std::move(removed_[k]));
    }
    showCommandPage(FrameTab::InkEdition);
    return true;
}

MoveSelectionCommand::MoveSelectionCommand(EditTarget& frame, const SelectionBits& selection, float dx, float dy)
    : StrokeChangeCommand(frame, "Move Selection"), selection_(selection), delta_{dx, dy}
{
}

std::vector<std::size_t> MoveSelectionCommand::strokesToChange(const StrokeList& strokes) const
{
    // A zero or non-finite offset gives no indices, which makes Do refuse the command.
    if (delta_ == Point{} || !std::isfinite(delta_.x) || !std::isfinite(delta_.y))
        return {};
    return setBits(selection_, strokes.size());
}

void MoveSelectionCommand::change(Stroke& stroke) const
{
    stroke.translate(delta_);
}

ResizeSelectionCommand::ResizeSelectionCommand(EditTarget& frame, const SelectionBits& selection, Point origin,
                                               float sx, float sy)
    : StrokeChangeCommand(frame, "Move Selection"), selection_(selection), origin_(origin), sx_(sx), sy_(sy)
{
}

std::vector<std::size_t> ResizeSelectionCommand::strokesToChange(const StrokeList& strokes) const
{
    const auto usable = [](float s) { return s != 0.0f && std::isfinite(s); };
    if (!usable(sx_) || !usable(sy_) || !std::isfinite(origin_.x) || !std::isfinite(origin_.y))
        return {};
    return setBits(selection_, strokes.size());
}

void ResizeSelectionCommand::change(Stroke& stroke) const
{
    stroke.scale(origin_, sx_, sy_);
}

MakeSpaceCommand::MakeSpaceCommand(EditTarget& frame, float startY, float endY)
    : StrokeChangeCommand(frame, "Make Space"), dy_(endY - startY)
{
    if (Page* p = page()) {
        for (const Stroke& stroke : p->strokes) {
            const std::optional<Point> centroid = stroke.centroid();
            // A stroke without a centroid still gets a mark, false, because the marks must line up
            // with the stroke indices.
            marks_.push_back(centroid && centroid->y > startY);
        }
    }
}

std::vector<std::size_t> MakeSpaceCommand::strokesToChange(const StrokeList& strokes) const
{
    if (dy_ == 0.0f || !std::isfinite(dy_))
        return {};
    return setBits(marks_, strokes.size());
}

void MakeSpaceCommand::change(Stroke& stroke) const
{
    stroke.translate({0.0f, dy_});
}

MakeWordSpaceCommand::MakeWordSpaceCommand(EditTarget& frame, Point start, float endX)
    : StrokeChangeCommand(frame, "Make Word Space"), first_(0), dx_(endX - start.x)
{
    Page* p = page();
    if (!p)
        return;
    // The size stands for no stroke found; the loop in strokesToChange then has nothing to collect
    // and the command is refused.
    first_ = p->strokes.size();
    // Distances are squared, so 10000 is a reach of 100. A stroke exactly that far away does not
    // count, and of two equally near strokes the earlier wins.
    double best = 10000.0;
    for (std::size_t i = 0; i < p->strokes.size(); ++i) {
        const Stroke& stroke = p->strokes[i];
        const std::optional<Point> centroid = stroke.centroid();
        if (!centroid || centroid->x < start.x)
            continue;
        const double distance = stroke.distanceSquaredTo(start, best);
        if (distance < best) {
            best = distance;
            first_ = i;
        }
    }
}

std::vector<std::size_t> MakeWordSpaceCommand::strokesToChange(const StrokeList& strokes) const
{
    std::vector<std::size_t> indices;
    if (dx_ == 0.0f || !std::isfinite(dx_))
        return indices;
    // Later means later in the list, wherever the strokes lie: with 6 strokes and first_ at 3,
    // strokes 3, 4 and 5 move.
    for (std::size_t i = first_; i < strokes.size(); ++i)
        indices.push_back(i);
    return indices;
}

void MakeWordSpaceCommand::change(Stroke& stroke) const
{
    stroke.translate({dx_, 0.0f});
}

UnskewStrokesCommand::UnskewStrokesCommand(EditTarget& frame, const SelectionBits& selection)
    : QuillaneCommand(frame, "Unskew Strokes")
{
    if (Page* p = page()) {
        // All strokes are copied, not just the selected ones, because the whole list is exchanged.
        strokes_ = p->strokes;
        strokes_.unskew(selection);
    }
}

bool UnskewStrokesCommand::exchange()
{
    Page* p = page();
    if (!p)
        return false;
    // One swap serves both directions: after Do the member holds the original strokes, after Undo
    // the straightened ones.
    p->strokes.swap(strokes_);
    showCommandPage(FrameTab::InkEdition);
    return true;
}

EraseInkCommand::EraseInkCommand(EditTarget& frame, const Stroke& path, float radius)
    : QuillaneCommand(frame, "Erase")
{
    if (Page* p = page())
        erasure_ = eraseAlongPath(p->strokes, path, radius);
}

bool EraseInkCommand::Do()
{
    Page* p = page();
    // A path that touched nothing is refused, so a stray eraser move adds no undo step.
    if (!p || erasure_.empty())
        return false;
    p->strokes.replaceSelectedByPieces(erasure_.marks, erasure_.pieces);
    showCommandPage(FrameTab::InkEdition);
    return true;
}

bool EraseInkCommand::Undo()
{
    Page* p = page();
    if (!p || erasure_.empty())
        return false;
    p->strokes.restoreSelected(erasure_.marks, erasure_.touchedStrokes, erasure_.pieces);
    showCommandPage(FrameTab::InkEdition);
    return true;
}

} // namespace quillane
