#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

void ActionManager::addAction(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return;
    auto e = std::make_unique<Entry>();
    e->action = std::move(action);
    e->target = target;
    e->life = target->weak_from_this();
    e->servedUntil = now_;
    e->paused = paused;
    Entry& added = *e;
    entries_.push_back(std::move(e));
    byTarget_[target].push_back(&added);
    added.action->startWithTarget(target);
}

void ActionManager::unindex(Entry& e) {
    auto it = byTarget_.find(e.target);
    if (it == byTarget_.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), &e), list.end());
    if (list.empty()) byTarget_.erase(it);
}

// A removed action is stopped (its target cleared) so that a composite in the middle of its update
// sees it was cut short and makes no further calls. Not while the target is being destroyed: an
// action's stop may touch the target (Animate restores a frame), and nothing remains to be undone.
void ActionManager::stopUnlessTargetGone(Entry& e) {
    if (!e.life.expired()) e.action->stop();
}

ActionPtr ActionManager::retire(Entry& e) {
    e.alive = false;
    ++dead_;
    unindex(e);
    stopUnlessTargetGone(e);
    return release(e);
}

// Outside update() a removed action goes at once (what it holds may own nodes); the caller keeps it
// until it is done with the entries, as its destruction may reach back into this manager. During an
// update the pass may still be inside it: compact() drops it after the pass.
ActionPtr ActionManager::release(Entry& e) {
    if (updating_ > 0) return nullptr;
    return std::move(e.action);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* found = nullptr;
    auto it = byTarget_.find(action->getOriginalTarget());
    if (it != byTarget_.end())
        for (Entry* e : it->second)
            if (e->action.get() == action) {
                found = e;
                break;
            }
    // An action object restarted on another target meanwhile: look everywhere.
    for (size_t i = 0; !found && i < entries_.size(); ++i)
        if (entries_[i]->alive && entries_[i]->action.get() == action) found = entries_[i].get();
    ActionPtr released = found ? retire(*found) : nullptr;
    compactIfWorthIt();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    ActionPtr released;
    for (Entry* e : it->second)
        if (e->action->getTag() == tag) {
            released = retire(*e);
            break;
        }
    compactIfWorthIt();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    // Taken out of the index first: a stopped action may not reach back into this list.
    std::vector<Entry*> list = std::move(it->second);
    byTarget_.erase(it);
    for (Entry* e : list) {
        e->alive = false;
        ++dead_;
    }
    for (Entry* e : list) stopUnlessTargetGone(*e);
    std::vector<ActionPtr> released;
    released.reserve(list.size());
    for (Entry* e : list)
        if (ActionPtr a = release(*e)) released.push_back(std::move(a));
    compactIfWorthIt();
}

void ActionManager::removeAll() {
    byTarget_.clear();
    for (auto& e : entries_)
        if (e->alive) {
            e->alive = false;
            ++dead_;
            stopUnlessTargetGone(*e);
        }
    if (updating_ > 0) return;
    // Moved out first: destroying the actions may reach back into this manager.
    std::vector<std::unique_ptr<Entry>> old;
    old.swap(entries_);
    dead_ = 0;
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    for (const Entry* e : it->second)
        if (e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? 0 : it->second.size();
}

void ActionManager::pauseTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (Entry* e : it->second) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (Entry* e : it->second)
        if (e->paused) {
            e->paused = false;
            // Time spent paused does not count.
            e->servedUntil = std::max(e->servedUntil, now_);
        }
}

// Removals outside a frame leave empty entries behind; sweep them once they are many, so removing n
// actions one by one costs O(n), not O(n^2). update() sweeps them every frame anyway.
void ActionManager::compactIfWorthIt() {
    constexpr size_t kMinSweep = 64;
    if (dead_ >= kMinSweep && dead_ * 2 >= entries_.size()) compact();
}

void ActionManager::compact() {
    if (updating_ > 0 || dead_ == 0) return;
    // Dead entries are moved out before they are destroyed: an action's destruction may release a
    // node, whose destructor reaches back into this manager.
    std::vector<std::unique_ptr<Entry>> dropped;
    dropped.reserve(dead_);
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i]->alive)
            dropped.push_back(std::move(entries_[i]));
        else if (kept != i)
            entries_[kept++] = std::move(entries_[i]);
        else
            ++kept;
    }
    entries_.resize(kept);
    dead_ = 0;
}

void ActionManager::update(double now) {
    now_ = now;
    ++updating_;
    // Entries started during this pass were stamped with `now` and get no time until the next frame.
    // The vector may grow meanwhile: index it afresh each turn; entries themselves never move.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.alive) continue;
        if (e.paused) {
            e.servedUntil = now;
            continue;
        }
        double delta = now - e.servedUntil;
        if (delta <= 0) continue;
        e.servedUntil = now;
        // Keeps the target alive through callbacks that remove it from its parent.
        std::shared_ptr<Node> keepTarget = e.life.lock();
        if (!keepTarget) {
            e.alive = false;
            ++dead_;
            unindex(e);
            continue;
        }
        // The entry (and so the action) stays allocated until compact(), which waits for this pass.
        Action& action = *e.action;
        action.step(static_cast<float>(delta));
        if (e.alive && action.isDone()) static_cast<void>(retire(e));  // released by compact()
    }
    --updating_;
    compact();
}

}  // namespace engine
