// The debug interface (QZ_IF_DEBUG) answers for tests what no other call
// shows: how many objects are alive, and the math grammar's store, which the
// math kind exposes by deriving its grammar from GrammarDebug.
#pragma once

#include <cstdint>
#include <string>

namespace qzengine {

class Registry;

class GrammarDebug {
public:
    virtual ~GrammarDebug() = default;
    virtual int32_t symbolCount() const = 0;
    // One line per symbol and rule, in creation order.
    virtual std::string dump() const = 0;
};

void registerDebug(Registry& registry);

} // namespace qzengine
