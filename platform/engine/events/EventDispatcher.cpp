/*
 * Routes touches, keys and acceleration to listeners attached to scene nodes. For a new touch, a
 * key or an acceleration event, the eligible listeners are collected afresh from the running scene
 * and sorted front to back. Listeners that accept a touch are remembered in touches_, and its
 * later moves and end go straight to them without another search. Handlers may add or remove
 * listeners while an event is being delivered, so delivery walks copies and checks registered_
 * again before each call.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// A node counts as its own descendant, so recursive calls include the target itself. The walk
// follows parent links, so they must still be intact when it runs.
bool isDescendantOf(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}
}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerPtr listener, Node* node) {
    // Ignoring a registered listener keeps it on one node at a time; it must be removed before it
    // can be added to another.
    if (!listener || !node || listener->registered_) return;
    // A raw pointer that does not keep the node alive, so the listener has to be removed before
    // the node is destroyed.
    listener->node_ = node;
    listener->registered_ = true;
    // A listener added to a node that is not yet running stays silent until
    // resumeEventListenersForTarget is called for it.
    listener->paused_ = !node->isRunning();
    listeners_.push_back(std::move(listener));
}

// Claims in touches_ are left in place; the cleared registered_ flag, or the expired weak pointer,
// keeps later moves and ends from reaching the listener.
void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    (*it)->registered_ = false;
    listeners_.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](auto& l) {
                                        bool match = recursive ? isDescendantOf(l->node_, node) : l->node_ == node;
                                        if (match) l->registered_ = false;
                                        return match;
                                    }),
                     listeners_.end());
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : listeners_)
        if (recursive ? isDescendantOf(l->node_, node) : l->node_ == node) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : listeners_)
        if (recursive ? isDescendantOf(l->node_, node) : l->node_ == node) l->paused_ = false;
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) l->registered_ = false;
    listeners_.clear();
    // Open claims are forgotten without a cancel, so their claimers hear nothing more of those
    // touches.
    touches_.clear();
}

std::vector<EventListenerPtr> EventDispatcher::eligible(EventListener::Type type) {
    std::vector<EventListenerPtr> out;
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) return out;
    uint64_t counter = 1;
    // Renumbers the nodes on every call, before the sort reads their order, so changes in the
    // scene since the last event are taken into account.
    scene->assignEventOrder(counter);
    for (auto& l : listeners_) {
        if (l->type() != type || !l->isEnabled() || l->paused_ || !l->node_) continue;
        if (!l->node_->isRunning() || l->node_->getScene() != scene) continue;
        out.push_back(l);
    }
    // Front to back: the node drawn last goes first; listeners of one node in order of adding.
    std::stable_sort(out.begin(), out.end(),
                     [](auto& a, auto& b) { return a->node_->getEventOrder() > b->node_->getEventOrder(); });
    return out;
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location) {
    if (!enabled_) return;
    // A new touch under the id of one still claimed means its end was lost (the runner missed the
    // release): cancel the old one first, so its claimer (a menu tracking it) is free again.
    auto stale = std::find_if(touches_.begin(), touches_.end(), [&](auto& t) { return t.touch.id == id; });
    // The location is passed by value, so it outlives the entry that finishTouch erases.
    if (stale != touches_.end()) finishTouch(id, stale->touch.location, true);
    Touch touch{id, location, location, location};
    for (auto& l : eligible(EventListener::Type::TouchOneByOne)) {
        auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
        // A handler earlier in this loop may have removed this listener; the list still holds it,
        // but it must no longer be called.
        if (!l->registered_ || !t->onTouchBegan) continue;
        if (t->onTouchBegan(touch)) {
            // Without swallowing the loop goes on, so one touch can hold several claims, each with
            // its own entry under the same id.
            touches_.push_back({touch, l});
            if (t->isSwallowTouches()) break;
        }
    }
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 location) {
    if (!enabled_) return;
    // Positions are updated even for paused claimers, so the first move after resuming reports
    // only the latest step as its delta.
    for (auto& active : touches_) {
        if (active.touch.id != id) continue;
        active.touch.previousLocation = active.touch.location;
        active.touch.location = location;
    }
    // Copied after the update so that it carries the new positions, and copied at all because a
    // handler may begin or finish touches and so change touches_.
    auto copy = touches_;
    for (auto& active : copy) {
        if (active.touch.id != id) continue;
        auto l = active.claimer.lock();
        auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (l && l->registered_ && !l->paused_ && t->onTouchMoved) t->onTouchMoved(active.touch);
    }
}

void EventDispatcher::finishTouch(int id, Vec2 location, bool cancelled) {
    std::vector<ActiveTouch> mine;
    // Claims are taken out before any handler runs, so a handler that dispatches again finds the
    // id free. This also happens while dispatch is disabled, so no old claim is left once it is
    // enabled again.
    for (auto it = touches_.begin(); it != touches_.end();) {
        if (it->touch.id == id) {
            mine.push_back(*it);
            it = touches_.erase(it);
        } else {
            ++it;
        }
    }
    if (!enabled_) return;
    for (auto& active : mine) {
        // The final delta spans from the last move to the release; for a stale touch cancelled at
        // its own last location it is zero.
        active.touch.previousLocation = active.touch.location;
        active.touch.location = location;
        auto l = active.claimer.lock();
        auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!l || !l->registered_ || l->paused_) continue;
        auto& handler = cancelled ? t->onTouchCancelled : t->onTouchEnded;
        if (handler) handler(active.touch);
    }
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 location) { finishTouch(id, location, false); }
void EventDispatcher::dispatchTouchCancelled(int id, Vec2 location) { finishTouch(id, location, true); }

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    if (!enabled_) return;
    for (auto& l : eligible(EventListener::Type::Keyboard)) {
        auto* k = static_cast<EventListenerKeyboard*>(l.get());
        if (!l->registered_) continue;
        if (k->onKeyPressed) k->onKeyPressed(key);
        // Checked even when no handler is set, so a swallowing listener without one still stops
        // the key.
        if (k->isSwallowKeys()) break;
    }
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    if (!enabled_) return;
    // No claim is kept for keys: a release goes to whoever is eligible now, which may be a
    // listener that did not get the press.
    for (auto& l : eligible(EventListener::Type::Keyboard)) {
        auto* k = static_cast<EventListenerKeyboard*>(l.get());
        if (!l->registered_) continue;
        if (k->onKeyReleased) k->onKeyReleased(key);
        if (k->isSwallowKeys()) break;
    }
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acceleration) {
    if (!enabled_) return;
    for (auto& l : eligible(EventListener::Type::Acceleration)) {
        auto* a = static_cast<EventListenerAcceleration*>(l.get());
        if (l->registered_ && a->onAcceleration) a->onAcceleration(acceleration);
    }
}

}  // namespace engine
