// The check after every engine call, and the names under which the program
// shows the engine's codes: error codes and text tag types.
#pragma once

#include "engine/include/qz_engine.h"

#include <array>
#include <cstdint>

namespace quillane {

// The engine's name of an error code; "<<UNKNOWN>>" for a code without one.
const char* engineErrorName(qzErrorCode code);

// The text tag types 0 to 12, in the engine's order.
inline constexpr std::array<const char*, 13> textTagTypeNames{
    "TEXT_LINE", "TEXT_BLOCK", "CORRECTION_BLOCK", "ERASURE", "ERASED_TEXT", "STRIKETHROUGH",
    "DOUBLE_STRIKETHROUGH", "CROSS_OUT", "SCRATCH_OUT", "INSERTED_TEXT", "MISSING_PEN_LIFT",
    "EMPHASIZED_CHARACTER", "TEXT_COLUMN"};

// The name of a text tag type; "<<UNKNOWN>>" outside 0 to 12.
const char* textTagTypeName(std::int32_t type);

// Throws QuillaneException whose whole text is the name of the engine's last
// error (null engine: the error of the last failed engine creation).
[[noreturn]] void throwEngineError(qzEngine engine);

// The check of an engine result outside a recognition context (readers and
// writers that hold an engine of their own): ok is the success flag as
// returned, an object or engine compared with null, a count compared with -1.
inline void checkEngineCall(qzEngine engine, bool ok)
{
    if (!ok)
        throwEngineError(engine);
}

} // namespace quillane
