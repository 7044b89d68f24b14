/*
 * Shows shape results as a tree of segments, candidates and primitives, and maps its items back to
 * the data. fillTree leaves a deferred builder on the result item; when that runs, it makes the
 * segment items, each with a deferred builder of its own. For drawing, the way up from the
 * selection leads to a child of the segments node or candidates node, and its position there is
 * the index into the vector. Items must therefore stand in vector order. Stroke clicks go by the
 * ink range texts instead.
 */
#include "kinds/shape/shape_tree.h"

#include "settings/settings.h"
#include "kinds/shape/shape_drawing.h"
#include "kinds/shape/shape_result.h"
#include "recognition/tree_texts.h"

namespace quillane {

namespace {

// Holds no state, so one object serves every tree, and the reference from treeFilter stays valid
// whichever tree is destroyed.
const CandidateNodeFilter candidateNodeFilter;

ShapeCandidate selectedCandidate(const ShapeSegment& segment)
{
    // An index outside the list, for example a negative one, gives a default candidate instead of
    // a read past the vector.
    const std::int32_t index = segment.selectedCandidate;
    if (index < 0 || static_cast<std::size_t>(index) >= segment.candidates.size())
        return {};
    return segment.candidates[static_cast<std::size_t>(index)];
}

} // namespace

bool CandidateNodeFilter::accepts(const RecognitionTree& tree, const wxTreeItemId& item) const
{
    return tree.isCandidateItem(item);
}

std::wstring CandidateNodeFilter::itemText(const RecognitionTree& tree, const wxTreeItemId& item) const
{
    return tree.itemText(item);
}

ShapeRecognitionTree::ShapeRecognitionTree(wxWindow* parent, wxWindowID id) : RecognitionTree(parent, id) {}

const TreeFilter& ShapeRecognitionTree::treeFilter() const
{
    return candidateNodeFilter;
}

std::wstring ShapeRecognitionTree::emptyResultLabel(const RecognitionResult&)
{
    return {};
}

void ShapeRecognitionTree::fillTree(const RecognitionResult& result, const wxTreeItemId& item)
{
    const auto* shape = dynamic_cast<const ShapeRecognitionResult*>(&result);
    if (shape == nullptr)
        return;
    // Read once per result, not per segment: a read of the settings store
    // costs more than a segment's item.
    const bool showIndex = getShowSelectedCandidateIndex();
    // A result shows closed, and a page of shapes has a thousand segments:
    // they are made when it is opened or walked through. Shared: the result
    // may be gone by then.
    deferChildren(item, [this, kept = shape->sharedSegments(), showIndex](RecognitionTree&, const wxTreeItemId& at) {
        // Segment items are appended in vector order because segmentOfItem uses an item's position
        // under this node as its index.
        const wxTreeItemId segments = appendSegmentsNode(at);
        for (std::size_t index = 0; index < kept->size(); ++index)
            addSegments(segments, kept, index, showIndex);
        Expand(segments);
    });
}

void ShapeRecognitionTree::addSegments(const wxTreeItemId& segmentsItem,
                                       const std::shared_ptr<const std::vector<ShapeSegment>>& segments,
                                       std::size_t index, bool showIndex)
{
    const wxTreeItemId item = appendSegmentItem(segmentsItem, segmentText(static_cast<int>(index)));
    // The builder keeps the shared vector and an index, not a reference to the segment, so the
    // data lives as long as the builder does.
    deferChildren(item, [this, segments, index, showIndex](RecognitionTree&, const wxTreeItemId& at) {
        const ShapeSegment& segment = (*segments)[index];
        // The ink ranges have to be the first child: segmentInkRangeItem takes a segment's first
        // child without looking at its text.
        appendInkRanges(at, segment.inkRanges);
        if (showIndex)
            appendSelectedCandidateIndex(at, segment.selectedCandidate);
        const wxTreeItemId candidates = appendCandidatesNode(at);
        // Candidates also keep their vector order, on which candidateOfItem relies.
        for (std::size_t k = 0; k < segment.candidates.size(); ++k)
            addCandidate(candidates, segment.candidates[k], static_cast<std::int32_t>(k) == segment.selectedCandidate);
        Expand(candidates);
    });
}

void ShapeRecognitionTree::addCandidate(const wxTreeItemId& candidatesItem, const ShapeCandidate& candidate,
                                        bool selected)
{
    const wxTreeItemId item = appendCandidateItem(candidatesItem, candidateText(candidate, selected));
    for (const ShapePrimitive& primitive : candidate.primitives)
        appendInfo(item, primitiveText(primitive));
    // The erased ranges go below the candidate, apart from the segment's own ink ranges, and only
    // this label has them shown.
    if (candidate.label == "scratch-out")
        appendInkRanges(item, candidate.erasedRanges);
}

wxTreeItemId ShapeRecognitionTree::appendInkRanges(const wxTreeItemId& parent,
                                                   const std::vector<ShapeInkRange>& ranges)
{
    return appendInfo(parent, inkRangesText(ranges));
}

std::vector<ShapeInkRange> ShapeRecognitionTree::parseInkRanges(const wxTreeItemId& item) const
{
    // Reads back what appendInkRanges wrote through inkRangesText, so a change to that text format
    // needs the same change in the parser.
    return parseInkRangesText(itemText(item));
}

wxTreeItemId ShapeRecognitionTree::segmentInkRangeItem(const wxTreeItemId& item) const
{
    // The ancestors are tried first, so an item inside a segment gets that segment; the search
    // from the item follows only when there is none.
    wxTreeItemId segment = findAncestorItem(item, L"Segment ", false, true);
    if (!segment.IsOk())
        segment = findTreeItem(*this, item, L"Segment ", false, true);
    if (!segment.IsOk())
        return {};
    wxTreeItemIdValue cookie;
    return GetFirstChild(segment, cookie);
}

wxTreeItemId ShapeRecognitionTree::firstItemWithInkRanges(const wxTreeItemId& segmentItem) const
{
    wxTreeItemId found;
    forEachChild(segmentItem, [&](const wxTreeItemId& child) {
        // Once a match is found, the IsOk test keeps it and spares the parsing of the later
        // children.
        if (!found.IsOk() && !parseInkRanges(child).empty())
            found = child;
    });
    return found;
}

bool ShapeRecognitionTree::itemHoldsStroke(const wxTreeItemId& item, int stroke) const
{
    for (const ShapeInkRange& range : parseInkRanges(item))
        if (range.stroke == stroke)
            return true;
    return false;
}

void ShapeRecognitionTree::appendSegmentsHolding(int stroke, const wxTreeItemId& resultItem,
                                                 std::vector<wxTreeItemId>& found) const
{
    forEachChild(childWithText(resultItem, kSegmentsText), [&](const wxTreeItemId& segment) {
        if (isSkippedSegmentText(itemText(segment)))
            return;
        const wxTreeItemId ranges = firstItemWithInkRanges(segment);
        // Only the first item with ranges decides, which keeps a segment from being listed twice.
        if (ranges.IsOk() && itemHoldsStroke(ranges, stroke))
            found.push_back(segment);
    });
}

bool ShapeRecognitionTree::selectItemForStroke(int stroke, const wxTreeItemId& start)
{
    std::vector<wxTreeItemId> found;
    // The children of the start item are taken as result items. The list is handed on even when
    // empty, so a stroke in no segment is dealt with in showAndSelectFirst too.
    forEachChild(start, [&](const wxTreeItemId& resultItem) { appendSegmentsHolding(stroke, resultItem, found); });
    return showAndSelectFirst(found);
}

void ShapeRecognitionTree::selectItemAtStroke(long resultIndex, int stroke)
{
    std::vector<wxTreeItemId> found;
    appendSegmentsHolding(stroke, resultItem(resultIndex), found);
    showAndSelectFirst(found);
}

ShapeSegment ShapeRecognitionTree::segmentOfItem(const wxTreeItemId& item,
                                                 const std::vector<ShapeSegment>& segments) const
{
    wxTreeItemId below;
    // "below" trails one step behind "at", so on reaching the segments node it holds the segment
    // item on the path. From a primitive the steps are candidate, candidates node, segment and
    // segments node.
    for (wxTreeItemId at = item; at.IsOk() && at != GetRootItem(); below = at, at = GetItemParent(at)) {
        if (!isSegmentsNode(at))
            continue;
        // The segments node itself is the starting item, which names no single segment.
        if (!below.IsOk())
            return {};
        const std::size_t position = childIndex(below);
        return position < segments.size() ? segments[position] : ShapeSegment{};
    }
    return {};
}

ShapeCandidate ShapeRecognitionTree::candidateOfItem(const wxTreeItemId& item, const ShapeSegment& segment) const
{
    // The candidates node, and an item from which one can be found, stand for the segment as a
    // whole and give its selected candidate.
    if (isCandidatesNode(item) || findTreeItem(*this, item, std::wstring(kCandidatesText), true, true).IsOk())
        return selectedCandidate(segment);
    // Climbs until the parent is the candidates node. From a primitive of the third candidate, the
    // second step stands on that candidate, whose position 2 is the index.
    for (wxTreeItemId at = item; at.IsOk() && at != GetRootItem(); at = GetItemParent(at)) {
        const wxTreeItemId parent = GetItemParent(at);
        if (parent.IsOk() && isCandidatesNode(parent)) {
            const std::size_t position = childIndex(at);
            return position < segment.candidates.size() ? segment.candidates[position] : ShapeCandidate{};
        }
    }
    return {};
}

void ShapeRecognitionTree::drawResult(const RecognitionResult& result, Painter& painter, bool highlighted,
                                      long resultIndex)
{
    const auto* shape = dynamic_cast<const ShapeRecognitionResult*>(&result);
    if (shape == nullptr)
        return;
    ShapeDrawing drawing(painter, shape->ink());
    // The whole result is drawn first, so that the emphasised part lies on top of it.
    drawing.drawSelectedCandidates(shape->segments(), highlighted);
    const wxTreeItemId selection = GetSelection();
    // The tree has one selection but draws several results. Without this test, a segment position
    // from another result would pick an unrelated segment here.
    if (!selection.IsOk() || !isInsideResultItem(selection, resultIndex))
        return;
    const ShapeSegment segment = segmentOfItem(selection, shape->segments());
    // Covers a selection outside the segments as well as a segment that has no candidates.
    if (segment.candidates.empty())
        return;
    const ShapeCandidate candidate = candidateOfItem(selection, segment);
    // An empty label means that no candidate was found, for instance because the selected index is
    // out of range; the segment's ink is emphasised instead.
    if (!candidate.label.empty()) {
        drawing.drawCandidate(segment, candidate, highlighted, true);
        return;
    }
    drawing.drawSegmentInk(parseInkRanges(segmentInkRangeItem(selection)), highlighted, true);
}

} // namespace quillane
