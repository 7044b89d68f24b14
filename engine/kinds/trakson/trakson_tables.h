/*
 * Declares the call that registers the Trakson interface tables.
 */
#pragma once

namespace qzengine {

class Registry;

void registerTraksonTables(Registry& registry);

} // namespace qzengine
