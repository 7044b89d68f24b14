// The interface QZ_IF_ERROR_REASON: the sentence that went with the engine's
// last error, for callers that show more than the error's name.
#pragma once

namespace qzengine {

class Registry;

void registerErrorReason(Registry& registry);

} // namespace qzengine
