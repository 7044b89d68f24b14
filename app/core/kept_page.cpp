/*
 * Decides how much of a painted page survives a vertical move of the view, then shifts those rows
 * within the same buffer. The caller repaints the uncovered rows, which moveRows leaves with old
 * content.
 */
#include "app/core/kept_page.h"

#include <cstdlib>
#include <cstring>

namespace quillane {

KeptPageMove keptPageMove(const ViewTransform& then, const ViewTransform& now, int width, int height)
{
    KeptPageMove move;
    if (now.zoom != then.zoom || now.margin != then.margin || now.offsetX != then.offsetX || width <= 0
        || height <= 0)
        return move;
    // Taken in 64 bits, as the difference of two ints can overflow.
    const long long dy = static_cast<long long>(now.offsetY) - then.offsetY;
    if (std::llabs(dy) >= height)
        return move;
    move.whole = false;
    move.dy = static_cast<int>(dy);
    // With height 100, dy 10 uncovers rows 0 to 9 and dy -10 rows 90 to 99.
    move.firstUncovered = move.dy >= 0 ? 0 : height + move.dy;
    move.lastUncovered = move.dy >= 0 ? move.dy : height;
    return move;
}

void moveRows(unsigned char* data, int height, int stride, int rowBytes, int dy)
{
    if (dy == 0 || std::abs(dy) >= height)
        return;
    const auto row = [&](int y) { return data + static_cast<std::size_t>(y) * stride; };
    // Rows moving down are copied from the bottom up, so none is overwritten
    // before it is read.
    if (dy > 0) {
        for (int y = height - 1; y >= dy; --y)
            std::memcpy(row(y), row(y - dy), static_cast<std::size_t>(rowBytes));
    } else {
        // Here dy is negative, so the source lies below and going top down reads it first.
        for (int y = 0; y < height + dy; ++y)
            std::memcpy(row(y), row(y - dy), static_cast<std::size_t>(rowBytes));
    }
}

} // namespace quillane
