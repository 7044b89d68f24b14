/*
 * Declares the call that adds the math interface tables to a registry.
 */
#pragma once

namespace qzengine {

class Registry;

void registerMathTables(Registry& registry);

} // namespace qzengine
