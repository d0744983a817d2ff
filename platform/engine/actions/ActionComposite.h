#pragma once
// Actions made of other actions: one after another (Sequence), together (Spawn), again (Repeat,
// RepeatForever), and the wait between them (DelayTime).
//
// Composites drive their parts through update(t) with each part's own local t. A step that covers
// several parts finishes each of them in order (an instant part fires once per start), so one long step
// ends in the same state as many short ones. A part that removes the target (or stops this action)
// ends the composite's update at once: the action manager stops a removed action, which clears its
// target, and a target that left the running scene gets nothing more this frame.
//
// Parts are given as ActionPtr so that `a->reverse()` and `a->clone()` can be passed as they are; a
// part of the wrong kind (a RepeatForever inside a Sequence, say) is dropped with a log line.

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float seconds);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

class Sequence : public ActionInterval {
public:
    static std::shared_ptr<Sequence> create(std::initializer_list<ActionPtr> actions);
    static std::shared_ptr<Sequence> create(const std::vector<ActionPtr>& actions);
    template <class... A>
        requires(sizeof...(A) > 0 && (std::is_convertible_v<A, ActionPtr> && ...))
    static std::shared_ptr<Sequence> create(A&&... actions) {
        return create(std::vector<ActionPtr>{ActionPtr(std::forward<A>(actions))...});
    }

    ActionPtr clone() const override;
    // The parts reversed, last first.
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Also waits for parts a callback cut short (the target left the scene): they run on resume.
    bool isDone() const override { return ActionInterval::isDone() && current_ >= parts_.size(); }
    size_t size() const { return parts_.size(); }

private:
    struct Part {
        FiniteTimeActionPtr action;
        double end = 0;  // seconds from the start of the sequence
    };
    std::vector<Part> parts_;
    size_t current_ = 0;  // first part not finished
    bool currentStarted_ = false;
};

// Runs its parts at once; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(std::initializer_list<ActionPtr> actions);
    static std::shared_ptr<Spawn> create(const std::vector<ActionPtr>& actions);
    template <class... A>
        requires(sizeof...(A) > 0 && (std::is_convertible_v<A, ActionPtr> && ...))
    static std::shared_ptr<Spawn> create(A&&... actions) {
        return create(std::vector<ActionPtr>{ActionPtr(std::forward<A>(actions))...});
    }

    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;

private:
    struct Part {
        FiniteTimeActionPtr action;
        bool finished = true;
    };
    std::vector<Part> parts_;
};

// Runs the action `times` times in a row; each pass starts it afresh (By-actions add up, To-actions
// start from where the last pass left the target).
class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(ActionPtr action, unsigned times);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override { return ActionInterval::isDone() && passesDone_ >= times_; }
    unsigned times() const { return times_; }

private:
    FiniteTimeActionPtr inner_;
    unsigned times_ = 0;
    unsigned passesDone_ = 0;
    bool innerStarted_ = false;
};

// Runs an interval action again and again until stopped. A step covering several passes runs them
// all, in order. An inner action of no duration runs once per step (it would never end the frame).
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(ActionPtr action);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    ActionInterval* inner() const { return inner_.get(); }

private:
    ActionIntervalPtr inner_;
    double passElapsed_ = 0;  // seconds into the current pass
};

}  // namespace engine
