#pragma once
// Input: one-by-one touches with swallowing, keys, acceleration. Listeners belong to a node and follow
// its running state: only listeners of running nodes of the running scene receive events. Touches go
// front to back (reverse draw order); a listener whose touch-began returns true claims that touch (its
// moved/ended/cancelled go to it alone) and, when swallowing, hides it from the listeners behind.
// Key events go front to back too and reach every eligible listener up to one that swallows them;
// acceleration events reach every eligible listener. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;          // design units, scene space
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

// Key codes of the engine's key enumeration that the app uses.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Escape = Back,
    Enter = 35,
    Space = 59,
};

struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

class EventListener {
public:
    enum class Type { TouchOneByOne, Keyboard, Acceleration };
    virtual ~EventListener() = default;
    Type type() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
};
using EventListenerPtr = std::shared_ptr<EventListener>;

class EventListenerTouchOneByOne : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::shared_ptr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
    }
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static std::shared_ptr<EventListenerKeyboard> create() {
        return std::shared_ptr<EventListenerKeyboard>(new EventListenerKeyboard());
    }
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;

    // While set, a key event that reaches this listener goes to no listener behind it. Read after the
    // handler ran, so a handler may decide per event.
    void setSwallowKeys(bool swallow) { swallow_ = swallow; }
    bool isSwallowKeys() const { return swallow_; }

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    bool swallow_ = false;
};

class EventListenerAcceleration : public EventListener {
public:
    static std::shared_ptr<EventListenerAcceleration> create(std::function<void(const Acceleration&)> handler) {
        auto l = std::shared_ptr<EventListenerAcceleration>(new EventListenerAcceleration());
        l->onAcceleration = std::move(handler);
        return l;
    }
    std::function<void(const Acceleration&)> onAcceleration;

private:
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}
};

class EventDispatcher {
public:
    // The listener is kept until it is removed or its node is cleaned up.
    void addEventListenerWithSceneGraphPriority(EventListenerPtr listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    size_t listenerCount() const { return listeners_.size(); }

    // Off during scene transitions; events that arrive meanwhile are dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Entry points for the runner and the test harness; locations in design units.
    void dispatchTouchBegan(int id, Vec2 location);
    void dispatchTouchMoved(int id, Vec2 location);
    void dispatchTouchEnded(int id, Vec2 location);
    void dispatchTouchCancelled(int id, Vec2 location);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);
    void dispatchAcceleration(const Acceleration& acceleration);

private:
    struct ActiveTouch {
        Touch touch;
        std::weak_ptr<EventListener> claimer;
    };
    // Eligible listeners of one type, front to back.
    std::vector<EventListenerPtr> eligible(EventListener::Type type);
    void finishTouch(int id, Vec2 location, bool cancelled);

    std::vector<EventListenerPtr> listeners_;
    std::vector<ActiveTouch> touches_;
    bool enabled_ = true;
};

}  // namespace engine
