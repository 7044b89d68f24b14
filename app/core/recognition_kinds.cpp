#include "app/core/recognition_kinds.h"

namespace quillane {

// No kind is registered in this build: the window is built without
// kind-specific parts.

std::vector<std::wstring> registeredKindNames()
{
    return {};
}

bool chooseActiveKind(const std::wstring&)
{
    return false;
}

bool activateKind(const std::wstring&)
{
    return false;
}

KindFeatures activeKindFeatures()
{
    return {};
}

} // namespace quillane
