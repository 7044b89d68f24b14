// The result tree of the kind "Shape": each result's segments with their
// ink ranges and candidates, each candidate with its primitives. It draws a
// result with the selected element emphasised and selects the segment of a
// clicked stroke. It keeps no link from items to records: ranges are read
// back from the items' texts. The analyzer kind's tree derives from it.
#pragma once

#include "kinds/shape/shape_document.h"
#include "recognition/tree/recognition_tree.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace quillane {

// The tree's search looks at candidate items under their whole text.
class CandidateNodeFilter : public TreeFilter {
public:
    bool accepts(const RecognitionTree& tree, const wxTreeItemId& item) const override;
    std::wstring itemText(const RecognitionTree& tree, const wxTreeItemId& item) const override;
};

class ShapeRecognitionTree : public virtual RecognitionTree {
public:
    ShapeRecognitionTree(wxWindow* parent, wxWindowID id);

    const TreeFilter& treeFilter() const override;
    // Shape results only; others get nothing.
    void fillTree(const RecognitionResult& result, const wxTreeItemId& item) override;
    void drawResult(const RecognitionResult& result, Painter& painter, bool highlighted, long resultIndex) override;
    std::wstring emptyResultLabel(const RecognitionResult& result) override;
    // The first segment of the result whose ink ranges name the stroke.
    void selectItemAtStroke(long resultIndex, int stroke) override;

    // "Segment %d" of the segment at the index, its children (its ink
    // ranges, the selected index when showIndex, the setting
    // "ShowSelectedCandidateIndex", is on, and its candidates) made when
    // first reached.
    void addSegments(const wxTreeItemId& segmentsItem, const std::shared_ptr<const std::vector<ShapeSegment>>& segments,
                     std::size_t index, bool showIndex);
    void addCandidate(const wxTreeItemId& candidatesItem, const ShapeCandidate& candidate, bool selected);
    wxTreeItemId appendInkRanges(const wxTreeItemId& parent, const std::vector<ShapeInkRange>& ranges);
    std::vector<ShapeInkRange> parseInkRanges(const wxTreeItemId& item) const;
    // The "Shape Ink range:" item of the segment around (or after) the item.
    wxTreeItemId segmentInkRangeItem(const wxTreeItemId& item) const;
    // Selects the first segment, under the start item's results, whose ink
    // ranges name the stroke; otherwise clears the selection.
    bool selectItemForStroke(int stroke, const wxTreeItemId& start);
    // The segments of one result's item whose ink ranges name the stroke.
    void appendSegmentsHolding(int stroke, const wxTreeItemId& resultItem, std::vector<wxTreeItemId>& found) const;

    // The segment an item lies in; empty (no candidates) outside one.
    ShapeSegment segmentOfItem(const wxTreeItemId& item, const std::vector<ShapeSegment>& segments) const;
    // The candidate an item stands for: its own, or the segment's selected
    // one for the segment's other items.
    ShapeCandidate candidateOfItem(const wxTreeItemId& item, const ShapeSegment& segment) const;

private:
    wxTreeItemId firstItemWithInkRanges(const wxTreeItemId& segmentItem) const;
    bool itemHoldsStroke(const wxTreeItemId& item, int stroke) const;
};

} // namespace quillane
