// The quiz framework's rules that need no screen: the stars of a final score.
#include "activities/QuizFramework.h"

#include <gtest/gtest.h>

namespace {

struct StarCase {
    int score;
    int stars;
};

class StarRule : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarRule, GivesTheStarsOfTheFinalScore) {
    EXPECT_EQ(QuizFramework::starsFor(GetParam().score), GetParam().stars) << "score " << GetParam().score;
}

INSTANTIATE_TEST_SUITE_P(Scores, StarRule,
                         ::testing::Values(StarCase{0, 0}, StarCase{1, 1}, StarCase{29, 1}, StarCase{30, 2},
                                           StarCase{69, 2}, StarCase{70, 3}, StarCase{119, 3}, StarCase{120, 4},
                                           StarCase{149, 4}, StarCase{150, 5}, StarCase{300, 5}));

}  // namespace
