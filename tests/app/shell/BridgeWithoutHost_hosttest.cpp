// The bridge functions in a VM that has none of the host classes (an empty class path): every call is
// refused with one error line naming the class path, method and signature, and gives a neutral result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "BridgeTable.h"
#include "engine/base/Log.h"
#include "jni/VirtualMachine.h"

namespace {

class BridgeWithoutHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        // One VM per process: this test needs one of its own (ctest runs each test in a process).
        if (jni::virtualMachineRunning()) GTEST_SKIP() << "a VM with host classes already runs in this process";
        ASSERT_TRUE(jni::startVirtualMachine(""));
        sink = engine::addLogSink([this](const engine::LogRecord& r) {
            if (r.level != engine::LogLevel::Error) return;
            std::lock_guard<std::mutex> lock(mutex);
            errors.push_back(r.message);
        });
    }
    void TearDown() override {
        if (sink != 0) engine::removeLogSink(sink);
    }
    std::vector<std::string> takeErrors() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(errors, {});
    }
    std::mutex mutex;
    std::vector<std::string> errors;
    int sink = 0;
};

TEST_F(BridgeWithoutHostTest, EveryFunctionLogsOneErrorAndGivesTheNeutralResult) {
    for (const auto& row : bridgetest::bridgeRows()) {
        SCOPED_TRACE(row.function);
        EXPECT_EQ(row.call(), bridgetest::neutralFor(row.result));
        const auto lines = takeErrors();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], ::testing::HasSubstr(row.classPath));
        EXPECT_THAT(lines[0], ::testing::HasSubstr(row.method));
        EXPECT_THAT(lines[0], ::testing::HasSubstr(row.signature));
    }
}

}  // namespace
