// The recognition kinds of the window tests: the framework's test kind
// "Test" (guide boxes and boxed fields, no result tree) and "Plain" (guide
// lines alone, the three check boxes of the "Recognition tree" preference
// page, and a result tree that records what it is asked to draw),
// registered once before the tests run.
#pragma once

#include "recognition/tree/recognition_tree.h"

#include <vector>

namespace qztest {

// Under each result's item, the result's label.
class RecordingTree : public quillane::RecognitionTree {
public:
    struct Drawn {
        long index;
        bool highlighted;

        bool operator==(const Drawn&) const = default;
    };

    using RecognitionTree::RecognitionTree;

    const quillane::TreeFilter& treeFilter() const override;
    void fillTree(const quillane::RecognitionResult& result, const wxTreeItemId& item) override;
    void drawResult(const quillane::RecognitionResult&, quillane::Painter&, bool highlighted, long index) override
    {
        drawn.push_back({index, highlighted});
    }
    std::wstring emptyResultLabel(const quillane::RecognitionResult&) override { return L"summary"; }
    void selectItemAtStroke(long, int) override {}

    std::vector<Drawn> drawn;
    // fillTree throws, as a kind's tree with a fault might.
    bool failFilling = false;
};

void registerWindowTestKinds();

} // namespace qztest
