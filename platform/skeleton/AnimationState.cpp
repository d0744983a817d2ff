/*
 * Plays animations on numbered tracks. A track has a current entry, a queue of followers and,
 * inside the current entry, the one it is fading from; setAnimation and addAnimation fill these.
 * update advances the clocks, starts entries that are due and reports completed loops, while apply
 * poses the skeleton without changing the tracks. Tracks are applied in index order, so a higher
 * one is laid over a lower one. A queued entry's delay is measured on the clock of the entry
 * before it, or on idleTime when the track is empty.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "skeleton/Skeleton.h"

namespace skeleton {

const Animation* AnimationState::findOrLog(const std::string& name) const {
    const Animation* a = data_->findAnimation(name);
    if (!a) ENGINE_LOGW("skeleton", "no animation %s", name.c_str());
    return a;
}

// Grows the list up to index; the tracks added in between stay empty and are skipped by update and
// apply. The index must not be negative, which callers check first.
AnimationState::Track& AnimationState::track(int index) {
    if (size_t(index) >= tracks_.size()) tracks_.resize(size_t(index) + 1);
    return tracks_[size_t(index)];
}

// Makes next current. The old entry lives on inside it while a fade runs; without a fade it is
// destroyed on return, so references to it must not be used afterwards.
void AnimationState::start(Track& t, std::unique_ptr<Entry> next) {
    std::unique_ptr<Entry> previous = std::move(t.current);
    if (previous) {
        // Looked up once, at the start: a later setMix does not alter a running fade.
        next->mixDuration = getMix(previous->animation->name(), next->animation->name());
        if (next->mixDuration > 0.f) {
            // One level of mixing: a fade still running on the previous entry is cut.
            previous->mixingFrom.reset();
            next->mixingFrom = std::move(previous);
        }
    }
    t.current = std::move(next);
}

bool AnimationState::setAnimation(int trackIndex, const std::string& name, bool loop) {
    if (trackIndex < 0) return false;
    const Animation* animation = findOrLog(name);
    if (!animation) return false;
    Track& t = track(trackIndex);
    // Reached only after the name was found, so an unknown animation leaves the track and its
    // queue as they were.
    t.queue.clear();
    auto entry = std::make_unique<Entry>();
    entry->animation = animation;
    entry->loop = loop;
    start(t, std::move(entry));
    return true;
}

// A positive delay counts from the start of the entry before this one; zero or less counts from
// that entry's end, so -0.5 starts half a second early.
bool AnimationState::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    if (trackIndex < 0) return false;
    const Animation* animation = findOrLog(name);
    if (!animation) return false;
    Track& t = track(trackIndex);
    auto entry = std::make_unique<Entry>();
    entry->animation = animation;
    entry->loop = loop;
    const Entry* last = !t.queue.empty() ? t.queue.back().get() : t.current.get();
    if (!last) {
        // Nothing is playing or waiting, so the delay counts from this call.
        t.idleTime = 0.f;
        entry->delay = std::max(delay, 0.f);
    } else if (delay > 0.f) {
        entry->delay = delay;
    } else {
        const double d = last->animation->duration();
        // The end of the loop in progress (a queued entry has not started: its first loop); in double,
        // as a tiny duration makes the loop count overflow a float.
        double end = d;
        // A looping 2 s entry at 4.5 s is in its third loop, so end is 6, and a delay of -0.5
        // gives 5.5. At time 0 the max selects the first loop.
        if (last == t.current.get() && last->loop && d > 0.0) end = d * std::max(1.0, std::ceil(last->time / d));
        entry->delay = float(std::max(end + delay, 0.0));
    }
    t.queue.push_back(std::move(entry));
    return true;
}

void AnimationState::setMix(const std::string& from, const std::string& to, float seconds) {
    // The pair is ordered: a mix from one to the other says nothing about the way back. A stored 0
    // overrides the default mix and switches at once.
    mixes_[{from, to}] = std::max(seconds, 0.f);
}

float AnimationState::getMix(const std::string& from, const std::string& to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

void AnimationState::clearTracks() { tracks_.clear(); }

void AnimationState::clearTrack(int index) {
    // Reset in place, not erased, so higher tracks keep their indices.
    if (index >= 0 && size_t(index) < tracks_.size()) tracks_[size_t(index)] = Track{};
}

// Appends the loops finished by time until and not yet reported; completedLoops remembers them, so
// a repeated call adds nothing. With a 1 s loop, until 2.5 and one loop reported, it adds the
// second.
void AnimationState::countCompletions(int trackIndex, Entry& e, float until, std::vector<Completion>& out) {
    const float d = e.animation->duration();
    int loops;
    if (d <= 0.f) {
        loops = 1;  // nothing to play: complete at once, and only once
    } else if (e.loop) {
        // In double and clamped: a tiny duration makes the quotient too large for an int.
        const double n = std::floor(std::max(0.0, double(until) / double(d)));
        loops = n >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(n);
    } else {
        loops = until >= d ? 1 : 0;
    }
    // Only the latest loops of one step are reported: a tiny duration crosses millions in a frame.
    if (loops - e.completedLoops > kMaxCompletionsPerStep) e.completedLoops = loops - kMaxCompletionsPerStep;
    while (e.completedLoops < loops) out.push_back({trackIndex, e.animation->name(), ++e.completedLoops});
}

void AnimationState::update(float dt) {
    std::vector<Completion> done;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        if (!t.current) {
            if (t.queue.empty()) continue;
            t.idleTime += dt;
            if (t.idleTime < t.queue.front()->delay) continue;
            // Time past the delay is carried over: 0.6 s idle against a delay of 0.5 starts the
            // entry at 0.1. There is nothing to fade from, so start is not needed.
            float excess = t.idleTime - t.queue.front()->delay;
            t.idleTime = 0.f;
            std::unique_ptr<Entry> next = std::move(t.queue.front());
            t.queue.pop_front();
            next->time = excess;
            t.current = std::move(next);
            countCompletions(int(i), *t.current, t.current->time, done);
        } else {
            Entry& e = *t.current;
            e.time += dt;
            if (e.mixingFrom) {
                // The outgoing animation keeps moving during the fade, but its loops are no longer
                // counted.
                e.mixingFrom->time += dt;
                e.mixTime += dt;
                if (e.mixTime >= e.mixDuration) e.mixingFrom.reset();
            }
        }
        // Start every queued entry that is due, carrying the time past its start into it.
        while (true) {
            Entry& e = *t.current;
            bool due = !t.queue.empty() && e.time >= t.queue.front()->delay;
            // An entry about to be replaced counts only up to the handover: a 1 s loop at 2.3 with
            // a follower due at 2 completes two loops and passes on 0.3. This must precede start,
            // which may destroy the entry.
            countCompletions(int(i), e, due ? t.queue.front()->delay : e.time, done);
            if (!due) break;
            float excess = e.time - t.queue.front()->delay;
            std::unique_ptr<Entry> next = std::move(t.queue.front());
            t.queue.pop_front();
            next->time = excess;
            start(t, std::move(next));
            Entry& started = *t.current;
            if (started.mixingFrom) {
                // The fade began together with the entry, so it has already run for the same
                // excess.
                started.mixTime = excess;
                if (started.mixTime >= started.mixDuration) started.mixingFrom.reset();
            }
        }
    }
    // The loops are marked as reported even without a listener, so one set later does not hear of
    // them.
    if (!listener_) return;
    // Copied: the listener may replace itself.
    CompleteListener listener = listener_;
    // Called after the walk over the tracks has ended, so a listener can set or queue animations.
    for (const auto& c : done) listener(c.track, c.animation, c.loopCount);
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const auto& t : tracks_) {
        const Entry* e = t.current.get();
        if (!e) continue;
        float alpha = 1.f;
        if (e->mixingFrom) {
            const Entry& from = *e->mixingFrom;
            // The outgoing pose goes on in full and the incoming one is blended over it: 0.1 s
            // into a 0.4 s fade, alpha is 0.25. Its attachments are left out, so slots follow the
            // incoming animation.
            from.animation->apply(skeleton, from.time, from.loop, 1.f, false);
            alpha = e->mixDuration > 0.f ? std::min(e->mixTime / e->mixDuration, 1.f) : 1.f;
        }
        e->animation->apply(skeleton, e->time, e->loop, alpha, true);
    }
}

const Animation* AnimationState::getCurrent(int index) const {
    if (index < 0 || size_t(index) >= tracks_.size() || !tracks_[size_t(index)].current) return nullptr;
    return tracks_[size_t(index)].current->animation;
}

float AnimationState::getTrackTime(int index) const {
    if (index < 0 || size_t(index) >= tracks_.size() || !tracks_[size_t(index)].current) return 0.f;
    // Not wrapped by the duration: a 2 s loop that has run for 5 s gives 5.
    return tracks_[size_t(index)].current->time;
}

}  // namespace skeleton
