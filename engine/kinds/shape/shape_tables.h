/*
 * Declares the single call that enters the shape tables in a registry.
 */
#pragma once

namespace qzengine {

class Registry;

void registerShapeTables(Registry& registry);

} // namespace qzengine
