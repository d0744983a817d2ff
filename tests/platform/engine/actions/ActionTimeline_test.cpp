// The action timeline: how composites, instant actions and the action manager order work in time.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "support/FrameFixture.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;

// The action keeps a reference to the log but its own copy of the text, so the log must outlive
// any run of the action. One run adds one entry, which lets the tests read both order and number
// of calls from the log.
ActionPtr note(Log& log, std::string text) {
    return CallFunc::create([&log, text] { log.push_back(text); });
}

// Holds copies, the log included, so a state can still be compared after its node has left the
// scene.
struct NodeState {
    Vec2 position;
    float scaleX = 0, scaleY = 0, rotation = 0;
    uint8_t opacity = 0;
    bool visible = false;
    Log log;
};

NodeState stateOf(const Node& n, const Log& log) {
    // Filled by position: the order here must match the order of the fields in NodeState.
    return {n.getPosition(), n.getScaleX(), n.getScaleY(), n.getRotation(), n.getOpacity(), n.isVisible(), log};
}

// Positions and rotations may differ by rounding over many small steps. Opacity, visibility and
// the log must match exactly, as an extra, lost or swapped call is an error however small the
// steps.
void expectSameState(const NodeState& a, const NodeState& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3);
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-5);
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-5);
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.log, b.log);
}

struct TimelineCase {
    const char* name;
    // Takes the log as a parameter so that the two runs of a case write to separate logs.
    std::function<ActionPtr(Log&)> make;
    double seconds;  // how long to step
    Log expectedLog;
    Vec2 expectedPosition;
    uint8_t expectedOpacity;
};

std::vector<TimelineCase> timelineCases() {
    return {
        {"moves, fades and calls in a row",
         [](Log& l) {
             return Sequence::create({note(l, "a"), MoveBy::create(1, {100, 0}), note(l, "b"), DelayTime::create(0.5f),
                                      FadeTo::create(0.5f, 0), note(l, "c"), MoveTo::create(0.25f, {5, 5}),
                                      note(l, "d")});
         },
         3.0, {"a", "b", "c", "d"}, {5, 5}, 0},
        {"nested sequences inside a spawn",
         [](Log& l) {
             // The Spawn lasts 1 s because of its move, so "t" waits for that even though "s" has
             // run at 0.5 s. "u" follows at 1.5 s.
             return Sequence::create(
                 Spawn::create(MoveBy::create(1, {10, 0}), Sequence::create(DelayTime::create(0.5f), note(l, "s"))),
                 Sequence::create(note(l, "t"), ScaleTo::create(0.5f, 2.f)), note(l, "u"));
         },
         2.0, {"s", "t", "u"}, {10, 0}, 255},
        {"repeat runs each pass's calls",
         [](Log& l) { return Repeat::create(Sequence::create(note(l, "p"), MoveBy::create(0.5f, {10, 0})), 3); },
         2.0, {"p", "p", "p"}, {30, 0}, 255},
        {"repeat of an instant action",
         [](Log& l) { return Repeat::create(note(l, "i"), 4); }, 1.0, {"i", "i", "i", "i"}, {0, 0}, 255},
        {"repeat forever covers whole passes",
         [](Log& l) { return RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {1, 0}), note(l, "f"))); },
         2.1, {"f", "f", "f", "f"}, {4.2f, 0}, 255},
        {"calls at both ends fire once",
         [](Log& l) { return Sequence::create(note(l, "start"), DelayTime::create(1), note(l, "end")); }, 5.0,
         {"start", "end"}, {0, 0}, 255},
        {"eased parts and a fade back in",
         [](Log& l) {
             return Sequence::create(EaseSineInOut::create(MoveTo::create(0.4f, {40, 40})), FadeOut::create(0.3f),
                                     note(l, "faded"), EaseBackOut::create(MoveBy::create(0.3f, {-40, 0})),
                                     FadeIn::create(0.2f), note(l, "back"));
         },
         1.5, {"faded", "back"}, {0, 40}, 255},
    };
}

class ActionTimelineTest : public testutil::FrameFixture {};

// Runs each case twice, in one frame and in steps of about 1/60 s, and expects the same end state
// and calls. The two runs are compared with each other as well as with the table, which covers
// scale and rotation that the table does not list.
TEST_F(ActionTimelineTest, OneLargeStepEndsLikeManySmallOnes) {
    for (const auto& c : timelineCases()) {
        SCOPED_TRACE(c.name);
        Log bigLog;
        auto big = addNode();
        big->runAction(c.make(bigLog));
        frame(c.seconds);
        NodeState bigState = stateOf(*big, bigLog);
        // The endless case does not stop by itself, and its calls write to a log that lives only
        // for this pass of the loop. Taking the node off the scene keeps later frames from running
        // them.
        big->removeFromParent();

        Log smallLog;
        auto small = addNode();
        small->runAction(c.make(smallLog));
        // Adding 0.5 rounds to the nearest count, as the cast alone would cut a product just below
        // 126 down to 125.
        frames(c.seconds, static_cast<int>(c.seconds * 60 + 0.5));
        NodeState smallState = stateOf(*small, smallLog);
        small->removeFromParent();

        expectSameState(bigState, smallState);
        EXPECT_EQ(bigState.log, c.expectedLog);
        EXPECT_NEAR(bigState.position.x, c.expectedPosition.x, 1e-3);
        EXPECT_NEAR(bigState.position.y, c.expectedPosition.y, 1e-3);
        EXPECT_EQ(bigState.opacity, c.expectedOpacity);
    }
}

TEST_F(ActionTimelineTest, InstantActionsFireOncePerStart) {
    Log log;
    auto n = addNode();
    n->runAction(note(log, "once"));
    frame(1.0 / 60);
    frame(1.0 / 60);
    EXPECT_EQ(log, Log{"once"});
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // The same action object started again fires again, once.
    auto call = note(log, "again");
    // A finished action may be started again; starting must clear its "done" state, or the second
    // run would add nothing.
    n->runAction(call);
    frame(1.0 / 60);
    n->runAction(call);
    frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"once", "again", "again"}));
}

TEST_F(ActionTimelineTest, SameFrameCompletionsKeepStartOrderAcrossTargets) {
    Log log;
    auto a = addNode();
    auto b = addNode();
    auto c = addNode();
    // Started c, a, b: c's ends latest within the frame, but it was started first.
    c->runAction(Sequence::create(DelayTime::create(0.9f), note(log, "c")));
    a->runAction(Sequence::create(DelayTime::create(0.2f), note(log, "a")));
    b->runAction(Sequence::create(DelayTime::create(0.5f), note(log, "b")));
    // The earliest to end by time, at 0.1 s, but started last, so it is logged last. It also shows
    // that actions are not grouped by target: b's comes between the two of a.
    a->runAction(Sequence::create(DelayTime::create(0.1f), note(log, "a2")));
    frame(1.0);
    EXPECT_EQ(log, (Log{"c", "a", "b", "a2"}));
}

// The first part removes the node while its own sequence is being stepped. The rest of that
// sequence, the second action and the schedule must all stop, although the 5 s frame has time for
// them. The local pointer keeps the node alive for the checks.
TEST_F(ActionTimelineTest, NodeRemovedFromItsOwnCallbackGetsNoFurtherCalls) {
    Log log;
    auto n = addNode();
    n->schedule([&](float) { log.push_back("tick"); }, "tick");
    n->runAction(Sequence::create(CallFuncN::create([&](Node* self) {
                                      log.push_back("remove");
                                      self->removeFromParentAndCleanup(true);
                                  }),
                                  note(log, "after"), MoveBy::create(1, {10, 0}), note(log, "end")));
    n->runAction(Sequence::create(DelayTime::create(0.5f), note(log, "other")));
    // The schedule ran first in the frame (the scheduler runs before actions).
    frame(5.0);
    frame(1.0);
    EXPECT_EQ(log, (Log{"tick", "remove"}));
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

// One frame of 1 s has room for about ten passes of 0.1 s. The removal in the second must end the
// loop within that same frame, not at the next one.
TEST_F(ActionTimelineTest, RemoveSelfInsideRepeatForeverStopsTheLoopAtOnce) {
    int runs = 0;
    auto n = addNode();
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* self) {
                                                            if (++runs == 2) self->removeFromParentAndCleanup(true);
                                                        }))));
    frame(1.0);
    frame(1.0);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(n->getParent(), nullptr);
}

// Without cleanup the action is kept but held. "next" needs no time, yet it must not run in the
// frame that took the node out, nor in the one after. Once the node is back, the sequence goes on
// with "next" and does not repeat "out".
TEST_F(ActionTimelineTest, NodeTakenOutWithoutCleanupResumesWhereItStopped) {
    Log log;
    auto n = addNode();
    n->runAction(Sequence::create(CallFuncN::create([&](Node* self) {
                                      log.push_back("out");
                                      self->removeFromParentAndCleanup(false);
                                  }),
                                  note(log, "next")));
    frame(1.0);
    EXPECT_EQ(log, Log{"out"});
    frame(1.0);
    EXPECT_EQ(log, Log{"out"});
    scene_->addChild(n);
    frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"out", "next"}));
}

TEST_F(ActionTimelineTest, RepeatForeverOfNoDurationRunsOncePerFrame) {
    int runs = 0;
    auto n = addNode();
    // A pass that takes no time would fit into a frame endlessly often, so the loop is held to one
    // pass a frame, however long the frame is. The Sequence around the call is needed because
    // RepeatForever refuses a bare CallFunc.
    n->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++runs; }))));
    frame(10.0);
    EXPECT_EQ(runs, 1);
    frame(1.0 / 60);
    frame(1.0 / 60);
    EXPECT_EQ(runs, 3);
}

TEST_F(ActionTimelineTest, RepeatForeverLargeStepRunsEveryPassInOrder) {
    Log log;
    auto n = addNode();
    n->runAction(RepeatForever::create(
        Sequence::create(note(log, "begin"), DelayTime::create(0.25f), note(log, "end"), DelayTime::create(0.25f))));
    // The third pass begins at 1.0 s, and its "end" would be due at 1.25 s, beyond this frame.
    frame(1.1);
    // Passes start at 0, 0.5 and 1.0: three "begin"s, two whole passes ended.
    EXPECT_EQ(log, (Log{"begin", "end", "begin", "end", "begin"}));
}

// The move covers 100 in a second: 25 after 0.25 s, still 25 after 3 s of pause, and 75 after
// another 0.5 s. If the paused time were made up on resume, the node would already be at 100. The
// last frame is longer than the time left and must stop at 100.
TEST_F(ActionTimelineTest, PausedTargetNeitherLosesNorGainsTime) {
    auto n = addNode();
    n->runAction(MoveBy::create(1, {100, 0}));
    frames(0.25, 15);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-2);
    n->pause();
    frames(3.0, 30);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-2);
    n->resume();
    frames(0.5, 30);
    EXPECT_NEAR(n->getPositionX(), 75, 1e-2);
    frame(1.0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
}

// The callback runs as the first frame ends. If the new move were also given that frame's 0.5 s, x
// would be 30 here and 60 after the next frame, instead of 0 and 30.
TEST_F(ActionTimelineTest, ActionStartedInACallbackStartsCountingNextFrame) {
    auto n = addNode();
    n->runAction(Sequence::create(DelayTime::create(0.5f),
                                  CallFuncN::create([](Node* self) { self->runAction(MoveBy::create(1, {60, 0})); })));
    frame(0.5);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    frame(0.5);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
}

// Two equal moves on two nodes; stopping those of a must leave b's running. They are stopped
// before the first frame, so a does not move at all.
TEST_F(ActionTimelineTest, StopAllActionsIsPerNode) {
    auto a = addNode();
    auto b = addNode();
    a->runAction(MoveBy::create(1, {10, 0}));
    b->runAction(MoveBy::create(1, {10, 0}));
    a->stopAllActions();
    frame(1.0);
    EXPECT_FLOAT_EQ(a->getPositionX(), 0);
    EXPECT_FLOAT_EQ(b->getPositionX(), 10);
}

TEST_F(ActionTimelineTest, ActionsOnANodeOutsideTheSceneWaitUntilItEnters) {
    auto n = Node::create();
    n->runAction(MoveBy::create(1, {10, 0}));
    // Five times the length of the move, yet none of it counts while the node is outside the
    // scene. Counting starts when the node is added: half a second then gives 5 of 10.
    frame(5.0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    scene_->addChild(n);
    frame(0.5);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-4);
}

}  // namespace
