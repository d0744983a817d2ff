// The background queue: jobs one after another off the main thread, their results on it in order, on
// the frame after they were queued under the virtual clock; a job sleeping on the engine clock holds
// the ones behind it; the engine's end drops what is left.

#include "engine/director/AsyncTaskQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/EngineClock.h"
#include "support/FrameFixture.h"

namespace {

using engine::AsyncTaskQueue;

class AsyncTaskQueueTest : public testutil::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        director().setMainThread(std::this_thread::get_id());
    }
    static AsyncTaskQueue& queue() { return AsyncTaskQueue::instance(); }
    // A job that notes where it ran and whose part notes where and in which order it ran.
    void enqueueNoted(const std::string& name) {
        queue().enqueue([this, name] {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                jobThreads_.push_back(std::this_thread::get_id());
            }
            return [this, name] {
                parts_.push_back(name);
                partOnMainThread_ = partOnMainThread_ && director().isMainThread();
            };
        });
    }

    std::mutex mutex_;
    std::vector<std::thread::id> jobThreads_;
    std::vector<std::string> parts_;  // main thread only
    bool partOnMainThread_ = true;
};

TEST_F(AsyncTaskQueueTest, JobsRunOffTheMainThreadAndTheirPartsOnItInOrderOnTheNextFrame) {
    for (const char* name : {"a", "b", "c"}) enqueueNoted(name);
    EXPECT_TRUE(parts_.empty()) << "nothing runs on the main thread before a frame";
    frame(1.0 / 60);
    EXPECT_EQ(parts_, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(partOnMainThread_);
    std::lock_guard<std::mutex> lock(mutex_);
    ASSERT_EQ(jobThreads_.size(), 3u);
    for (auto id : jobThreads_) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(queue().pending(), 0u);
}

TEST_F(AsyncTaskQueueTest, AJobSleepingOnTheEngineClockHoldsTheJobsBehindIt) {
    queue().enqueue([] {
        (void)engine::EngineClock::instance().sleepFor(0.5);
        return AsyncTaskQueue::MainThreadPart{};
    });
    enqueueNoted("after the sleep");
    frames(0.45, 27);
    EXPECT_TRUE(parts_.empty());
    EXPECT_EQ(queue().pending(), 2u);
    frames(0.1, 6);
    EXPECT_EQ(parts_, (std::vector<std::string>{"after the sleep"}));
    // A later job starts the thread again.
    enqueueNoted("later");
    frame(1.0 / 60);
    EXPECT_EQ(parts_, (std::vector<std::string>{"after the sleep", "later"}));
}

TEST_F(AsyncTaskQueueTest, TheEngineEndDropsQueuedJobsAndRefusesNewOnes) {
    std::atomic<int> ran{0};
    queue().enqueue([&ran] {
        ++ran;
        (void)engine::EngineClock::instance().sleepFor(10);
        return AsyncTaskQueue::MainThreadPart{};
    });
    queue().enqueue([&ran] {
        ++ran;
        return AsyncTaskQueue::MainThreadPart{};
    });
    frame(1.0 / 60);
    director().end();
    EXPECT_EQ(ran.load(), 1) << "the sleeper is woken by the end and the job behind it dropped";
    EXPECT_EQ(queue().pending(), 0u);
    EXPECT_FALSE(queue().enqueue([] { return AsyncTaskQueue::MainThreadPart{}; }));
}

}  // namespace
