#include "document/parallel_tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <unistd.h>
#include <set>
#include <stdexcept>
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

// Each task's result is taken on the calling thread in order, only once the
// task is done, however the threads finish.
TEST(ParallelTasks, ResultsAreTakenInOrderOnceDone)
{
    for (unsigned threads : {1u, 4u}) {
        std::vector<std::atomic<bool>> done(30);
        std::vector<std::size_t> taken;
        const std::thread::id caller = std::this_thread::get_id();
        const bool all = runTasksInOrder(
            done.size(), threads,
            [&](std::size_t i) {
                std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 5 * 300));
                done[i] = true;
            },
            [&](std::size_t i) {
                EXPECT_TRUE(done[i].load()) << i;
                EXPECT_EQ(std::this_thread::get_id(), caller);
                taken.push_back(i);
                return true;
            });
        EXPECT_TRUE(all);
        ASSERT_EQ(taken.size(), done.size()) << threads << " threads";
        for (std::size_t i = 0; i < taken.size(); ++i)
            EXPECT_EQ(taken[i], i);
    }
}

TEST(ParallelTasks, ARefusedResultOrAFailedTaskEndsTheTaking)
{
    std::vector<std::size_t> taken;
    const auto takeUpTo = [&](std::size_t last) {
        return [&taken, last](std::size_t i) {
            taken.push_back(i);
            return i < last;
        };
    };
    EXPECT_FALSE(runTasksInOrder(50, 4, [](std::size_t) {}, takeUpTo(3)));
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3}));

    taken.clear();
    EXPECT_THROW(runTasksInOrder(
                     50, 4,
                     [](std::size_t i) {
                         if (i == 6)
                             throw std::runtime_error("task");
                     },
                     takeUpTo(100)),
                 std::runtime_error);
    // What was done before the failure may have been taken, nothing after.
    for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i], i);
    EXPECT_LT(taken.size(), 7u);
}
