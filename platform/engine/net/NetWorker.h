#pragma once
// The one network thread (internal to engine/net): a queue of jobs run in order, started on the first
// job and registered with the engine clock, so the engine's end stops and joins it. A job that is running
// when the engine ends is cut short by curlPerform (see CurlTransfer.h); queued jobs are dropped.
// jobsInFlight() lets a host loop see whether any download or request is still under way (to wait for
// them before quitting, or before checking what they brought).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class NetWorker {
public:
    static NetWorker& instance();

    // Any thread. Dropped (false) once the engine has ended.
    bool enqueue(std::function<void()> job);
    // Any thread. Jobs queued or running; a job's completion is posted to the main thread before it
    // stops counting.
    size_t jobsInFlight();

private:
    NetWorker() = default;
    void runOnWorkerThread();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;     // a job is running
    bool running_ = false;  // a worker thread exists (it clears this as it leaves)
};

}  // namespace engine
