#include "gui_kinds.h"

#include "recognition/extension_registry.h"
#include "recognition/test_kind/test_kind.h"

namespace qztest {

namespace {

class PlainExtension : public TestExtension {
public:
    bool supportsBoxedFields() const override { return false; }
    bool supportsGuideBoxes() const override { return false; }
    bool supportsGuideLines() const override { return true; }
};

} // namespace

void registerWindowTestKinds()
{
    static PlainExtension plain;
    registerTestExtension();
    quillane::ExtensionRegistry::instance().registerExtension(L"Plain", &plain);
}

} // namespace qztest
