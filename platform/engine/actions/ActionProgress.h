#pragma once
// Moves a ProgressTimer's percentage over time. On any other target they do nothing.

#include <memory>

#include "engine/actions/Action.h"

namespace engine {

class ProgressTimer;

class ProgressFromTo : public ActionInterval {
public:
    // seconds; percentages 0..100.
    static std::shared_ptr<ProgressFromTo> create(float seconds, float fromPercent, float toPercent);
    bool initWithDuration(float seconds, float fromPercent, float toPercent);

    ActionPtr clone() const override;
    // From the end back to the start.
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float from_ = 0.f;
    float to_ = 0.f;
    ProgressTimer* timer_ = nullptr;
};

// From the percentage the timer has when the action starts.
class ProgressTo : public ProgressFromTo {
public:
    static std::shared_ptr<ProgressTo> create(float seconds, float toPercent);
    bool initWithDuration(float seconds, float toPercent);

    ActionPtr clone() const override;
    ActionPtr reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
};

}  // namespace engine
