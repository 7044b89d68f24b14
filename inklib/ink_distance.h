// Squared distances between points and segments in millimetres. No square
// root is taken: callers compare against squared limits.
#pragma once

#include "ink_model.h"

namespace qz {

// From p to the segment ab; a segment of length 0 gives |p - a|^2.
double squaredPointSegmentDistance(const MmPoint& p, const MmPoint& a, const MmPoint& b);

// Closest approach of the segments ab and cd.
double squaredSegmentDistance(const MmPoint& a, const MmPoint& b, const MmPoint& c, const MmPoint& d);

} // namespace qz
