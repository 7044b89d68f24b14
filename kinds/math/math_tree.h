// The result tree of the kind "Math": each result's parse tree with the
// roles of every rule's children, the candidates of every choice, the LaTeX
// of every non-terminal and the ink each node covers, the scratch-outs, and
// the rendered image of each result, which the page draws in place of its
// label. A selected item gives the ink of its node.
#pragma once

#include "recognition/tree/recognition_tree_2d.h"

namespace quillane {

class MathRecognitionTree : public RecognitionTree2D {
public:
    // Adds the images of the roles: "Left", "Right", "Top", "Bottom",
    // "Numerator", "FractionBar", "Denominator", "SqrtSign", "Radicand",
    // "Base", "Index", "Exponent", "BaseOver", "BaseUnderOver".
    MathRecognitionTree(wxWindow* parent, wxWindowID id);

    // Math results only; others get nothing.
    void fillTree(const RecognitionResult& result, const wxTreeItemId& item) override;
    std::wstring emptyResultLabel(const RecognitionResult& result) override;
    std::vector<InputRange> inkRangesOf(const wxTreeItemId& item) const override;

    bool isRoleItem(const wxTreeItemId& item) const;
    bool isRuleItem(const wxTreeItemId& item) const;

private:
    std::vector<InputRange> rangesOf(const wxTreeItemId& item, bool top) const;
};

} // namespace quillane
