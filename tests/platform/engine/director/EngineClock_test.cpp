// Background threads on the engine clock: deterministic under the virtual clock, stopped by the end.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "engine/director/EngineClock.h"
#include "support/FrameFixture.h"

namespace {

using namespace engine;

class EngineClockTest : public testutil::FrameFixture {
protected:
    static EngineClock& clock() { return EngineClock::instance(); }
};

TEST_F(EngineClockTest, SleepingThreadSettlesDeterministicallyUnderTheVirtualClock) {
    std::atomic<int> runs{0};
    std::atomic<bool> finished{false};
    clock().startThread("ticker", [&] {
        while (clock().sleepFor(0.1)) ++runs;
        finished = true;
    });
    frames(1.0, 60);
    EXPECT_EQ(runs.load(), 10);
    frames(0.5, 30);
    EXPECT_EQ(runs.load(), 15);
    // One long frame wakes the sleeper once; it then sleeps 0.1 s from that time.
    frame(1.0);
    EXPECT_EQ(runs.load(), 16);

    director().end();
    EXPECT_TRUE(finished.load());
    EXPECT_TRUE(clock().hasEnded());
    EXPECT_FALSE(clock().sleepFor(1.0));
}

TEST_F(EngineClockTest, ClockFollowsFramesEvenWhileTheLoopIsStopped) {
    const double start = clock().now();
    director().stopAnimation();
    frames(2.0, 8);
    EXPECT_NEAR(clock().now() - start, 2.0, 1e-9);
    EXPECT_NEAR(director().animationTime(), 0.0, 1e-12);
}

TEST_F(EngineClockTest, EndInterruptsALongSleep) {
    std::atomic<bool> woke{false};
    std::atomic<bool> result{true};
    clock().startThread("sleeper", [&] {
        result = clock().sleepFor(3600.0);
        woke = true;
    });
    frame(1.0);
    EXPECT_FALSE(woke.load());
    director().end();
    EXPECT_TRUE(woke.load());
    EXPECT_FALSE(result.load());
}

TEST_F(EngineClockTest, ThreadsFinishingOnTheWayLeaveTheSleepersToTheEnd) {
    std::atomic<int> shortRuns{0};
    std::atomic<int> ticks{0};
    std::atomic<bool> stopped{false};
    clock().startThread("long", [&] {
        while (clock().sleepFor(0.1)) ++ticks;
        stopped = true;
    });
    for (int i = 0; i < 50; ++i) {
        clock().startThread("short", [&] {
            if (clock().sleepFor(0.05)) ++shortRuns;
        });
        frames(0.1, 6);
    }
    EXPECT_EQ(shortRuns.load(), 50);
    EXPECT_EQ(ticks.load(), 50);
    EXPECT_FALSE(stopped.load());
    director().end();
    EXPECT_TRUE(stopped.load());
}

TEST_F(EngineClockTest, ThreadStartedAfterTheEndDoesNotRun) {
    director().end();
    std::atomic<bool> ran{false};
    clock().startThread("late", [&] { ran = true; });
    EXPECT_FALSE(ran.load());
}

// A process that exits without the engine's end (a crash path, a test that forgot it) still exits
// cleanly: the clock stops and joins its threads as it goes away instead of aborting.
TEST(EngineClockExitTest, ProcessExitWithoutTheEndStopsAndJoinsTheThreads) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EngineClock::instance().startThread("forgotten", [] {
                while (EngineClock::instance().sleepFor(1.0)) {
                }
            });
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
