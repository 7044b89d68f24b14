/*
 * Answers questions for tests and benchmarks: how many objects live, what a grammar holds and how
 * long calls took. The functions go through call() or slot<>, so even these need a live engine and
 * report failure by -1, or 0 for the dump.
 */
#include "engine/core/debug.h"

#include "engine/core/call.h"
#include "engine/core/text.h"

#include <climits>

namespace qzengine {

namespace {

// Capping keeps negative results free for failure.
int32_t clampedCount(size_t count) { return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count); }

int32_t liveObjectCount(qzEngine e)
{
    return call("debug/0", e, int32_t{-1}, [&](Engine& engine) { return clampedCount(engine.liveObjectCount()); });
}

int32_t liveObjectCountOfType(qzEngine e, qzTypeId type)
{
    return call(
        "debug/1", e, int32_t{-1}, [&](Engine& engine) { return clampedCount(engine.liveObjectCount(type)); }, type);
}

int32_t grammarSymbolCount(qzEngine e, qzObject grammar)
{
    return slot<GrammarDebug>("debug/2", e, grammar, int32_t{-1},
                              [&](Engine&, GrammarDebug& g) { return g.symbolCount(); });
}

qzBool grammarDump(qzEngine e, qzObject grammar, qzTextBuffer* dump)
{
    return slot<GrammarDebug>("debug/3", e, grammar, qzBool{0}, [&](Engine&, GrammarDebug& g) {
        answerText(dump, g.dump());
        return qzBool{1};
    });
}

int64_t timedNanoseconds(qzEngine e)
{
    // The sum covers the whole process; the engine is only checked to exist. This call's own time
    // is added after the body returns, so it is missing from the answer. With timing off the
    // result is 0.
    return call("debug/4", e, int64_t{-1}, [&](Engine&) { return CallClock::totalNanoseconds(); });
}

// Filled by position, so the order here must stay that of the table's members.
constexpr qzDebugTable kDebugTable = {liveObjectCount, liveObjectCountOfType, grammarSymbolCount, grammarDump,
                                      timedNanoseconds};

} // namespace

void registerDebug(Registry& registry) { registry.addInterface(QZ_IF_DEBUG, &kDebugTable); }

} // namespace qzengine
