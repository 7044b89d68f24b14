/*
 * Shows find results as tree items and draws the ink of the selected one. The tree keeps no ranges
 * apart from its items: fillTree writes them as text, and drawResult parses that text back when an
 * occurrence is selected. The item texts and their order are therefore data that the drawing
 * depends on.
 */
#include "kinds/inksearch/inksearch_tree.h"

#include "kinds/inksearch/inksearch_occurrences.h"
#include "kinds/inksearch/inksearch_result.h"
#include "kinds/inksearch/inksearch_tree_texts.h"
#include "recognition/engine_input_ranges.h"

#include "document/painter.h"

#include <algorithm>

namespace quillane {

namespace {

const TreeLabelFilter inkSearchLabelFilter;

} // namespace

InkSearchRecognitionTree::InkSearchRecognitionTree(wxWindow* parent, wxWindowID id) : RecognitionTree(parent, id) {}

const TreeFilter& InkSearchRecognitionTree::treeFilter() const
{
    return inkSearchLabelFilter;
}

void InkSearchRecognitionTree::fillTree(const RecognitionResult& result, const wxTreeItemId& item)
{
    // A result of another kind gets no items here, and drawResult draws nothing for it.
    const auto* search = dynamic_cast<const InkSearchRecognitionResult*>(&result);
    if (search == nullptr)
        return;
    const InkFindResult found = readFindResult(search->engineResult());
    appendInfo(item, globalScoreText(found.globalScore));
    if (found.occurrences.empty())
        return;
    const wxTreeItemId candidates = appendCandidatesNode(item);
    for (const InkOccurrence& occurrence : found.occurrences) {
        const wxTreeItemId label = appendLabelInfo(candidates, L"\"" + occurrence.label + L"\"");
        // The score goes in before the ranges; inkRangesOfItem starts at the first child and
        // searches forward only.
        appendInfo(label, occurrenceScoreText(occurrence.score));
        if (!occurrence.ranges.empty())
            appendInputRanges(label, occurrence.ranges);
    }
    Expand(candidates);
}

void InkSearchRecognitionTree::drawResult(const RecognitionResult& result, Painter& painter, bool highlighted,
                                          long resultIndex)
{
    const auto* search = dynamic_cast<const InkSearchRecognitionResult*>(&result);
    if (search == nullptr)
        return;
    const wxTreeItemId selected = shownSelection();
    // With nothing selected, or this result's own item, the whole ink is drawn as the caller asks.
    // With an item inside the result, the ink is drawn plain so that the red ranges stand out. A
    // selection in another result draws nothing here.
    if (!selected.IsOk() || isResultItemSelected(resultIndex)) {
        drawStrokeLists(painter, highlighted, search->ink());
    } else if (isInsideResultItem(selected, resultIndex)) {
        drawStrokeLists(painter, false, search->ink());
        const std::vector<qzInputRange> ranges = inkRangesOfItem(selected);
        if (!ranges.empty())
            drawInkRanges(ranges, painter, search->ink());
    }
}

std::wstring InkSearchRecognitionTree::emptyResultLabel(const RecognitionResult&)
{
    return {};
}

void InkSearchRecognitionTree::selectItemAtStroke(long, int) {}

wxTreeItemId InkSearchRecognitionTree::appendInputRanges(const wxTreeItemId& labelItem,
                                                         const std::vector<qzInputRange>& ranges)
{
    return appendInfo(labelItem, engineInputRangeText(ranges));
}

std::vector<qzInputRange> InkSearchRecognitionTree::inkRangesOfItem(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return {};
    // A label passes the question to its first child, the score item, whose following siblings
    // include the range item. A label without children has no ink.
    if (isLabelItem(item)) {
        wxTreeItemIdValue cookie;
        const wxTreeItemId first = GetFirstChild(item, cookie);
        return first.IsOk() ? inkRangesOfItem(first) : std::vector<qzInputRange>();
    }
    // Items that do not hang under a label, such as the global score, end here.
    const wxTreeItemId parent = GetItemParent(item);
    if (!parent.IsOk() || !isLabelItem(parent))
        return {};
    // The occurrence's items are its score and its ranges, in this order.
    for (wxTreeItemId sibling = item; sibling.IsOk(); sibling = GetNextSibling(sibling))
        if (isInputRangeItem(sibling))
            return parseInputRanges(sibling);
    return {};
}

// Items are told apart by text alone, so this prefix must match what engineInputRangeText writes;
// a score item starts with "Score:" and is passed over.
bool InkSearchRecognitionTree::isInputRangeItem(const wxTreeItemId& item) const
{
    return itemText(item).starts_with(L"Input range");
}

std::vector<qzInputRange> InkSearchRecognitionTree::parseInputRanges(const wxTreeItemId& item) const
{
    return parseEngineInputRanges(itemText(item));
}

void drawStrokeLists(Painter& painter, bool selected, const std::vector<StrokeList>& ink)
{
    for (const StrokeList& list : ink)
        list.draw(painter, selected, false);
}

FloatBox drawInkRanges(const std::vector<qzInputRange>& ranges, Painter& painter, const std::vector<StrokeList>& ink)
{
    // A negative size marks a box that no ink has been joined to yet; the test before drawing the
    // frame relies on it.
    FloatBox box(0, 0, -1, -1);
    for (const qzInputRange& r : ranges) {
        painter.setPen(0xFF0000, 2, false);
        const StrokeListRange range{r.firstUnit, r.firstStroke, static_cast<float>(r.firstPoint),
                                    r.lastUnit,  r.lastStroke,  static_cast<float>(r.lastPoint)};
        // Ranges are read back from item texts: only the lists there are.
        const int last = std::min<int>(r.lastUnit, static_cast<int>(ink.size()) - 1);
        // Clamped at both ends: with two lists, a range over units 0 to 5 visits 0 and 1. Without
        // ink, last is -1 and the loop does not run.
        for (int i = std::max<int>(r.firstUnit, 0); i <= last; ++i) {
            drawStrokesInRange(ink[i], painter, range, i);
            uniteBoxes(box, ink[i].boundingBoxOfRange({r.firstStroke, r.firstPoint, r.lastStroke, r.lastPoint}));
        }
    }
    // The pen is changed for the frame only after all ranges are drawn, and one frame encloses
    // them together.
    painter.setPen(0x7F0000, 1, true);
    if (box.width >= 0 && box.height >= 0)
        painter.drawBox(box);
    return box;
}

} // namespace quillane
