// Quiz game 3 as a child plays it: which meanings and panel pictures a question shows for given draws
// (no wrong option ever reads like the asked name's meaning), right and wrong taps, the picture tap,
// meanings fitted into their panels, and Back.
#include "activities/SceneBermain3TebakArti.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TimedScreen.h"
#include "activities/AsmaTable.h"
#include "engine/scene/Label.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using harness::Near;

// The play area starts 171 units into a 1366-unit window.
const engine::Vec2 kPicture(683, 480);
const engine::Vec2 kPanel[3] = {{344, 181}, {683, 181}, {1022, 181}};

class Game3Test : public harness::TimedScreenTest {
protected:
    void open() { openTimed(&SceneBermain3TebakArti::scene); }
    SceneBermain3TebakArti* game() const { return screenAs<SceneBermain3TebakArti>(); }
    engine::Node* panel(int slot) const { return game()->getChildByTag(slot); }
    engine::Node* picture() const { return game()->getChildByTag(SceneBermain3TebakArti::kPictureTag); }
    engine::Label* meaning(int slot) const {
        return dynamic_cast<engine::Label*>(findNode(panel(slot), [](const engine::Node& n) {
            return dynamic_cast<const engine::Label*>(&n) != nullptr;
        }));
    }
    std::string score() const { return game()->quiz.labelScore->getString(); }
};

// --- what a question shows ---

struct QuestionCase {
    std::string name;
    int language;
    std::vector<int> draws;  // every value rand gives for the question, in order
    std::string picture;     // of the asked name
    std::vector<int> slots;  // the names (rows - 1) of the three panels
    std::vector<std::string> panels;
};

void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

class Questions : public Game3Test, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(Questions, ShowThePanelsAndMeaningsOfTheirDraws) {
    const QuestionCase& c = GetParam();
    GlobalVar::language = c.language;
    scriptRand(c.draws);
    open();
    until(1.6);
    EXPECT_EQ(scriptedDrawsLeft(), 0u);
    ASSERT_NE(picture(), nullptr);
    EXPECT_EQ(harness::imageNameOf(*picture()), c.picture);
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(panel(slot), nullptr);
        EXPECT_EQ(harness::imageNameOf(*panel(slot)), c.panels[static_cast<size_t>(slot)]) << "slot " << slot;
        ASSERT_NE(meaning(slot), nullptr);
        EXPECT_EQ(meaning(slot)->getString(),
                  AsmaTable::asmaArti(c.slots[static_cast<size_t>(slot)], AsmaTable::ARTI_CHOICE, c.language))
            << "slot " << slot;
    }
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Draws, Questions,
    ::testing::Values(
        QuestionCase{"Plain", 0, {3, 10, 20, 0, 0, 1, 2}, "4.png", {3, 10, 20},
                     {"SceneBermain3/PanelPilih1.png", "SceneBermain3/PanelPilih2.png", "SceneBermain3/PanelPilih3.png"}},
        // Names: b equal to a, c equal to a then to b; panels: p1 equal to p0, p2 equal to p1 then p0.
        QuestionCase{"Collisions", 0, {3, 3, 3, 28, 28, 52, 1, 4, 4, 2, 2, 4, 0}, "4.png", {52, 3, 28},
                     {"SceneBermain3/PanelPilih5.png", "SceneBermain3/PanelPilih3.png", "SceneBermain3/PanelPilih1.png"}},
        // Rows 23, 36 and 78 all mean "Yang Maha Tinggi": the twins of the asked row 23 are drawn again
        // (b: row 36, then row 4; c: row 78, then row 23 itself, then b's row 4, then row 29).
        QuestionCase{"TwinsInIndonesian", 0, {22, 35, 77, 3, 22, 3, 28, 0, 1, 1, 3, 3, 1, 4}, "23.png", {22, 3, 28},
                     {"SceneBermain3/PanelPilih2.png", "SceneBermain3/PanelPilih4.png", "SceneBermain3/PanelPilih5.png"}},
        // In English the three rows read differently, so the same first draws stand.
        QuestionCase{"SameRowsInEnglish", 1, {22, 35, 77, 0, 1, 1, 3, 3, 1, 4}, "23.png", {22, 35, 77},
                     {"SceneBermain3/PanelPilih2.png", "SceneBermain3/PanelPilih4.png", "SceneBermain3/PanelPilih5.png"}},
        // Rows 7 and 38 mean "Yang Maha Memelihara"; the asked name sits in slot 2.
        QuestionCase{"TwinPair", 0, {37, 6, 6, 1, 2, 2, 0, 1, 2}, "38.png", {1, 2, 37},
                     {"SceneBermain3/PanelPilih1.png", "SceneBermain3/PanelPilih2.png", "SceneBermain3/PanelPilih3.png"}}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

TEST_F(Game3Test, TheTwinsOfTheAskedMeaningAreNeverOffered) {
    // Every draw after the first tries a twin of "Yang Maha Tinggi" first.
    scriptRand({22, 35, 77, 35, 77, 4, 77, 35, 22, 5, 2});
    scriptRand({0, 1, 2});
    open();
    until(1.6);
    EXPECT_EQ(scriptedDrawsLeft(), 0u);
    int tinggi = 0;
    for (int slot = 0; slot < 3; ++slot) tinggi += meaning(slot)->getString() == "Yang Maha Tinggi";
    EXPECT_EQ(tinggi, 1);
    EXPECT_EQ(meaning(game()->quiz.question.answerPos)->getString(), "Yang Maha Tinggi");
    expectNoAssetErrors();
}

TEST_F(Game3Test, ThePictureUnfoldsWhileTheNameIsSpokenAndAnswersComeAfter) {
    scriptRand({3, 10, 20, 0, 0, 1, 2});
    open();
    until(1.05);
    EXPECT_LT(picture()->getScaleX(), 0.75f);
    EXPECT_FALSE(game()->quiz.isAnswerReady);
    until(1.5);
    EXPECT_THAT(startsOf("sfx/ah"), ElementsAre(Near(1.0)));
    EXPECT_FLOAT_EQ(picture()->getScaleX(), 0.75f);
    EXPECT_FLOAT_EQ(picture()->getScaleY(), 0.75f);
    EXPECT_TRUE(game()->quiz.isAnswerReady);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(panel(slot)->getPosition(), kPanel[slot]);
        EXPECT_FLOAT_EQ(panel(slot)->getScale(), 1.0f);
    }
    expectNoAssetErrors();
}

// --- answers ---

TEST_F(Game3Test, AWrongTapKeepsTheQuestionAndSpeaksTheNameAgainAfterItsFeedback) {
    scriptRand({3, 10, 20, 0, 0, 1, 2});  // 3 asked, in slot 0
    open();
    until(10.0);
    // At 10 the score is 10 from a right answer.
    tapAt(kPanel[0]);
    scriptRand({5, 6, 7, 0, 2, 3, 4});
    until(12.0);
    ASSERT_EQ(score(), "10");
    engine::Node* kept[3] = {panel(0), panel(1), panel(2)};
    const std::vector<double> before = startsOf("sfx/ah6.");
    tapAt(kPanel[2]);  // wrong
    EXPECT_FALSE(game()->quiz.isAnswerReady);
    until(12.75);
    EXPECT_EQ(score(), "10");
    until(12.85);
    EXPECT_EQ(score(), "8");
    until(13.05);
    EXPECT_FALSE(game()->quiz.isAnswerReady);
    until(13.15);
    EXPECT_TRUE(game()->quiz.isAnswerReady);
    std::vector<::testing::Matcher<double>> voices;
    for (double t : before) voices.push_back(Near(t));
    voices.push_back(Near(13.1));
    EXPECT_THAT(startsOf("sfx/ah6."), ElementsAreArray(voices));
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(panel(slot), kept[slot]);
    EXPECT_THAT(startsOf("sfx/voices_id/salah"), ElementsAre(Near(12.5)));
    EXPECT_THAT(startsOf("sfx/touch"), ElementsAre(Near(10.0), Near(12.0)));
    expectNoAssetErrors();
}

TEST_F(Game3Test, ARightTapScoresWhenThePointsArriveAndBringsTheNextQuestionAfter11Seconds) {
    scriptRand({3, 10, 20, 0, 0, 1, 2});
    scriptInts({3});
    open();
    until(2.0);
    tapAt(kPanel[0]);
    scriptRand({5, 6, 7, 1, 2, 3, 4});  // 5 asked, in slot 1
    until(2.75);
    EXPECT_EQ(score(), "0");
    until(2.85);
    EXPECT_EQ(score(), "10");
    until(3.2);
    EXPECT_THAT(startsOf("sfx/voices_id/true3"), ElementsAre(Near(2.0)));
    EXPECT_THAT(startsOf("sfx/benar"), ElementsAre(Near(2.5)));
    EXPECT_THAT(startsOf("sfx/ah6."), ElementsAre(Near(3.1)));
    EXPECT_EQ(harness::imageNameOf(*picture()), "6.png");
    EXPECT_EQ(game()->quiz.question.answerPos, 1);
    expectNoAssetErrors();
}

TEST_F(Game3Test, TappingThePictureSpeaksTheNameAgainOverTheFirstVoice) {
    scriptRand({3, 10, 20, 0, 0, 1, 2});
    open();
    until(1.5);
    tapAt(kPicture);
    until(1.6);
    tapAt(kPicture);
    until(2.2);
    EXPECT_THAT(startsOf("sfx/ah4."), ElementsAre(Near(1.0), Near(1.5), Near(1.6)));
    EXPECT_TRUE(wasPlayingAt("sfx/ah4.ogg", t0 + 1.55));
    EXPECT_EQ(picture()->getOpacity(), 255);
    EXPECT_THAT(startsOf("sfx/touch"), IsEmpty());
    EXPECT_TRUE(game()->quiz.isAnswerReady);
    expectNoAssetErrors();
}

// --- meanings in their panels ---

class FittedMeaning : public Game3Test, public ::testing::WithParamInterface<int> {};

TEST_P(FittedMeaning, EveryMeaningOfAQuestionIsDrawnInsideItsBox) {
    GlobalVar::language = GetParam();
    // Rows 10, 58 and 65: long texts of two lines in both languages.
    scriptRand({9, 57, 64, 0, 0, 1, 2});
    open();
    until(1.6);
    for (int slot = 0; slot < 3; ++slot) {
        engine::Label* label = meaning(slot);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getDimensions().width, 252);
        EXPECT_EQ(label->getDimensions().height, 75);
        EXPECT_LT(label->getRenderedFontSize(), 100);
        EXPECT_EQ(label->getStringNumLines(), 2);
        // The same text set freely at the size drawn takes no more room than the box.
        engine::TTFConfig config = label->getTTFConfig();
        config.fontSize = label->getRenderedFontSize();
        auto free = engine::Label::createWithTTF(config, label->getString());
        ASSERT_NE(free, nullptr);
        EXPECT_LE(free->getContentSize().width, 252 + 1) << label->getString();
        EXPECT_LE(free->getContentSize().height, 75 + 1) << label->getString();
        EXPECT_EQ(label->getOutlineSize(), 2);
        EXPECT_EQ(label->getPosition(), engine::Vec2(154, 65));
    }
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, FittedMeaning, ::testing::Values(0, 1));

// --- Back ---

TEST_F(Game3Test, BackShowsTheChoiceScreenAfterAThirdOfASecondAndLeavesNoBanner) {
    scriptRand({3, 10, 20, 0, 0, 1, 2});
    takeHostCalls();
    open();
    until(10);
    pressBack();
    until(12);
    const auto changes = scenesSinceOpening();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].screen, "ScenePilihBermain");
    EXPECT_THAT(changes[0].time - t0, Near(10.4));
    expectNoAssetErrors();
}

// --- what a person sees ---

class Game3Shot : public Game3Test, public ::testing::WithParamInterface<int> {};

TEST_P(Game3Shot, MidQuestion) {
    GlobalVar::language = GetParam();
    scriptRand({0, 42, 64, 1, 0, 3, 4});
    open();
    until(3.0);
    const std::string name = std::string("game3-mid-question-") + (GetParam() != 0 ? "en" : "id") + ".png";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + name));
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, Game3Shot, ::testing::Values(0, 1));

}  // namespace
