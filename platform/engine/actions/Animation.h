#pragma once
// Frame animation: an Animation is a list of sprite frames shown in turn, each for the same delay,
// played a number of times; Animate plays one on a Sprite target (other targets are left alone).

#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sprite;
class SpriteFrame;
using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

class Animation {
public:
    // delayPerFrame in seconds; loops: times the whole list plays (at least once).
    static std::shared_ptr<Animation> create(std::vector<SpriteFramePtr> frames, float delayPerFrame,
                                             unsigned loops = 1);
    void addSpriteFrame(SpriteFramePtr frame) { frames_.push_back(std::move(frame)); }
    const std::vector<SpriteFramePtr>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float seconds) { delay_ = seconds; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    // Seconds for all loops.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size() * loops_); }
    // When set, Animate puts the sprite's frame from before the animation back when it stops.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    std::vector<SpriteFramePtr> frames_;
    float delay_ = 0.f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};
using AnimationPtr = std::shared_ptr<Animation>;

class Animate : public ActionInterval {
public:
    // nullptr without an animation. The animation is shared, not copied.
    static std::shared_ptr<Animate> create(AnimationPtr animation);
    ActionPtr clone() const override;
    // The frames in the opposite order.
    ActionPtr reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Frame i of a loop shows from t = i / frames of that loop on; t = 1 shows the last frame.
    void update(float t) override;
    const AnimationPtr& getAnimation() const { return animation_; }

private:
    AnimationPtr animation_;
    Sprite* sprite_ = nullptr;
    SpriteFramePtr originalFrame_;
    long shown_ = -1;  // index (over all loops) of the frame on the sprite, -1 before the first
};

}  // namespace engine
