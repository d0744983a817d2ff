/*
 * Bends the time that an interval action sees: update() passes t through the subclass's ease() and
 * hands the result to the wrapped action, which does the work on the target. Creation runs from
 * create() through makeEase() to initWithAction(), which must succeed before start, stop or
 * update, as these dereference inner_. Cloning and reversing build a new wrapper around a cloned
 * or reversed inner action.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

#include "engine/actions/ActionParts.h"

namespace engine {

namespace easing {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

// Negative until t reaches s / (s + 1), about 0.63, which is the pull back before the move:
// backIn(0.5) is about -0.088.
float backIn(float t) {
    const float s = kBackOvershoot;
    return t * t * ((s + 1.f) * t - s);
}

// Equals 1 - backIn(1 - t), so it runs past 1 and comes back: backOut(0.5) is about 1.088.
float backOut(float t) {
    const float s = kBackOvershoot;
    const float u = t - 1.f;
    return u * u * ((s + 1.f) * u + s) + 1.f;
}

// Four parabolas that meet at height 1. k is d squared, so the first reaches 1 just at t = 1 / d;
// the constants added later are the low points of the bounces. At t = 0.5 the second one applies:
// 7.5625 * 0.04545^2 + 0.75, about 0.766.
float bounceOut(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return k * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float bounceIn(float t) { return 1.f - bounceOut(1.f - t); }

float sineIn(float t) { return 1.f - std::cos(t * kPi / 2.f); }
float sineOut(float t) { return std::sin(t * kPi / 2.f); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.f); }

float elasticIn(float t, float period) {
    // With the default period the formula is about 0.0005 off at t = 0. Returning t makes both
    // ends exact, and MoveTo and ScaleTo test for exactly 1.
    if (t == 0.f || t == 1.f) return t;
    const float u = t - 1.f;
    return -std::pow(2.f, 10.f * u) * std::sin((u - period / 4.f) * 2.f * kPi / period);
}

float elasticOut(float t, float period) {
    // Here the far end needs it: at t = 1 the fading wave still adds about 0.0005.
    if (t == 0.f || t == 1.f) return t;
    return std::pow(2.f, -10.f * t) * std::sin((t - period / 4.f) * 2.f * kPi / period) + 1.f;
}

}  // namespace easing

bool ActionEase::initWithAction(ActionPtr action, const char* owner) {
    inner_ = actionparts::asInterval(action, owner);
    if (!inner_) return false;
    initWithDuration(inner_->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // Reverse order of the start: the inner action stops before the wrapper does.
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The eased value may lie outside [0, 1] (back, elastic), so the inner action must cope with
    // such a t.
    if (target_) inner_->update(ease(t));
}

namespace {
template <class T>
std::shared_ptr<T> makeEase(ActionPtr action, const char* owner) {
    auto e = std::make_shared<T>();
    if (!e->initWithAction(std::move(action), owner)) return nullptr;
    return e;
}
}  // namespace

std::shared_ptr<EaseBackIn> EaseBackIn::create(ActionPtr action) { return makeEase<EaseBackIn>(action, "EaseBackIn"); }
ActionPtr EaseBackIn::clone() const { return create(inner_->clone()); }
// In and Out swap because Out(t) = 1 - In(1 - t): the reversed inner action then retraces the same
// motion backwards.
ActionPtr EaseBackIn::reverse() const { return EaseBackOut::create(inner_->reverse()); }

std::shared_ptr<EaseBackOut> EaseBackOut::create(ActionPtr action) {
    return makeEase<EaseBackOut>(action, "EaseBackOut");
}
ActionPtr EaseBackOut::clone() const { return create(inner_->clone()); }
ActionPtr EaseBackOut::reverse() const { return EaseBackIn::create(inner_->reverse()); }

std::shared_ptr<EaseBounceIn> EaseBounceIn::create(ActionPtr action) {
    return makeEase<EaseBounceIn>(action, "EaseBounceIn");
}
ActionPtr EaseBounceIn::clone() const { return create(inner_->clone()); }
ActionPtr EaseBounceIn::reverse() const { return EaseBounceOut::create(inner_->reverse()); }

std::shared_ptr<EaseBounceOut> EaseBounceOut::create(ActionPtr action) {
    return makeEase<EaseBounceOut>(action, "EaseBounceOut");
}
ActionPtr EaseBounceOut::clone() const { return create(inner_->clone()); }
ActionPtr EaseBounceOut::reverse() const { return EaseBounceIn::create(inner_->reverse()); }

std::shared_ptr<EaseSineIn> EaseSineIn::create(ActionPtr action) { return makeEase<EaseSineIn>(action, "EaseSineIn"); }
ActionPtr EaseSineIn::clone() const { return create(inner_->clone()); }
ActionPtr EaseSineIn::reverse() const { return EaseSineOut::create(inner_->reverse()); }

std::shared_ptr<EaseSineOut> EaseSineOut::create(ActionPtr action) {
    return makeEase<EaseSineOut>(action, "EaseSineOut");
}
ActionPtr EaseSineOut::clone() const { return create(inner_->clone()); }
ActionPtr EaseSineOut::reverse() const { return EaseSineIn::create(inner_->reverse()); }

std::shared_ptr<EaseSineInOut> EaseSineInOut::create(ActionPtr action) {
    return makeEase<EaseSineInOut>(action, "EaseSineInOut");
}
ActionPtr EaseSineInOut::clone() const { return create(inner_->clone()); }
// This curve is its own mirror image, so the reverse keeps the same type.
ActionPtr EaseSineInOut::reverse() const { return create(inner_->reverse()); }

std::shared_ptr<EaseElasticIn> EaseElasticIn::create(ActionPtr action, float period) {
    auto e = makeEase<EaseElasticIn>(action, "EaseElasticIn");
    // Set after creation, since makeEase() knows nothing of periods; e is null when the action was
    // refused.
    if (e) e->period_ = period;
    return e;
}
ActionPtr EaseElasticIn::clone() const { return create(inner_->clone(), period_); }
ActionPtr EaseElasticIn::reverse() const { return EaseElasticOut::create(inner_->reverse(), period_); }

std::shared_ptr<EaseElasticOut> EaseElasticOut::create(ActionPtr action, float period) {
    auto e = makeEase<EaseElasticOut>(action, "EaseElasticOut");
    if (e) e->period_ = period;
    return e;
}
ActionPtr EaseElasticOut::clone() const { return create(inner_->clone(), period_); }
ActionPtr EaseElasticOut::reverse() const { return EaseElasticIn::create(inner_->reverse(), period_); }

}  // namespace engine
