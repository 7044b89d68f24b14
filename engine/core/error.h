// Failures inside the engine travel as EngineError up to the entry point or
// slot that was called, which turns them into its failure value and the
// engine's last error.
#pragma once

#include "engine/include/qz_engine.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace qzengine {

class EngineError {
public:
    // reason: a sentence saying why, where the code alone says too little.
    explicit EngineError(qzErrorCode code, std::string reason = {}) : code_(code), reason_(std::move(reason)) {}
    qzErrorCode code() const { return code_; }
    const std::string& reason() const { return reason_; }

private:
    qzErrorCode code_;
    std::string reason_;
};

[[noreturn]] inline void fail(qzErrorCode code) { throw EngineError(code); }

inline void require(bool condition, qzErrorCode code)
{
    if (!condition)
        fail(code);
}

// A float argument that must be a finite number (INVALID_ARGUMENT).
inline float finite(float value)
{
    require(std::isfinite(value), QZ_E_INVALID_ARGUMENT);
    return value;
}

// The name of a code ("NO_SUCH_OBJECT"), null for a code without one.
const char* errorName(qzErrorCode code);
// The code of a name; nothing for an unknown name.
std::optional<qzErrorCode> errorCode(std::string_view name);

} // namespace qzengine
