// Work split into tasks that threads take one by one. The threads live as
// long as the process and sleep between calls, so a paint or a read finds
// their heaps and caches warm; the call returns when every task is done, so
// callers see one ordinary call.
#pragma once

#include <cstddef>
#include <functional>

namespace quillane {

// Calls task(i) once for every i below `count`, on up to `threads` threads
// (the calling one among them), and returns when all calls are done. The
// first exception a call throws is thrown again here. A call made while
// another has the threads (from a task, or from another thread) does its
// tasks on the calling thread alone.
void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task);

} // namespace quillane
