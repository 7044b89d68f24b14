#include "document/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quillane {

namespace {

// The tasks of one call, taken one by one by whoever works on it.
class Job {
public:
    Job(std::size_t count, const std::function<void(std::size_t)>& task) : count_(count), task_(task), done_(count) {}

    void work()
    {
        while (workOne()) {
        }
    }

    // Does the next task not yet begun; false when there is none.
    bool workOne()
    {
        const std::size_t i = next_++;
        if (i >= count_)
            return false;
        try {
            task_(i);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock_);
            if (!failure_)
                failure_ = std::current_exception();
            failed_ = true;
        }
        done_[i].store(true, std::memory_order_release);
        done_[i].notify_one();
        return true;
    }

    bool isDone(std::size_t i) const { return done_[i].load(std::memory_order_acquire); }
    void waitFor(std::size_t i) const { done_[i].wait(false, std::memory_order_acquire); }
    bool failed() const { return failed_; }
    // No task begins after this.
    void stop() { next_ = count_; }

    void rethrow() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::atomic<std::size_t> next_{0};
    const std::size_t count_;
    const std::function<void(std::size_t)>& task_;
    std::vector<std::atomic<bool>> done_;
    std::atomic<bool> failed_{false};
    std::exception_ptr failure_;
    std::mutex failureLock_;
};

class Workers {
public:
    ~Workers()
    {
        {
            const std::lock_guard<std::mutex> lock(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        threads_.clear();
    }

    // Works on the job with up to `helpers` of the threads, the calling
    // thread doing `ownWork`; false when another call has them.
    bool run(Job& job, std::size_t helpers, const std::function<void()>& ownWork)
    {
        if (busy_.exchange(true))
            return false;
        std::unique_lock<std::mutex> lock(lock_);
        while (threads_.size() < helpers) {
            try {
                threads_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                break;  // the threads there are do every task
            }
        }
        job_ = &job;
        wanted_ = std::min(helpers, threads_.size());
        lock.unlock();
        wake_.notify_all();
        ownWork();
        lock.lock();
        // Every task is begun: threads not yet awake need not join, and the
        // job must outlive those that did.
        wanted_ = 0;
        done_.wait(lock, [&] { return working_ == 0; });
        job_ = nullptr;
        lock.unlock();
        busy_ = false;
        return true;
    }

private:
    void serve()
    {
        std::unique_lock<std::mutex> lock(lock_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || wanted_ > 0; });
            if (stopping_)
                return;
            --wanted_;
            ++working_;
            Job* job = job_;
            lock.unlock();
            job->work();
            lock.lock();
            if (--working_ == 0)
                done_.notify_all();
        }
    }

    std::atomic<bool> busy_{false};
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Job* job_ = nullptr;
    std::size_t wanted_ = 0;  // threads still to join the job
    std::size_t working_ = 0;
    bool stopping_ = false;
    std::vector<std::jthread> threads_;
};

Workers& workers()
{
    static Workers shared;
    return shared;
}

// The job on up to `threads` threads, the calling one doing `ownWork`; what
// a task threw is thrown again here.
void runJob(Job& job, std::size_t count, unsigned threads, const std::function<void()>& ownWork)
{
    const std::size_t helpers = std::min<std::size_t>(threads > 0 ? threads - 1 : 0, count > 0 ? count - 1 : 0);
    if (helpers == 0 || !workers().run(job, helpers, ownWork))
        ownWork();
    job.rethrow();
}

} // namespace

void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task)
{
    Job job(count, task);
    runJob(job, count, threads, [&] { job.work(); });
}

bool runTasksInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task,
                     const std::function<bool(std::size_t)>& take)
{
    Job job(count, task);
    bool taken = true;
    const auto ownWork = [&] {
        for (std::size_t next = 0; next < count;) {
            if (job.isDone(next)) {
                if (job.failed() || !take(next)) {
                    taken = false;
                    break;
                }
                ++next;
            } else if (!job.workOne()) {
                job.waitFor(next);
            }
        }
        job.stop();
    };
    runJob(job, count, threads, ownWork);
    return taken;
}

} // namespace quillane
