#pragma once
// Every engine singleton and setting back to how a fresh process has it, so tests run in one process
// (a whole binary without ctest) behave as they do one to a process.

#include <gtest/gtest.h>

namespace testutil {

// Ends the engine's threads and audio, empties the caches, forgets the folders, hooks, scripted
// draws, fixed time, message box handler and application settings; the log goes quiet on stderr.
void resetEngine();

// resetEngine() before and after each test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace testutil
