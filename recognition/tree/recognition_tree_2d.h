// The tree of the two-dimensional kinds (math, music): every node carries the
// ink behind it as an "Input range:" item, which the page reads back to
// highlight the selected node's ink and to find the node of a clicked stroke.
#pragma once

#include "recognition/input_range.h"
#include "recognition/tree/recognition_tree.h"

#include <string>
#include <vector>

namespace quillane {

class RecognitionResult2D;
class StrokeList;

class RecognitionTree2D : public RecognitionTree {
public:
    // Adds the images "ScratchOut" (6) and "Erased" (7).
    RecognitionTree2D(wxWindow* parent, wxWindowID id);

    const TreeFilter& treeFilter() const override;
    // A two-dimensional result: its ink, its character boxes and the kind's
    // marks; then, unless another result's item is selected, its frame and
    // label (or image), with the ink of a selected node inside it in red.
    void drawResult(const RecognitionResult& result, Painter& painter, bool highlighted, long resultIndex) override;
    std::wstring emptyResultLabel(const RecognitionResult& result) override;
    // Also forgets the result images.
    void clear() override;
    // The last "Input range:" item naming the stroke under the first
    // "Candidates" node that has one, in the result at the position: each
    // result counts the strokes of its own field.
    void selectItemAtStroke(long resultIndex, int stroke) override;

    // The kind's own marks for one stroke list of a result; none here.
    virtual void drawExtra(Painter& painter, const StrokeList& strokes, const RecognitionResult2D& result);
    // The ink a node stands for.
    virtual std::vector<InputRange> inkRangesOf(const wxTreeItemId& item) const = 0;

    wxTreeItemId appendInputRange(const wxTreeItemId& parent, const std::vector<InputRange>& ranges);
    wxTreeItemId appendScratchOutNode(const wxTreeItemId& parent);
    wxTreeItemId appendErasedNode(const wxTreeItemId& parent);

    bool isInputRangeItem(const wxTreeItemId& item) const;
    bool isCorrectionsNode(const wxTreeItemId& item) const;
    bool isScratchOutNode(const wxTreeItemId& item) const;
    bool isErasedNode(const wxTreeItemId& item) const;
    // The ranges written in the item's text; none without "Input range:".
    std::vector<InputRange> parseInputRanges(const wxTreeItemId& item) const;
    bool rangesContainStroke(const wxTreeItemId& item, int stroke) const;

protected:
    // One rendered image file per result, in result order, added by the
    // kinds that render their results.
    std::vector<std::wstring>& resultImageFiles() { return resultImageFiles_; }

private:
    void searchCandidates(const wxTreeItemId& node, int stroke, wxTreeItemId& match) const;
    void searchInputRanges(const wxTreeItemId& node, int stroke, wxTreeItemId& match) const;

    std::vector<std::wstring> resultImageFiles_;
};

} // namespace quillane
