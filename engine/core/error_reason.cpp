#include "engine/core/error_reason.h"

#include "engine/core/call.h"
#include "engine/include/qz_engine_error_reason.h"

namespace qzengine {

namespace {

// Not a call() frame: reading the reason must not clear it.
const char* lastErrorReason(qzEngine e)
{
    const CallClock clock;
    std::lock_guard lock(engineLock());
    const Engine* engine = findEngine(e);
    if (engine == nullptr) {
        threadError() = QZ_E_NO_SUCH_ENGINE;
        return "";
    }
    return engine->errorReason().c_str();
}

constexpr qzErrorReasonTable kErrorReasonTable = {lastErrorReason};

} // namespace

void registerErrorReason(Registry& registry) { registry.addInterface(QZ_IF_ERROR_REASON, &kErrorReasonTable); }

} // namespace qzengine
