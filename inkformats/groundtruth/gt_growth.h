// How the arrays that the library appends to grow: steps of a fixed size
// alone would make appending cost the square of the length wherever the
// allocator moves a block to grow it.
#pragma once

#include <limits>

// The length to ask for when an append needs n slots of an array of capacity
// slots: n while it fits, else at least half as much again as there is (the
// inks then round it up to their steps).
template <class T>
constexpr T gtAppendCapacity(T n, T capacity)
{
    if (n <= capacity)
        return n;
    const T half = capacity / 2;
    if (capacity > std::numeric_limits<T>::max() - half)
        return n;
    return n > capacity + half ? n : capacity + half;
}
