#pragma once
// Work too slow for a frame (decoding pictures), run one job after another on a background thread;
// what a job hands back runs on the main thread, in the order the jobs were queued.
//
// The thread is the engine clock's (EngineClock::startThread): it lives while jobs are queued, ends
// when the queue is empty, and the engine's end stops it between jobs and joins it. Under the virtual
// clock a frame therefore waits for the jobs queued before it, so their results land on the next frame
// whatever the machine's speed; a job that sleeps on the engine clock lets frames pass meanwhile.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class AsyncTaskQueue {
public:
    // Runs on the main thread after its job; the job captures what it made in it.
    using MainThreadPart = std::function<void()>;
    // Runs on the background thread; returns the part for the main thread, or an empty one.
    using Job = std::function<MainThreadPart()>;

    static AsyncTaskQueue& instance();
    AsyncTaskQueue(const AsyncTaskQueue&) = delete;
    AsyncTaskQueue& operator=(const AsyncTaskQueue&) = delete;

    // Thread-safe. False (nothing queued) once the engine has ended; jobs still queued at the end are
    // dropped.
    bool enqueue(Job job);
    // Jobs queued or running; their main-thread parts may still wait in the director's queue.
    std::size_t pending() const;

private:
    AsyncTaskQueue() = default;
    // The background thread's body: jobs until none is left or the engine ends.
    void drain();

    mutable std::mutex mutex_;
    std::deque<Job> jobs_;
    bool running_ = false;  // a drain thread is on its way or at work
    bool busy_ = false;     // it holds a job taken off the queue
};

}  // namespace engine
