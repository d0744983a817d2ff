#include "engine/director/EngineClock.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "engine/base/Log.h"

namespace engine {

EngineClock& EngineClock::instance() {
    static EngineClock clock;
    return clock;
}

double EngineClock::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

bool EngineClock::hasEnded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

namespace {
// The sleeper id this thread was last woken (or started) under, until it settles.
thread_local long tWokenId = 0;
// Frame steps that add up to a deadline in floating point reach it (six steps of 1/60 s make
// 0.09999999999999999 s).
constexpr double kWakeSlack = 1e-9;
// How long a clock step waits for woken threads before it gives up on them. Long enough for a thread
// doing a blocking fetch on a loaded machine (a thread that settles late sleeps from a later time, so
// its ticks shift); short enough that a hung one still shows.
constexpr auto kSettleTimeout = std::chrono::seconds(30);
}  // namespace

void EngineClock::settleCallerLocked() {
    if (tWokenId == 0) return;
    woken_.erase(std::remove(woken_.begin(), woken_.end(), tWokenId), woken_.end());
    tWokenId = 0;
    settled_.notify_all();
}

bool EngineClock::sleepFor(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    settleCallerLocked();
    if (ended_) return false;
    const long id = nextSleeperId_++;
    const double deadline = now_ + std::max(0.0, seconds);
    sleepers_.push_back({id, deadline});
    wake_.wait(lock, [&] { return ended_ || now_ + kWakeSlack >= deadline; });
    sleepers_.erase(std::remove_if(sleepers_.begin(), sleepers_.end(), [&](const Sleeper& s) { return s.id == id; }),
                    sleepers_.end());
    if (ended_) {
        woken_.erase(std::remove(woken_.begin(), woken_.end(), id), woken_.end());
        settled_.notify_all();
        return false;
    }
    tWokenId = id;
    return true;
}

void EngineClock::joinFinished() {
    std::vector<Worker> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto split = std::stable_partition(workers_.begin(), workers_.end(), [](const Worker& w) { return !w.finished; });
        std::move(split, workers_.end(), std::back_inserter(done));
        workers_.erase(split, workers_.end());
    }
    for (Worker& w : done) w.thread.join();
}

void EngineClock::advance(double seconds, bool waitForSleepers) {
    joinFinished();
    std::unique_lock<std::mutex> lock(mutex_);
    // Threads started since the last step first reach their first sleep at the current time, so what
    // they do does not depend on how fast they got going.
    if (waitForSleepers && !woken_.empty() && !ended_) {
        if (!settled_.wait_for(lock, kSettleTimeout, [&] { return woken_.empty() || ended_; }))
            ENGINE_LOGW("EngineClock", "a background thread did not settle in time");
        woken_.clear();
    }
    now_ += seconds;
    bool any = false;
    for (const Sleeper& s : sleepers_)
        if (s.deadline <= now_ + kWakeSlack && std::find(woken_.begin(), woken_.end(), s.id) == woken_.end()) {
            woken_.push_back(s.id);
            any = true;
        }
    if (!any) return;
    wake_.notify_all();
    if (!waitForSleepers) {
        woken_.clear();
        return;
    }
    // A thread blocked elsewhere (a slow host call) must not hang the frame: give up after a while.
    if (!settled_.wait_for(lock, kSettleTimeout, [&] { return woken_.empty() || ended_; }))
        ENGINE_LOGW("EngineClock", "a background thread did not settle in time");
    woken_.clear();
}

bool EngineClock::startThread(const std::string& name, std::function<void()> body) {
    joinFinished();
    std::lock_guard<std::mutex> lock(mutex_);
    if (ended_) return false;
    // Unsettled until it first sleeps or finishes (see advance()).
    const long startId = nextSleeperId_++;
    woken_.push_back(startId);
    // Under the lock, so the thread cannot look for its entry before it exists.
    workers_.push_back({startId, std::thread(), false});
    workers_.back().thread = std::thread([this, name, startId, body = std::move(body)] {
        tWokenId = startId;
        body();
        std::lock_guard<std::mutex> l(mutex_);
        for (Worker& w : workers_)
            if (w.id == startId) w.finished = true;
        // A finished thread settles like a sleeping one.
        settleCallerLocked();
    });
    return true;
}

void EngineClock::end() {
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        workers.swap(workers_);
    }
    wake_.notify_all();
    settled_.notify_all();
    for (Worker& w : workers) {
        if (w.thread.get_id() == std::this_thread::get_id()) {
            w.thread.detach();
            continue;
        }
        if (w.thread.joinable()) w.thread.join();
    }
}

void EngineClock::restart() {
    end();
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = false;
    now_ = 0;
    woken_.clear();
    sleepers_.clear();
}

}  // namespace engine
