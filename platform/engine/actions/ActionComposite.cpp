/*
 * Composite actions that turn their own progress into the local progress of their parts. The
 * factories drop unusable parts and derive the total duration from the rest; startWithTarget()
 * then resets the position, and each update(t) turns t back into seconds, finishes the parts that
 * are due and gives a running part its fraction. Since a part may run a callback that stops the
 * composite or takes the target away, cutShort() is asked after a part finishes, and the position
 * is saved before returning. RepeatForever has no total duration, so it counts seconds in step()
 * instead.
 */
#include "engine/actions/ActionComposite.h"

#include <algorithm>

#include "engine/actions/ActionParts.h"

namespace engine {

using actionparts::asFinite;
using actionparts::asInterval;
using actionparts::boundarySlack;
using actionparts::cloneAs;
using actionparts::cutShort;

namespace {
float clamp01(double t) { return static_cast<float>(std::clamp(t, 0.0, 1.0)); }
}  // namespace

// --- DelayTime ---

std::shared_ptr<DelayTime> DelayTime::create(float seconds) {
    auto a = std::make_shared<DelayTime>();
    // A negative wait becomes zero, which is done at its first step.
    a->initWithDuration(std::max(0.f, seconds));
    return a;
}
ActionPtr DelayTime::clone() const { return create(duration_); }
ActionPtr DelayTime::reverse() const { return create(duration_); }

// --- Sequence ---

std::shared_ptr<Sequence> Sequence::create(std::initializer_list<ActionPtr> actions) {
    return create(std::vector<ActionPtr>(actions));
}

std::shared_ptr<Sequence> Sequence::create(const std::vector<ActionPtr>& actions) {
    auto s = std::make_shared<Sequence>();
    double total = 0;
    for (const auto& a : actions) {
        auto part = asFinite(a, "Sequence");
        if (!part) continue;
        total += part->getDuration();
        // Stores the running total as the part's end, so parts of 0.5, 0 and 1 seconds end at 0.5,
        // 0.5 and 1.5. A part's begin is the end of the one before it.
        s->parts_.push_back({std::move(part), total});
    }
    s->initWithDuration(static_cast<float>(total));
    return s;
}

// Going through create() works out the ends again and leaves the copy unstarted, whatever the
// progress of this one.
ActionPtr Sequence::clone() const {
    std::vector<ActionPtr> copies;
    for (const auto& p : parts_) copies.push_back(p.action->clone());
    return create(copies);
}

ActionPtr Sequence::reverse() const {
    std::vector<ActionPtr> reversed;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) reversed.push_back(it->action->reverse());
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    // The first part starts with the sequence, so a To-action at the front starts from the state at
    // runAction() like a lone one.
    if (!parts_.empty()) {
        parts_[0].action->startWithTarget(target);
        currentStarted_ = true;
    }
}

void Sequence::stop() {
    // Only the current part can be running: update() stops the earlier ones as they finish, and
    // later ones have not been started.
    if (currentStarted_ && current_ < parts_.size()) parts_[current_].action->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Held in a local because a part's callback may stop this sequence, which clears target_ in
    // the middle of the loop.
    Node* target = target_;
    if (!target) return;
    const bool wasRunning = target->isRunning();
    const bool toEnd = t >= 1.f;
    const double now = static_cast<double>(t) * duration_;
    const double slack = boundarySlack(duration_);
    // One call may pass several parts. With parts of 1 and 3 seconds and t = 0.5, now is 2: the
    // first part gets update(1) and stops, then the second starts and gets (2 - 1) / 3, about
    // 0.33.
    while (current_ < parts_.size()) {
        FiniteTimeAction& part = *parts_[current_].action;
        const double begin = current_ == 0 ? 0.0 : parts_[current_ - 1].end;
        const double end = parts_[current_].end;
        if (!toEnd && now + slack < begin) return;
        if (!currentStarted_) {
            part.startWithTarget(target);
            currentStarted_ = true;
        }
        if (toEnd || now + slack >= end) {
            part.update(1.f);
            const bool cut = cutShort(*this, target, wasRunning);
            part.stop();
            // The position moves on before the cut is acted upon, so a later update goes on with
            // the next part and does not repeat this one.
            ++current_;
            currentStarted_ = false;
            if (cut) return;
            continue;
        }
        const double length = end - begin;
        part.update(length > 0 ? clamp01((now - begin) / length) : 1.f);
        return;
    }
}

// --- Spawn ---

std::shared_ptr<Spawn> Spawn::create(std::initializer_list<ActionPtr> actions) {
    return create(std::vector<ActionPtr>(actions));
}

std::shared_ptr<Spawn> Spawn::create(const std::vector<ActionPtr>& actions) {
    auto s = std::make_shared<Spawn>();
    float longest = 0;
    for (const auto& a : actions) {
        auto part = asFinite(a, "Spawn");
        if (!part) continue;
        longest = std::max(longest, part->getDuration());
        // Counts as finished until startWithTarget() clears the flag, so stop() on a spawn that
        // was never started leaves its parts alone.
        s->parts_.push_back({std::move(part), true});
    }
    s->initWithDuration(longest);
    return s;
}

ActionPtr Spawn::clone() const {
    std::vector<ActionPtr> copies;
    for (const auto& p : parts_) copies.push_back(p.action->clone());
    return create(copies);
}

ActionPtr Spawn::reverse() const {
    std::vector<ActionPtr> reversed;
    for (const auto& p : parts_) reversed.push_back(p.action->reverse());
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& p : parts_) {
        p.finished = false;
        p.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (auto& p : parts_) {
        if (!p.finished) p.action->stop();
        p.finished = true;
    }
    ActionInterval::stop();
}

// Time alone is not enough: a cut in update() can leave later parts unfinished after the full
// duration, and they still need another update.
bool Spawn::isDone() const {
    if (!ActionInterval::isDone()) return false;
    return std::all_of(parts_.begin(), parts_.end(), [](const Part& p) { return p.finished; });
}

void Spawn::update(float t) {
    Node* target = target_;
    if (!target) return;
    const bool wasRunning = target->isRunning();
    const bool toEnd = t >= 1.f;
    const double now = static_cast<double>(t) * duration_;
    const double slack = boundarySlack(duration_);
    for (auto& p : parts_) {
        if (p.finished) continue;
        FiniteTimeAction& part = *p.action;
        const double length = part.getDuration();
        const bool partEnds = toEnd || now + slack >= length;
        // The parts share one clock but have their own lengths. With parts of 1 and 4 seconds and
        // t = 0.5, now is 2: the first gets 1 and ends, the second gets 0.5.
        part.update(partEnds ? 1.f : clamp01(now / length));
        const bool cut = cutShort(*this, target, wasRunning);
        if (partEnds) {
            part.stop();
            p.finished = true;
        }
        // Checked after the bookkeeping, so a part that ended is stopped and marked even when its
        // own callback caused the cut.
        if (cut) return;
    }
}

// --- Repeat ---

std::shared_ptr<Repeat> Repeat::create(ActionPtr action, unsigned times) {
    auto inner = asFinite(action, "Repeat");
    if (!inner) return nullptr;
    auto r = std::make_shared<Repeat>();
    r->inner_ = std::move(inner);
    r->times_ = times;
    // Multiplied in double and narrowed once. Zero times gives a duration of 0, and the inner
    // action is then never started.
    r->initWithDuration(static_cast<float>(static_cast<double>(r->inner_->getDuration()) * times));
    return r;
}

ActionPtr Repeat::clone() const { return create(inner_->clone(), times_); }
ActionPtr Repeat::reverse() const { return create(inner_->reverse(), times_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    passesDone_ = 0;
    innerStarted_ = times_ > 0;
    if (innerStarted_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = target_;
    if (!target) return;
    const bool wasRunning = target->isRunning();
    const bool toEnd = t >= 1.f;
    const double now = static_cast<double>(t) * duration_;
    const double slack = boundarySlack(duration_);
    const double length = inner_->getDuration();
    // Finishes every pass that is due. Three passes of 0.5 seconds last 1.5; at t = 0.8 now is
    // 1.2, so the first two passes end and the third gets (1.2 - 1.0) / 0.5 = 0.4.
    while (passesDone_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target);
            innerStarted_ = true;
        }
        const double passBegin = passesDone_ * length;
        if (toEnd || now + slack >= passBegin + length) {
            inner_->update(1.f);
            const bool cut = cutShort(*this, target, wasRunning);
            inner_->stop();
            // The next pass is started only when the loop comes round again, so nothing is left
            // running after the last pass or a cut.
            innerStarted_ = false;
            ++passesDone_;
            if (cut) return;
            continue;
        }
        inner_->update(length > 0 ? clamp01((now - passBegin) / length) : 1.f);
        return;
    }
}

// --- RepeatForever ---

std::shared_ptr<RepeatForever> RepeatForever::create(ActionPtr action) {
    auto inner = asInterval(action, "RepeatForever");
    if (!inner) return nullptr;
    auto r = std::make_shared<RepeatForever>();
    r->inner_ = std::move(inner);
    return r;
}

ActionPtr RepeatForever::clone() const { return create(inner_->clone()); }
ActionPtr RepeatForever::reverse() const { return create(inner_->reverse()); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    passElapsed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target) return;
    const bool wasRunning = target->isRunning();
    const double length = inner_->getDuration();
    // Finishes the current pass; false when a callback cut this step short.
    auto finishPass = [&] {
        inner_->update(1.f);
        const bool cut = cutShort(*this, target, wasRunning);
        inner_->stop();
        // A callback that stopped this action has cleared target_, and the inner action must not
        // be started again. If the target is still set, the next pass is started even after a cut,
        // ready for the next step.
        if (!target_) return false;
        inner_->startWithTarget(target);
        return !cut;
    };
    // Taking a length of zero off passElapsed_ would never end the loop below, so such an action
    // gets one pass per step.
    if (length <= ActionInterval::kTimeEpsilon) {
        finishPass();
        return;
    }
    passElapsed_ += dt;
    const double slack = boundarySlack(length);
    while (passElapsed_ + slack >= length) {
        // Taken off before the pass finishes, so a cut keeps the time left over for the next step.
        // The slack can end a pass slightly early, hence the floor at zero.
        passElapsed_ = std::max(0.0, passElapsed_ - length);
        if (!finishPass()) return;
    }
    // With a length of 0.5, 0.3 seconds already elapsed and dt = 0.9, two passes finish above, 0.2
    // seconds remain and the new pass gets 0.4.
    inner_->update(clamp01(passElapsed_ / length));
}

}  // namespace engine
