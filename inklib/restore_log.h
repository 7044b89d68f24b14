// The log of pixel bytes that recording fills overwrite, so that a passing
// shape (a stroke still being written) can be taken off the buffer again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qz {

// One stretch of saved bytes: length bytes that belong at address, kept in the
// log from offset on.
struct RestoreRun {
    uint8_t* address;
    size_t offset;
    size_t length;
};

class RestoreLog {
public:
    RestoreLog() = default;
    RestoreLog(const RestoreLog&) = delete;
    RestoreLog& operator=(const RestoreLog&) = delete;

    // Makes room for n more saved bytes. Blenders rely on this: they write
    // at saveCursor() without checking.
    void reserve(size_t n);

    // Where the bytes of the run being saved begin in the pixel buffer.
    void setRunStart(uint8_t* address) { runStart_ = address; }
    uint8_t* runStart() const { return runStart_; }
    // Where the next saved byte goes.
    uint8_t* saveCursor() { return bytes_.get() + used_; }

    // Ends the open run just before address; the bytes in between must
    // already be saved at the cursor.
    void closeRun(uint8_t* address);

    // Writes every saved run back, newest first, so a pixel saved twice ends
    // with the bytes it had before recording began; then empties the log.
    void playBack();
    // Empties the log without writing anything back.
    void discard();

    bool empty() const { return runs_.empty(); }
    size_t used() const { return used_; }
    size_t capacity() const { return capacity_; }
    const std::vector<RestoreRun>& runs() const { return runs_; }

private:
    uint8_t* runStart_ = nullptr;
    std::vector<RestoreRun> runs_;
    std::unique_ptr<uint8_t[]> bytes_;
    size_t used_ = 0;
    size_t capacity_ = 0;
};

} // namespace qz
