/*
 * Supplies the "Plain" kind, an extension whose answers are fixed and whose createRecognitionTree
 * makes a new RecordingTree on each call, and registers it after the framework's test kind.
 */
#include "gui_kinds.h"

#include "recognition/extension_registry.h"
#include "recognition/recognizer.h"
#include "recognition/test_kind/test_kind.h"

#include <stdexcept>

namespace qztest {

namespace {

class PlainExtension : public TestExtension {
public:
    bool supportsBoxedFields() const override { return false; }
    bool supportsGuideBoxes() const override { return false; }
    bool supportsGuideLines() const override { return true; }
    bool showsNormalizedScores() const override { return true; }
    bool showsSelectedCandidateIndex() const override { return true; }
    bool showsSpellingDistortionRatio() const override { return true; }
    quillane::RecognitionTree* createRecognitionTree(wxWindow* parent, int id) const override
    {
        return new RecordingTree(parent, id);
    }
};

} // namespace

const quillane::TreeFilter& RecordingTree::treeFilter() const
{
    // Static because a reference is returned: the filter outlives the call, and every
    // RecordingTree shares it.
    static const quillane::TreeLabelFilter filter;
    return filter;
}

void RecordingTree::fillTree(const quillane::RecognitionResult& result, const wxTreeItemId& item)
{
    // Checked before anything is appended, so a throwing call adds nothing under the item.
    if (failFilling)
        throw std::runtime_error("the tree failed");
    appendLabelInfo(item, result.label());
}

void registerWindowTestKinds()
{
    // The registry receives this object's address, so it is static and stays valid after the
    // function returns.
    static PlainExtension plain;
    registerTestExtension();
    quillane::ExtensionRegistry::instance().registerExtension(L"Plain", &plain);
}

} // namespace qztest
