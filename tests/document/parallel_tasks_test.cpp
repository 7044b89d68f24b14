#include "document/parallel_tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <unistd.h>
#include <set>
#include <thread>
#include <vector>

using namespace quillane;

namespace {

// The system's thread ids: a library's thread handles are reused.
std::set<pid_t> threadsOfACall(std::size_t tasks, unsigned threads)
{
    std::mutex lock;
    std::set<pid_t> seen;
    runTasks(tasks, threads, [&](std::size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::lock_guard<std::mutex> guard(lock);
        seen.insert(gettid());
    });
    return seen;
}

} // namespace

TEST(ParallelTasks, LaterCallsAreServedByTheSameThreads)
{
    std::set<pid_t> first = threadsOfACall(40, 4);
    first.insert(gettid());
    for (int call = 0; call < 5; ++call) {
        for (const pid_t id : threadsOfACall(40, 4))
            EXPECT_TRUE(first.contains(id)) << "call " << call << " made a new thread";
    }
}

TEST(ParallelTasks, ACallFromATaskOrAnotherThreadDoesEveryTask)
{
    // The threads are taken by the outer call: the inner calls and a call
    // from another thread at the same time do their tasks themselves.
    std::vector<std::atomic<int>> inner(8 * 16);
    std::vector<std::atomic<int>> outer(8);
    std::vector<std::atomic<int>> beside(300);
    std::thread other;
    runTasks(outer.size(), 4, [&](std::size_t i) {
        if (i == 0)
            other = std::thread([&] { runTasks(beside.size(), 4, [&](std::size_t j) { ++beside[j]; }); });
        runTasks(16, 4, [&](std::size_t j) { ++inner[i * 16 + j]; });
        ++outer[i];
    });
    other.join();
    for (const auto* counts : {&inner, &outer, &beside}) {
        for (const std::atomic<int>& count : *counts)
            EXPECT_EQ(count.load(), 1);
    }
}
