// The result tree of the kind "Analyzer": each result's strokes grouped by
// the type the analyzer gave them, its text lines with their text
// recognition (shown by the text tree), its tables with ruling lines and
// cells, its shapes (shown by the shape tree) and its groups. Like the trees
// it derives from, it keeps no link from items to engine objects: drawing
// and the selection by stroke read what a node stands for from its text.
#pragma once

#include "kinds/shape/shape_tree.h"
#include "kinds/text/text_tree.h"
#include "recognition/input_range.h"

#include <array>

namespace quillane {

class AnalyzerRecognitionResult;

class AnalyzerRecognitionTree : public TextRecognitionTree, public ShapeRecognitionTree {
public:
    AnalyzerRecognitionTree(wxWindow* parent, wxWindowID id);

    const TreeFilter& treeFilter() const override;
    // Analyzer results only; others get nothing and their item stays closed.
    void fillTree(const RecognitionResult& result, const wxTreeItemId& item) override;
    void drawResult(const RecognitionResult& result, Painter& painter, bool highlighted, long resultIndex) override;
    std::wstring emptyResultLabel(const RecognitionResult& result) override;
    // The stroke counted within the result at the position, whose field's
    // strokes its "STROKES" node numbers from 0. Shift held: the deepest
    // node of the stroke, otherwise its "Stroke %d" node.
    void selectItemAtStroke(long resultIndex, int stroke) override;
    void selectItemAtStroke(long resultIndex, int stroke, bool shift);
    // Its nodes number the strokes alone, not the text tree's units.
    void selectItemAtInk(long resultIndex, int, int stroke) override { selectItemAtStroke(resultIndex, stroke); }

    // The ink a node stands for, within the result's first stroke list.
    std::vector<InputRange> collectInkRanges(const wxTreeItemId& item, const StrokeList& strokes) const;
    // Selects the "Stroke %d" node of a stroke of the result's item.
    void selectStrokeItem(const wxTreeItemId& result, int stroke);
    // Selects the deepest node of the result's item holding the stroke: a
    // text recognition's word, a table's ink range or a shape's segment.
    void selectDeepestItemForStroke(const wxTreeItemId& result, int stroke);

    // Read back from a node's children: a box and a ruling line's ends.
    FloatBox readBoxOfItem(const wxTreeItemId& item) const;
    std::array<float, 4> readLineOfItem(const wxTreeItemId& item) const;

private:
    struct Walk;
    void addInkRangesOfItem(const wxTreeItemId& item, std::vector<InputRange>& ranges,
                            const StrokeList& strokes) const;
    void addInkRangesOfChildren(const wxTreeItemId& item, std::vector<InputRange>& ranges,
                                const StrokeList& strokes) const;
    void addInkRangesOfFirstChild(const wxTreeItemId& item, std::vector<InputRange>& ranges,
                                  const StrokeList& strokes) const;
    wxTreeItemId firstChild(const wxTreeItemId& item) const;
    wxTreeItemId firstChildContaining(const wxTreeItemId& item, const std::wstring& text) const;
    void drawOwnerBox(Painter& painter, bool highlighted, const wxTreeItemId& item, const std::wstring& word,
                      bool textLine) const;
    void drawRulingLine(Painter& painter, bool highlighted, const wxTreeItemId& item) const;
};

// The dotted frame around the ink (light when highlighted), then the ink.
void drawAnalyzerInk(Painter& painter, bool highlighted, const std::vector<StrokeList>& ink);

} // namespace quillane
