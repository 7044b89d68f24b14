/*
 * Runs zlib's one-shot uncompress under limits on the output size. The growing form starts the
 * whole expansion again with a larger buffer each time, and the fixed form tries once with the
 * caller's buffer.
 */
#include "inkformats/zlib_expand.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace qz {

namespace {

// uncompress counts in uLong; sizes beyond it cannot be handed to it.
bool fitsZlib(size_t size) { return size <= std::numeric_limits<uLong>::max(); }

// outSize is the room on entry and the number of bytes written on return.
int expand(const unsigned char* data, size_t size, unsigned char* out, size_t& outSize)
{
    uLongf length = static_cast<uLongf>(outSize);
    const int result = ::uncompress(out, &length, data, static_cast<uLong>(size));
    outSize = length;
    return result;
}

} // namespace

size_t expansionLimit(size_t compressedBytes, size_t ceiling)
{
    // Dividing the ceiling avoids a product that could overflow: with the default ceiling, 260112
    // bytes or more get the ceiling itself.
    if (compressedBytes > ceiling / maxZlibRatio)
        return ceiling;
    return compressedBytes * maxZlibRatio;
}

bool expandGrowing(const unsigned char* data, size_t size, size_t initialSize, std::vector<unsigned char>& out,
                   size_t ceiling)
{
    if (!fitsZlib(size))
        return false;
    // An initial size above the limit is still tried, once.
    const size_t limit = std::max(expansionLimit(size, ceiling), initialSize);
    // Zero would stay zero when doubled.
    size_t capacity = std::max<size_t>(initialSize, 1);
    for (;;) {
        out.assign(capacity, 0);
        size_t length = capacity;
        const int result = expand(data, size, out.data(), length);
        if (result == Z_OK) {
            out.resize(length);
            return true;
        }
        if (result != Z_BUF_ERROR || capacity >= limit)
            break;
        // Comparing with half avoids overflow and makes the last try land on the limit: with 1000,
        // 300 goes to 600 and then 1000.
        capacity = capacity > limit / 2 ? limit : capacity * 2;
    }
    out.clear();
    return false;
}

bool expandInto(const unsigned char* data, size_t size, std::vector<unsigned char>& buffer)
{
    if (!fitsZlib(size) || !fitsZlib(buffer.size()) || buffer.empty())
        return false;
    size_t length = buffer.size();
    return expand(data, size, buffer.data(), length) == Z_OK;
}

} // namespace qz
