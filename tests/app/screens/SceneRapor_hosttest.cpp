// The usage report: the best score and the stored average of each game on a sheet that slides in
// and out, the banner and the ribbon, and the way back to the parents' area.
#include "screens/SceneRapor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "AppHarness.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "screens/SceneKhususOrangTua.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::Contains;

// Left edge of the play area in the window; the label columns below are measured from it.
constexpr float rx = 171;

class ReportTest : public harness::AppScreenTest {
protected:
    // Sets the language in the store and in the live variable before building. It returns without
    // waiting, so the sheet may still be sliding; a test that needs it at rest advances 0.6 s
    // itself.
    SceneRapor* open(int language = 0) {
        engine::UserDefault::instance().setIntegerForKey("USER_LANG", language);
        GlobalVar::language = language;
        openScreen(&SceneRapor::scene);
        return screenAs<SceneRapor>();
    }
    static std::string text(engine::Label* label) { return label ? label->getString() : "<none>"; }
};

TEST_F(ReportTest, LabelsShowTheBestScoreAndTheAverageOfEachGame) {
    // Game 1: 40, 80 and 90 (best 90, average 70); game 3: one 25; games 2 and 4 never played.
    for (int score : {40, 80, 90}) {
        // The average is kept over all reported scores: (40 + 80 + 90) / 3 = 210 / 3 = 70. The
        // best score is stored by a separate call.
        CustomVar::updateReport(1, score);
        CustomVar::setHighscore(1, score);
    }
    CustomVar::updateReport(3, 25);
    CustomVar::setHighscore(3, 25);
    // Opened only after the scores are stored, since the labels are read straight away with no
    // time passing in between.
    SceneRapor* report = open();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(text(report->labelBest1), "90");
    EXPECT_EQ(text(report->labelAvg1), "70");
    EXPECT_EQ(text(report->labelBest2), "0");
    EXPECT_EQ(text(report->labelAvg2), "0");
    EXPECT_EQ(text(report->labelBest3), "25");
    EXPECT_EQ(text(report->labelAvg3), "25");
    EXPECT_EQ(text(report->labelBest4), "0");
    EXPECT_EQ(text(report->labelAvg4), "0");
    // The places are those of the sheet at rest, so it has to finish sliding in first. The texts
    // above did not depend on that.
    advance(0.6);
    // Columns 310, 444, 576, 715 from the play area's left; the best row at 276, the average at 334.
    const float columns[4] = {310, 444, 576, 715};
    engine::Label* best[4] = {report->labelBest1, report->labelBest2, report->labelBest3, report->labelBest4};
    engine::Label* average[4] = {report->labelAvg1, report->labelAvg2, report->labelAvg3, report->labelAvg4};
    for (int g = 0; g < 4; ++g) {
        // Game 1, for example, is expected at 171 + 310 = 481 across.
        EXPECT_NEAR(centreOf(*best[g]).x, rx + columns[g], 0.5) << "game " << g + 1;
        EXPECT_NEAR(centreOf(*best[g]).y, 276, 0.5) << "game " << g + 1;
        EXPECT_NEAR(centreOf(*average[g]).y, 334, 0.5) << "game " << g + 1;
        EXPECT_EQ(best[g]->getTextColor().r, 0);
    }
    expectNoAssetErrors();
}

TEST_F(ReportTest, AReportWithNoGamePlayedShowsZeroEverywhere) {
    SceneRapor* report = open();
    for (engine::Label* label : {report->labelBest1, report->labelBest2, report->labelBest3, report->labelBest4,
                                 report->labelAvg1, report->labelAvg2, report->labelAvg3, report->labelAvg4})
        EXPECT_EQ(text(label), "0");
}

TEST_F(ReportTest, TheSheetSlidesInThenTheCloseButtonSlidesItOutToTheParentsArea) {
    // The sheet's height is noted inside the builder, before any frame can move it. By the time
    // openScreen returns, the slide may have begun.
    float builtY = 0;
    SceneRapor* built = nullptr;
    openScreen([&] {
        engine::ScenePtr scene = SceneRapor::scene();
        // The report is the scene's child with tag 1. Should the cast fail, built stays null and
        // the assertion below stops the test.
        built = dynamic_cast<SceneRapor*>(scene->getChildByTag(1));
        if (built) builtY = built->reportSheet->getPositionY();
        return scene;
    });
    ASSERT_NE(built, nullptr);
    // Built 768 above its rest.
    EXPECT_NEAR(builtY, 768, 0.5);
    SceneRapor* report = screenAs<SceneRapor>();
    ASSERT_EQ(report, built);
    EXPECT_THAT(describe(takeHostCalls()), Contains("AdMobBannerWrapper.showBanner()V"));
    // While it slides the close button does nothing, by tap or by key.
    advance(0.3);
    // Both ways of closing are tried at 0.3 s, in the middle of the slide.
    tapAt(centreOf(*report->buttonClose));
    pressBack();
    // Brings the time to 0.55 s. A sheet resting at 0 on the same screen shows that neither
    // attempt started the way out or was kept for later.
    advance(0.25);
    EXPECT_NEAR(report->reportSheet->getPositionY(), 0, 0.5);
    ASSERT_EQ(screenAs<SceneRapor>(), report);

    ASSERT_TRUE(tap("ButtonClose.png"));
    frame();
    // The report must still be up 0.45 s into the way out and gone 0.1 s later, which puts the
    // change at about half a second.
    advance(0.45);
    ASSERT_EQ(screenAs<SceneRapor>(), report);
    // The sheet leaves the way it came, upwards, so its height grows from 0 again.
    EXPECT_GT(report->reportSheet->getPositionY(), 0);
    advance(0.1);
    // Back without a transition.
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(runningScene()), nullptr);
    EXPECT_NE(screenAs<SceneKhususOrangTua>(), nullptr);
    expectNoAssetErrors();
}

TEST_F(ReportTest, TheBackKeyClosesTheReportOnceItRests) {
    open();
    advance(0.6);
    pressBack();
    // Longer than the way out of about half a second, so the parents' area is up when it is
    // checked.
    advance(0.6);
    EXPECT_NE(screenAs<SceneKhususOrangTua>(), nullptr);
}

TEST_F(ReportTest, EnglishPicturesForAnEnglishInterface) {
    for (int language : {0, 1}) {
        open(language);
        advance(0.6);
        const bool english = language != 0;
        // Panel names differ in pattern: the Indonesian panel has no suffix, while the Indonesian
        // title ends in _IN.
        EXPECT_NE(findByFrame(english ? "SceneLaporan/PanelRapor_EN.png" : "SceneLaporan/PanelRapor.png"), nullptr);
        EXPECT_NE(findByFrame(english ? "SceneLaporan/TextRapor_EN.png" : "SceneLaporan/TextRapor_IN.png"), nullptr);
        EXPECT_EQ(findByFrame(english ? "SceneLaporan/TextRapor_IN.png" : "SceneLaporan/TextRapor_EN.png"), nullptr);
    }
    expectNoAssetErrors();
}

}  // namespace
