#include "app/core/result_order.h"

namespace quillane {

std::vector<std::size_t> resultDrawOrder(std::size_t count, long selected)
{
    const bool hasSelection = selected >= 0 && static_cast<std::size_t>(selected) < count;
    const std::size_t before = hasSelection ? static_cast<std::size_t>(selected) : count;
    std::vector<std::size_t> order;
    order.reserve(before + 1);
    for (std::size_t i = 0; i < before; ++i)
        order.push_back(i);
    if (hasSelection)
        order.push_back(before);
    return order;
}

} // namespace quillane
