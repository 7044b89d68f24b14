/*
 * Draws a two-dimensional recognition result and links its ink with the nodes of the result tree.
 * The link is kept in item texts: appendInputRange writes stroke ranges into an item, and
 * parseInputRanges reads them back when a clicked stroke is looked up. In the other direction,
 * drawResult asks inkRangesOf, which each kind supplies, for the ink of the selected node. Nodes
 * are likewise recognised by their text, so the wording of an item is part of the logic as well as
 * its display.
 */
#include "recognition/tree/recognition_tree_2d.h"

#include "document/painter.h"
#include "recognition/recognition_result_2d.h"
#include "recognition/result_drawing.h"
#include "recognition/tree/tree_pictures.h"
#include "recognition/tree_texts.h"

#include <wx/bitmap.h>

#include <algorithm>

namespace quillane {

namespace {

// One filter shared by all trees of this class. treeFilter returns a reference to it, so it has to
// outlive them, which namespace scope ensures.
const TreeLabelFilter labelFilter2D;

} // namespace

RecognitionTree2D::RecognitionTree2D(wxWindow* parent, wxWindowID id) : RecognitionTree(parent, id)
{
    // These names are keys: appendScratchOutNode and appendErasedNode pass the same strings to
    // pick the image, so a change here must be made there too.
    addKindImage("ScratchOut", wxBitmap(pictures::scratchOutPicture));
    addKindImage("Erased", wxBitmap(pictures::erasedPicture));
}

const TreeFilter& RecognitionTree2D::treeFilter() const
{
    return labelFilter2D;
}

void RecognitionTree2D::drawResult(const RecognitionResult& result, Painter& painter, bool highlighted,
                                   long resultIndex)
{
    // A result of another type draws nothing at all, not even a frame.
    const auto* result2D = dynamic_cast<const RecognitionResult2D*>(&result);
    if (result2D == nullptr)
        return;
    const std::vector<StrokeList>& ink = result2D->ink();
    for (const StrokeList& strokes : ink) {
        strokes.draw(painter, highlighted, false);
        drawCharacterBoxes(painter, result2D->characterBoxes());
        drawExtra(painter, strokes, *result2D);
    }

    const wxTreeItemId selected = shownSelection();
    // With nothing selected, each result passed in gets its frame; with a selection, just the
    // result that is selected or contains the selected item does.
    if (!selected.IsOk() || isResultItemSelected(resultIndex)) {
        drawResultFrameAndLabel(painter, highlighted, ink, result2D->label(), resultImageFiles_, resultIndex);
    } else if (isInsideResultItem(selected, resultIndex)) {
        // The overlay is painted before the frame and label, so these end up on top of it. A node
        // without ranges still gets the frame.
        const std::vector<InputRange> ranges = inkRangesOf(selected);
        if (!ranges.empty())
            drawInkRangeOverlay(painter, ranges, ink);
        drawResultFrameAndLabel(painter, highlighted, ink, result2D->label(), resultImageFiles_, resultIndex);
    }
}

std::wstring RecognitionTree2D::emptyResultLabel(const RecognitionResult&)
{
    return {};
}

void RecognitionTree2D::clear()
{
    RecognitionTree::clear();
    // The files are matched to results by position, so entries left from the old results would be
    // taken for the new ones.
    resultImageFiles_.clear();
}

void RecognitionTree2D::selectItemAtStroke(long resultIndex, int stroke)
{
    // A default-constructed id is invalid and serves as "nothing found": the searches assign it
    // just on a hit, and an unsuccessful search ends in Unselect.
    wxTreeItemId match;
    // No stroke: ranges without input ink name stroke -1.
    if (const wxTreeItemId result = resultItem(resultIndex); stroke >= 0 && result.IsOk())
        searchCandidates(result, stroke, match);
    if (match.IsOk())
        SelectItem(match);
    else
        Unselect();
}

void RecognitionTree2D::searchCandidates(const wxTreeItemId& node, int stroke, wxTreeItemId& match) const
{
    // The cookie holds the position of this enumeration, so each level of the recursion needs its
    // own.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(node, cookie); child.IsOk(); child = GetNextChild(node, cookie)) {
        if (isCandidatesNode(child)) {
            searchInputRanges(child, stroke, match);
            if (match.IsOk())
                return;
        } else {
            // Other nodes are descended into, which reaches "Candidates" nodes at any depth below
            // the result.
            searchCandidates(child, stroke, match);
        }
    }
}

void RecognitionTree2D::searchInputRanges(const wxTreeItemId& node, int stroke, wxTreeItemId& match) const
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(node, cookie); child.IsOk(); child = GetNextChild(node, cookie)) {
        // There is no break after a hit, so a later sibling replaces it: with items naming strokes
        // 2 and then 2 and 3, a click on stroke 2 yields the second. The children of a matching
        // item are not searched.
        if (isInputRangeItem(child) && rangesContainStroke(child, stroke))
            match = child;
        else
            searchInputRanges(child, stroke, match);
    }
}

// drawResult calls this once per stroke list, after that list's strokes, so an override paints
// over them.
void RecognitionTree2D::drawExtra(Painter&, const StrokeList&, const RecognitionResult2D&)
{
}

wxTreeItemId RecognitionTree2D::appendInputRange(const wxTreeItemId& parent, const std::vector<InputRange>& ranges)
{
    // The ranges are kept solely as this text, so inputRangeText and parseInputRangeText must stay
    // in step.
    return appendInfo(parent, inputRangeText(ranges));
}

wxTreeItemId RecognitionTree2D::appendScratchOutNode(const wxTreeItemId& parent)
{
    return appendItem(parent, std::wstring(kScratchOutText), "ScratchOut");
}

wxTreeItemId RecognitionTree2D::appendErasedNode(const wxTreeItemId& parent)
{
    return appendItem(parent, std::wstring(kErasedText), "Erased");
}

bool RecognitionTree2D::isInputRangeItem(const wxTreeItemId& item) const
{
    // A prefix test, since the ranges follow the prefix; the node tests below compare the whole
    // text.
    return item.IsOk() && itemText(item).starts_with(kInputRangePrefix);
}

bool RecognitionTree2D::isCorrectionsNode(const wxTreeItemId& item) const
{
    return item.IsOk() && itemText(item) == kCorrectionsText;
}

bool RecognitionTree2D::isScratchOutNode(const wxTreeItemId& item) const
{
    return item.IsOk() && itemText(item) == kScratchOutText;
}

bool RecognitionTree2D::isErasedNode(const wxTreeItemId& item) const
{
    return item.IsOk() && itemText(item) == kErasedText;
}

std::vector<InputRange> RecognitionTree2D::parseInputRanges(const wxTreeItemId& item) const
{
    return parseInputRangeText(itemText(item));
}

bool RecognitionTree2D::rangesContainStroke(const wxTreeItemId& item, int stroke) const
{
    const std::vector<InputRange> ranges = parseInputRanges(item);
    return std::any_of(ranges.begin(), ranges.end(), [&](const InputRange& r) { return r.stroke == stroke; });
}

} // namespace quillane
