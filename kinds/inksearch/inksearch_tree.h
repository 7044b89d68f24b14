// The result tree of the ink search kind: under each result its global
// score and, under "Candidates", one label item per occurrence with its
// score and its ink as an "Input range" item. The page draws a result's
// strokes, with the ink of the occurrence selected in the tree in red.
#pragma once

#include "recognition/tree/recognition_tree.h"

#include "document/float_geometry.h"
#include "document/stroke_list.h"
#include "engine/include/qz_engine.h"

#include <vector>

namespace quillane {

class InkSearchRecognitionTree : public RecognitionTree {
public:
    InkSearchRecognitionTree(wxWindow* parent, wxWindowID id);

    // Searches the occurrences' labels, without their quotes.
    const TreeFilter& treeFilter() const override;
    void fillTree(const RecognitionResult& result, const wxTreeItemId& item) override;
    void drawResult(const RecognitionResult& result, Painter& painter, bool highlighted, long resultIndex) override;
    // The result's item shows only its name.
    std::wstring emptyResultLabel(const RecognitionResult& result) override;
    void selectItemAtStroke(long resultIndex, int stroke) override;

    wxTreeItemId appendInputRanges(const wxTreeItemId& labelItem, const std::vector<qzInputRange>& ranges);
    // The ink of the occurrence an item belongs to (its label, score or
    // range item); none for any other item.
    std::vector<qzInputRange> inkRangesOfItem(const wxTreeItemId& item) const;
    bool isInputRangeItem(const wxTreeItemId& item) const;
    std::vector<qzInputRange> parseInputRanges(const wxTreeItemId& item) const;
};

// Every list of the ink in the painter's stroke pens.
void drawStrokeLists(Painter& painter, bool selected, const std::vector<StrokeList>& ink);
// The ranges' ink in red, then a dotted dark red frame around it; the box
// framed, unset when the ranges named no ink.
FloatBox drawInkRanges(const std::vector<qzInputRange>& ranges, Painter& painter, const std::vector<StrokeList>& ink);

} // namespace quillane
