#include "engine/core/call.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

namespace qzengine {

namespace {

// Texts in the trace are cut short: the line is for reading.
constexpr size_t kTracedTextBytes = 80;

// The hook's clock. Where the processor's time-stamp counter runs at one rate
// whatever the power state, the hook sums its ticks: reading it touches no
// memory, while the monotonic clock reads a page the kernel shares, which on
// a virtual machine can cost more than a small call's own work. The ticks
// are turned into nanoseconds at the rate the counter kept against the
// monotonic clock since the hook was turned on.
#if defined(__x86_64__) || defined(__i386__)
bool steadyCounter() noexcept
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0x80000000u, &eax, &ebx, &ecx, &edx) == 0 || eax < 0x80000007u)
        return false;
    __get_cpuid(0x80000007u, &eax, &ebx, &ecx, &edx);
    return (edx & (1u << 8)) != 0;  // invariant TSC
}
int64_t counterTicks() noexcept { return static_cast<int64_t>(__rdtsc()); }
#else
bool steadyCounter() noexcept { return false; }
int64_t counterTicks() noexcept { return 0; }
#endif

int64_t steadyNanoseconds() noexcept
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Set once, before timing is seen on.
struct ClockStart {
    bool ticks = false;  // the sum is in counter ticks, else in nanoseconds
    int64_t counter = 0;
    int64_t nanoseconds = 0;
};
ClockStart clockStart;

std::atomic<bool> timing{false};
std::atomic<int64_t> timedSum{0};
// One thread-local record: each reach of a library's thread-local data is a
// call of its own.
struct CallTiming {
    int depth = 0;
    int64_t start = 0;
};
thread_local CallTiming callTiming;

int64_t clockNow() noexcept { return clockStart.ticks ? counterTicks() : steadyNanoseconds(); }

} // namespace

CallClock::CallClock() noexcept : on_(timing.load(std::memory_order_acquire))
{
    if (!on_)
        return;
    CallTiming& thread = callTiming;
    if (thread.depth++ == 0)
        thread.start = clockNow();
}

CallClock::~CallClock()
{
    if (!on_)
        return;
    // A thread moved to a core whose counter lags counts nothing rather than
    // a wrapped span.
    CallTiming& thread = callTiming;
    if (--thread.depth == 0)
        timedSum.fetch_add(std::max<int64_t>(clockNow() - thread.start, 0), std::memory_order_relaxed);
}

void CallClock::enable() noexcept
{
    static std::once_flag once;
    std::call_once(once, [] {
        clockStart.ticks = steadyCounter();
        clockStart.nanoseconds = steadyNanoseconds();
        clockStart.counter = counterTicks();
        timing.store(true, std::memory_order_release);
    });
}

int64_t CallClock::totalNanoseconds() noexcept
{
    if (!timing.load(std::memory_order_acquire))
        return 0;
    const int64_t sum = timedSum.load(std::memory_order_relaxed);
    if (!clockStart.ticks)
        return sum;
    const int64_t ticks = counterTicks() - clockStart.counter;
    const int64_t nanoseconds = steadyNanoseconds() - clockStart.nanoseconds;
    if (ticks <= 0 || nanoseconds <= 0)
        return 0;
    return static_cast<int64_t>(static_cast<long double>(sum) * nanoseconds / ticks);
}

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
