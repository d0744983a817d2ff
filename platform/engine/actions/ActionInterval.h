#pragma once
// Timed actions that change one property of the target: position, scale, rotation, opacity, colour.
// Durations in seconds; positions in the parent's space; angles in degrees, clockwise.
//
// To-actions interpolate from the target's state when they start to the given value (and land on it
// exactly). By-actions are relative to the state at start. MoveBy and JumpBy stack: if something else
// moves the target meanwhile (another By-action in a Spawn), both motions add up.

#include <memory>

#include "engine/actions/Action.h"
#include "engine/actions/ActionComposite.h"
#include "engine/base/Types.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float seconds, Vec2 delta);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public ActionInterval {
public:
    static std::shared_ptr<MoveTo> create(float seconds, Vec2 position);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_;
    Vec2 start_;
};

// Hops `jumps` times along the way; height is each hop's peak above the straight line.
class JumpBy : public ActionInterval {
public:
    static std::shared_ptr<JumpBy> create(float seconds, Vec2 delta, float height, int jumps);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    float height_ = 0.f;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

class JumpTo : public JumpBy {
public:
    static std::shared_ptr<JumpTo> create(float seconds, Vec2 position, float height, int jumps);
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float seconds, float scale) { return create(seconds, scale, scale); }
    static std::shared_ptr<ScaleTo> create(float seconds, float scaleX, float scaleY);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1.f, endY_ = 1.f;
    float startX_ = 1.f, startY_ = 1.f;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float seconds, float factor) { return create(seconds, factor, factor); }
    static std::shared_ptr<ScaleBy> create(float seconds, float factorX, float factorY);
    ActionPtr clone() const override;
    // Divides by the factors (a zero factor reverses to no change).
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float factorX_ = 1.f, factorY_ = 1.f;
};

// Turns the short way (at most 180 degrees per axis) to the given angle; the rotation it leaves is that
// angle or one a whole turn away (from 0, RotateTo 350 ends at -10).
class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float seconds, float degrees);
    // x, y, z degrees through setRotation3D (y turns the node about its vertical axis).
    static std::shared_ptr<RotateTo> create(float seconds, Vec3 degrees);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    bool is3D_ = false;
    Vec3 end_;
    Vec3 start_;
    Vec3 delta_;
};

class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float seconds, float degrees);
    static std::shared_ptr<RotateBy> create(float seconds, Vec3 degrees);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    bool is3D_ = false;
    Vec3 delta_;
    Vec3 start_;
};

class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float seconds, uint8_t opacity);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

// To full opacity.
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float seconds);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

// To transparent.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float seconds);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(float seconds, uint8_t red, uint8_t green, uint8_t blue);
    static std::shared_ptr<TintTo> create(float seconds, Color3B color) {
        return create(seconds, color.r, color.g, color.b);
    }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_;
    Color3B from_;
};

}  // namespace engine
