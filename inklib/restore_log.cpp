/*
 * Keeps saved bytes in one growing buffer; runs refer to it by offset, so they survive its moves.
 * Callers reserve, save at the cursor, then close the run, and an emptied log keeps its capacity.
 */
#include "restore_log.h"

#include <algorithm>
#include <cstring>

namespace qz {

void RestoreLog::reserve(size_t n)
{
    if (capacity_ >= used_ + n)
        return;
    const size_t grown = std::max(capacity_ + capacity_ / 2, used_ + n);
    std::unique_ptr<uint8_t[]> bigger(new uint8_t[grown]);
    if (used_ > 0)
        std::memcpy(bigger.get(), bytes_.get(), used_);
    bytes_ = std::move(bigger);
    capacity_ = grown;
}

void RestoreLog::closeRun(uint8_t* address)
{
    // An empty run is not logged.
    if (address <= runStart_)
        return;
    const size_t length = static_cast<size_t>(address - runStart_);
    runs_.push_back({runStart_, used_, length});
    used_ += length;
}

void RestoreLog::playBack()
{
    for (auto run = runs_.rbegin(); run != runs_.rend(); ++run)
        std::memcpy(run->address, bytes_.get() + run->offset, run->length);
    discard();
}

void RestoreLog::discard()
{
    runs_.clear();
    used_ = 0;
}

} // namespace qz
