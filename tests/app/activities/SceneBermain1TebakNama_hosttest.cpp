// Quiz game 1 as a child plays it: the clock, the questions, right and wrong answers, the replay
// button, and the two roads out (time-out and Back) with the race between them.
#include "activities/SceneBermain1TebakNama.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "TimedScreen.h"
#include "activities/SceneResult.h"
#include "engine/storage/UserDefault.h"
#include "screens/ScenePilihBermain.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using harness::kFrameSeconds;
using harness::Near;

const std::string kAddText = "FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V ";
const std::string kAddInt = "FirebaseWrapper.addParameter(Ljava/lang/String;I)V ";
const std::string kLog = "FirebaseWrapper.logEvent(Ljava/lang/String;)V ";

struct Change {
    std::string text;
    double at;  // seconds after the game opened
};

void PrintTo(const Change& c, std::ostream* os) { *os << '"' << c.text << "\" at " << c.at; }

class Game1Test : public harness::TimedScreenTest {
protected:
    void open() { openTimed(&SceneBermain1TebakNama::scene); }
    SceneBermain1TebakNama* game() const { return screenAs<SceneBermain1TebakNama>(); }
    // Notes each change of the clock and score labels.
    void onFrame() override { note(); }
    void note() {
        auto* g = game();
        if (g == nullptr) return;
        const double t = now() - t0;
        if (timer.empty() || timer.back().text != g->quiz.labelTimer->getString())
            timer.push_back({g->quiz.labelTimer->getString(), t});
        if (score.empty() || score.back().text != g->quiz.labelScore->getString())
            score.push_back({g->quiz.labelScore->getString(), t});
    }
    engine::Vec2 slot(int i) const { return centreOf(*game()->getChildByTag(i)); }
    void tapSlot(int i) { tapAt(slot(i)); }
    static int playCount() { return engine::UserDefault::instance().getIntegerForKey("JmlBermain1", 0); }

    std::vector<Change> timer;
    std::vector<Change> score;
};

// Within the frame an action or schedule ends in.
MATCHER_P2(At, text, seconds, "") { return arg.text == text && std::abs(arg.at - seconds) < kFrameSeconds + 1e-6; }

// --- the generator ---

struct DrawCase {
    int previous;
    std::vector<int> draws;  // every value rand gives, in order
    std::vector<int> slots;
    int answerPos;
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << "previous " << c.previous << ", draws";
    for (int d : c.draws) *os << ' ' << d;
}

class QuestionGenerator : public harness::ScreenTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(QuestionGenerator, TakesItsDrawsInOrderAndKeepsTheAskedNameInItsSlot) {
    const DrawCase& c = GetParam();
    scriptRand(c.draws);
    const QuizFramework::Question q = QuizFramework::drawQuestion(c.previous);
    EXPECT_THAT(q.slots, ElementsAreArray(c.slots));
    EXPECT_EQ(q.answerPos, c.answerPos);
    EXPECT_NE(q.asked(), c.previous);
    // Every draw scripted was taken, and no more (one more would have come unscripted).
    EXPECT_EQ(scriptedDrawsLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, QuestionGenerator,
    ::testing::Values(
        // Slots (a, b, c), (c, a, b), (b, c, a) by answerPos.
        DrawCase{-1, {5, 10, 20, 0}, {5, 10, 20}, 0}, DrawCase{-1, {5, 10, 20, 1}, {20, 5, 10}, 1},
        DrawCase{-1, {5, 10, 20, 2}, {10, 20, 5}, 2},
        // Values are taken modulo 99 and modulo 3; RAND_MAX is 1 and 1.
        DrawCase{-1, {104, 10, 20, 3}, {5, 10, 20}, 0}, DrawCase{-1, {2147483647, 0, 2, 2147483647}, {2, 1, 0}, 1},
        // The previous name is drawn again until another comes (after b and c were drawn).
        DrawCase{5, {5, 10, 20, 5, 7, 0}, {7, 10, 20}, 0},
        // b equal to a, c equal to a then to b: each drawn again.
        DrawCase{-1, {8, 8, 20, 8, 30, 1}, {20, 8, 30}, 1}, DrawCase{-1, {8, 9, 8, 9, 40, 2}, {9, 40, 8}, 2},
        // a redrawn onto b's value: b follows.
        DrawCase{3, {3, 4, 9, 4, 11, 0}, {4, 11, 9}, 0},
        // The previous name may stand among the other two.
        DrawCase{5, {6, 5, 7, 0}, {6, 5, 7}, 0}));

// --- a whole game ---

TEST_F(Game1Test, AWholeGameRunsItsClockScoresAnswersAndEndsOnTheResultScreenOnce) {
    takeHostCalls();
    // Question 1: names 5, 10, 20, asked in slot 0.
    scriptRand({5, 10, 20, 0});
    open();
    until(2.0);
    tapSlot(1);  // wrong at score 0
    until(2.5);
    EXPECT_NE(findByFrame("PoinMinus2.png"), nullptr);
    EXPECT_NE(findByFrame("Salah.png"), nullptr);
    until(3.5);
    // Question 2 comes 1.1 s after this right answer: a is 5, asked just before, so drawn again.
    scriptInts({2});
    scriptRand({5, 30, 40, 50, 2});  // slots 30, 40, 50; 50 asked
    tapSlot(0);
    note();
    until(6.0);
    tapSlot(0);  // wrong
    until(7.5);
    scriptInts({4});
    scriptRand({1, 2, 3, 1});
    tapSlot(2);
    note();
    until(152);

    std::vector<Change> clock;
    for (int left = 149; left >= 0; --left) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
        clock.push_back({text, 150.0 - left});
    }
    ASSERT_EQ(timer.size(), clock.size() + 1);
    EXPECT_EQ(timer.front().text, "");
    for (size_t i = 0; i < clock.size(); ++i) EXPECT_THAT(timer[i + 1], At(clock[i].text, clock[i].at));

    ASSERT_FALSE(score.empty());
    EXPECT_EQ(score.front().text, "0");
    EXPECT_THAT(std::vector<Change>(score.begin() + 1, score.end()),
                ElementsAre(At("10", 3.5), At("8", 6.8), At("18", 7.5)));
    EXPECT_THAT(startsOf("sfx/ah"), ElementsAre(Near(1.2), Near(4.8), Near(8.8)));
    EXPECT_THAT(startsOf("sfx/ah6."), ElementsAre(Near(1.2)));
    EXPECT_THAT(startsOf("sfx/ah51."), ElementsAre(Near(4.8)));
    EXPECT_THAT(startsOf("sfx/ah2."), ElementsAre(Near(8.8)));
    EXPECT_THAT(startsOf("sfx/voices_id/true2"), ElementsAre(Near(3.5)));
    EXPECT_THAT(startsOf("sfx/voices_id/true4"), ElementsAre(Near(7.5)));
    EXPECT_THAT(startsOf("sfx/benar"), ElementsAre(Near(4.0), Near(8.0)));
    EXPECT_THAT(startsOf("sfx/voices_id/salah"), ElementsAre(Near(2.5), Near(6.5)));
    std::vector<::testing::Matcher<double>> lastSeconds;
    for (int t = 141; t <= 150; ++t) lastSeconds.push_back(Near(t));
    EXPECT_THAT(startsOf("sfx/lastTime"), ElementsAreArray(lastSeconds));
    // The last one is cut at once by the closing.
    const harness::SoundRecord* last = nullptr;
    for (const auto& s : sounds())
        if (s.name.find("sfx/lastTime") != std::string::npos) last = &s;
    ASSERT_NE(last, nullptr);
    EXPECT_DOUBLE_EQ(last->endedAt, last->startedAt);
    EXPECT_THAT(startsOf("sfx/voices_id/timering"), ElementsAre(Near(150.1)));

    const auto changes = scenesSinceOpening();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].screen, "SceneResult");
    EXPECT_EQ(changes[0].transition, "TransitionFade");
    EXPECT_FLOAT_EQ(static_cast<float>(changes[0].duration), 0.15f);
    EXPECT_THAT(changes[0].time - t0, Near(150.1));

    EXPECT_EQ(GlobalVar::resultsGame, 1);
    EXPECT_EQ(GlobalVar::resultsScore, 18);
    EXPECT_EQ(GlobalVar::resultsStar, 1);
    EXPECT_EQ(playCount(), 1);
    EXPECT_EQ(engine::UserDefault::instance().getIntegerForKey("AvgBermain1", -1), 18);
    ASSERT_NE(screenAs<SceneResult>(), nullptr);
    EXPECT_EQ(screenAs<SceneResult>()->labelScore->getString(), "18");

    EXPECT_THAT(takeHostCallsTo("FirebaseWrapper"),
                ElementsAre(kAddText + "item_category screen", kLog + "scene_bermain_1_tebak_nama",
                            kAddText + "item_category game", kAddText + "item_name first_play",
                            kLog + "scene_bermain_1_tebak_nama", kAddText + "item_category game",
                            kAddText + "item_name first_done", kLog + "scene_bermain_1_tebak_nama",
                            kAddInt + "xp_count 0", kAddText + "item_category screen",
                            kLog + "scene_result_1_tebak_nama"));
    expectNoAssetErrors();
}

TEST_F(Game1Test, TheReplayButtonSpeaksTheNameAgainAndATapBesideThePanelsDoesNothing) {
    scriptRand({5, 10, 20, 0});
    open();
    until(1.3);
    ASSERT_TRUE(tap(GlobalVar::byLanguage("SceneBermain1/EN_ButtonUlangiSuara.png", "SceneBermain1/ButtonUlangiSuara.png")));
    until(1.6);
    tapAt(100, 600);
    until(2.0);
    EXPECT_THAT(startsOf("sfx/ah6."), ElementsAre(Near(1.2), Near(1.3)));
    // The first voice was stopped by the second.
    EXPECT_THAT(sounds()[1].endedAt - t0, Near(1.3));
    EXPECT_TRUE(startsOf("sfx/touch").empty());
    EXPECT_TRUE(game()->quiz.isAnswerReady);
    expectNoAssetErrors();
}

TEST_F(Game1Test, FeedbackThatWouldComeAfterTheTimeOutNeverActs) {
    scriptRand({5, 10, 20, 0});
    open();
    until(3.0);
    scriptInts({1});
    scriptRand({1, 2, 3, 0});  // question 2 at 4.1 s: 1 asked in slot 0
    tapSlot(0);
    until(149.7);
    tapSlot(1);  // wrong: its mark and points would act at 150.2 s and 150.5 s
    until(151);
    EXPECT_EQ(startsOf("sfx/voices_id/salah").size(), 0u);
    EXPECT_EQ(GlobalVar::resultsScore, 8);
    // The points never reached the label.
    ASSERT_NE(screenAs<SceneResult>(), nullptr);
    EXPECT_EQ(scenesSinceOpening().size(), 1u);
    expectNoAssetErrors();
}

TEST_F(Game1Test, TheNextQuestionOfARightAnswerJustBeforeTheTimeOutIsNeverDealt) {
    scriptRand({5, 10, 20, 0});
    open();
    until(149.3);
    scriptInts({3});
    tapSlot(0);  // right: its next question would come at 150.4 s
    until(151);
    EXPECT_EQ(GlobalVar::resultsScore, 10);
    EXPECT_THAT(startsOf("sfx/ah"), ElementsAre(Near(1.2)));
    EXPECT_EQ(startsOf("sfx/benar").size(), 1u);
    expectNoAssetErrors();
}

// --- Back, and its race with the time-out ---

struct RaceCase {
    double pressAt;
    double releaseAt;  // the touch on Back ends here; equal to pressAt for a tap
    std::string screen;
    int reports;
};

void PrintTo(const RaceCase& c, std::ostream* os) {
    *os << "Back pressed at " << c.pressAt << " s, released at " << c.releaseAt << " s";
}

// "Back149_62", "Held149_9To150_3".
std::string raceName(const ::testing::TestParamInfo<RaceCase>& info) {
    auto seconds = [](double t) {
        std::string text = std::to_string(t);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        std::replace(text.begin(), text.end(), '.', '_');
        return text;
    };
    const RaceCase& c = info.param;
    if (c.releaseAt == c.pressAt) return "Back" + seconds(c.pressAt);
    return "Held" + seconds(c.pressAt) + "To" + seconds(c.releaseAt);
}

class BackRace : public Game1Test, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(BackRace, ClosesOnceOnTheRoadThatReachesTheClosingFirst) {
    const RaceCase& c = GetParam();
    scriptRand({5, 10, 20, 0});
    open();
    until(c.pressAt);
    const engine::Vec2 back = centreOf(*findButton("ButtonBack.png"));
    touchBegan(7, back);
    until(c.releaseAt);
    touchEnded(7, back);
    until(std::max(c.releaseAt, 150.0) + 1.0);
    const auto changes = scenesSinceOpening();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].screen, c.screen);
    EXPECT_EQ(playCount(), c.reports);
    EXPECT_EQ(GlobalVar::resultsGame, c.reports == 1 ? 1 : 0);
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Rows, BackRace,
                         ::testing::Values(RaceCase{100, 100, "ScenePilihBermain", 0},
                                           RaceCase{149.38, 149.38, "ScenePilihBermain", 0},
                                           RaceCase{149.45, 149.45, "ScenePilihBermain", 0},
                                           RaceCase{149.62, 149.62, "SceneResult", 1},
                                           RaceCase{149.9, 149.9, "SceneResult", 1},
                                           RaceCase{149.9, 150.3, "SceneResult", 1}),
                         raceName);

TEST_F(Game1Test, BackShowsTheChoiceScreenAfterItsDelayAndThenIgnoresTheBackKeyAndButtons) {
    scriptRand({5, 10, 20, 0});
    open();
    until(20);
    pressBack();
    until(20.2);
    pressBack();
    tapAt(centreOf(*findButton("ButtonBack.png")));
    tapAt(centreOf(*findButton("SceneBermain1/ButtonUlangiSuara.png")));
    until(22);
    EXPECT_THAT(startsOf("sfx/touch"), ElementsAre(Near(20)));
    const auto changes = scenesSinceOpening();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].screen, "ScenePilihBermain");
    EXPECT_EQ(changes[0].transition, "TransitionFade");
    EXPECT_FLOAT_EQ(static_cast<float>(changes[0].duration), 0.15f);
    EXPECT_THAT(changes[0].time - t0, Near(20.6));
    EXPECT_EQ(playCount(), 0);
    EXPECT_EQ(engine::UserDefault::instance().getIntegerForKey("AvgBermain1", -1), -1);
    expectNoAssetErrors();
}

// --- what the next game reports of this one ---

TEST_F(Game1Test, XpCountIsTheStarsOfTheGameBeforeZeroForTheFirst) {
    takeHostCalls();
    // Seven right answers: 70 points, three stars.
    for (int k = 1; k <= 8; ++k) scriptRand({k, k + 10, k + 20, 0});
    scriptInts({1, 1, 1, 1, 1, 1, 1});
    open();
    double ready = 1.5;
    for (int k = 1; k <= 7; ++k) {
        until(ready);
        tapSlot(0);
        ready += 1.6;
    }
    until(150.5);
    EXPECT_EQ(GlobalVar::resultsStar, 3);
    auto first = takeHostCallsTo("FirebaseWrapper");
    EXPECT_EQ(std::count(first.begin(), first.end(), kAddInt + "xp_count 0"), 1);

    // Replay from the result screen; this game scores nothing.
    scriptRand({5, 10, 20, 0});
    pressBack();
    frame();
    ASSERT_NE(game(), nullptr);
    t0 = scenes().back().time;
    until(151);
    auto second = takeHostCallsTo("FirebaseWrapper");
    EXPECT_EQ(std::count(second.begin(), second.end(), kAddInt + "xp_count 3"), 1);
    EXPECT_EQ(GlobalVar::resultsStar, 0);
    EXPECT_EQ(playCount(), 2);
    expectNoAssetErrors();
}

// --- what a person sees ---

class Game1Shot : public Game1Test, public ::testing::WithParamInterface<int> {};

TEST_P(Game1Shot, MidQuestion) {
    GlobalVar::language = GetParam();
    scriptRand({0, 42, 98, 1});
    open();
    until(12.0);
    const std::string name = std::string("game1-mid-question-") + (GetParam() != 0 ? "en" : "id") + ".png";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + name));
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, Game1Shot, ::testing::Values(0, 1));

}  // namespace
