// The core's own share of the registry: charsets, resources and their file
// format, and the debug interface.
#include "engine/core/debug.h"
#include "engine/core/registry.h"
#include "engine/core/resource.h"
#include "engine/core/text.h"

namespace qzengine {

void registerCore(Registry& registry)
{
    registry.addType({.id = QZ_T_CHARSET, .createFromBlock = Charset::fromBlock});
    registerResources(registry);
    registerDebug(registry);
}

} // namespace qzengine
