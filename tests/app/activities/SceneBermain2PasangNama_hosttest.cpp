// Quiz game 2 as a child plays it: dragging pictures onto the silhouette (right, by a graze, wrong,
// beside it, a tap), what the score label and the pictures do after, one finger per drag, the
// silhouette tap, and Back.
#include "activities/SceneBermain2PasangNama.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TimedScreen.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using harness::Near;

// The play area starts 171 units into a 1366-unit window.
const engine::Vec2 kSilhouette(683, 501);
const engine::Vec2 kHome[3] = {{375, 206}, {683, 206}, {991, 206}};

class Game2Test : public harness::TimedScreenTest {
protected:
    void open() { openTimed(&SceneBermain2PasangNama::scene); }
    SceneBermain2PasangNama* game() const { return screenAs<SceneBermain2PasangNama>(); }
    engine::Node* picture(int slot) const { return game()->getChildByTag(slot); }
    engine::Node* silhouette() const { return game()->getChildByTag(SceneBermain2PasangNama::kSilhouetteTag); }
    std::string score() const { return game()->quiz.labelScore->getString(); }
    // Drags the picture of a slot by its centre so that its centre ends at to; the drop is at now().
    void dragPicture(int slot, engine::Vec2 to) { drag(centreOf(*picture(slot)), to, 0.25); }
    double since() const { return now() - t0; }
};

// Question 1: names 5, 10, 20, the first asked, in slot 0.
void scriptFirstQuestion(harness::ScreenTest& test) { test.scriptRand({5, 10, 20, 0}); }
// Question 2: names 50, 30, 40, 30 asked, in slot 1.
void scriptSecondQuestion(harness::ScreenTest& test) { test.scriptRand({30, 40, 50, 1}); }

// --- the drop table ---

enum class Drop { Right, Graze, Wrong, Beside, Tap };

struct DropCase {
    Drop drop;
    std::string scoreAfter;    // from 10
    bool onSilhouette;         // where the picture rests: on the silhouette, else at home
    bool takesDragsAt03;       // drags taken again 0.3 s after the drop
    bool nextQuestionAt07;     // a new silhouette 0.7 s after the drop
    bool nameAgainAt07;        // the name spoken again 0.7 s after the drop
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << "drop " << static_cast<int>(c.drop); }

std::string dropName(const ::testing::TestParamInfo<DropCase>& info) {
    const char* names[] = {"Right", "Graze", "Wrong", "Beside", "Tap"};
    return names[static_cast<int>(info.param.drop)];
}

class DropTable : public Game2Test, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTable, ScoresPlacesThePictureAndGoesOn) {
    const DropCase& c = GetParam();
    scriptFirstQuestion(*this);
    scriptSecondQuestion(*this);
    // Question 3: names 70, 80, 60, 60 asked, in slot 2.
    if (c.nextQuestionAt07) scriptRand({60, 70, 80, 2});
    open();
    until(1.6);
    // Question 1 answered right: the score is 10 when the case begins.
    dragPicture(0, kSilhouette);
    until(4.0);
    ASSERT_EQ(score(), "10");
    ASSERT_TRUE(game()->quiz.isAnswerReady);
    ASSERT_EQ(game()->quiz.question.answerPos, 1);

    const engine::Rect box = silhouette()->getBoundingBox();
    const float half = picture(1)->getBoundingBox().size.height / 2;
    int slot = 1;
    switch (c.drop) {
        case Drop::Right: dragPicture(1, kSilhouette); break;
        // Its top edge one unit into the silhouette's bottom edge.
        case Drop::Graze: dragPicture(1, engine::Vec2(kSilhouette.x, box.minY() - half + 1)); break;
        case Drop::Wrong: slot = 2; dragPicture(2, kSilhouette); break;
        // One unit short of touching it.
        case Drop::Beside: dragPicture(1, engine::Vec2(kSilhouette.x, box.minY() - half - 1)); break;
        case Drop::Tap: tapAt(centreOf(*picture(1))); break;
    }
    const double dropped = since();
    engine::Node* moved = picture(slot);
    const size_t voices = startsOf("sfx/ah").size();

    until(dropped + 0.25);
    EXPECT_FALSE(game()->quiz.isAnswerReady);
    until(dropped + 0.35);
    EXPECT_EQ(game()->quiz.isAnswerReady, c.takesDragsAt03);
    if (!c.nextQuestionAt07) {
        EXPECT_EQ(harness::ScreenTest::centreOf(*moved), kHome[slot]);
    }
    until(dropped + 0.55);
    EXPECT_EQ(score(), "10");
    until(dropped + 0.65);
    EXPECT_EQ(score(), c.scoreAfter);
    if (c.onSilhouette) {
        EXPECT_EQ(moved->getPosition(), kSilhouette);
        EXPECT_FLOAT_EQ(moved->getScale(), 0.7f);
        EXPECT_EQ(harness::imageNameOf(*silhouette()), "31.png");
    }
    until(dropped + 0.75);
    EXPECT_EQ(harness::imageNameOf(*silhouette()), c.nextQuestionAt07 ? "61.png" : "31.png");
    EXPECT_EQ(startsOf("sfx/ah").size() - voices, c.nameAgainAt07 ? 1u : 0u);
    if (c.nameAgainAt07) {
        EXPECT_THAT(startsOf("sfx/ah31.").back(), Near(dropped + 0.7));
    }
    if (c.nextQuestionAt07) {
        // The new question's name once its silhouette has come.
        until(dropped + 1.25);
        EXPECT_THAT(startsOf("sfx/ah61."), ElementsAre(Near(dropped + 1.2)));
    }
    EXPECT_EQ(startsOf("sfx/benar").size(), c.scoreAfter == "20" ? 2u : 1u);
    EXPECT_EQ(startsOf("sfx/voices_id/salah").size(), c.drop == Drop::Wrong ? 1u : 0u);
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Drops, DropTable,
                         ::testing::Values(DropCase{Drop::Right, "20", true, false, true, false},
                                           DropCase{Drop::Graze, "20", true, false, true, false},
                                           DropCase{Drop::Wrong, "8", false, true, false, true},
                                           DropCase{Drop::Beside, "10", false, true, false, false},
                                           DropCase{Drop::Tap, "10", false, true, false, false}),
                         dropName);

TEST_F(Game2Test, AQuestionShowsTheSilhouetteAndSpeaksTheNameWhenItHasCome) {
    scriptRand({5, 10, 20, 1});  // slots 20, 5, 10; 5 asked
    open();
    until(1.1);
    ASSERT_NE(silhouette(), nullptr);
    EXPECT_EQ(harness::imageNameOf(*silhouette()), "6.png");
    EXPECT_EQ(silhouette()->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(silhouette()->getPosition(), kSilhouette);
    const char* shown[] = {"21.png", "6.png", "11.png"};
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(harness::imageNameOf(*picture(slot)), shown[slot]);
    EXPECT_FALSE(game()->quiz.isAnswerReady);
    until(1.6);
    EXPECT_THAT(startsOf("sfx/ah"), ElementsAre(Near(1.5)));
    EXPECT_TRUE(game()->quiz.isAnswerReady);
    for (int slot = 0; slot < 3; ++slot) EXPECT_FLOAT_EQ(picture(slot)->getScale(), 0.5f);
    expectNoAssetErrors();
}

// --- one finger per drag ---

TEST_F(Game2Test, ASecondFingerNeitherPicksUpAnotherPictureNorDropsTheFirst) {
    scriptFirstQuestion(*this);
    scriptSecondQuestion(*this);
    open();
    until(1.6);
    touchBegan(0, kHome[0]);
    touchMoved(0, kHome[0] + engine::Vec2(0, 40));
    until(1.7);
    // The second finger takes picture 2 onto the silhouette and lets go.
    touchBegan(1, kHome[2]);
    touchMoved(1, kSilhouette);
    until(1.8);
    touchEnded(1, kSilhouette);
    until(2.0);
    EXPECT_EQ(picture(2)->getPosition(), kHome[2]);
    EXPECT_EQ(picture(0)->getPosition(), kHome[0] + engine::Vec2(0, 40));
    EXPECT_TRUE(game()->quiz.isAnswerReady);
    EXPECT_TRUE(game()->drag.isDragging);
    // The first finger still carries its picture and drops it: right.
    touchMoved(0, kSilhouette);
    EXPECT_EQ(picture(0)->getPosition(), kSilhouette);
    touchEnded(0, kSilhouette);
    until(3.0);
    EXPECT_EQ(score(), "10");
    EXPECT_EQ(startsOf("sfx/voices_id/salah").size(), 0u);
    expectNoAssetErrors();
}

TEST_F(Game2Test, APictureKeepsItsOffsetUnderTheFinger) {
    scriptFirstQuestion(*this);
    open();
    until(1.6);
    const engine::Vec2 grip = kHome[1] + engine::Vec2(30, -10);
    touchBegan(0, grip);
    touchMoved(0, grip + engine::Vec2(-100, 150));
    EXPECT_EQ(picture(1)->getPosition(), kHome[1] + engine::Vec2(-100, 150));
    touchEnded(0, grip + engine::Vec2(-100, 150));
    until(2.0);
    EXPECT_EQ(picture(1)->getPosition(), kHome[1]);
    expectNoAssetErrors();
}

// --- the silhouette ---

TEST_F(Game2Test, TappingTheSilhouetteSpeaksTheNameEachTimeAndBlinksIt) {
    scriptFirstQuestion(*this);
    open();
    until(2.0);
    tapAt(kSilhouette);
    until(2.1);
    tapAt(kSilhouette);
    until(2.25);
    EXPECT_LT(silhouette()->getOpacity(), 255);
    until(2.6);
    EXPECT_EQ(silhouette()->getOpacity(), 255);
    // Voices overlap: the earlier one is not stopped.
    EXPECT_THAT(startsOf("sfx/ah6."), ElementsAre(Near(1.5), Near(2.0), Near(2.1)));
    EXPECT_TRUE(wasPlayingAt("sfx/ah6.ogg", t0 + 2.15));
    EXPECT_THAT(startsOf("sfx/touch"), IsEmpty());
    EXPECT_EQ(score(), "0");
    expectNoAssetErrors();
}

TEST_F(Game2Test, NothingIsTakenBeforeTheNameIsSpoken) {
    scriptFirstQuestion(*this);
    open();
    until(1.2);
    drag(kHome[0], kSilhouette, 0.1);
    tapAt(kSilhouette);
    until(3.0);
    EXPECT_EQ(picture(0)->getPosition(), kHome[0]);
    EXPECT_EQ(score(), "0");
    EXPECT_THAT(startsOf("sfx/ah"), ElementsAre(Near(1.5)));
    expectNoAssetErrors();
}

// --- Back ---

TEST_F(Game2Test, BackShowsTheChoiceScreenAfterHalfASecond) {
    scriptFirstQuestion(*this);
    open();
    until(10);
    pressBack();
    until(12);
    const auto changes = scenesSinceOpening();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].screen, "ScenePilihBermain");
    EXPECT_THAT(changes[0].time - t0, Near(10.6));
    EXPECT_THAT(startsOf("sfx/touch"), ElementsAre(Near(10)));
    expectNoAssetErrors();
}

// --- what a person sees ---

TEST_F(Game2Test, MidQuestionShot) {
    scriptRand({0, 42, 98, 1});
    open();
    until(2.0);
    // A picture on its way to the silhouette.
    touchBegan(0, kHome[2]);
    touchMoved(0, kHome[2] + engine::Vec2(-120, 170));
    until(2.1);
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/game2-mid-question.png"));
    touchEnded(0, kHome[2] + engine::Vec2(-120, 170));
    expectNoAssetErrors();
}

}  // namespace
