// The core's own share of the registry: charsets, character candidates,
// resources and their file format, the interfaces several kinds share, the
// reason of the last error and the debug interface.
#include "engine/core/character_candidates.h"
#include "engine/core/common_interfaces.h"
#include "engine/core/debug.h"
#include "engine/core/error_reason.h"
#include "engine/core/registry.h"
#include "engine/core/resource.h"
#include "engine/core/text.h"

namespace qzengine {

void registerCore(Registry& registry)
{
    registry.addType({.id = QZ_T_CHARSET, .createFromBlock = Charset::fromBlock});
    registerCharacterCandidates(registry);
    registerResources(registry);
    registerCommonInterfaces(registry);
    registerErrorReason(registry);
    registerDebug(registry);
}

} // namespace qzengine
