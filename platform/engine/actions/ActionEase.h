#pragma once
// Easing: wrappers that run an interval action on a curved clock. The curves (t in [0, 1], the eased
// value 0 at t = 0 and 1 at t = 1; back and elastic overshoot in between) are also usable on their own.

#include <memory>

#include "engine/actions/Action.h"

namespace engine {

namespace easing {
// Overshoot of the back curves.
inline constexpr float kBackOvershoot = 1.70158f;
// Period of the elastic curves, in units of t.
inline constexpr float kDefaultElasticPeriod = 0.3f;

float backIn(float t);
float backOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float elasticIn(float t, float period = kDefaultElasticPeriod);
float elasticOut(float t, float period = kDefaultElasticPeriod);
}  // namespace easing

// Runs the inner action with update(ease(t)); lasts as long as the inner action.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* inner() const { return inner_.get(); }
    // False (with a log line naming owner) unless action is an interval action.
    bool initWithAction(ActionPtr action, const char* owner);

protected:
    virtual float ease(float t) const = 0;
    ActionIntervalPtr inner_;
};

class EaseBackIn : public ActionEase {
public:
    // nullptr unless action is an interval action.
    static std::shared_ptr<EaseBackIn> create(ActionPtr action);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

protected:
    float ease(float t) const override { return easing::backIn(t); }
};

class EaseBackOut : public ActionEase {
public:
    static std::shared_ptr<EaseBackOut> create(ActionPtr action);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

protected:
    float ease(float t) const override { return easing::backOut(t); }
};

class EaseBounceIn : public ActionEase {
public:
    static std::shared_ptr<EaseBounceIn> create(ActionPtr action);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

protected:
    float ease(float t) const override { return easing::bounceIn(t); }
};

class EaseBounceOut : public ActionEase {
public:
    static std::shared_ptr<EaseBounceOut> create(ActionPtr action);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

protected:
    float ease(float t) const override { return easing::bounceOut(t); }
};

class EaseSineIn : public ActionEase {
public:
    static std::shared_ptr<EaseSineIn> create(ActionPtr action);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

protected:
    float ease(float t) const override { return easing::sineIn(t); }
};

class EaseSineOut : public ActionEase {
public:
    static std::shared_ptr<EaseSineOut> create(ActionPtr action);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

protected:
    float ease(float t) const override { return easing::sineOut(t); }
};

class EaseSineInOut : public ActionEase {
public:
    static std::shared_ptr<EaseSineInOut> create(ActionPtr action);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

protected:
    float ease(float t) const override { return easing::sineInOut(t); }
};

class EaseElasticIn : public ActionEase {
public:
    static std::shared_ptr<EaseElasticIn> create(ActionPtr action, float period = easing::kDefaultElasticPeriod);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    float period() const { return period_; }

protected:
    float ease(float t) const override { return easing::elasticIn(t, period_); }
    float period_ = easing::kDefaultElasticPeriod;
};

class EaseElasticOut : public ActionEase {
public:
    static std::shared_ptr<EaseElasticOut> create(ActionPtr action, float period = easing::kDefaultElasticPeriod);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    float period() const { return period_; }

protected:
    float ease(float t) const override { return easing::elasticOut(t, period_); }
    float period_ = easing::kDefaultElasticPeriod;
};

}  // namespace engine
