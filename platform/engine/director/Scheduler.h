#pragma once
// Per-target timed callbacks on the main thread, in a deterministic order: per-frame updates first, then
// timers, each in the order they were scheduled.
//
// Time accounting: each entry remembers up to which animation time it has been served, so an entry
// added during a frame starts counting from that frame's time, and a long step is caught up tick by
// tick (a 1 s timer stepped by 3.5 s runs three times).

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;

    // interval 0 runs every frame; repeat counts extra runs after the first; delay (seconds) before
    // the first run. A new schedule under an existing (target, key) replaces its interval only.
    // guard, when set, keeps the target alive while its callback runs and drops the entry once expired.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key, std::weak_ptr<void> guard = {});
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key,
                  std::weak_ptr<void> guard = {}) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.f, paused, key, std::move(guard));
    }
    // Called every frame with the frame's seconds, before the timers.
    void scheduleUpdate(void* target, Callback callback, bool paused, std::weak_ptr<void> guard = {});

    void unschedule(const std::string& key, void* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // now: animation time in seconds (only advances while the frame loop runs).
    void update(double now);
    double now() const { return now_; }

private:
    struct Entry {
        void* target = nullptr;
        std::string key;  // empty for per-frame updates
        Callback callback;
        std::weak_ptr<void> guard;
        bool guarded = false;
        bool isUpdate = false;
        double interval = 0;
        unsigned repeat = kRepeatForever;
        double delay = 0;
        bool useDelay = false;
        unsigned timesRun = 0;
        double elapsed = 0;
        double servedUntil = 0;
        bool alive = true;
    };
    Entry* find(void* target, const std::string& key, bool isUpdate);
    const Entry* find(void* target, const std::string& key, bool isUpdate) const;
    bool runEntry(size_t index, double delta);
    void compact();

    std::vector<std::shared_ptr<Entry>> entries_;
    std::unordered_set<void*> pausedTargets_;  // looked up for every entry every frame
    double now_ = 0;
    int updating_ = 0;
};

}  // namespace engine
