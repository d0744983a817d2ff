#include "engine/net/NetWorker.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/director/EngineClock.h"

namespace engine {

namespace {
// How often an idle worker looks at the engine's end; bounds how long the end waits for it.
constexpr auto kEndPoll = std::chrono::milliseconds(20);
}  // namespace

NetWorker& NetWorker::instance() {
    static NetWorker* worker = new NetWorker();  // never destroyed: the thread may still be leaving
    return *worker;
}

bool NetWorker::enqueue(std::function<void()> job) {
    EngineClock& clock = EngineClock::instance();
    if (clock.hasEnded()) {
        ENGINE_LOGD("Net", "engine ended; request dropped");
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!running_) {
        running_ = true;
        clock.startThread("net", [this] { runOnWorkerThread(); });
    }
    wake_.notify_one();
    return true;
}

size_t NetWorker::jobsInFlight() {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size() + (busy_ ? 1 : 0);
}

void NetWorker::runOnWorkerThread() {
    EngineClock& clock = EngineClock::instance();
    // Under the virtual clock a frame waits for a freshly started thread to reach its first sleep. This
    // one waits on its queue, never on the clock (a frame must not wait for the network), so it settles
    // at once.
    if (!clock.sleepFor(0)) {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.clear();
        running_ = false;
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The engine clock has no hook for its end, so an idle worker polls it.
        wake_.wait_for(lock, kEndPoll, [&] { return !jobs_.empty(); });
        if (clock.hasEnded()) break;
        if (jobs_.empty()) continue;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
    }
    jobs_.clear();
    running_ = false;
}

}  // namespace engine
