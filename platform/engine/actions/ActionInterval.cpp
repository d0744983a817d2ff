/*
 * Implements the timed property changes. create() stores the goal and a duration of at least zero,
 * startWithTarget() records the target's state, and update(t) computes the new value from that
 * record and t rather than from the previous step. Since the record is taken at each start, clones
 * and reverses are built from the stored goal alone. An easing wrapper may pass a t below 0 or
 * above 1, which simply extrapolates.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr float kWholeTurn = 360.f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The clamp matters when t overshoots: from 0 to 255 at t = 1.1 gives about 280, and converting
// that to uint8_t unclamped would be undefined.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = std::round(lerp(a, b, t));
    return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f));
}

// The turn from `from` to `to` the short way, in (-180, 180].
float shortTurn(float from, float to) {
    // fmod keeps the sign and leaves less than a whole turn, so one correction is enough. From 350
    // to 10: -340, then +360 gives 20. An exact half turn comes out as +180.
    float diff = std::fmod(to - from, kWholeTurn);
    if (diff > 180.f) diff -= kWholeTurn;
    if (diff <= -180.f) diff += kWholeTurn;
    return diff;
}

template <class T>
std::shared_ptr<T> timed(float seconds) {
    auto a = std::make_shared<T>();
    // A negative duration counts as zero.
    a->initWithDuration(std::max(0.f, seconds));
    return a;
}
}  // namespace

// --- MoveBy ---

std::shared_ptr<MoveBy> MoveBy::create(float seconds, Vec2 delta) {
    auto a = timed<MoveBy>(seconds);
    a->delta_ = delta;
    return a;
}
ActionPtr MoveBy::clone() const { return create(duration_, delta_); }
ActionPtr MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ must equal the start position, or the first update would take the difference for
    // outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Example with delta (100, 0): the update at t = 0.5 sets x = 50, something else moves the
    // node to 60, so start_.x becomes 10 and t = 1 ends at 110.
    if (!target_) return;
    // What moved the target since the last update (another action, the app) carries the start along.
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

// --- MoveTo ---

std::shared_ptr<MoveTo> MoveTo::create(float seconds, Vec2 position) {
    auto a = timed<MoveTo>(seconds);
    a->end_ = position;
    return a;
}
ActionPtr MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // At t = 1 the goal itself is used, as a + (b - a) may round to a neighbouring value. Movement
    // from elsewhere is overwritten here, unlike in MoveBy.
    target_->setPosition(t == 1.f ? end_ : Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)));
}

// --- JumpBy / JumpTo ---

std::shared_ptr<JumpBy> JumpBy::create(float seconds, Vec2 delta, float height, int jumps) {
    auto a = timed<JumpBy>(seconds);
    a->delta_ = delta;
    a->height_ = height;
    // Zero jumps is allowed: hop stays 0 and the node moves in a straight line.
    a->jumps_ = std::max(0, jumps);
    return a;
}
ActionPtr JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// The height keeps its sign, so the way back arcs to the same side.
ActionPtr JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola over its share of the time.
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.f);
    // 4 * hop * (1 - hop) peaks at 1 in mid-hop and is 0 at both ends. With 2 jumps and height 50,
    // t = 0.25 gives hop 0.5 and lift 50; t = 1 gives hop 0, so the node lands on the line.
    float lift = height_ * 4.f * hop * (1.f - hop);
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + Vec2(delta_.x * t, delta_.y * t + lift);
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<JumpTo> JumpTo::create(float seconds, Vec2 position, float height, int jumps) {
    auto a = timed<JumpTo>(seconds);
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = std::max(0, jumps);
    return a;
}
// Passes end_, not delta_, which depends on where this object last started.
ActionPtr JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

void JumpTo::startWithTarget(Node* target) {
    // The base call comes first because it sets start_, from which the delta to the fixed end
    // point follows. JumpBy::update() does the rest.
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

// --- ScaleTo / ScaleBy ---

std::shared_ptr<ScaleTo> ScaleTo::create(float seconds, float scaleX, float scaleY) {
    auto a = timed<ScaleTo>(seconds);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return a;
}
ActionPtr ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t == 1.f)
        target_->setScale(endX_, endY_);
    else
        target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

std::shared_ptr<ScaleBy> ScaleBy::create(float seconds, float factorX, float factorY) {
    auto a = timed<ScaleBy>(seconds);
    a->factorX_ = factorX;
    a->factorY_ = factorY;
    return a;
}
ActionPtr ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }
ActionPtr ScaleBy::reverse() const {
    // A factor of 2 reverses to 0.5. The test for zero avoids a division by zero.
    return create(duration_, factorX_ != 0.f ? 1.f / factorX_ : 1.f, factorY_ != 0.f ? 1.f / factorY_ : 1.f);
}

void ScaleBy::startWithTarget(Node* target) {
    // Must run first, as it reads the current scale. The products then become the goal for
    // ScaleTo::update(): scale 1.5 with factor 2 ends at 3.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- RotateTo / RotateBy ---

std::shared_ptr<RotateTo> RotateTo::create(float seconds, float degrees) {
    auto a = timed<RotateTo>(seconds);
    a->end_ = Vec3{0.f, 0.f, degrees};
    return a;
}

std::shared_ptr<RotateTo> RotateTo::create(float seconds, Vec3 degrees) {
    auto a = timed<RotateTo>(seconds);
    a->is3D_ = true;
    a->end_ = degrees;
    return a;
}

ActionPtr RotateTo::clone() const {
    // Picks the overload that matches is3D_, so that a flat rotation stays flat in the copy.
    return is3D_ ? create(duration_, end_) : create(duration_, end_.z);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation3D();
    // A flat rotation leaves x and y at zero; update() then writes only the z angle through
    // setRotation().
    delta_ = Vec3{is3D_ ? shortTurn(start_.x, end_.x) : 0.f, is3D_ ? shortTurn(start_.y, end_.y) : 0.f,
                  shortTurn(start_.z, end_.z)};
}

void RotateTo::update(float t) {
    if (!target_) return;
    Vec3 r{start_.x + delta_.x * t, start_.y + delta_.y * t, start_.z + delta_.z * t};
    if (is3D_)
        target_->setRotation3D(r);
    else
        target_->setRotation(r.z);
}

std::shared_ptr<RotateBy> RotateBy::create(float seconds, float degrees) {
    auto a = timed<RotateBy>(seconds);
    // Not shortened as in RotateTo: 720 makes two full turns.
    a->delta_ = Vec3{0.f, 0.f, degrees};
    return a;
}

std::shared_ptr<RotateBy> RotateBy::create(float seconds, Vec3 degrees) {
    auto a = timed<RotateBy>(seconds);
    a->is3D_ = true;
    a->delta_ = degrees;
    return a;
}

ActionPtr RotateBy::clone() const { return is3D_ ? create(duration_, delta_) : create(duration_, delta_.z); }
ActionPtr RotateBy::reverse() const {
    Vec3 back{-delta_.x, -delta_.y, -delta_.z};
    return is3D_ ? create(duration_, back) : create(duration_, back.z);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation3D();
}

void RotateBy::update(float t) {
    if (!target_) return;
    // Written from the recorded start, so rotation applied by others meanwhile is overwritten;
    // MoveBy would add it up.
    if (is3D_)
        target_->setRotation3D({start_.x + delta_.x * t, start_.y + delta_.y * t, start_.z + delta_.z * t});
    else
        target_->setRotation(start_.z + delta_.z * t);
}

// --- FadeTo / FadeIn / FadeOut ---

std::shared_ptr<FadeTo> FadeTo::create(float seconds, uint8_t opacity) {
    auto a = timed<FadeTo>(seconds);
    a->to_ = opacity;
    return a;
}
ActionPtr FadeTo::clone() const { return create(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

std::shared_ptr<FadeIn> FadeIn::create(float seconds) {
    auto a = timed<FadeIn>(seconds);
    // Only the goal is set: the fade begins at the opacity found at start, so a fully opaque
    // target shows no change.
    a->to_ = 255;
    return a;
}
ActionPtr FadeIn::clone() const { return create(duration_); }
// The reverse fades to 0, not back to the opacity before the fade: a node that began at 100 ends
// at 0.
ActionPtr FadeIn::reverse() const { return FadeOut::create(duration_); }

std::shared_ptr<FadeOut> FadeOut::create(float seconds) {
    auto a = timed<FadeOut>(seconds);
    a->to_ = 0;
    return a;
}
ActionPtr FadeOut::clone() const { return create(duration_); }
ActionPtr FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- TintTo ---

std::shared_ptr<TintTo> TintTo::create(float seconds, uint8_t red, uint8_t green, uint8_t blue) {
    auto a = timed<TintTo>(seconds);
    a->to_ = Color3B{red, green, blue};
    return a;
}
ActionPtr TintTo::clone() const { return create(duration_, to_.r, to_.g, to_.b); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Channels are blended and rounded separately; 0 to 255 at t = 0.5 gives 127.5, rounded to
    // 128.
    target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

}  // namespace engine
