// Schedules on the virtual clock: catch-up over long steps, self-unscheduling, pause and resume.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "support/FrameFixture.h"

namespace {

using namespace engine;

// Each test schedules callbacks on a node and steps the virtual clock by chosen amounts, then
// counts the calls. Step sizes fall just short of a due time or past it, so a call made too early
// or too late changes the count.
class SchedulerTest : public testutil::FrameFixture {};

class UpdatingNode : public Node {
public:
    // One entry per update call, so the size gives the number of calls and the values give the
    // steps passed in.
    std::vector<float> steps;
    void update(float dt) override { steps.push_back(dt); }
};

// Each catch-up call gets the interval of 1 s, not the whole 3.5 s. The 0.5 s left over is kept,
// so another 0.5 s is enough for the fourth call.
TEST_F(SchedulerTest, LongStepCatchesUpTickByTick) {
    auto n = addNode();
    std::vector<float> dts;
    n->schedule([&](float dt) { dts.push_back(dt); }, 1.f, "timer");
    frame(3.5);
    EXPECT_EQ(dts, (std::vector<float>{1.f, 1.f, 1.f}));
    frame(0.5);
    EXPECT_EQ(dts.size(), 4u);
}

TEST_F(SchedulerTest, RunCountsOverOneLongStep) {
    struct Case {
        const char* name;
        float interval;
        // Counts the runs after the first, so 2 means three in all and 0 means one.
        unsigned repeat;
        float delay;
        double step;
        int expectedRuns;
    };
    const std::vector<Case> cases = {
        {"every second for 10 s", 1.f, Scheduler::kRepeatForever, 0.f, 10.0, 10},
        {"once after a delay", 0.f, 0, 2.f, 5.0, 1},
        {"delay not reached", 0.f, 0, 2.f, 1.5, 0},
        {"three runs in all", 1.f, 2, 0.f, 10.0, 3},
        {"delay then every half second", 0.5f, Scheduler::kRepeatForever, 1.f, 2.0, 3},
        {"every frame runs once per frame", 0.f, Scheduler::kRepeatForever, 0.f, 4.0, 1},
        {"every frame after a delay runs once in the frame the delay ends", 0.f, Scheduler::kRepeatForever, 1.f, 2.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        int runs = 0;
        n->schedule([&](float) { ++runs; }, c.interval, c.repeat, c.delay, "timer");
        frame(c.step);
        EXPECT_EQ(runs, c.expectedRuns);
        // The callback refers to this pass's counter, so the node must go before the next pass.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, ScheduleOnceRunsOnceAndUnschedules) {
    auto n = addNode();
    int runs = 0;
    n->scheduleOnce([&](float) { ++runs; }, 0.5f, "once");
    frames(0.45, 27);
    EXPECT_EQ(runs, 0);
    frames(0.1, 6);
    EXPECT_EQ(runs, 1);
    frame(5.0);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(n->isScheduled("once"));
}

// A 5 s step holds about fifty intervals of 0.1 s; unscheduling in the first call cancels the rest
// of that catch-up too.
TEST_F(SchedulerTest, ScheduleThatUnschedulesItselfStopsAtOnce) {
    auto n = addNode();
    int runs = 0;
    n->schedule(
        [&](float) {
            ++runs;
            n->unschedule("self");
        },
        0.1f, "self");
    frame(5.0);
    EXPECT_EQ(runs, 1);
    frame(5.0);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, NodeRemovedFromItsOwnScheduleGetsNoMoreCalls) {
    auto n = addNode();
    int a = 0, b = 0;
    n->schedule(
        [&](float) {
            ++a;
            n->removeFromParentAndCleanup(true);
        },
        0.1f, "a");
    // Also due in this frame, but the first callback removes the node before its turn.
    n->schedule([&](float) { ++b; }, 0.1f, "b");
    frame(2.0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

// Only unpaused time counts: 0.5 + 0.45 s stays below the interval, and 0.1 s more passes it.
TEST_F(SchedulerTest, PausedNodeNeitherLosesNorGainsTime) {
    auto n = addNode();
    int runs = 0;
    n->schedule([&](float) { ++runs; }, 1.f, "timer");
    frames(0.5, 30);
    n->pause();
    frames(10.0, 60);
    EXPECT_EQ(runs, 0);
    n->resume();
    frames(0.45, 27);
    EXPECT_EQ(runs, 0);
    frames(0.1, 6);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimersEachInOrderOfScheduling) {
    std::vector<std::string> order;
    auto a = addNode();
    auto b = addNode();
    a->schedule([&](float) { order.push_back("a timer"); }, "t");
    b->schedule([&](float) { order.push_back("b timer"); }, "t");
    auto u = std::make_shared<UpdatingNode>();
    scene_->addChild(u);
    u->scheduleUpdate();
    // Timers run in the order they were scheduled across nodes, so this one follows b's.
    a->schedule([&](float) { order.push_back("a second timer"); }, "t2");
    frame(1.0 / 60);
    ASSERT_EQ(u->steps.size(), 1u);
    EXPECT_FLOAT_EQ(u->steps[0], 1.f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"a timer", "b timer", "a second timer"}));
}

TEST_F(SchedulerTest, ScheduleAddedDuringAFrameStartsCountingThen) {
    auto n = addNode();
    int runs = 0;
    // The new interval counts from 0.5 s, when this callback runs, so it is due at 1.5 s.
    n->scheduleOnce([&](float) { n->schedule([&](float) { ++runs; }, 1.f, "late"); }, 0.5f, "start");
    frame(0.5);
    frame(0.9);
    EXPECT_EQ(runs, 0);
    frame(0.1);
    EXPECT_EQ(runs, 1);
}

}  // namespace
