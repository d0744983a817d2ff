/*
 * Drives timed callbacks from a single list of entries that update() walks once per frame. Each
 * entry is handed the time since it was last served, and runEntry turns that into zero or more
 * callback runs. Callbacks may schedule and unschedule freely during the walk: removal only clears
 * the alive flag, and compact() erases dead entries once no walk is in progress. Pausing is
 * recorded per target, outside the entries.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Absorbs rounding in summed frame times: ten steps of 0.1 add up to just under 1.0, yet a 1 s
// timer must still fire on the tenth.
constexpr double kTimeEpsilon = 1e-6;
}

// Dead entries are skipped, so a callback can unschedule and reschedule the same key within one
// pass. Per-frame updates match on the target alone, which limits a target to one.
Scheduler::Entry* Scheduler::find(void* target, const std::string& key, bool isUpdate) {
    for (auto& e : entries_)
        if (e->alive && e->target == target && e->isUpdate == isUpdate && (isUpdate || e->key == key)) return e.get();
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(void* target, const std::string& key, bool isUpdate) const {
    return const_cast<Scheduler*>(this)->find(target, key, isUpdate);
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key, std::weak_ptr<void> guard) {
    if (Entry* existing = find(target, key, false)) {
        existing->interval = interval;
        return;
    }
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->key = key;
    e->callback = std::move(callback);
    // An empty weak_ptr also reports expired, so this flag is what later tells an entry without a
    // guard from one whose guard has died.
    e->guarded = !guard.expired();
    e->guard = std::move(guard);
    e->interval = std::max(0.f, interval);
    e->repeat = repeat;
    e->delay = std::max(0.f, delay);
    e->useDelay = delay > 0.f;
    e->servedUntil = now_;
    entries_.push_back(std::move(e));
    // Holds back the target's other entries too, since the pause belongs to the target. Passing
    // false does not resume a target that is already paused.
    if (paused) pauseTarget(target);
}

void Scheduler::scheduleUpdate(void* target, Callback callback, bool paused, std::weak_ptr<void> guard) {
    if (find(target, {}, true)) return;
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->callback = std::move(callback);
    e->isUpdate = true;
    e->guarded = !guard.expired();
    e->guard = std::move(guard);
    e->servedUntil = now_;
    // Per-frame updates run before timers: keep them in front, in order of scheduling.
    auto firstTimer = std::find_if(entries_.begin(), entries_.end(), [](auto& x) { return !x->isUpdate; });
    entries_.insert(firstTimer, std::move(e));
    if (paused) pauseTarget(target);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Entry* e = find(target, key, false)) e->alive = false;
    compact();
}

void Scheduler::unscheduleUpdate(void* target) {
    if (Entry* e = find(target, {}, true)) e->alive = false;
    compact();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& e : entries_)
        if (e->target == target) e->alive = false;
    // Drops the pause as well, so whatever is scheduled later for this address starts out running.
    pausedTargets_.erase(target);
    compact();
}

void Scheduler::unscheduleAll() {
    for (auto& e : entries_) e->alive = false;
    pausedTargets_.clear();
    compact();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const { return find(target, key, false) != nullptr; }

void Scheduler::pauseTarget(void* target) { pausedTargets_.insert(target); }

void Scheduler::resumeTarget(void* target) {
    if (pausedTargets_.erase(target) == 0) return;  // not paused: nothing to re-stamp
    // Time spent paused does not count.
    for (auto& e : entries_)
        if (e->target == target) e->servedUntil = std::max(e->servedUntil, now_);
}

bool Scheduler::isTargetPaused(void* target) const { return pausedTargets_.count(target) > 0; }

void Scheduler::compact() {
    // Erasing during a pass would move the next entry into the current index and the loop would
    // step over it. The outermost update() compacts at its end.
    if (updating_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->alive; }), entries_.end());
}

// Runs one entry for delta seconds; false when the entry ended.
bool Scheduler::runEntry(size_t index, double delta) {
    // Holds its own reference because a callback may schedule something, and growing the vector
    // would invalidate a reference into it.
    std::shared_ptr<Entry> e = entries_[index];
    std::shared_ptr<void> keepAlive;
    if (e->guarded) {
        keepAlive = e->guard.lock();
        if (!keepAlive) {
            e->alive = false;
            return false;
        }
    }
    if (e->isUpdate) {
        e->callback(static_cast<float>(delta));
        return e->alive;
    }
    e->elapsed += delta;
    if (e->useDelay) {
        if (e->elapsed + kTimeEpsilon < e->delay) return true;
        // The remainder counts towards the interval: with delay 0.5, interval 1 and a step of 2.6,
        // the delayed run leaves 2.1, so two more runs follow and 0.1 is kept.
        e->elapsed -= e->delay;
        e->useDelay = false;
        e->callback(static_cast<float>(e->delay));
        if (!e->alive) return false;
        // The count is compared before it is incremented, so repeat 0 ends after one run and
        // repeat 2 after three.
        if (e->repeat != kRepeatForever && e->timesRun++ >= e->repeat) {
            e->alive = false;
            return false;
        }
        // A per-frame schedule has had this frame's run.
        if (e->interval <= 0) {
            e->elapsed = 0;
            return true;
        }
    }
    // Needs its own branch, as subtracting an interval of zero in the loop below would not reduce
    // elapsed.
    if (e->interval <= 0) {
        float dt = static_cast<float>(e->elapsed);
        e->elapsed = 0;
        e->callback(dt);
        if (!e->alive) return false;
        if (e->repeat != kRepeatForever && e->timesRun++ >= e->repeat) e->alive = false;
        return e->alive;
    }
    while (e->elapsed + kTimeEpsilon >= e->interval) {
        e->elapsed -= e->interval;
        e->callback(static_cast<float>(e->interval));
        // The callback may have unscheduled its own entry; the remaining catch-up ticks are then
        // dropped.
        if (!e->alive) return false;
        if (e->repeat != kRepeatForever && e->timesRun++ >= e->repeat) {
            e->alive = false;
            return false;
        }
    }
    return true;
}

void Scheduler::update(double now) {
    now_ = now;
    ++updating_;
    // Entries added during this pass were stamped with `now` and get no time until the next frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.alive) continue;
        if (isTargetPaused(e.target)) {
            // Moves the stamp along while paused, so the paused time is not delivered as one large
            // step on resuming.
            e.servedUntil = now;
            continue;
        }
        double delta = now - e.servedUntil;
        if (delta <= 0) continue;
        // Stamped before the callback runs: if that callback inserts a per-frame update at the
        // front, this entry shifts to the next index, is met again and is skipped with a delta of
        // 0.
        e.servedUntil = now;
        runEntry(i, delta);
    }
    --updating_;
    compact();
}

}  // namespace engine
