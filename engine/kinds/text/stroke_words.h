// The label a word of strokes (grouped by strokeWords of
// engine/core/stroke_geometry.h) gets from a word list. The text kind labels
// its stroke words this way, and so does the ink search kind when it indexes
// ink.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace qzengine {

// Labels words of strokes from a word list: the word whose length in code
// points is nearest to the number of strokes, ties (in list order) going
// round by the word's index among all words; without a list, letters counted
// from 'a'.
class StrokeWordLabeller {
public:
    explicit StrokeWordLabeller(std::span<const std::string> words);
    std::string label(size_t strokeCount, size_t wordIndex) const;

private:
    std::span<const std::string> words_;
    // Indexes of the words of each length, in list order.
    std::map<size_t, std::vector<size_t>> byLength_;
};

} // namespace qzengine
