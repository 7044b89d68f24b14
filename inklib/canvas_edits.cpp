/*
 * Builds selections from a page's strokes and applies edits to the strokes selected. Most
 * selectors pass a test to selectWhere, which adds each matching stroke together with its box, and
 * the two restyling functions pass an edit to editSelected. Selections name strokes by index, so
 * an edit that removes strokes has to clear the selection, and one that moves them has to carry
 * the box along. Copying and pasting go through a temporary Ink and its binary form.
 */
#include "canvas_edits.h"

namespace qz {

namespace {

BoundingBox strokeBox(const InkStroke& stroke) { return stroke.computeBoundingBox(0, -1); }

// The test for a stroke runs before that stroke is selected, so it may look at the very selection
// being filled, as selectAll does.
template <typename Test>
void selectWhere(const Ink& ink, CanvasSelection& selection, Test test)
{
    for (int i = 0; i < ink.strokeCount(); ++i)
        if (test(i, ink[i]))
            selection.select(i, strokeBox(ink[i]));
}

} // namespace

void selectAll(const Ink& ink, CanvasSelection& selection)
{
    selectWhere(ink, selection, [&](int i, const InkStroke&) { return !selection.isSelected(i); });
}

void invertSelection(const Ink& ink, CanvasSelection& selection)
{
    // Fills a copy because the test still reads the old bits; clearing selection itself first
    // would make every stroke look unselected.
    CanvasSelection inverted = selection;
    inverted.clear();
    selectWhere(ink, inverted, [&](int i, const InkStroke&) { return !selection.isSelected(i); });
    selection = std::move(inverted);
}

void selectRange(const Ink& ink, CanvasSelection& selection, int first, int last)
{
    selection.clear();
    // The loop visits existing strokes only, so a range of -3 to 1 selects strokes 0 and 1, and a
    // range with first above last selects nothing.
    selectWhere(ink, selection, [&](int i, const InkStroke&) { return first <= i && i <= last; });
}

void selectNearest(const Ink& ink, CanvasSelection& selection, double x, double y, double maxDistance)
{
    const int nearest = ink.findNearestStroke(x, y, maxDistance);
    // A negative index means no stroke was near enough. The selection is added to, not cleared, so
    // the caller decides whether a click replaces it.
    if (nearest >= 0)
        selection.select(nearest, strokeBox(ink[nearest]));
}

void selectInBand(const Ink& ink, CanvasSelection& selection, const BoundingBox& band)
{
    selectWhere(ink, selection, [&](int, const InkStroke& s) { return band.contains(strokeBox(s)); });
}

void selectInLasso(const Ink& ink, CanvasSelection& selection, const CanvasLasso& lasso)
{
    selectWhere(ink, selection, [&](int, const InkStroke& s) { return lasso.containsStroke(s); });
}

void rebuildSelection(const Ink& ink, CanvasSelection& selection)
{
    CanvasSelection rebuilt = selection;
    rebuilt.clear();
    // Bits at or beyond the stroke count are never asked about here, so they are gone from the
    // rebuilt selection.
    selectWhere(ink, rebuilt, [&](int i, const InkStroke&) { return selection.isSelected(i); });
    selection = std::move(rebuilt);
}

bool deleteSelected(Ink& ink, CanvasSelection& selection)
{
    bool removed = false;
    // Goes from the back so that a removal does not shift strokes still to be visited. With 1 and
    // 3 selected, removing 1 first would turn stroke 3 into stroke 2, and its bit would miss it.
    for (int i = ink.strokeCount() - 1; i >= 0; --i) {
        if (selection.isSelected(i)) {
            ink.removeStroke(i);
            removed = true;
        }
    }
    // The remaining strokes have new indices, so the old bits would now name the wrong ones.
    selection.clear();
    return removed;
}

// The limit itself belongs to the highlighter: alpha 240 is a highlighter stroke, 241 a pen
// stroke.
bool isPenStroke(const InkStroke& stroke) { return stroke.alpha > 240; }

CanvasColour colourOf(const InkStroke& s) { return {s.alpha, s.red, s.green, s.blue}; }

void setColour(InkStroke& stroke, const CanvasColour& c)
{
    stroke.alpha = static_cast<uint8_t>(c.a);
    stroke.red = static_cast<uint8_t>(c.r);
    stroke.green = static_cast<uint8_t>(c.g);
    stroke.blue = static_cast<uint8_t>(c.b);
}

namespace {

template <typename Edit>
bool editSelected(Ink& ink, const CanvasSelection& selection, bool penStrokes, Edit edit)
{
    bool changed = false;
    // The |= runs edit for every matching stroke; a short-circuiting || would stop editing after
    // the first change.
    for (int i = 0; i < ink.strokeCount(); ++i)
        if (selection.isSelected(i) && isPenStroke(ink[i]) == penStrokes)
            changed |= edit(ink[i]);
    return changed;
}

} // namespace

bool recolourSelected(Ink& ink, const CanvasSelection& selection, bool penStrokes, const CanvasColour& colour)
{
    return editSelected(ink, selection, penStrokes, [&](InkStroke& s) {
        // The packed value includes alpha, so a change of opacity alone counts. An alpha that
        // crosses 240 makes the stroke belong to the other kind from the next call on.
        const uint32_t before = colourOf(s).packed();
        setColour(s, colour);
        return before != colour.packed();
    });
}

bool setSelectedThickness(Ink& ink, const CanvasSelection& selection, bool penStrokes, int16_t thickness)
{
    return editSelected(ink, selection, penStrokes, [&](InkStroke& s) {
        const bool changed = s.thickness != thickness;
        s.thickness = thickness;
        return changed;
    });
}

void copySelected(const Ink& ink, const CanvasSelection& selection, ByteWriter& clipboard)
{
    // Comes before the early return so that an empty selection does not leave the previous copy in
    // place.
    clipboard.clear();
    if (selection.isEmpty())
        return;
    Ink copies;
    for (int i = 0; i < ink.strokeCount(); ++i)
        if (selection.isSelected(i))
            copies.addStroke(ink[i]);
    copies.write(clipboard, true);
}

bool readPastedInk(const uint8_t* data, int length, Ink& pasted)
{
    if (data == nullptr || length <= 0)
        return false;
    ByteReader reader(data, length);
    pasted.read(reader);
    // isAtEnd refuses bytes left over after the record. By then pasted has already been read into,
    // so its content is meaningful only when this returns true.
    return reader.isOk() && reader.isAtEnd() && pasted.strokeCount() > 0;
}

bool moveSelected(Ink& ink, CanvasSelection& selection, double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return false;
    for (int i = 0; i < ink.strokeCount(); ++i)
        if (selection.isSelected(i))
            ink[i].translate(dx, dy);
    selection.box.translate(dx, dy);
    return true;
}

bool insertSpace(Ink& ink, const CanvasMapping& mapping, int row, double dy)
{
    if (dy == 0)
        return false;
    for (InkStroke& stroke : ink.strokes) {
        // The middle is compared in pixels: with scale 4, ty 10 and a box from 20 to 30 mm it lies
        // at 110, so row 109 moves the stroke and row 110 does not.
        const BoundingBox box = strokeBox(stroke);
        // A stroke without points has no place on the page to be below.
        if (!box.isEmpty() && mapping.toPixelY((box.yMin + box.yMax) / 2) > row)
            stroke.translate(0, dy);
    }
    return true;
}

} // namespace qz
