#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

void ActionManager::addAction(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return;
    auto e = std::make_shared<Entry>();
    e->action = std::move(action);
    e->target = target;
    e->life = target->weak_from_this();
    e->servedUntil = now_;
    e->paused = paused;
    entries_.push_back(e);
    e->action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_)
        if (e->alive && e->action.get() == action) {
            e->alive = false;
            break;
        }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : entries_)
        if (e->alive && e->target == target && e->action->getTag() == tag) {
            e->alive = false;
            break;
        }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : entries_)
        if (e->target == target) e->alive = false;
    compact();
}

void ActionManager::removeAll() {
    for (auto& e : entries_) e->alive = false;
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& e : entries_)
        if (e->alive && e->target == target && e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](auto& e) { return e->alive && e->target == target; }));
}

void ActionManager::pauseTarget(Node* target) {
    for (auto& e : entries_)
        if (e->target == target) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    for (auto& e : entries_)
        if (e->target == target && e->paused) {
            e->paused = false;
            // Time spent paused does not count.
            e->servedUntil = std::max(e->servedUntil, now_);
        }
}

void ActionManager::compact() {
    if (updating_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->alive; }), entries_.end());
}

void ActionManager::update(double now) {
    now_ = now;
    ++updating_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<Entry> e = entries_[i];
        if (!e->alive) continue;
        if (e->paused) {
            e->servedUntil = now;
            continue;
        }
        double delta = now - e->servedUntil;
        if (delta <= 0) continue;
        e->servedUntil = now;
        std::shared_ptr<Node> keepTarget = e->life.lock();
        if (!keepTarget) {
            e->alive = false;
            continue;
        }
        ActionPtr keepAction = e->action;
        keepAction->step(static_cast<float>(delta));
        if (e->alive && keepAction->isDone()) {
            e->alive = false;
            keepAction->stop();
        }
    }
    --updating_;
    compact();
}

}  // namespace engine
