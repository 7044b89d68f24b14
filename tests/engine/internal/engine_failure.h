// What a piece of the engine fails with, for tests that call it directly.
#pragma once

#include "engine/core/error.h"

#include <functional>
#include <optional>

namespace qztest {

// The code the call fails with; none when it succeeds.
inline std::optional<qzErrorCode> failure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const qzengine::EngineError& error) {
        return error.code();
    }
    return std::nullopt;
}

} // namespace qztest
