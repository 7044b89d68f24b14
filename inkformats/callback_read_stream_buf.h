// A read-only stream buffer that pulls its bytes through a caller's callback,
// 4096 at a time.
#pragma once

#include <streambuf>

#include "qz.h"

namespace qz {

class callbackReadStreamBuf : public std::streambuf {
public:
    static constexpr size_t capacity = 4096;

    callbackReadStreamBuf(QzReadCallback callback, void* userData) : callback_(callback), userData_(userData) {}

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        size_t count = callback_ ? callback_(buffer_, capacity, userData_) : 0;
        if (count == 0)
            return traits_type::eof();
        // A callback that claims more than it was asked for gets no further
        // than the buffer.
        if (count > capacity)
            count = capacity;
        setg(buffer_, buffer_, buffer_ + count);
        return traits_type::to_int_type(*gptr());
    }

private:
    QzReadCallback callback_;
    void* userData_;
    char buffer_[capacity];
};

} // namespace qz
