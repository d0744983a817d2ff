// Every quiz game played to its time-out ends on the result screen with its own number and badge, and
// reports its own result name.
#include "activities/QuizGames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "TimedScreen.h"
#include "activities/SceneResult.h"
#include "engine/storage/UserDefault.h"
#include "toolkit/GlobalVar.h"

namespace {

using harness::Near;

// One row per quiz, keyed by its number. The number picks the scene to open and must come back as
// the number on the result screen.
struct TimeOutCase {
    int number;
    std::string game;   // the screen's class
    std::string badge;  // the result screen's picture of the game
    std::string resultName;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is printed by its class
// name.
void PrintTo(const TimeOutCase& c, std::ostream* os) { *os << c.game; }

class TimeOut : public harness::TimedScreenTest, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(TimeOut, EndsOnTheResultScreenWithTheGamesNumberAndBadge) {
    const TimeOutCase& c = GetParam();
    // Drops host calls recorded before the screen opens, so the log event counted at the end can
    // only come from this run.
    takeHostCalls();
    openTimed(QuizGames::find(c.number)->scene);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(harness::shortTypeName(*screen()), c.game);
    // Nothing is tapped. The change is expected at 150.1 s, so 151 leaves time for a second,
    // unwanted change to show up as well.
    until(151);

    const auto changes = scenesSinceOpening();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].screen, "SceneResult");
    EXPECT_THAT(changes[0].time - t0, Near(150.1));
    EXPECT_EQ(GlobalVar::resultsGame, c.number);
    // A game left untouched scores 0, and a score of 0 earns no star.
    EXPECT_EQ(GlobalVar::resultsScore, 0);
    EXPECT_EQ(GlobalVar::resultsStar, 0);
    // The play counter's key ends in the game's number, as in "JmlBermain1". It reads 0 when
    // absent, so 1 means that this run wrote it once.
    const std::string plays = "JmlBermain" + std::to_string(c.number);
    EXPECT_EQ(engine::UserDefault::instance().getIntegerForKey(plays.c_str(), 0), 1);
    auto* result = screenAs<SceneResult>();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->badge, nullptr);
    EXPECT_EQ(harness::imageNameOf(*result->badge), c.badge);
    EXPECT_EQ(result->labelScore->getString(), "0");
    const auto calls = takeHostCallsTo("FirebaseWrapper");
    // The whole recorded call is compared, so an event sent twice or under another game's name
    // fails.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "FirebaseWrapper.logEvent(Ljava/lang/String;)V " + c.resultName), 1);
    expectNoAssetErrors();
}

// The generator uses the class as the test's name, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Games, TimeOut,
    ::testing::Values(
        TimeOutCase{1, "SceneBermain1TebakNama", "internal/ButtonBermainTebakNama_IN.png", "scene_result_1_tebak_nama"},
        TimeOutCase{2, "SceneBermain2PasangNama", "internal/ButtonBermainPasangNama_IN.png",
                    "scene_result_2_pasang_nama"},
        TimeOutCase{3, "SceneBermain3TebakArti", "internal/ButtonBermainTebakArti_IN.png", "scene_result_3_tebak_arti"},
        TimeOutCase{4, "SceneBermain4PasangArti", "internal/ButtonBermainPasangArti_IN.png",
                    "scene_result_4_pasang_arti"}),
    [](const ::testing::TestParamInfo<TimeOutCase>& info) { return info.param.game; });

}  // namespace
