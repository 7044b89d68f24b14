/*
 * Shows math results in a tree control and finds the ink behind a selected item. Filling goes
 * through an adapter that turns the walk's calls into tree items, with the parse tree's items left
 * to a deferred writer. The way back uses no stored link: item texts tell roles, rules and ink
 * ranges apart, and the ranges are parsed from those texts. A changed item text in the walk
 * therefore also changes which ink a selection gives.
 */
#include "kinds/math/math_tree.h"

#include "kinds/math/math_result.h"
#include "kinds/math/math_tree_walk.h"

#include <wx/image.h>

namespace quillane {

namespace {

class TreeControlSink : public MathTreeSink {
public:
    explicit TreeControlSink(RecognitionTree& tree) : tree_(tree) {}
    Item append(Item parent, const std::wstring& text, const std::string& image) override
    {
        return tree_.appendItem(wxTreeItemId(parent), text, image).GetID();
    }
    void expand(Item item) override { tree_.Expand(wxTreeItemId(item)); }
    void defer(Item item, ChildWriter write) override
    {
        // The writer gets a new sink, built on the tree it is called with, because the present one
        // is a local of fillTree and may be gone when the children are made.
        tree_.deferChildren(wxTreeItemId(item),
                            [write = std::move(write)](RecognitionTree& tree, const wxTreeItemId& at) {
                                TreeControlSink sink(tree);
                                write(sink, at.GetID());
                            });
    }

private:
    RecognitionTree& tree_;
};

// A role's picture: the whole box in light grey and the part the role
// stands for in a strong colour, drawn as rectangles on a clear ground.
struct Block {
    // Both corners are inclusive and must lie within 0 to 15: the block 1, 4, 7, 11 paints 7
    // columns by 8 rows.
    int x0, y0, x1, y1;
    bool strong;
};

wxBitmap rolePicture(std::initializer_list<Block> blocks)
{
    wxImage image(16, 16);
    image.InitAlpha();
    // InitAlpha starts the picture opaque, so it is cleared here and only painted pixels become
    // opaque again.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.SetAlpha(x, y, 0);
    for (const Block& block : blocks)
        for (int y = block.y0; y <= block.y1; ++y)
            for (int x = block.x0; x <= block.x1; ++x) {
                if (block.strong)
                    image.SetRGB(x, y, 0x20, 0x50, 0xC0);
                else
                    image.SetRGB(x, y, 0xB8, 0xB8, 0xB8);
                image.SetAlpha(x, y, 255);
            }
    return wxBitmap(image);
}

} // namespace

MathRecognitionTree::MathRecognitionTree(wxWindow* parent, wxWindowID id) : RecognitionTree2D(parent, id)
{
    // The grey whole comes first because later blocks overwrite earlier ones: here columns 1 to 7
    // end up blue and 8 to 14 stay grey. The names must match the image names in the walk's rule
    // table.
    addKindImage("Left", rolePicture({{1, 4, 14, 11, false}, {1, 4, 7, 11, true}}));
    addKindImage("Right", rolePicture({{1, 4, 14, 11, false}, {8, 4, 14, 11, true}}));
    addKindImage("Top", rolePicture({{3, 1, 12, 14, false}, {3, 1, 12, 6, true}}));
    addKindImage("Bottom", rolePicture({{3, 1, 12, 14, false}, {3, 9, 12, 14, true}}));
    addKindImage("Numerator", rolePicture({{4, 1, 11, 5, true}, {1, 7, 14, 8, false}, {4, 10, 11, 14, false}}));
    addKindImage("FractionBar", rolePicture({{4, 1, 11, 5, false}, {1, 7, 14, 8, true}, {4, 10, 11, 14, false}}));
    addKindImage("Denominator", rolePicture({{4, 1, 11, 5, false}, {1, 7, 14, 8, false}, {4, 10, 11, 14, true}}));
    addKindImage("SqrtSign", rolePicture({{1, 9, 2, 10, true}, {3, 10, 4, 14, true}, {5, 2, 6, 14, true},
                                          {6, 2, 15, 3, true}, {7, 6, 14, 13, false}}));
    addKindImage("Radicand", rolePicture({{1, 9, 2, 10, false}, {3, 10, 4, 14, false}, {5, 2, 6, 14, false},
                                          {6, 2, 15, 3, false}, {7, 6, 14, 13, true}}));
    addKindImage("Base", rolePicture({{1, 4, 10, 14, true}, {11, 1, 15, 5, false}}));
    addKindImage("Index", rolePicture({{1, 1, 10, 11, false}, {11, 10, 15, 14, true}}));
    addKindImage("Exponent", rolePicture({{1, 4, 10, 14, false}, {11, 1, 15, 5, true}}));
    addKindImage("BaseOver", rolePicture({{4, 1, 11, 3, false}, {2, 6, 13, 14, true}}));
    addKindImage("BaseUnderOver", rolePicture({{4, 1, 11, 3, false}, {2, 5, 13, 10, true}, {4, 12, 11, 14, false}}));
}

void MathRecognitionTree::fillTree(const RecognitionResult& result, const wxTreeItemId& item)
{
    const auto* math = dynamic_cast<const MathRecognitionResult*>(&result);
    // A result of another kind adds neither items nor an entry to the image list.
    if (math == nullptr)
        return;
    // Before the walk, which may fail: the page finds a result's image by
    // the result's place.
    resultImageFiles().push_back(math->getImageFile());
    TreeControlSink sink(*this);
    writeMathResultTree(sink, item.GetID(), *math, mathTreeOptionsFromSettings());
}

std::wstring MathRecognitionTree::emptyResultLabel(const RecognitionResult& result)
{
    return mathSummaryText(result.label());
}

bool MathRecognitionTree::isRoleItem(const wxTreeItemId& item) const
{
    return item.IsOk() && isMathRoleItemText(itemText(item));
}

bool MathRecognitionTree::isRuleItem(const wxTreeItemId& item) const
{
    return item.IsOk() && isMathRuleItemText(itemText(item));
}

std::vector<InputRange> MathRecognitionTree::inkRangesOf(const wxTreeItemId& item) const
{
    return rangesOf(item, true);
}

// With top set, an item without ranges of its own asks its parent. Descending calls clear it;
// otherwise a child without ranges would climb back to the rule that asked it, without end.
std::vector<InputRange> MathRecognitionTree::rangesOf(const wxTreeItemId& item, bool top) const
{
    if (!item.IsOk() || item == GetRootItem())
        return {};
    if (isInputRangeItem(item))
        return parseInputRanges(item);
    if (isRoleItem(item) || isScratchOutNode(item) || isErasedNode(item)) {
        // A role left without a child gives an invalid item here, which the first test turns into
        // an empty list.
        wxTreeItemIdValue cookie;
        return rangesOf(GetFirstChild(item, cookie), false);
    }
    if (isRuleItem(item) || isCorrectionsNode(item)) {
        std::vector<InputRange> ranges;
        // The lists are joined as they come, without merging, so a range that several children
        // lead to appears more than once.
        forEachChild(item, [&](const wxTreeItemId& child) {
            const std::vector<InputRange> more = rangesOf(child, false);
            ranges.insert(ranges.end(), more.begin(), more.end());
        });
        return ranges;
    }
    wxTreeItemId beside = findSiblingItem(item, std::wstring(kInputRangePrefix), false);
    if (!beside.IsOk())
        beside = findSiblingItem(item, std::wstring(kInputRangePrefix), true);
    if (beside.IsOk())
        return parseInputRanges(beside);
    // For a label under a candidate the search climbs to the candidate, then to "Candidates",
    // which has the "Input range:" item beside it.
    return top ? rangesOf(GetItemParent(item), true) : std::vector<InputRange>{};
}

} // namespace quillane
