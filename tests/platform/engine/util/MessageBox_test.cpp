/*
 * Checks that message boxes go to the installed handler and to the log, from one thread and from
 * many. Most cases install the collecting handler, show boxes, then compare the collected pairs
 * with the captured log lines.
 */
#include "engine/util/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/EngineReset.h"
#include "support/LogCapture.h"

namespace {

using Box = std::pair<std::string, std::string>;  // message, title

class MessageBoxTest : public testutil::EngineTest {
protected:
    std::vector<std::string> logged() const { return log_.linesTagged("MessageBox"); }
    // Installs a handler that keeps every box it is handed.
    void collect() {
        engine::setMessageBoxHandler([this](const std::string& m, const std::string& t) {
            // Boxes may be shown from several threads at once, so the list is guarded here and in
            // boxes(), which returns a copy made under the lock.
            std::lock_guard<std::mutex> lock(boxesMutex_);
            boxes_.emplace_back(m, t);
        });
    }
    std::vector<Box> boxes() {
        std::lock_guard<std::mutex> lock(boxesMutex_);
        return boxes_;
    }
    testutil::LogCapture log_;
    std::mutex boxesMutex_;
    std::vector<Box> boxes_;
};

TEST_F(MessageBoxTest, TheHandlerGetsEachBoxInCallOrderAndEachIsLogged) {
    collect();
    engine::showMessageBox("No connection", "Error");
    engine::showMessageBox("Try again later", "Notice");
    EXPECT_EQ(boxes(), (std::vector<Box>{{"No connection", "Error"}, {"Try again later", "Notice"}}));
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("No connection"), std::string::npos);
    EXPECT_NE(lines[0].find("Error"), std::string::npos);
}

TEST_F(MessageBoxTest, WithoutAHandlerABoxIsOnlyLogged) {
    collect();
    engine::showMessageBox("one", "T1");
    engine::setMessageBoxHandler(nullptr);
    engine::showMessageBox("two", "T2");
    EXPECT_EQ(boxes(), (std::vector<Box>{{"one", "T1"}}));
    // Both boxes are logged, though only the first reached a handler.
    EXPECT_EQ(logged().size(), 2u);
}

TEST_F(MessageBoxTest, AHandlerMayShowAnotherBoxAndReplaceItself) {
    std::vector<std::string> seen;
    // The handler calls back into the message box functions while it is running, so this would
    // hang if a non-recursive lock were held around the handler call. "outer" is recorded before
    // the nested call, hence the order outer, inner, last.
    engine::setMessageBoxHandler([&](const std::string& m, const std::string&) {
        seen.push_back(m);
        if (m == "outer") engine::showMessageBox("inner", "");
        if (m == "last") engine::setMessageBoxHandler(nullptr);
    });
    engine::showMessageBox("outer", "");
    engine::showMessageBox("last", "");
    engine::showMessageBox("unseen", "");
    EXPECT_EQ(seen, (std::vector<std::string>{"outer", "inner", "last"}));
}

TEST_F(MessageBoxTest, EveryBoxFromManyThreadsReachesTheHandler) {
    collect();
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Thread number and index make every message unique, "3:17" for example, so a
            // duplicate can be told from a genuine box.
            for (int i = 0; i < kPerThread; ++i) engine::showMessageBox(std::to_string(t) + ":" + std::to_string(i), "thread");
        });
    }
    // All threads must finish before the counts are read.
    for (auto& th : threads) th.join();

    const auto all = boxes();
    ASSERT_EQ(all.size(), static_cast<size_t>(kThreads * kPerThread));
    std::set<std::string> messages;
    for (const auto& b : all) messages.insert(b.first);
    // The set drops repeats, so equal sizes mean 1600 different messages.
    EXPECT_EQ(messages.size(), all.size()) << "none lost or doubled";
    EXPECT_EQ(logged().size(), all.size());
}

}  // namespace
