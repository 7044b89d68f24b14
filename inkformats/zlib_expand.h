// Bounded expansion of zlib streams found in ink files. No stream may expand
// beyond what its size allows (deflate's best ratio is 1032 to 1) nor beyond a
// fixed ceiling, so a small hostile file cannot claim gigabytes.
#pragma once

#include <cstddef>
#include <vector>

namespace qz {

constexpr size_t maxZlibRatio = 1032;
constexpr size_t maxExpandedBytes = size_t{256} << 20;

// The most that a zlib stream of this size can expand to, within the ceiling.
size_t expansionLimit(size_t compressedBytes, size_t ceiling = maxExpandedBytes);

// Expands with zlib's uncompress into a buffer of initialSize bytes, doubling
// it while zlib reports it too small. False for a damaged stream and for one
// that would need more than expansionLimit(size, ceiling) bytes. On success
// out holds exactly the expanded bytes.
bool expandGrowing(const unsigned char* data, size_t size, size_t initialSize, std::vector<unsigned char>& out,
                   size_t ceiling = maxExpandedBytes);

// Expands into the whole of buffer, whose size the caller chose and whose
// bytes beyond the expanded data stay as they are. False when the stream is
// damaged or does not fit.
bool expandInto(const unsigned char* data, size_t size, std::vector<unsigned char>& buffer);

} // namespace qz
