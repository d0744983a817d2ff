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
#include "support/AppReset.h"
#include "support/LogCapture.h"

namespace {

class BridgeWithoutHostTest : public testutil::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // One VM per process: this test needs one of its own (ctest runs each test in a process).
        if (jni::virtualMachineRunning()) GTEST_SKIP() << "a VM with host classes already runs in this process";
        ASSERT_TRUE(jni::startVirtualMachine(""));
        log.clear();
    }
    std::vector<std::string> takeErrors() {
        auto errors = log.errors();
        log.clear();
        return errors;
    }
    testutil::LogCapture log;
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
