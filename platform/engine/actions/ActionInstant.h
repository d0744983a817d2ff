#pragma once
// Actions that act at once, exactly once per start (also when a long step carries a sequence past
// them).

#include <functional>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    ActionPtr clone() const override { return create(); }
    ActionPtr reverse() const override;

protected:
    void fire() override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    ActionPtr clone() const override { return create(); }
    ActionPtr reverse() const override;

protected:
    void fire() override;
};

class ToggleVisibility : public ActionInstant {
public:
    static std::shared_ptr<ToggleVisibility> create() { return std::make_shared<ToggleVisibility>(); }
    ActionPtr clone() const override { return create(); }

protected:
    void fire() override;
};

// Sets the position (parent's space).
class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(Vec2 position);
    ActionPtr clone() const override { return create(position_); }

protected:
    void fire() override;

private:
    Vec2 position_;
};

// Removes the target from its parent with clean-up: its actions (this one included) and schedules stop.
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }
    ActionPtr clone() const override { return create(); }

protected:
    void fire() override;
};

// The callback runs on the main thread; it may remove the target, which then gets no further calls.
class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> callback);
    ActionPtr clone() const override { return create(callback_); }

protected:
    void fire() override;

private:
    std::function<void()> callback_;
};

// As CallFunc, with the target passed in (valid for the call only).
class CallFuncN : public ActionInstant {
public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> callback);
    ActionPtr clone() const override { return create(callback_); }

protected:
    void fire() override;

private:
    std::function<void(Node*)> callback_;
};

}  // namespace engine
