// The title card and the road from the splash to the main menu, on a first run and on later runs.
#include "screens/SceneLoading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "AppHarness.h"
#include "engine/storage/UserDefault.h"
#include "toolkit/GlobalVar.h"

namespace {

using Kind = engine::SceneChange::Kind;

// A test either lets the app run on from its splash or opens the card directly with openCard; both
// then read the road from the harness's list of scene changes.
class TitleCardTest : public harness::AppScreenTest {
protected:
    double openCard() {
        const double builtAt = now();
        openScreen([] { return SceneLoading::scene(); });
        return builtAt;
    }
    // Gives the earliest change to that screen and ignores later visits. Null means it has not
    // come yet, so callers test the result before reading it.
    const harness::SceneRecord* firstTo(const std::string& screenName) const {
        for (const auto& record : scenes())
            if (record.screen == screenName) return &record;
        return nullptr;
    }
};

TEST_F(TitleCardTest, AFirstRunGoesFromTheSplashThroughTheLanguageChoiceToTheMenu) {
    // Waits in steps of 0.25 s and stops once the choice appears, at most 40 x 0.25 = 10 s, so the
    // length of the splash is not fixed here.
    for (int i = 0; i < 40 && !firstTo("SceneBahasa"); ++i) advance(0.25);
    ASSERT_NE(firstTo("SceneBahasa"), nullptr);
    // The choice ignores taps in its first 0.5 s.
    advance(1.0);
    ASSERT_TRUE(tap("SceneBahasa/ButtonBahasa.png"));
    // Covers the 0.5 s closing of the choice.
    advance(0.6);
    const auto* card = firstTo("SceneLoading");
    ASSERT_NE(card, nullptr);
    advance(4.5);
    const auto* menu = firstTo("SceneMenu");
    ASSERT_NE(menu, nullptr);

    const auto* splash = firstTo("SceneSplash");
    const auto* choice = firstTo("SceneBahasa");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(choice->transition, "TransitionFade");
    EXPECT_FLOAT_EQ(choice->duration, 0.25f);
    EXPECT_EQ(card->kind, Kind::Replace);
    EXPECT_EQ(card->transition, "");
    EXPECT_EQ(menu->transition, "TransitionFade");
    EXPECT_FLOAT_EQ(menu->duration, 0.15f);
    // The card is built in the frame before it runs; the menu is built 4.0 s after the card.
    EXPECT_NEAR(menu->time - card->time, 4.0, 0.05);
    expectNoAssetErrors();
}

class LaterRunTest : public TitleCardTest {
protected:
    // Written before the launch, because the splash takes its road from this key; false is what
    // the language choice leaves behind once it has been made.
    void beforeLaunch() override { engine::UserDefault::instance().setBoolForKey("bLang", false); }
};

TEST_F(LaterRunTest, ALaterRunGoesFromTheSplashStraightToTheTitleCardAndTheMenu) {
    advance(12.0);
    std::vector<std::string> road;
    // Skips only a Run change without a screen name; a nameless change of another kind would stay
    // in the list and fail the comparison.
    for (const auto& record : scenes())
        if (record.kind != Kind::Run || record.screen != "") road.push_back(record.screen);
    // The exact list also proves that the language choice was not shown.
    EXPECT_THAT(road, ::testing::ElementsAre("SceneSplash", "SceneLoading", "SceneMenu"));
    const auto* card = firstTo("SceneLoading");
    const auto* menu = firstTo("SceneMenu");
    ASSERT_TRUE(card && menu);
    EXPECT_EQ(card->transition, "TransitionFade");
    EXPECT_NEAR(menu->time - card->time, 4.0, 0.05);
    expectNoAssetErrors();
}

TEST_F(TitleCardTest, PlaysTheJinglePopsTheTitleInAndReadsTheStoredLanguage) {
    // Store and global differ on purpose, so the 1 found after opening can only have come from the
    // store.
    engine::UserDefault::instance().setIntegerForKey("USER_LANG", 1);
    GlobalVar::language = 0;
    const double builtAt = openCard();
    EXPECT_EQ(GlobalVar::language, 1);
    auto* card = screenAs<SceneLoading>();
    ASSERT_NE(card, nullptr);
    EXPECT_LT(card->title->getScale(), 0.3f) << "the title starts its pop from 0";
    // Lands at builtAt + 0.52 whatever the opening took: after 0.05 s it advances 0.5 - 0.05 +
    // 0.02 = 0.47.
    advance(0.5 - (now() - builtAt) + 0.02);
    EXPECT_NEAR(card->title->getScale(), 1.f, 0.01);
    const auto started = soundsStarted();
    EXPECT_NE(std::find_if(started.begin(), started.end(),
                           [](const std::string& s) { return s.find("sfx/yomkap") != std::string::npos; }),
              started.end());
    expectNoAssetErrors();
}

TEST_F(TitleCardTest, TouchesAndTheBackKeyChangeNothingAndTheMenuComesAtFourSeconds) {
    const double builtAt = openCard();
    const size_t changes = scenes().size();
    // Touch and back key are tried at about 1.0 s and 3.5 s, both before the menu is due.
    advance(1.0);
    tapAt(683, 384);
    pressBack();
    advance(2.5);
    tapAt(683, 384);
    pressBack();
    EXPECT_EQ(scenes().size(), changes);
    advance(0.6);
    // Exactly one more change: the input neither hurried the menu nor brought it twice.
    ASSERT_EQ(scenes().size(), changes + 1);
    EXPECT_EQ(scenes().back().screen, "SceneMenu");
    EXPECT_NEAR(scenes().back().time - builtAt, 4.0, 0.05);
}

}  // namespace
