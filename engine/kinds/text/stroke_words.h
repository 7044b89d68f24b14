// The substitute's shared reading of strokes: their boxes, the zig-zag test,
// the word-break rule that groups strokes into words, and the label a word of
// strokes gets from a word list. The text kind labels its stroke words this
// way, and so does the ink search kind when it indexes ink.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qzengine {

struct StrokeBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
    bool overlaps(const StrokeBox& other) const
    {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
};

// The box of x, y pairs (at least one pair).
StrokeBox strokeBox(std::span<const float> xy);

// At least four changes of direction along x, ignoring steps below 1 % of
// the box's larger side.
bool isZigZag(std::span<const float> xy);

// Consecutive strokes grouped into words: a stroke starts a new word when it
// begins further right than the word's end by 0.6 of the median stroke
// height (at least 1), or left of the word's start (a new line). Answers
// [first, last] stroke indexes of each word, in order.
std::vector<std::pair<size_t, size_t>> strokeWords(std::span<const StrokeBox> boxes);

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
