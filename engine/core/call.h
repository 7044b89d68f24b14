// The frame of every entry point and interface slot: it takes the lock, finds
// the engine (and the object), runs the body, and turns whatever the body
// throws into the call's failure value and a named last error. No exception
// leaves it. Success clears the engine's last error.
//
//   qzBool appendStroke(qzEngine e, qzObject ink, qzObject stroke)
//   {
//       return slot<Ink>("3126/2", e, ink, qzBool{0}, [&](Engine& engine, Ink& target) {
//           target.append(engine.objectAs<Stroke>(stroke));
//           return qzBool{1};
//       }, stroke);
//   }
//
// The trailing arguments only go to the trace file (QZ_SUBSTITUTE_TRACE).
#pragma once

#include "engine/core/engine.h"

#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>

namespace qzengine {

// How an argument or a result appears in a trace line.
void traceValue(std::string& line, const qzText* text);
void traceValue(std::string& line, const void* pointer);
void traceValue(std::string& line, double value);
void traceValue(std::string& line, const char* text);
template <class T>
std::enable_if_t<std::is_integral_v<T>> traceValue(std::string& line, T value)
{
    line += std::to_string(value);
}
inline void traceValue(std::string& line, float value) { traceValue(line, static_cast<double>(value)); }

// A trace line that cannot be made is left out: tracing never fails a call.
template <class R, class... Args>
void traceCall(const Engine& engine, const char* name, const R& result, qzErrorCode code,
               const Args&... args) noexcept
{
    try {
        std::string line = name;
        ((line += ' ', traceValue(line, args)), ...);
        line += " -> ";
        traceValue(line, result);
        char error[24];
        std::snprintf(error, sizeof error, " err=0x%08x", static_cast<unsigned>(code));
        line += error;
        engine.trace(line);
    } catch (...) {
    }
}

// Sums the time spent inside the engine's calls, for benchmarks that set the
// hook QZ_SUBSTITUTE_TIMING: only the outermost call of a thread counts, so a
// call made from a callback is not counted twice. Off, it costs one load.
class CallClock {
public:
    CallClock() noexcept;
    ~CallClock();
    CallClock(const CallClock&) = delete;
    CallClock& operator=(const CallClock&) = delete;

    // From then on, for the life of the process.
    static void enable() noexcept;
    static int64_t totalNanoseconds() noexcept;

private:
    bool on_;
};

// The body gets the engine and returns the call's result.
template <class R, class Body, class... Args>
R call(const char* name, qzEngine e, R failure, Body&& body, const Args&... args)
{
    const CallClock clock;
    std::lock_guard lock(engineLock());
    Engine* engine = findEngine(e);
    if (engine == nullptr) {
        threadError() = QZ_E_NO_SUCH_ENGINE;
        return failure;
    }
    R result = failure;
    qzErrorCode code = QZ_E_NO_ERROR;
    std::string reason;
    try {
        result = body(*engine);
    } catch (const EngineError& error) {
        code = error.code();
        try {
            reason = error.reason();
        } catch (...) {
        }
    } catch (const std::bad_alloc&) {
        code = QZ_E_OUT_OF_MEMORY;
    } catch (...) {
        code = QZ_E_INTERNAL_ERROR;
    }
    if (code != QZ_E_NO_ERROR)
        result = failure;
    // A callback of the body may have destroyed the engine.
    engine = findEngine(e);
    if (engine == nullptr) {
        threadError() = code != QZ_E_NO_ERROR ? code : QZ_E_NO_SUCH_ENGINE;
        return failure;
    }
    engine->setError(code, std::move(reason));
    if (engine->tracing())
        traceCall(*engine, name, result, code, e, args...);
    return result;
}

// A slot of an interface table: the object must be a live T of the engine
// (NO_SUCH_OBJECT, INVALID_OBJECT); the body gets the engine and the object.
template <class T, class R, class Body, class... Args>
R slot(const char* name, qzEngine e, qzObject o, R failure, Body&& body, const Args&... args)
{
    return call(
        name, e, failure, [&](Engine& engine) { return body(engine, engine.objectAs<T>(o)); }, o, args...);
}

// Arguments that slots check alike.

// The element of a list that an index names (INDEX_OUT_OF_BOUNDS).
template <class List>
const auto& listElement(const List& list, int32_t index)
{
    require(index >= 0 && static_cast<size_t>(index) < list.size(), QZ_E_INDEX_OUT_OF_BOUNDS);
    return list[static_cast<size_t>(index)];
}

// What an output pointer names (INVALID_USER_BUFFER when it is null).
template <class T>
T& outputOf(T* pointer)
{
    require(pointer != nullptr, QZ_E_INVALID_USER_BUFFER);
    return *pointer;
}

} // namespace qzengine
