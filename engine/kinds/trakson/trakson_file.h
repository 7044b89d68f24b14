// The Trakson file, the engine's JSON form of an ink:
//   {"format": "trakson", "version": 1,
//    "channels": [{"name": "X"}, {"name": "Y"}],
//    "strokes": [{"X": [10.5, 11], "Y": [20, 21.25]}, ...],
//    "staffs": [{"count": 5, "top": 12.25, "gap": 2.5}, ...]}
// Points are read straight into packed floats: a large ink costs what its
// points take, and the other members stay within the engine's JSON limits.
#pragma once

namespace qzengine {

class Registry;

void registerTraksonFile(Registry& registry);

} // namespace qzengine
