// Work split into tasks that threads made for the call take one by one. The
// call returns when every task is done and no thread outlives it, so callers
// see one ordinary call.
#pragma once

#include <cstddef>
#include <functional>

namespace quillane {

// Calls task(i) once for every i below `count`, on up to `threads` threads
// (the calling one among them), and returns when all calls are done. The
// first exception a call throws is thrown again here.
void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task);

} // namespace quillane
