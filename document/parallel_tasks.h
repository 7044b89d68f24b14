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

// As runTasks, and on the calling thread take(i) for each i in order, as soon
// as task(i) is done: the calling thread does tasks while the next to take
// is not done, so what is taken in order overlaps what is still being done.
// When take returns false nothing more is taken or started, and false is
// returned once the tasks already begun are done. Nothing is taken after a
// task threw.
bool runTasksInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task,
                     const std::function<bool(std::size_t)>& take);

} // namespace quillane
