/*
 * Builds frame lists and plays them on a sprite by turning the action's progress into a frame
 * index that runs over all loops. Starting remembers the sprite's current frame, updates swap
 * frames only when the index changes, and stopping may put the remembered frame back.
 */
#include "engine/actions/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

std::shared_ptr<Animation> Animation::create(std::vector<SpriteFramePtr> frames, float delayPerFrame,
                                             unsigned loops) {
    auto a = std::make_shared<Animation>();
    a->frames_ = std::move(frames);
    a->delay_ = std::max(0.f, delayPerFrame);
    a->setLoops(loops);
    return a;
}

std::shared_ptr<Animate> Animate::create(AnimationPtr animation) {
    if (!animation) return nullptr;
    auto a = std::make_shared<Animate>();
    // Read once, before the move below empties the pointer; a later change of the animation's
    // delay does not alter this action's duration.
    a->initWithDuration(animation->getDuration());
    a->animation_ = std::move(animation);
    return a;
}

ActionPtr Animate::clone() const { return create(animation_); }

ActionPtr Animate::reverse() const {
    std::vector<SpriteFramePtr> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    auto back = Animation::create(std::move(frames), animation_->getDelayPerUnit(), animation_->getLoops());
    // Copied by hand because Animation::create takes no such argument.
    back->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(back);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    // No index equals -1, so the first update sets a frame even at index 0.
    shown_ = -1;
}

void Animate::stop() {
    if (sprite_ && animation_->getRestoreOriginalFrame() && originalFrame_) sprite_->setSpriteFrame(originalFrame_);
    sprite_ = nullptr;
    originalFrame_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || !target_ || frames.empty()) return;
    // With 4 frames and 2 loops count is 8; t = 0.5 gives index 4, which is frame 0 of the second
    // loop.
    const long count = static_cast<long>(frames.size() * animation_->getLoops());
    // A frame boundary met exactly by the steps shows the new frame despite float rounding of t.
    constexpr double kFrameSlack = 1e-4;
    long index = static_cast<long>(std::floor(std::clamp(t, 0.f, 1.f) * static_cast<double>(count) + kFrameSlack));
    // t = 1 gives count itself, one past the last frame.
    index = std::min(index, count - 1);
    if (index == shown_) return;
    shown_ = index;
    const auto& frame = frames[static_cast<size_t>(index) % frames.size()];
    if (frame) sprite_->setSpriteFrame(frame);
}

}  // namespace engine
