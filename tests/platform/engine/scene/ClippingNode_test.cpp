/*
 * These tests put a clipping node under a running scene and check how it manages its stencil, a
 * node it holds outside its child list. The fixture starts a scene on the shared director, and the
 * tests then drive time by hand through mainLoop. A recording node logs lifecycle calls, so that
 * their exact order can be compared when the clipping node is added, removed or given another
 * stencil. An endless action counts its steps to show when a stencil's actions advance. The rest
 * covers property defaults, parent links and the stencil's world transform.
 */
#include "engine/scene/ClippingNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixtures.h"
#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::ClippingNode;
using engine::Node;
using engine::Vec2;

// Records its lifecycle calls.
class RecordingNode : public Node {
public:
    void onEnter() override {
        // Each override logs before calling the base, so the entry stands even ahead of anything
        // the base call triggers.
        calls.push_back("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        calls.push_back("enterDone");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        calls.push_back("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        calls.push_back("exit");
        Node::onExit();
    }
    void cleanup() override {
        calls.push_back("cleanup");
        Node::cleanup();
    }
    std::vector<std::string> calls;
};

// Never ends on its own: counts steps.
class Forever : public engine::ActionInterval {
public:
    // The duration is huge next to the 0.1 frames used here, so the action can't finish by itself
    // and only cleanup ends it.
    explicit Forever(int* steps) : steps_(steps) { initWithDuration(1e9f); }
    // A clone shares the same counter, so its steps add to the original's total.
    engine::ActionPtr clone() const override { return std::make_shared<Forever>(steps_); }
    void update(float) override { ++*steps_; }

private:
    // Not owned: the counter must outlive the action and its clones.
    int* steps_;
};

class ClippingNodeTest : public scenetest::SceneTest {
protected:
    // The zero-length frame after runWithScene lets the scene start before a test adds nodes to
    // it. If it isn't running, the fatal assertion keeps the test body from executing.
    void SetUp() override {
        SceneTest::SetUp();
        scene_ = engine::Scene::create();
        director().runWithScene(scene_);
        director().mainLoop(0, true);
        ASSERT_TRUE(scene_->isRunning());
    }
    static engine::Director& director() { return engine::Director::instance(); }
    engine::ScenePtr scene_;
};

using Calls = std::vector<std::string>;

TEST_F(ClippingNodeTest, DefaultsAndSetters) {
    auto clip = ClippingNode::create();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getStencil(), nullptr);
    EXPECT_FALSE(clip->isInverted());
    EXPECT_EQ(clip->getAlphaThreshold(), 1.f);
    clip->setInverted(true);
    EXPECT_TRUE(clip->isInverted());
    struct Case {
        float set, read;
    };
    // Values outside 0 to 1 are clamped: -1 reads back as 0 and 3 as 1, while 0.05 is kept
    // exactly.
    for (auto c : {Case{0.05f, 0.05f}, Case{-1, 0}, Case{3, 1}}) {
        clip->setAlphaThreshold(c.set);
        EXPECT_EQ(clip->getAlphaThreshold(), c.read) << c.set;
    }
}

TEST_F(ClippingNodeTest, TheStencilIsNotAChildButHasTheClippingNodeAsParent) {
    auto stencil = std::make_shared<RecordingNode>();
    auto clip = ClippingNode::create(stencil);
    EXPECT_EQ(clip->getStencil(), stencil.get());
    EXPECT_EQ(clip->getChildrenCount(), 0u);
    EXPECT_EQ(stencil->getParent(), clip.get());
    // Clearing the stencil must also reset its parent link, as the test still holds the node.
    clip->setStencil(nullptr);
    EXPECT_EQ(stencil->getParent(), nullptr);
}

TEST_F(ClippingNodeTest, TheStencilEntersAndExitsWithTheClippingNode) {
    auto stencil = std::make_shared<RecordingNode>();
    auto clip = ClippingNode::create(stencil);
    EXPECT_TRUE(stencil->calls.empty()) << "not running yet";

    scene_->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    EXPECT_EQ(stencil->calls, (Calls{"enter", "enterDone"}));

    stencil->calls.clear();
    // Passing false leaves out cleanup, so the log ends at "exit" and the same pair can be added
    // again below.
    clip->removeFromParentAndCleanup(false);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_EQ(stencil->calls, (Calls{"exitStart", "exit"}));

    stencil->calls.clear();
    scene_->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    clip->removeFromParent();
    // The log was not cleared after the second addChild, so it holds the whole cycle; plain
    // removeFromParent adds the final "cleanup".
    EXPECT_EQ(stencil->calls, (Calls{"enter", "enterDone", "exitStart", "exit", "cleanup"}));
}

TEST_F(ClippingNodeTest, StencilActionsRunWhileTheClippingNodeRunsAndStopAtCleanup) {
    int steps = 0;
    auto stencil = Node::create();
    auto clip = ClippingNode::create(stencil);
    // The action is attached before the clipping node is in the scene, so it has to wait: the
    // first frame leaves the counter at 0.
    stencil->runAction(std::make_shared<Forever>(&steps));
    director().mainLoop(0.1, true);
    EXPECT_EQ(steps, 0) << "a stencil outside the running scene rests";

    scene_->addChild(clip);
    director().mainLoop(0.1, true);
    director().mainLoop(0.1, true);
    // Two frames since addChild, one update each, give 2.
    EXPECT_EQ(steps, 2);

    clip->removeFromParent();
    // Removal with cleanup reaches the stencil too and drops its actions, so the next frame leaves
    // the count at 2.
    EXPECT_EQ(stencil->getNumberOfRunningActions(), 0u);
    director().mainLoop(0.1, true);
    EXPECT_EQ(steps, 2);
}

TEST_F(ClippingNodeTest, ReplacingTheStencilOfARunningNodeSwapsTheirLives) {
    auto first = std::make_shared<RecordingNode>();
    auto second = std::make_shared<RecordingNode>();
    auto clip = ClippingNode::create(first);
    scene_->addChild(clip);
    // Drops the enter calls caused by addChild, leaving only what the swap causes.
    first->calls.clear();

    clip->setStencil(second);
    // The replaced stencil is cleaned up as well as exited, and the new one enters at once,
    // without waiting for a frame.
    EXPECT_EQ(first->calls, (Calls{"exitStart", "exit", "cleanup"}));
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->calls, (Calls{"enter", "enterDone"}));
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(clip->getStencil(), second.get());
}

TEST_F(ClippingNodeTest, TheStencilsTransformIsRelativeToTheClippingNode) {
    // A 10 by 10 image at 4 bytes per pixel needs 400 bytes.
    auto shape = engine::Sprite::createWithTexture(
        engine::Texture2D::createWithRGBA(10, 10, std::vector<uint8_t>(400, 255)));
    shape->setPosition(5, 5);  // centred on (5, 5): covers (0..10, 0..10) of the clipping node
    auto clip = ClippingNode::create(shape);
    clip->setPosition(200, 100);
    clip->setScale(2);
    scene_->addChild(clip);

    // The shape's corner (10, 10) is also (10, 10) in the clipping node, then scaled by 2 and
    // moved: 200 + 20 = 220 and 100 + 20 = 120.
    Vec2 corner = shape->convertToWorldSpace({10, 10});
    EXPECT_NEAR(corner.x, 220, 1e-3f);
    EXPECT_NEAR(corner.y, 120, 1e-3f);
    // Given the clipping node's world transform, stencilTransform must map the corner to the same
    // point as the parent chain does.
    engine::AffineTransform t = clip->stencilTransform(clip->getNodeToWorldTransform());
    Vec2 same = t.apply({10, 10});
    EXPECT_NEAR(same.x, 220, 1e-3f);
    EXPECT_NEAR(same.y, 120, 1e-3f);
}

TEST_F(ClippingNodeTest, AStencilOutlivingItsClippingNodeHasNoParentLeft) {
    auto stencil = Node::create();
    {
        // This node never joins the scene, so it is destroyed at the end of the block while the
        // stencil lives on; the parent link must then be null, not dangling.
        auto clip = ClippingNode::create(stencil);
        EXPECT_EQ(stencil->getParent(), clip.get());
    }
    EXPECT_EQ(stencil->getParent(), nullptr);
}

}  // namespace
