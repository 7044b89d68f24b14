#include "engine/kinds/text/stroke_words.h"

#include "engine/kinds/text/word_text.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qzengine {

StrokeBox strokeBox(std::span<const float> xy)
{
    StrokeBox box{xy[0], xy[1], xy[0], xy[1]};
    for (size_t i = 2; i + 1 < xy.size(); i += 2) {
        box.minX = std::min(box.minX, xy[i]);
        box.maxX = std::max(box.maxX, xy[i]);
        box.minY = std::min(box.minY, xy[i + 1]);
        box.maxY = std::max(box.maxY, xy[i + 1]);
    }
    return box;
}

bool isZigZag(std::span<const float> xy)
{
    const StrokeBox box = strokeBox(xy);
    const double ignored = 0.01 * std::max(box.width(), box.height());
    int direction = 0;
    int changes = 0;
    for (size_t i = 2; i + 1 < xy.size(); i += 2) {
        const double dx = double{xy[i]} - double{xy[i - 2]};
        if (dx == 0 || std::abs(dx) < ignored)
            continue;
        const int now = dx > 0 ? 1 : -1;
        if (direction != 0 && now != direction)
            ++changes;
        direction = now;
    }
    return changes >= 4;
}

std::vector<std::pair<size_t, size_t>> strokeWords(std::span<const StrokeBox> boxes)
{
    std::vector<std::pair<size_t, size_t>> words;
    if (boxes.empty())
        return words;
    std::vector<float> heights;
    heights.reserve(boxes.size());
    for (const StrokeBox& box : boxes)
        heights.push_back(box.height());
    std::nth_element(heights.begin(), heights.begin() + static_cast<ptrdiff_t>(heights.size() / 2), heights.end());
    const double gap = 0.6 * std::max(1.0, double{heights[heights.size() / 2]});

    double wordMinX = boxes[0].minX;
    double wordMaxX = boxes[0].maxX;
    words.emplace_back(0, 0);
    for (size_t i = 1; i < boxes.size(); ++i) {
        if (boxes[i].minX > wordMaxX + gap || boxes[i].minX < wordMinX) {
            words.emplace_back(i, i);
            wordMinX = boxes[i].minX;
            wordMaxX = boxes[i].maxX;
        } else {
            words.back().second = i;
            wordMaxX = std::max(wordMaxX, double{boxes[i].maxX});
        }
    }
    return words;
}

StrokeWordLabeller::StrokeWordLabeller(std::span<const std::string> words) : words_(words)
{
    for (size_t i = 0; i < words.size(); ++i)
        byLength_[codePointCount(words[i])].push_back(i);
}

std::string StrokeWordLabeller::label(size_t strokeCount, size_t wordIndex) const
{
    if (words_.empty()) {
        std::string letters;
        for (size_t i = 0; i < strokeCount; ++i)
            letters.push_back(static_cast<char>('a' + (3 * (wordIndex % 26) + i) % 26));
        return letters;
    }
    // The nearest lengths: at most one shorter and one longer than the count.
    const std::vector<size_t>* shorter = nullptr;
    const std::vector<size_t>* longer = nullptr;
    auto above = byLength_.lower_bound(strokeCount);
    if (above != byLength_.end())
        longer = &above->second;
    if (above != byLength_.begin()) {
        auto below = std::prev(above);
        const size_t down = strokeCount - below->first;
        const size_t up = longer ? above->first - strokeCount : SIZE_MAX;
        if (down < up)
            longer = nullptr;
        if (down <= up)
            shorter = &below->second;
    }
    if (shorter == nullptr || longer == nullptr) {
        const std::vector<size_t>& tied = shorter ? *shorter : *longer;
        return words_[tied[wordIndex % tied.size()]];
    }
    // The position-th index of both lists merged in list order: a[k] stands
    // at k plus the number of b's indexes before it.
    const size_t position = wordIndex % (shorter->size() + longer->size());
    for (const auto& lists : {std::pair{shorter, longer}, std::pair{longer, shorter}}) {
        // Named apart: clang 14 lets no lambda capture a structured binding.
        const auto* a = lists.first;
        const auto* b = lists.second;
        const auto at = [&](size_t k) {
            return k + static_cast<size_t>(std::lower_bound(b->begin(), b->end(), (*a)[k]) - b->begin());
        };
        size_t lo = 0, hi = a->size();
        while (lo < hi) {
            const size_t k = (lo + hi) / 2;
            if (at(k) < position)
                lo = k + 1;
            else
                hi = k;
        }
        if (lo < a->size() && at(lo) == position)
            return words_[(*a)[lo]];
    }
    return words_[shorter->front()];
}

} // namespace qzengine
