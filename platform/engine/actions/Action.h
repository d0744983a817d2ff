#pragma once
// Base classes of timed actions. An action runs on one target node through the action manager; the
// manager calls step(dt) each frame until isDone(). Interval actions map elapsed time to update(t) with
// t in [0, 1]; instant actions update exactly once.

#include <memory>

namespace engine {

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

class Action {
public:
    static constexpr int kInvalidTag = -1;
    virtual ~Action() = default;

    virtual ActionPtr clone() const = 0;
    // The reverse motion where one exists; otherwise a clone.
    virtual ActionPtr reverse() const { return clone(); }

    virtual void startWithTarget(Node* target) {
        originalTarget_ = target;
        target_ = target;
    }
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const { return true; }
    // dt in seconds since the last step.
    virtual void step(float dt) {}
    // t in [0, 1].
    virtual void update(float t) {}

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }

protected:
    float duration_ = 0.f;
};
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

class ActionInterval : public FiniteTimeAction {
public:
    // Sub-millisecond slack so that frame steps that add up to the duration in floating point finish it.
    static constexpr double kTimeEpsilon = 1e-6;

    bool initWithDuration(float seconds) {
        duration_ = seconds;
        elapsed_ = 0;
        return true;
    }
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        elapsed_ = 0;
    }
    bool isDone() const override { return elapsed_ + kTimeEpsilon >= duration_; }
    void step(float dt) override {
        elapsed_ += dt;
        double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
        if (elapsed_ + kTimeEpsilon >= duration_) t = 1.0;
        update(static_cast<float>(t < 0 ? 0 : (t > 1 ? 1 : t)));
    }
    double getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0;
};
using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    bool isDone() const override { return done_; }
    void step(float) override { update(1.f); }
    // Subclasses do their work in fire(); update() makes sure it happens once per start.
    void update(float) override {
        if (done_) return;
        done_ = true;
        fire();
    }

protected:
    virtual void fire() = 0;
    bool done_ = false;
};

}  // namespace engine
