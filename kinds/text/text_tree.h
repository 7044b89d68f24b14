// The result tree of the kinds "Text" and "Keyboard": each result's
// candidates with their flags and scores, their segments down to characters,
// transliterations and the tagger's tags, every segment and tag with its ink
// ranges. It draws a result with what is selected in it, and selects the
// word (or, with Shift, the character) of a clicked stroke. It keeps no link
// from items to engine objects: a selection is mapped back to its segment by
// the items' positions, and ranges are read back from the items' texts. The
// analyzer kind's tree derives from it.
#pragma once

#include "document/float_geometry.h"
#include "document/stroke_list.h"
#include "engine/include/qz_engine.h"
#include "recognition/engine_object_ref.h"
#include "recognition/tree/recognition_tree.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quillane {

struct InputLayout;
class TextRecognitionResult;

class TextRecognitionTree : public virtual RecognitionTree {
public:
    TextRecognitionTree(wxWindow* parent, wxWindowID id);

    const TreeFilter& treeFilter() const override;
    // Text results only; others get nothing.
    void fillTree(const RecognitionResult& result, const wxTreeItemId& item) override;
    void drawResult(const RecognitionResult& result, Painter& painter, bool highlighted, long resultIndex) override;
    std::wstring emptyResultLabel(const RecognitionResult& result) override;
    // Shift held: the character of the stroke, otherwise its word, in the
    // result at the position.
    void selectItemAtStroke(long resultIndex, int stroke) override;
    void selectItemAtStroke(long resultIndex, int stroke, bool shift);
    // The stroke inside its input unit: a field of several units counts its
    // strokes from 0 in each.
    void selectItemAtInk(long resultIndex, int unit, int stroke) override;
    void selectItemAtInk(long resultIndex, int unit, int stroke, bool shift);

    // The "Candidates" node of the result under the item, the candidates
    // with their segments under it, and the "Tag List" when the result has
    // tags.
    void showTextResult(const TextRecognitionResult& result, const wxTreeItemId& item);
    // Selects the first word segment, under the start item's results, whose
    // ink holds the stroke (a stroke index inside an input unit); otherwise
    // clears the selection.
    bool selectItemForStrokeInLabel(int stroke, const wxTreeItemId& start);
    // The same with the character segments of each word's first candidate;
    // a unit of -1 matches the stroke in any unit.
    bool selectCharacterForStroke(int stroke, const std::vector<wxTreeItemId>& words, int unit = -1);

    // The engine segment an item lies in, its iterator positioned on it;
    // empty outside a segment.
    EngineObjectRef findSegmentForItem(const TextRecognitionResult& result, const wxTreeItemId& item) const;
    // Draws the ranges' ink and frames the layout items they cover; answers
    // their box.
    FloatBox drawInkRanges(const std::vector<qzInputRange>& ranges, Painter& painter, bool highlighted,
                           const std::vector<StrokeList>& ink, const InputLayout* layout) const;
    // A segment's ink, and above it the label of its selected candidate.
    void drawSegmentSelection(const TextRecognitionResult& result, qzObject segment, Painter& painter,
                              bool highlighted, const std::vector<StrokeList>& ink, const InputLayout* layout) const;
    wxTreeItemId appendSourceInfo(const wxTreeItemId& parent, const std::wstring& source);

private:
    struct Reader;
    struct Source;
    struct CandidateStep;
    // The way from the result's candidates to one candidate.
    using CandidatePath = std::vector<CandidateStep>;

    // The candidates of a list, each with its children left to be made; the
    // owner is the path of the list's candidate (empty for the result's), the
    // step how the list hangs on it.
    void appendCandidates(const Reader& reader, wxTreeItemId parent, qzObject iterator, int level,
                          std::int64_t selectedPosition, bool transliterated, const CandidatePath& owner,
                          CandidateStep step);
    wxTreeItemId appendCandidate(const Reader& reader, const wxTreeItemId& parent, qzObject iterator,
                                 bool selected);
    // What a result's items are read from, made now for later.
    static std::shared_ptr<const Source> sourceOf(const TextRecognitionResult& result);
    // What showTextResult shows, read from the source.
    void showSource(const std::shared_ptr<const Source>& source, const wxTreeItemId& item);
    // A candidate's label, details, transliterations and segments, the
    // candidate found again by its path, or at the iterator.
    void makeCandidateChildren(const std::shared_ptr<const Source>& source, const CandidatePath& path, int level,
                               const wxTreeItemId& item);
    void appendCandidateChildren(const Reader& reader, const wxTreeItemId& item, qzObject iterator, int level,
                                 const CandidatePath& path);
    void appendSegments(const Reader& reader, const wxTreeItemId& segmentsNode, qzObject iterator, int level,
                        const CandidatePath& owner);
    void appendSegment(const Reader& reader, const wxTreeItemId& segmentsNode, qzObject iterator, int level,
                       const CandidatePath& owner, std::int64_t index);
    // The tags under the result's item.
    void appendTagList(const Reader& reader, qzObject tagList, const wxTreeItemId& resultItem);

    bool isUnderTagList(const wxTreeItemId& item) const;
    // A unit of -1 matches the stroke in any unit.
    bool itemHoldsStroke(const wxTreeItemId& item, int unit, int stroke) const;
    wxTreeItemId firstCandidateItem(const wxTreeItemId& item) const;
    // The word segment items of the start item's results, in tree order.
    std::vector<wxTreeItemId> wordSegments(const wxTreeItemId& start) const;
    void appendWordSegments(const wxTreeItemId& resultItem, std::vector<wxTreeItemId>& words) const;
    // Shows every segment that holds the stroke and selects the first;
    // without one, the tree has no selection.
    bool selectSegmentHolding(int unit, int stroke, const std::vector<wxTreeItemId>& segments);
};

// The ranges written in the item's text after "Input range:"; none when it
// holds none.
std::vector<qzInputRange> parseInputRanges(const RecognitionTree& tree, const wxTreeItemId& item);
// The "Input range:" item of the ranges under the parent, empty for none.
wxTreeItemId appendInputRangeItem(RecognitionTree& tree, const wxTreeItemId& parent,
                                  const std::vector<qzInputRange>& ranges);

} // namespace quillane
