// Test hooks, read from the environment at each engine creation:
//   QZ_SUBSTITUTE_REFUSE_ENGINE=<code>    creation fails with that code
//   QZ_SUBSTITUTE_DISABLE_TYPES=<id,...>  these types cannot be created
//   QZ_SUBSTITUTE_TRAK_NO_INPLACE=1       Trakson strokes lend no points
//   QZ_SUBSTITUTE_TRACE=<file>            one line per call appended to file
//   QZ_SUBSTITUTE_TIMING=1                the time inside calls is summed from
//                                         then on (the debug interface reads it)
// Numbers are decimal or 0x hexadecimal.
#pragma once

#include "engine/include/qz_engine.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace qzengine {

// An append-only file, created 0600, closed with its last holder.
class TraceFile {
public:
    TraceFile() = default;
    explicit TraceFile(const char* path);
    bool open() const { return fd_ != nullptr; }
    void write(std::string_view line) const;

private:
    std::shared_ptr<const int> fd_;
};

struct Hooks {
    std::optional<qzErrorCode> refuseEngine;
    std::vector<qzTypeId> disabledTypes;
    bool traksonNoInPlace = false;
    bool timing = false;
    TraceFile trace;

    bool disabled(qzTypeId type) const;
};

Hooks readHooks();

} // namespace qzengine
