#pragma once
// The app's statics back to their start values, on top of the engine's reset, so app tests run in one
// process behave as they do one to a process.

#include <gtest/gtest.h>

namespace testutil {

// Every static of the app's toolkit, promotion and shell as a fresh process has it; the engine is left
// as it is (for fixtures that reset it themselves, as the harness does).
void resetAppStatics();
// resetEngine() and resetAppStatics().
void resetApp();

// resetApp() before and after each test.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace testutil
