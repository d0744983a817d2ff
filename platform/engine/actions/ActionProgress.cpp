/*
 * Moves a progress timer's percentage linearly between two values as the action runs. Starting
 * finds the timer by casting the target, and each update writes through that pointer; ProgressTo
 * reuses this and only replaces the start value.
 */
#include "engine/actions/ActionProgress.h"

#include "engine/scene/ProgressTimer.h"

namespace engine {

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float seconds, float fromPercent, float toPercent) {
    auto action = std::make_shared<ProgressFromTo>();
    action->initWithDuration(seconds, fromPercent, toPercent);
    return action;
}

bool ProgressFromTo::initWithDuration(float seconds, float fromPercent, float toPercent) {
    ActionInterval::initWithDuration(seconds);
    from_ = fromPercent;
    to_ = toPercent;
    return true;
}

ActionPtr ProgressFromTo::clone() const { return create(duration_, from_, to_); }
ActionPtr ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null for a target of another type, which turns the later updates into no-ops.
    timer_ = dynamic_cast<ProgressTimer*>(target);
}

void ProgressFromTo::update(float t) {
    // From 20 to 80, t = 0.25 gives 20 + 60 * 0.25 = 35.
    if (timer_ && target_) timer_->setPercentage(from_ + (to_ - from_) * t);
}

std::shared_ptr<ProgressTo> ProgressTo::create(float seconds, float toPercent) {
    auto action = std::make_shared<ProgressTo>();
    action->initWithDuration(seconds, toPercent);
    return action;
}

bool ProgressTo::initWithDuration(float seconds, float toPercent) {
    // The 0 only holds the place until startWithTarget reads the timer.
    return ProgressFromTo::initWithDuration(seconds, 0.f, toPercent);
}

ActionPtr ProgressTo::clone() const { return create(duration_, to_); }

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Must follow the base call, which sets timer_.
    if (timer_) from_ = timer_->getPercentage();
}

}  // namespace engine
