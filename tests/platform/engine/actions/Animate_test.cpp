// Frame animation on sprites.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/FrameFixture.h"

namespace {

using namespace engine;

// Runs Animate actions over three named 0.1 s frames and checks, by frame name, what the sprite
// shows as frame() moves time on. SetUp gives the sprite the "idle" frame and puts it in the
// scene, so a test only starts an action and samples shown(), mid-delay where a change of frame
// matters.
class AnimateTest : public testutil::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        for (const char* name : {"walk1", "walk2", "walk3"})
            frames_.push_back(SpriteFrame::create(nullptr, Rect{0, 0, 10, 10}, name));
        original_ = SpriteFrame::create(nullptr, Rect{0, 0, 10, 10}, "idle");
        sprite_ = Sprite::create();
        sprite_->setSpriteFrame(original_);
        scene_->addChild(sprite_);
    }
    std::string shown() const { return sprite_->getSpriteFrame() ? sprite_->getSpriteFrame()->getName() : ""; }

    std::vector<SpriteFramePtr> frames_;
    SpriteFramePtr original_;
    std::shared_ptr<Sprite> sprite_;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayOverAllLoops) {
    auto animation = Animation::create(frames_, 0.1f, 2);
    // 3 frames * 0.1 s * 2 loops.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.6f);
    sprite_->runAction(Animate::create(animation));
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        // Half a delay before the look and half after: 0.05 s finds walk1, 0.15 s walk2, and 0.35
        // s walk1 again in the second loop.
        frame(0.05);
        seen.push_back(shown());
        frame(0.05);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"walk1", "walk2", "walk3", "walk1", "walk2", "walk3"}));
    // Without a restore the last frame stays.
    EXPECT_EQ(shown(), "walk3");
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
    auto animation = Animation::create(frames_, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite_->runAction(Animate::create(animation));
    frame(0.15);
    EXPECT_EQ(shown(), "walk2");
    frame(1.0);
    EXPECT_EQ(shown(), "idle");
}

TEST_F(AnimateTest, ReverseAndRepeatForever) {
    auto animate = Animate::create(Animation::create(frames_, 0.1f));
    sprite_->runAction(RepeatForever::create(animate->reverse()));
    frame(0.05);
    EXPECT_EQ(shown(), "walk3");
    frame(0.3);  // one whole pass later
    EXPECT_EQ(shown(), "walk3");
    // 0.45 s in all is 0.15 s into the second pass, the middle frame of the reversed order.
    frame(0.1);
    EXPECT_EQ(shown(), "walk2");
}

TEST_F(AnimateTest, ANodeThatIsNotASpriteIsLeftAlone) {
    auto n = addNode();
    n->runAction(Animate::create(Animation::create(frames_, 0.1f)));
    frame(1.0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // No animation, no action.
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
