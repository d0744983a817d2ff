/*
 * Runs queued jobs one at a time on a background thread and posts what each returns to the
 * director's main-thread queue. enqueue starts the thread when none is at work, and drain ends it
 * when the jobs run out or the engine ends. One mutex guards the queue and both flags.
 */
#include "engine/director/AsyncTaskQueue.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/director/EngineClock.h"

namespace engine {

AsyncTaskQueue& AsyncTaskQueue::instance() {
    // Never destroyed: the engine clock joins its thread before statics go away.
    static AsyncTaskQueue* queue = new AsyncTaskQueue();
    return *queue;
}

bool AsyncTaskQueue::enqueue(Job job) {
    if (!job) return false;
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        // Only the caller that finds running_ false starts a thread, so two drains never overlap
        // and job order holds.
        start = !running_;
        running_ = true;
    }
    if (!start) return true;
    // Outside the lock: the clock takes its own, and the new thread takes ours.
    if (EngineClock::instance().startThread("async-tasks", [this] { drain(); })) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear();
    running_ = false;
    return false;
}

std::size_t AsyncTaskQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size() + (busy_ ? 1 : 0);
}

void AsyncTaskQueue::drain() {
    for (;;) {
        Job job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
            if (jobs_.empty() || EngineClock::instance().hasEnded()) {
                jobs_.clear();
                // Cleared under the same lock as the empty check: a concurrent enqueue either gets
                // its job seen here or finds running_ false and starts a new thread.
                running_ = false;
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
        }
        // Runs unlocked, so other threads can queue more work during a slow job.
        if (MainThreadPart part = job()) Director::instance().postToMainThread(std::move(part));
    }
}

}  // namespace engine
