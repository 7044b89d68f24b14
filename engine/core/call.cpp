#include "engine/core/call.h"

#include <atomic>
#include <chrono>
#include <cstring>

namespace qzengine {

namespace {

// Texts in the trace are cut short: the line is for reading.
constexpr size_t kTracedTextBytes = 80;

std::atomic<bool> timing{false};
std::atomic<int64_t> timedNanoseconds{0};
thread_local int callDepth = 0;
thread_local std::chrono::steady_clock::time_point callStart;

} // namespace

CallClock::CallClock() noexcept : on_(timing.load(std::memory_order_relaxed))
{
    if (on_ && callDepth++ == 0)
        callStart = std::chrono::steady_clock::now();
}

CallClock::~CallClock()
{
    if (on_ && --callDepth == 0)
        timedNanoseconds.fetch_add(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - callStart).count(),
            std::memory_order_relaxed);
}

void CallClock::enable() noexcept { timing.store(true, std::memory_order_relaxed); }

int64_t CallClock::totalNanoseconds() noexcept { return timedNanoseconds.load(std::memory_order_relaxed); }

void traceValue(std::string& line, const qzText* text)
{
    if (text == nullptr || text->bytes == nullptr) {
        line += "null";
        return;
    }
    const size_t length = text->length == QZ_TEXT_ZERO_TERMINATED ? strnlen(text->bytes, kTracedTextBytes + 1)
                                                                   : static_cast<size_t>(text->length);
    line += '"';
    line.append(text->bytes, std::min(length, kTracedTextBytes));
    line += length > kTracedTextBytes ? "...\"" : "\"";
}

void traceValue(std::string& line, const void* pointer)
{
    if (pointer == nullptr) {
        line += "null";
        return;
    }
    char text[24];
    std::snprintf(text, sizeof text, "%#llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
    line += text;
}

void traceValue(std::string& line, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    line += text;
}

void traceValue(std::string& line, const char* text)
{
    if (text == nullptr) {
        line += "null";
        return;
    }
    const size_t length = strnlen(text, kTracedTextBytes + 1);
    line += '"';
    line.append(text, std::min(length, kTracedTextBytes));
    line += length > kTracedTextBytes ? "...\"" : "\"";
}

} // namespace qzengine
