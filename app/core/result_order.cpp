/*
 * Orders a page's results for drawing and tells whether an index from the result tree still
 * applies to a given context. ListedResults keeps bare addresses that it compares but never
 * follows.
 */
#include "app/core/result_order.h"

#include "recognition/recognition_context.h"

namespace quillane {

std::vector<std::size_t> resultDrawOrder(std::size_t count, long selected)
{
    const bool hasSelection = selected >= 0 && static_cast<std::size_t>(selected) < count;
    // Both the loop's end and the selected index: 5 results with 2 selected give 0, 1, 2.
    const std::size_t before = hasSelection ? static_cast<std::size_t>(selected) : count;
    std::vector<std::size_t> order;
    order.reserve(before + 1);
    for (std::size_t i = 0; i < before; ++i)
        order.push_back(i);
    if (hasSelection)
        order.push_back(before);
    return order;
}

bool ListedResults::listedOn(const RecognitionContext& results) const
{
    // Keeps result(i) within range; further results beyond the listed ones do not spoil the match.
    if (results.resultCount() < results_.size())
        return false;
    for (std::size_t i = 0; i < results_.size(); ++i) {
        if (results.result(i) != results_[i])
            return false;
    }
    return true;
}

long ListedResults::indexOn(const RecognitionContext& results, long index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= results_.size() || !listedOn(results))
        return -1;
    return index;
}

} // namespace quillane
