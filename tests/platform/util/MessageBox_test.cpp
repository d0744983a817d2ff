/*
 * Checks that message boxes shown by the engine are recorded in call order, logged, and passed to
 * a handler when one is set. The record list, the handler and the log sinks are global, so the
 * fixture clears them around each test and collects the matching log lines itself. The tests cover
 * plain calls, setting and removing the handler, a handler that shows a box of its own, and calls
 * from many threads at once.
 */
#include "engine/util/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::clearRecordedMessageBoxes();
        engine::setMessageBoxHandler(nullptr);
        sinkId_ = engine::addLogSink([this](const engine::LogRecord& r) {
            std::lock_guard<std::mutex> lock(logMutex_);  // sinks run on the thread that logs
            if (r.tag == "MessageBox") logged_.push_back(r.message);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be gone before the fixture is destroyed.
        engine::removeLogSink(sinkId_);
        engine::setMessageBoxHandler(nullptr);
        engine::clearRecordedMessageBoxes();
        engine::setLogToStderr(true);
    }
    int sinkId_ = 0;
    std::mutex logMutex_;
    std::vector<std::string> logged_;
};

TEST_F(MessageBoxTest, RecordsInCallOrderAndLogs) {
    engine::showMessageBox("No connection", "Error");
    engine::showMessageBox("Try again later", "Notice");

    auto boxes = engine::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].message, "No connection");
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[1].message, "Try again later");
    EXPECT_EQ(boxes[1].title, "Notice");

    ASSERT_EQ(logged_.size(), 2u);
    EXPECT_NE(logged_[0].find("No connection"), std::string::npos);
    EXPECT_NE(logged_[0].find("Error"), std::string::npos);

    engine::clearRecordedMessageBoxes();
    EXPECT_TRUE(engine::recordedMessageBoxes().empty());
}

TEST_F(MessageBoxTest, HandlerGetsEachBoxUntilRemoved) {
    std::vector<std::pair<std::string, std::string>> handled;
    engine::setMessageBoxHandler([&](const std::string& m, const std::string& t) { handled.emplace_back(m, t); });
    engine::showMessageBox("one", "T1");
    engine::setMessageBoxHandler(nullptr);
    engine::showMessageBox("two", "T2");

    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], (std::pair<std::string, std::string>{"one", "T1"}));
    EXPECT_EQ(engine::recordedMessageBoxes().size(), 2u) << "recorded with or without a handler";
}

TEST_F(MessageBoxTest, HandlerMayShowAnotherBoxAndReadTheList) {
    size_t seenInside = 0;
    engine::setMessageBoxHandler([&](const std::string& m, const std::string&) {
        // The outer box is recorded before its handler runs, so the first read gives 1. The nested
        // call for "inner" then reads 2, the value left at the end. The test on "outer" stops the
        // handler from calling itself forever.
        seenInside = engine::recordedMessageBoxes().size();
        if (m == "outer") engine::showMessageBox("inner", "");
    });
    engine::showMessageBox("outer", "");
    EXPECT_EQ(seenInside, 2u);
    EXPECT_EQ(engine::recordedMessageBoxes().size(), 2u);
}

TEST_F(MessageBoxTest, RecordsEveryBoxFromManyThreads) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Each message is a distinct "thread:index" pair, 8 * 200 = 1600 in all, so a doubled
            // box would make the set smaller than the list.
            for (int i = 0; i < kPerThread; ++i) engine::showMessageBox(std::to_string(t) + ":" + std::to_string(i), "thread");
        });
    }
    for (auto& th : threads) th.join();

    auto boxes = engine::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), static_cast<size_t>(kThreads * kPerThread));
    std::set<std::string> messages;
    for (const auto& b : boxes) messages.insert(b.message);
    EXPECT_EQ(messages.size(), boxes.size()) << "none lost or doubled";
    std::lock_guard<std::mutex> lock(logMutex_);
    EXPECT_EQ(logged_.size(), boxes.size());
}

}  // namespace
