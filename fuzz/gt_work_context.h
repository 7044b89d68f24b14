// The ground-truth targets' context: the shipped ICU context with the work
// that can grow faster than a text or an array counted, so that a target can
// hold it to a multiple of its input's size. Work is the length of every text
// handed to an operation that walks or moves a whole text (normalise, count,
// replace) and the size of every block that is reallocated.
#pragma once

#include "inkformats/groundtruth/gt_context.h"

#include <cstddef>
#include <cstdint>

namespace qzfuzz {

class GtWorkContext {
public:
    GtWorkContext();
    ~GtWorkContext();
    GtWorkContext(const GtWorkContext&) = delete;
    GtWorkContext& operator=(const GtWorkContext&) = delete;

    operator GtContext*() { return &context_; }
    uint64_t work() const { return work_; }
    // Whether the work so far is what an input of this size may cost: a few
    // passes over texts up to a few times longer than their bytes, and the
    // growth of arrays a few times larger, for each of a few reads.
    bool withinBound(size_t inputSize) const { return work_ <= 256 * static_cast<uint64_t>(inputSize) + 65536; }

private:
    GtContext* base_;
    GtContext context_;
    GtMemoryServices memory_;
    GtObjectServices objects_;
    GtTextClassOperations text_;
    const GtTextClassOperations* baseText_;
    uint64_t work_ = 0;
};

} // namespace qzfuzz
