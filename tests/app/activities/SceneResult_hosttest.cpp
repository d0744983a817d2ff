// The result screen as the games leave it: the best score it stores and shows, the stars revealed one
// per second, the buttons after them, and where Menu, Replay and the back key lead.
#include "activities/SceneResult.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "TimedScreen.h"
#include "activities/QuizFramework.h"
#include "engine/scene/ParticleSystem.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using harness::kFrameSeconds;
using harness::Near;

constexpr double kFrame = kFrameSeconds;

class ResultTest : public harness::TimedScreenTest {
protected:
    // The hand-over a game of that number and score leaves.
    void open(int game, int score) {
        // The screen takes its game, score and stars from these globals, so they are set before it
        // opens. The stars are worked out from the score by the quiz code's own rule and so fit
        // it.
        GlobalVar::resultsGame = game;
        GlobalVar::resultsScore = score;
        GlobalVar::resultsStar = QuizFramework::starsFor(score);
        openTimed(&SceneResult::scene);
    }
    SceneResult* result() const { return screenAs<SceneResult>(); }
    size_t bursts() const {
        return findAll(screen(), [](const engine::Node& n) {
                   return dynamic_cast<const engine::ParticleSystem*>(&n) != nullptr;
               }).size();
    }
};

// --- best score ---

struct BestCase {
    int stored;  // -1: none stored
    int score;
    std::string best;
    int storedAfter;
};

void PrintTo(const BestCase& c, std::ostream* os) { *os << "stored " << c.stored << ", score " << c.score; }

class BestScore : public ResultTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestScore, StoresOnlyABetterScoreAndShowsTheBest) {
    const BestCase& c = GetParam();
    // With -1 nothing is written, so the screen meets a game that has no best score yet.
    if (c.stored >= 0) CustomVar::setHighscore(2, c.stored);
    open(2, c.score);
    EXPECT_EQ(result()->labelScore->getString(), std::to_string(c.score));
    EXPECT_EQ(result()->labelBest->getString(), c.best);
    EXPECT_EQ(CustomVar::getHighscore(2), c.storedAfter);
    expectNoAssetErrors();
}

// The rows are no best yet, a tie, one point better and a worse score. With 50 stored, a game of
// 10 shows 10 as its score, while 50 stays both the best shown and the one stored.
INSTANTIATE_TEST_SUITE_P(Rows, BestScore,
                         ::testing::Values(BestCase{-1, 0, "0", 0}, BestCase{120, 120, "120", 120},
                                           BestCase{120, 121, "121", 121}, BestCase{50, 10, "50", 50}));

// --- the stars ---

class StarTimeline : public ResultTest, public ::testing::WithParamInterface<int> {};

// Scores of 0 to 5 stars.
constexpr int kScoreOf[] = {0, 10, 40, 80, 130, 160};

TEST_P(StarTimeline, RevealsEachStarAtItsSecondThenTheButtons) {
    const int n = GetParam();
    open(1, kScoreOf[n]);
    // Stops at once if the star limits move away from the scores in kScoreOf, since the times
    // below rest on n.
    ASSERT_EQ(GlobalVar::resultsStar, n);
    // The last star comes at n seconds and the buttons start half a second later: 3.5 s for three
    // stars. With no stars they start at once.
    const double buttons = n == 0 ? 0.0 : n + 0.5;
    if (n > 0) {
        until(buttons - 0.05);
        EXPECT_FALSE(result()->buttonMenu->isVisible());
        EXPECT_FALSE(result()->buttonReplay->isVisible());
    }
    // Menu is full size 0.5 s after the buttons start and Replay 0.75 s after, so for three stars
    // Menu is done at 4.0 s while Replay still grows until 4.25 s. The two extra frames are slack
    // for the frame steps.
    until(buttons + 0.5 + 2 * kFrame);
    EXPECT_TRUE(isShown(*result()->buttonMenu));
    EXPECT_FLOAT_EQ(result()->buttonMenu->getScale(), 1.f);
    EXPECT_GT(result()->buttonReplay->getNumberOfRunningActions(), 0u);  // still growing
    until(buttons + 0.75 + 2 * kFrame);
    EXPECT_FLOAT_EQ(result()->buttonReplay->getScale(), 1.f);
    // Five stars take longest, 5.5 + 0.75 = 6.25 s, so by now the reveal is over for every n.
    until(6.5);

    if (n == 0) {
        EXPECT_THAT(startsOf("sfx/applause"), IsEmpty());
    } else {
        EXPECT_THAT(startsOf("sfx/applause"), ElementsAre(Near(0.0)));
    }
    for (int k = 1; k <= SceneResult::kStarCount; ++k) {
        // The dot closes the number, so star 1 cannot match a longer number that begins with 1.
        const auto starts = startsOf("sfx/starhit" + std::to_string(k) + ".");
        if (k <= n) {
            EXPECT_THAT(starts, ElementsAre(Near(k))) << "star " << k;
        } else {
            EXPECT_THAT(starts, IsEmpty()) << "star " << k;
        }
        EXPECT_FLOAT_EQ(result()->stars[static_cast<size_t>(k - 1)]->getScale(), k <= n ? 1.f : 0.f);
    }
    EXPECT_EQ(bursts(), static_cast<size_t>(n));
    expectNoAssetErrors();
}

// Range leaves out its end, so n runs from 0 to 5, the indexes of kScoreOf.
INSTANTIATE_TEST_SUITE_P(Stars, StarTimeline, ::testing::Range(0, 6));

// --- leaving ---

struct LeaveCase {
    int game;
    bool replay;
    std::string screen;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << "game " << c.game << (c.replay ? ", Replay" : ", Menu"); }

class Leaving : public ResultTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, MenuOpensTheChoiceScreenAndReplayTheSameGameOnce) {
    const LeaveCase& c = GetParam();
    open(c.game, 0);
    // A score of 0 has no stars, so both buttons are full size from about 0.75 s and can be tapped
    // here.
    until(1.0);
    const char* button = c.replay ? "SceneResult/ButtonReplay.png" : "SceneResult/ButtonMenu.png";
    ASSERT_TRUE(tap(button));
    // This second tap and the back key follow straight after the first tap; neither may open
    // another screen or play another touch sound.
    tapAt(centreOf(*findButton(button)));
    pressBack();
    until(1.5);
    const auto changes = scenesSinceOpening();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].screen, c.screen);
    EXPECT_EQ(changes[0].transition, "TransitionFade");
    EXPECT_FLOAT_EQ(static_cast<float>(changes[0].duration), SceneResult::kFadeSeconds);
    EXPECT_THAT(startsOf("sfx/touch"), ElementsAre(Near(1.0)));
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Leaving,
    ::testing::Values(LeaveCase{1, false, "ScenePilihBermain"}, LeaveCase{2, false, "ScenePilihBermain"},
                      LeaveCase{3, false, "ScenePilihBermain"}, LeaveCase{4, false, "ScenePilihBermain"},
                      LeaveCase{1, true, "SceneBermain1TebakNama"}, LeaveCase{2, true, "SceneBermain2PasangNama"},
                      LeaveCase{3, true, "SceneBermain3TebakArti"}, LeaveCase{4, true, "SceneBermain4PasangArti"}));

TEST_F(ResultTest, TheBackKeyDuringTheRevealReplaysAtOnceAndEndsTheStars) {
    open(3, 160);
    // Stars 1 and 2 have shown by now, and 3, 4 and 5 are still to come.
    until(2.5);
    pressBack();
    until(3.0);
    // The second press is the game's own Back.
    pressBack();
    // Past the 5 s at which the last star would have sounded, so a reveal that outlived its screen
    // would be heard.
    until(7.0);
    const auto changes = scenesSinceOpening();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].screen, "SceneBermain3TebakArti");
    EXPECT_THAT(changes[0].time - t0, Near(2.5 + kFrame));
    EXPECT_EQ(changes[1].screen, "ScenePilihBermain");
    for (int k = 3; k <= 5; ++k) EXPECT_THAT(startsOf("sfx/starhit" + std::to_string(k) + "."), IsEmpty());
    EXPECT_THAT(startsOf("sfx/touch"), ElementsAre(Near(2.5), Near(3.0)));
    expectNoAssetErrors();
}

TEST_F(ResultTest, ShowsTheBadgeOfTheGameJustPlayedOnly) {
    GlobalVar::language = GlobalVar::ENGLISH;
    open(2, 40);
    EXPECT_NE(findByFrame("internal/ButtonBermainPasangNama_EN.png"), nullptr);
    // The other games' badges are looked for in both languages, so a stray one is found whichever
    // variant it uses.
    for (const char* other : {"TebakNama", "TebakArti", "PasangArti"}) {
        for (const char* variant : {"_EN.png", "_IN.png"})
            EXPECT_EQ(findByFrame(std::string("internal/ButtonBermain") + other + variant), nullptr) << other;
    }
    EXPECT_NE(findByFrame("SceneResult/PanelScore_EN.png"), nullptr);
    EXPECT_NE(findByFrame("SceneResult/TextHasilBermain_EN.png"), nullptr);
    expectNoAssetErrors();
}

// --- what a person sees ---

class ResultShot : public ResultTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResultShot, ThreeStarsAfterTheReveal) {
    GlobalVar::language = GetParam();
    open(1, 80);
    // For three stars the buttons start at 3.5 s and are full size by about 4.25 s, so the picture
    // shows the screen at rest.
    until(5.0);
    const std::string name = std::string("result-three-stars-") + (GetParam() != 0 ? "en" : "id") + ".png";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + name));
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, ResultShot, ::testing::Values(0, 1));

}  // namespace
