#include "engine/kinds/text/stroke_words.h"

#include "engine/kinds/text/word_text.h"

#include <algorithm>
#include <iterator>

namespace qzengine {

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
