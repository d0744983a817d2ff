#pragma once
// Internal to the action catalog: checks on the parts composites and wrappers are made of.

#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine::actionparts {

// Local times reach parts as float t: allow two float ulps of the whole duration at part boundaries,
// so a boundary met exactly by the frame steps counts as reached.
inline double boundarySlack(double duration) { return ActionInterval::kTimeEpsilon + duration * 2.4e-7; }

inline FiniteTimeActionPtr asFinite(const ActionPtr& action, const char* owner) {
    if (!action) return nullptr;
    auto finite = std::dynamic_pointer_cast<FiniteTimeAction>(action);
    if (!finite) ENGINE_LOGW("Action", "%s: a part without an end is dropped", owner);
    return finite;
}

inline ActionIntervalPtr asInterval(const ActionPtr& action, const char* owner) {
    if (!action) return nullptr;
    auto interval = std::dynamic_pointer_cast<ActionInterval>(action);
    if (!interval) ENGINE_LOGW("Action", "%s needs an interval action", owner);
    return interval;
}

template <class T>
std::shared_ptr<T> cloneAs(const std::shared_ptr<T>& action) {
    return action ? std::static_pointer_cast<T>(action->clone()) : nullptr;
}

// True when a part's callback stopped the composite (removal with clean-up clears its target) or took
// the target out of the running scene: the composite then makes no further calls this update.
inline bool cutShort(const Action& composite, const Node* target, bool targetWasRunning) {
    return composite.getTarget() == nullptr || (targetWasRunning && !target->isRunning());
}

}  // namespace engine::actionparts
