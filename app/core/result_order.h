// Which of a page's results the Recognition tab draws, and in which order.
#pragma once

#include <cstddef>
#include <vector>

namespace quillane {

// The results before the selected one, then the selected one, so that it
// comes out on top; every result when none is selected. The tree may still
// list the results of a page that is gone, so a selection beyond the page's
// results counts as none.
std::vector<std::size_t> resultDrawOrder(std::size_t count, long selected);

} // namespace quillane
