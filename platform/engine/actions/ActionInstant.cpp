/*
 * Bodies of the instant actions: each fire() makes one change to the target or calls the stored
 * callback. Those that work on a node do nothing without a target; CallFunc needs only its
 * callback.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

ActionPtr Show::reverse() const { return Hide::create(); }
void Show::fire() {
    if (target_) target_->setVisible(true);
}

ActionPtr Hide::reverse() const { return Show::create(); }
void Hide::fire() {
    if (target_) target_->setVisible(false);
}

void ToggleVisibility::fire() {
    if (target_) target_->setVisible(!target_->isVisible());
}

std::shared_ptr<Place> Place::create(Vec2 position) {
    auto a = std::make_shared<Place>();
    a->position_ = position;
    return a;
}
void Place::fire() {
    if (target_) target_->setPosition(position_);
}

void RemoveSelf::fire() {
    // The clean-up stops this action as well, so nothing may use the target after this call.
    if (target_) target_->removeFromParentAndCleanup(true);
}

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> callback) {
    auto a = std::make_shared<CallFunc>();
    a->callback_ = std::move(callback);
    return a;
}
void CallFunc::fire() {
    // Calling an empty std::function would throw.
    if (!callback_) return;
    // A copy: the callback may stop and drop the very action that holds it.
    auto callback = callback_;
    callback();
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> callback) {
    auto a = std::make_shared<CallFuncN>();
    a->callback_ = std::move(callback);
    return a;
}
void CallFuncN::fire() {
    if (!callback_ || !target_) return;
    // Copied for the same reason as in CallFunc::fire().
    auto callback = callback_;
    callback(target_);
}

}  // namespace engine
