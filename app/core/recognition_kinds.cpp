/*
 * Turns what the registry's active extension supports into the flags the bars are built from;
 * without one, all flags are false.
 */
#include "app/core/recognition_kinds.h"

#include "recognition/extension_registry.h"
#include "recognition/quillane_extension.h"

namespace quillane {

KindFeatures activeKindFeatures()
{
    const QuillaneExtension* kind = ExtensionRegistry::instance().activeExtension();
    if (!kind)
        return {};
    // Filled by position, so the order must match the fields of KindFeatures.
    return {true, kind->supportsBoxedFields(), kind->supportsGuideBoxes(), kind->supportsGuideLines()};
}

} // namespace quillane
