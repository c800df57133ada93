/*
 * Shares out indexed calls between the calling thread and a lazily grown set of helpers. A run
 * publishes its job under the mutex and bumps a generation number to wake the helpers; then all
 * lanes draw indices from one atomic counter. The caller returns once the last helper has checked
 * out, so the job's function need only outlive the call.
 */
#include "engine/core/WorkerThreads.h"

#include <algorithm>

#ifndef SB_NO_THREADS
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

namespace Engine::WorkerThreads {

int UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
#ifndef SB_NO_THREADS
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#else
    return 1;
#endif
}

#ifndef SB_NO_THREADS
namespace {

class Pool {
public:
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_)
            t.join();
    }

    void Run(int count, int lanes, const std::function<void(int, int)>& fn) {
        // Three items on eight lanes use three; a count of zero gives one lane, whose loop runs
        // nothing.
        lanes = std::clamp(std::min(lanes, count), 1, MaxLanes);
        if (lanes == 1) {
            for (int i = 0; i < count; ++i)
                fn(i, 0);
            return;
        }
        // A new helper has seen no generation, but its lane number exceeds the previous run's
        // helpers_, so it sleeps until the job below is published.
        while (static_cast<int>(threads_.size()) < lanes - 1) {
            const int lane = static_cast<int>(threads_.size()) + 1;
            threads_.emplace_back([this, lane] { Helper(lane); });
        }
        {
            std::lock_guard lock(mutex_);
            fn_ = &fn;
            count_ = count;
            next_.store(0);
            helpers_ = lanes - 1;
            busy_ = lanes - 1;
            ++generation_;
        }
        wake_.notify_all();
        Work(0);
        std::unique_lock lock(mutex_);
        // Even a helper that drew no index must check out, or it could still read fn_ and next_ as
        // they change.
        done_.wait(lock, [&] { return busy_ == 0; });
        fn_ = nullptr;
    }

private:
    void Work(int lane) {
        // Each lane's last draw overshoots: three items on two lanes leave next_ at 5.
        for (int i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1))
            (*fn_)(i, lane);
    }

    void Helper(int lane) {
        unsigned long long seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && lane <= helpers_); });
            if (stopping_) return;
            seen = generation_;
            lock.unlock();
            Work(lane);
            lock.lock();
            if (--busy_ == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(int, int)>* fn_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int helpers_ = 0, busy_ = 0;
    unsigned long long generation_ = 0;
    bool stopping_ = false;
};

Pool& P() {
    static Pool pool;
    return pool;
}

} // namespace
#endif

void ParallelFor(int count, int lanes, const std::function<void(int, int)>& fn) {
#ifndef SB_NO_THREADS
    P().Run(count, lanes, fn);
#else
    (void)lanes;
    for (int i = 0; i < count; ++i)
        fn(i, 0);
#endif
}

} // namespace Engine::WorkerThreads
