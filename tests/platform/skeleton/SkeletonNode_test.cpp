// A skeleton node on the virtual clock: poses follow the timelines, loops wrap, completions come once
// per loop, mixes blend over their duration, queues start in turn, skins and attachments swap by name,
// and the frame loop drives it all. Expected numbers come from the fixture's keys: the arm rotates
// 0 -> 90 degrees and moves by (10, -20) over 1 s; the hand sits 30 along the arm.
#include "skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "SkeletonFixture.h"

namespace skeletontest {
namespace {

using skeleton::SkeletonData;
using skeleton::SkeletonNode;
using skeleton::SkeletonNodePtr;

// The static readers dereference what findBone and findSlot return without a check, so they may be
// given only names that exist in test.json. Poses are read straight from the node, so no drawing
// is needed.
class SkeletonNodeTest : public SkeletonFixture {
protected:
    // The node must hang in the scene before frames() can move it. A failed load comes back as
    // null, which the tests that only assert the pointer turn into a plain failure.
    SkeletonNodePtr addSkeleton() {
        auto node = SkeletonNode::createWithFile(path("test.json"), path("test.atlas"));
        if (node) scene_->addChild(node);
        return node;
    }
    static float rotationOf(const SkeletonNode& node, const char* bone) { return node.findBone(bone)->worldRotation; }
    // An empty slot reads as "", so comparing with "" checks that nothing is shown there.
    static std::string attachmentOf(const SkeletonNode& node, const char* slot) {
        const auto* a = node.findSlot(slot)->attachment;
        return a ? a->name : "";
    }
    // The skin tests compare the region instead of the attachment's name, because the picture used
    // for the body is what differs from skin to skin.
    static std::string regionOf(const SkeletonNode& node, const char* slot) {
        const auto* a = node.findSlot(slot)->attachment;
        return a ? a->regionName : "";
    }
};

TEST_F(SkeletonNodeTest, SetupPoseComposesBoneTransforms) {
    auto node = addSkeleton();
    ASSERT_TRUE(node);
    const skeleton::Bone* hand = node->findBone("hand");
    ASSERT_NE(hand, nullptr);
    // The arm is set up at (10, 20) and the hand lies 30 along it. With no rotation yet, the
    // offsets simply add: 10 + 30 = 40 across, and 20 up.
    EXPECT_FLOAT_EQ(hand->worldX, 40.f);
    EXPECT_FLOAT_EQ(hand->worldY, 20.f);
    EXPECT_FLOAT_EQ(hand->worldRotation, 0.f);
    EXPECT_EQ(node->findBone("foot"), nullptr);
}

TEST_F(SkeletonNodeTest, BonePoseAtAMidTimeIsTheLinearValueBetweenKeys) {
    auto node = addSkeleton();
    ASSERT_TRUE(node->setAnimation(0, "turn", false));
    // Half of the 1 s animation. Movement keys add to the setup position, so the arm goes from
    // (10, 20) to (10 + 5, 20 - 10) = (15, 10), while its rotation is half of 90.
    frames(0.5, 5);
    const skeleton::Bone* arm = node->findBone("arm");
    EXPECT_NEAR(arm->worldRotation, 45.f, 1e-3);
    EXPECT_NEAR(arm->worldX, 15.f, 1e-3);
    EXPECT_NEAR(arm->worldY, 10.f, 1e-3);
}

TEST_F(SkeletonNodeTest, ChildBonesFollowTheirParent) {
    auto node = addSkeleton();
    node->setAnimation(0, "turn", false);
    frames(1.0, 4);
    // Arm at (20, 0) turned 90 degrees: the hand, 30 along it, is straight above.
    const skeleton::Bone* hand = node->findBone("hand");
    EXPECT_NEAR(hand->worldX, 20.f, 1e-3);
    EXPECT_NEAR(hand->worldY, 30.f, 1e-3);
    EXPECT_NEAR(hand->worldRotation, 90.f, 1e-3);
}

TEST_F(SkeletonNodeTest, ScaleKeysMultiplyTheSetupScale) {
    auto node = addSkeleton();
    node->setAnimation(0, "grow", false);
    frames(0.5, 2);
    // Index 1 is the arm, so this depends on the order of bones in the fixture file. The hand's
    // expected x below is the arm's own 10 plus the stretched 60.
    const auto& arm = node->getSkeleton().bones()[1];
    EXPECT_NEAR(arm.scaleX, 2.f, 1e-4);
    EXPECT_NEAR(arm.scaleY, 1.5f, 1e-4);
    // The hand, 30 along an arm stretched by 2, lands 60 from it.
    EXPECT_NEAR(node->findBone("hand")->worldX, 70.f, 1e-3);
}

TEST_F(SkeletonNodeTest, ANonLoopingAnimationHoldsItsLastPose) {
    auto node = addSkeleton();
    node->setAnimation(0, "turn", false);
    // Three whole durations, chosen so that a mistaken wrap would land on time 0 and show 0
    // degrees instead of 90.
    frames(3.0, 6);
    EXPECT_NEAR(rotationOf(*node, "arm"), 90.f, 1e-3);
}

TEST_F(SkeletonNodeTest, ALoopedAnimationWraps) {
    auto node = addSkeleton();
    node->setAnimation(0, "turn", true);
    // 1.25 s wraps to 0.25 s, a quarter of the turn: 22.5 degrees. One more whole second must come
    // back to the same phase, so the second check expects the same angle.
    frames(1.25, 5);
    EXPECT_NEAR(rotationOf(*node, "arm"), 22.5f, 1e-3);
    frames(1.0, 4);
    EXPECT_NEAR(rotationOf(*node, "arm"), 22.5f, 1e-3);
}

TEST_F(SkeletonNodeTest, CompletionFiresOncePerLoop) {
    auto node = addSkeleton();
    std::vector<std::tuple<int, std::string, int>> calls;
    node->setCompleteListener([&](int track, const std::string& name, int loops) { calls.emplace_back(track, name, loops); });
    node->setAnimation(0, "turn", true);
    // This stops just short of the first loop's end, so a completion reported at the start or too
    // early would show up here.
    frames(0.9, 9);
    EXPECT_TRUE(calls.empty());
    frames(2.2, 22);  // 3.1 s in all: three loops done
    ASSERT_EQ(calls.size(), 3u);
    // The loop count passed to the listener starts at 1 and grows by one for each finished loop on
    // that track.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(calls[size_t(i)], std::make_tuple(0, std::string("turn"), i + 1));
}

TEST_F(SkeletonNodeTest, ANonLoopingAnimationCompletesOnce) {
    auto node = addSkeleton();
    int calls = 0;
    node->setCompleteListener([&](int, const std::string&, int loops) {
        ++calls;
        EXPECT_EQ(loops, 1);
    });
    node->setAnimation(0, "turn", false);
    // Four durations in 40 frames: holding the last pose must not report a completion again on the
    // later frames.
    frames(4.0, 40);
    EXPECT_EQ(calls, 1);
}

TEST_F(SkeletonNodeTest, OneLongFrameCompletesEveryLoopItCrosses) {
    auto node = addSkeleton();
    std::vector<int> loops;
    node->setCompleteListener([&](int, const std::string&, int n) { loops.push_back(n); });
    node->setAnimation(0, "turn", true);
    // update() is called directly so that a single step covers 2.5 s. The ends at 1 s and 2 s are
    // both crossed and reported in order; the third loop is only half done and stays silent.
    node->update(2.5f);
    EXPECT_EQ(loops, (std::vector<int>{1, 2}));
}

// A looping animation of a tiny duration ends a huge number of loops in one frame.
struct TinyLoopCase {
    const char* what;
    std::string animation;  // the "tiny" animation's JSON
    double loopsPerSecond;  // 1 / duration
};

// The durations strain different limits. 1e8 loops still fit in an int and 1e30 do not, while 1 /
// 1e-45 is beyond the range of a float as well. The last case states no duration, so its length
// has to come from its last key.
const std::vector<TinyLoopCase> kTinyLoops = {
    {"duration 1e-8", R"({"duration": 1e-8, "bones": {}})", 1e8},
    {"duration 1e-30", R"({"duration": 1e-30, "bones": {}})", 1e30},
    {"duration 1e-45", R"({"duration": 1e-45, "bones": {}})", 1e45},
    {"key times alone", R"({"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1e-30, "value": 9}]}}})", 1e30},
};

// Splices the case's JSON in as "tiny", next to a 1 s "turn" to queue behind it. The node is not
// put in the scene, so the tests step it with update(). The data goes out through the reference,
// and a null there means the JSON was refused and gives a null node.
SkeletonNodePtr tinyLoopNode(const TinyLoopCase& c, skeleton::SkeletonDataPtr& data) {
    data = SkeletonData::createFromJson(R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
        "animations": {"tiny": )" + c.animation + R"(, "turn": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0},
        {"time": 1, "value": 90}]}}}}})",
                                        nullptr);
    return data ? SkeletonNode::createWithData(data) : nullptr;
}

TEST_F(SkeletonNodeTest, ATinyLoopReportsItsLatestLoopsAndAFairCount) {
    for (const auto& c : kTinyLoops) {
        SCOPED_TRACE(c.what);
        skeleton::SkeletonDataPtr data;
        auto node = tinyLoopNode(c, data);
        ASSERT_TRUE(node);
        std::vector<int> loops;
        node->setCompleteListener([&](int, const std::string&, int n) { loops.push_back(n); });
        node->setAnimation(0, "tiny", true);
        node->update(1.f);
        // At most 16 records a step, the last with the loop count so far (held at the int maximum).
        ASSERT_FALSE(loops.empty());
        EXPECT_LE(loops.size(), 16u);
        // For 1e8 loops the count itself is expected; for the larger cases it is 2147483647. The
        // tolerance is relative, one part in a million, since a duration such as 1e-8 has no exact
        // binary value.
        const double expected = std::min(c.loopsPerSecond, 2147483647.0);
        EXPECT_NEAR(loops.back(), expected, expected * 1e-6);
        // The records kept are the latest ones without gaps, so even a run that ends at the
        // maximum must climb by one.
        for (size_t i = 1; i < loops.size(); ++i) EXPECT_EQ(loops[i], loops[i - 1] + 1);
        loops.clear();
        // Only the upper bound is checked on this second step, as a count may already stand at the
        // maximum.
        node->update(1.f);
        EXPECT_LE(loops.size(), 16u);
    }
}

TEST_F(SkeletonNodeTest, AnAnimationQueuedBehindATinyLoopStartsWhenTheLoopInProgressEnds) {
    for (const auto& c : kTinyLoops) {
        SCOPED_TRACE(c.what);
        skeleton::SkeletonDataPtr data;
        auto node = tinyLoopNode(c, data);
        ASSERT_TRUE(node);
        node->setAnimation(0, "tiny", true);
        node->update(0.5f);
        node->addAnimation(0, "turn", false);
        // The loop in progress has at most 1e-8 s left, so a step of 0.01 s must be enough to
        // reach its end, however many loops have already passed.
        node->update(0.01f);
        EXPECT_EQ(node->getCurrentAnimation(0), "turn");
    }
}

TEST_F(SkeletonNodeTest, AMixBlendsTheTwoPosesOverItsDuration) {
    auto node = addSkeleton();
    // A mix belongs to an ordered pair: it applies when "hold0" gives way to "hold90", and not the
    // other way round.
    node->setMix("hold0", "hold90", 0.4f);
    node->setAnimation(0, "hold0", true);
    frames(0.3, 3);
    node->setAnimation(0, "hold90", true);
    // No time has passed since the change, so the new animation still has no weight.
    EXPECT_NEAR(rotationOf(*node, "arm"), 0.f, 1e-3);
    frames(0.2, 2);  // half the mix
    EXPECT_NEAR(rotationOf(*node, "arm"), 45.f, 1e-3);
    // 0.3 s of the 0.4 s mix is three quarters, and 0.75 * 90 = 67.5.
    frames(0.1, 1);
    EXPECT_NEAR(rotationOf(*node, "arm"), 67.5f, 1e-3);
    frames(0.2, 2);  // past the mix
    EXPECT_NEAR(rotationOf(*node, "arm"), 90.f, 1e-3);
}

TEST_F(SkeletonNodeTest, WithoutAMixTheNewPoseShowsAtOnce) {
    auto node = addSkeleton();
    node->setMix("hold90", "hold0", 0.4f);  // the other direction only
    node->setAnimation(0, "hold0", true);
    frame(0.1);
    node->setAnimation(0, "hold90", true);
    // Had the reverse mix been used, 0.05 s of 0.4 s would give only 11.25 degrees instead of the
    // full 90.
    frame(0.05);
    EXPECT_NEAR(rotationOf(*node, "arm"), 90.f, 1e-3);
}

TEST_F(SkeletonNodeTest, AQueuedAnimationStartsWhenThePreviousEnds) {
    auto node = addSkeleton();
    std::vector<std::string> done;
    node->setCompleteListener([&](int, const std::string& name, int) { done.push_back(name); });
    node->setAnimation(0, "hold0", false);
    ASSERT_TRUE(node->addAnimation(0, "hold90", false));
    ASSERT_TRUE(node->addAnimation(0, "turn", false));
    // Each animation lasts 1 s, so the queue changes at 1 s and 2 s. The checks sit on either side
    // of the first change, at 0.9 s and 1.1 s.
    frames(0.9, 9);
    EXPECT_EQ(node->getCurrentAnimation(0), "hold0");
    frames(0.2, 2);
    EXPECT_EQ(node->getCurrentAnimation(0), "hold90");
    EXPECT_NEAR(rotationOf(*node, "arm"), 90.f, 1e-3);
    frames(1.4, 14);  // 2.5 s: hold90 ended at 2, turn is halfway
    EXPECT_EQ(node->getCurrentAnimation(0), "turn");
    EXPECT_NEAR(rotationOf(*node, "arm"), 45.f, 1e-2);
    // At 2.5 s "turn" is still playing, so it has not been reported yet.
    EXPECT_EQ(done, (std::vector<std::string>{"hold0", "hold90"}));
}

TEST_F(SkeletonNodeTest, AQueuedAnimationWithADelayStartsAfterIt) {
    auto node = addSkeleton();
    node->setAnimation(0, "turn", true);
    // A positive delay does not wait for the loop to end: the change comes at 0.5 s, in the middle
    // of the first turn, which would otherwise run to 1 s.
    node->addAnimation(0, "hold90", true, 0.5f);
    frames(0.4, 4);
    EXPECT_EQ(node->getCurrentAnimation(0), "turn");
    frames(0.2, 2);
    EXPECT_EQ(node->getCurrentAnimation(0), "hold90");
}

TEST_F(SkeletonNodeTest, AQueueBehindALoopWaitsForTheLoopInProgress) {
    auto node = addSkeleton();
    node->setAnimation(0, "turn", true);
    frames(1.5, 15);
    // Queued without a delay at 1.5 s, it has to wait for the loop that ends at 2 s. At 1.9 s
    // "turn" is still current, and at 2.1 s it has been replaced.
    node->addAnimation(0, "hold0", false);
    frames(0.4, 4);
    EXPECT_EQ(node->getCurrentAnimation(0), "turn");
    frames(0.2, 2);
    EXPECT_EQ(node->getCurrentAnimation(0), "hold0");
}

TEST_F(SkeletonNodeTest, QueuedOnAnEmptyTrackItStartsAfterItsDelay) {
    auto node = addSkeleton();
    // Tracks 0 and 1 stay unused, so a higher track works without the lower ones. While the delay
    // runs the track has no current animation, and its name reads as "".
    ASSERT_TRUE(node->addAnimation(2, "turn", false, 0.5f));
    frames(0.4, 4);
    EXPECT_EQ(node->getCurrentAnimation(2), "");
    frames(0.6, 6);  // 1 s in: turn has played for 0.5 s
    EXPECT_EQ(node->getCurrentAnimation(2), "turn");
    EXPECT_NEAR(rotationOf(*node, "arm"), 45.f, 1e-2);
}

TEST_F(SkeletonNodeTest, LaterTracksPoseOverEarlierOnes) {
    auto node = addSkeleton();
    node->setAnimation(0, "hold0", true);
    // Both animations key the arm's rotation. Tracks are applied in rising order, so track 1
    // overrides track 0, which keeps playing underneath and shows again once track 1 is cleared.
    node->setAnimation(1, "hold90", true);
    frame(0.1);
    EXPECT_NEAR(rotationOf(*node, "arm"), 90.f, 1e-3);
    node->clearTrack(1);
    frame(0.1);
    EXPECT_NEAR(rotationOf(*node, "arm"), 0.f, 1e-3);
}

TEST_F(SkeletonNodeTest, ClearTracksReturnsToTheSetupPose) {
    auto node = addSkeleton();
    node->setAnimation(0, "turn", false);
    frames(0.5, 5);
    node->clearTracks();
    EXPECT_EQ(node->getCurrentAnimation(0), "");
    // Read without a frame in between: clearing the tracks puts the setup pose back at once. The
    // frame after it checks that no leftover track moves the arm again.
    EXPECT_FLOAT_EQ(rotationOf(*node, "arm"), 0.f);
    frame(0.5);
    EXPECT_FLOAT_EQ(rotationOf(*node, "arm"), 0.f);
}

TEST_F(SkeletonNodeTest, AttachmentTimelinesSwapAndHideTheSlot) {
    auto node = addSkeleton();
    EXPECT_EQ(attachmentOf(*node, "hat"), "red");
    node->setAnimation(0, "swap", false);
    frame(0.1);
    EXPECT_EQ(attachmentOf(*node, "hat"), "green");
    // By 0.6 s the timeline has reached a key that empties the slot, which differs from going back
    // to the setup attachment "red".
    frames(0.5, 5);
    EXPECT_EQ(attachmentOf(*node, "hat"), "");
}

TEST_F(SkeletonNodeTest, ASkinChangeSwapsTheAttachmentsItProvides) {
    auto node = addSkeleton();
    EXPECT_EQ(regionOf(*node, "body"), "blue");
    // The skin takes effect in the call itself, with no frame needed before the region is read.
    ASSERT_TRUE(node->setSkin("Big"));
    EXPECT_EQ(regionOf(*node, "body"), "green");
    EXPECT_EQ(node->getSkeleton().skin()->name(), "Big");
    ASSERT_TRUE(node->setSkin("Small"));
    EXPECT_EQ(regionOf(*node, "body"), "red");
    // The hat is not in either skin: it keeps the default skin's attachment.
    EXPECT_EQ(attachmentOf(*node, "hat"), "red");
}

TEST_F(SkeletonNodeTest, ASkinLeavesAttachmentsSetFromOtherSkinsAlone) {
    auto node = addSkeleton();
    node->setSkin("Big");
    // The green hat does not come from "Big", so changing to "Small" must leave it on, while the
    // body, which "Big" did provide, is replaced.
    ASSERT_TRUE(node->setAttachment("hat", "green"));
    node->setSkin("Small");
    EXPECT_EQ(attachmentOf(*node, "hat"), "green");
    EXPECT_EQ(regionOf(*node, "body"), "red");
}

TEST_F(SkeletonNodeTest, SetAttachmentByNameAndEmptyClears) {
    auto node = addSkeleton();
    ASSERT_TRUE(node->setAttachment("hat", "green"));
    EXPECT_EQ(attachmentOf(*node, "hat"), "green");
    // An empty name is a valid request to clear the slot and returns true, unlike an unknown name,
    // which returns false.
    ASSERT_TRUE(node->setAttachment("hat", ""));
    EXPECT_EQ(attachmentOf(*node, "hat"), "");
}

TEST_F(SkeletonNodeTest, UnknownNamesLogOneLineAndChangeNothing) {
    auto node = addSkeleton();
    node->setAnimation(0, "turn", false);
    frames(0.5, 5);
    struct Case {
        const char* what;
        std::function<bool(SkeletonNode&)> call;
        // Text that the log line must contain, so that the message tells which name was not found.
        const char* named;
    };
    const std::vector<Case> cases = {
        {"setAnimation", [](SkeletonNode& n) { return n.setAnimation(0, "walk", true); }, "walk"},
        {"addAnimation", [](SkeletonNode& n) { return n.addAnimation(0, "run", true, 0); }, "run"},
        {"setSkin", [](SkeletonNode& n) { return n.setSkin("Huge"); }, "Huge"},
        {"setAttachment slot", [](SkeletonNode& n) { return n.setAttachment("tail", "red"); }, "tail"},
        {"setAttachment name", [](SkeletonNode& n) { return n.setAttachment("hat", "purple"); }, "purple"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so that the one line counted belongs to this call alone.
        LogCapture log;
        EXPECT_FALSE(c.call(*node)) << c.what;
        ASSERT_EQ(log.taggedLines().size(), 1u) << c.what;
        EXPECT_NE(log.taggedLines()[0].find(c.named), std::string::npos) << log.taggedLines()[0];
        EXPECT_EQ(node->getCurrentAnimation(0), "turn") << c.what;
        EXPECT_EQ(regionOf(*node, "body"), "blue") << c.what;
        EXPECT_EQ(attachmentOf(*node, "hat"), "red") << c.what;
        // No skin was ever chosen, so skin() is null, although the default skin's attachments are
        // showing.
        EXPECT_EQ(node->getSkeleton().skin(), nullptr) << c.what;
    }
    frames(0.5, 5);
    EXPECT_NEAR(rotationOf(*node, "arm"), 90.f, 1e-3);  // turn went on undisturbed
}

TEST_F(SkeletonNodeTest, TwoNodesShareOneDataAndPoseApart) {
    auto data = SkeletonData::createFromFiles(path("test.json"), path("test.atlas"));
    ASSERT_TRUE(data);
    auto a = SkeletonNode::createWithData(*data);
    auto b = SkeletonNode::createWithData(*data);
    scene_->addChild(a);
    scene_->addChild(b);
    EXPECT_EQ(&a->getData(), data.get());
    EXPECT_EQ(&b->getData(), data.get());
    EXPECT_EQ(data.use_count(), 1);  // neither node took a share
    // Both slots point to the very same attachment object: attachments live in the shared data,
    // while the tracks, the pose and the chosen skin belong to each node.
    EXPECT_EQ(a->findSlot("body")->attachment, b->findSlot("body")->attachment);
    a->setAnimation(0, "turn", false);
    b->setSkin("Big");
    frames(0.5, 5);
    EXPECT_NEAR(rotationOf(*a, "arm"), 45.f, 1e-3);
    EXPECT_FLOAT_EQ(rotationOf(*b, "arm"), 0.f);
    EXPECT_EQ(regionOf(*a, "body"), "blue");
    EXPECT_EQ(regionOf(*b, "body"), "green");
}

TEST_F(SkeletonNodeTest, SharedOwnershipKeepsTheDataAlive) {
    auto data = SkeletonData::createFromFiles(path("test.json"), path("test.atlas"));
    auto node = SkeletonNode::createWithData(data);
    ASSERT_TRUE(node);
    // One share is held here and one by the node. After the reset below the node's share alone
    // keeps the three bones readable.
    EXPECT_EQ(data.use_count(), 2);
    data.reset();
    EXPECT_EQ(node->getData().bones().size(), 3u);
    EXPECT_EQ(SkeletonNode::createWithData(skeleton::SkeletonDataPtr()), nullptr);
}

TEST_F(SkeletonNodeTest, MissingFilesGiveNoNode) {
    LogCapture log;
    EXPECT_EQ(SkeletonNode::createWithFile(path("nowhere.json"), path("test.atlas")), nullptr);
    EXPECT_FALSE(log.taggedLines().empty());
}

TEST_F(SkeletonNodeTest, AStoppedFrameLoopOrAPausedNodeFreezesIt) {
    auto node = addSkeleton();
    node->setAnimation(0, "turn", false);
    frames(0.25, 5);
    float before = rotationOf(*node, "arm");
    director().stopAnimation();
    frames(0.5, 5);
    EXPECT_FLOAT_EQ(rotationOf(*node, "arm"), before);
    // The loop runs again before the node is paused, so the second freeze can only come from the
    // pause.
    director().startAnimation();
    node->pause();
    frames(0.5, 5);
    EXPECT_FLOAT_EQ(rotationOf(*node, "arm"), before);
    node->resume();
    // 0.25 s before the stop and 0.25 s after the resume make 0.5 s, hence 45 degrees. The full
    // second spent frozen is not caught up.
    frames(0.25, 5);
    EXPECT_NEAR(rotationOf(*node, "arm"), 45.f, 1e-3);
}

TEST_F(SkeletonNodeTest, ANodeOutsideTheSceneDoesNotAdvance) {
    auto node = SkeletonNode::createWithFile(path("test.json"), path("test.atlas"));
    node->setAnimation(0, "turn", false);
    frames(0.5, 5);
    EXPECT_FLOAT_EQ(rotationOf(*node, "arm"), 0.f);
}

TEST_F(SkeletonNodeTest, TimeScaleSpeedsUpOrHolds) {
    auto node = addSkeleton();
    node->setTimeScale(2.f);
    node->setAnimation(0, "turn", false);
    // At double speed 0.25 s counts as 0.5 s of "turn". A scale of 0 then holds that pose instead
    // of resetting it.
    frames(0.25, 5);
    EXPECT_NEAR(rotationOf(*node, "arm"), 45.f, 1e-3);
    node->setTimeScale(0.f);
    frames(0.25, 5);
    EXPECT_NEAR(rotationOf(*node, "arm"), 45.f, 1e-3);
}

TEST_F(SkeletonNodeTest, BoundingBoxSpansTheShownAttachmentsInParentSpace) {
    auto node = addSkeleton();
    // Body box: x -10..10, y 0..10. Hat: 10 x 10 on the hand at (40, 20): x 35..45, y 15..25.
    EXPECT_EQ(node->getBoundingBox(), engine::Rect(-10, 0, 55, 25));
    node->setPosition(100, 50);
    node->setScale(2.f);
    // The box is x, y, width and height after scaling and moving: 100 - 10 * 2 = 80 and 55 * 2 =
    // 110 across, 50 and 25 * 2 = 50 up. Without the hat only the body's 20 x 10 remains, doubled
    // to 40 x 20.
    EXPECT_EQ(node->getBoundingBox(), engine::Rect(80, 50, 110, 50));
    node->setAttachment("hat", "");
    EXPECT_EQ(node->getBoundingBox(), engine::Rect(80, 50, 40, 20));
}

TEST_F(SkeletonNodeTest, AListenerMayRemoveTheNode) {
    auto node = addSkeleton();
    SkeletonNode* raw = node.get();
    // The listener captures a raw pointer, since a shared one stored inside the node would keep
    // the node alive. The removal happens while the node is still in its own update, and the third
    // frame must then run without it.
    node->setCompleteListener([raw](int, const std::string&, int) { raw->removeFromParent(); });
    node->setAnimation(0, "turn", false);
    node.reset();  // the scene holds the only reference
    frames(1.5, 3);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace skeletontest
