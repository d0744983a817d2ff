/*
 * Sets, empties and removes one variable in turn, checking that each read sees the current state
 * and that unset reads the same as empty.
 */
#include "engine/util/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Environment, AVariableReadsAsItsValueAndAMissingOneAsEmpty) {
    ::setenv("AH_ENVIRONMENT_TEST", "http://127.0.0.1:8080", 1);
    EXPECT_EQ(engine::environmentValue("AH_ENVIRONMENT_TEST"), "http://127.0.0.1:8080");
    ::setenv("AH_ENVIRONMENT_TEST", "", 1);
    EXPECT_EQ(engine::environmentValue("AH_ENVIRONMENT_TEST"), "");
    ::unsetenv("AH_ENVIRONMENT_TEST");
    EXPECT_EQ(engine::environmentValue("AH_ENVIRONMENT_TEST"), "");
}

}  // namespace
