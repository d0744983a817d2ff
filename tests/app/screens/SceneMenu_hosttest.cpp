// The main menu as a child and a parent meet it: the four buttons, the back key, the daily reminder,
// the title's loop with its sounds and the mascot's reactions.
#include "screens/SceneMenu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "AppHarness.h"
#include "promotion/ZolebCrossAdsDialog.h"
#include "screens/ZolebGUI.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::ElementsAre;

class MenuTest : public harness::AppScreenTest {
protected:
    // A new menu; returns now() at its building.
    double openMenu() {
        // Read before the screen is built, so a sound started during the build gets a time of
        // about 0 and not a negative one.
        const double builtAt = now();
        openScreen([] { return SceneMenu::scene(); });
        return builtAt;
    }
    // Looked up anew on each call, so it follows the screen that is up at that moment.
    SceneMenu* menu() const { return screenAs<SceneMenu>(); }
    // Start times of a sound, relative to t0.
    std::vector<double> startsOf(const std::string& name, double t0) const {
        // Times come out in the order of the sound records, so [0] is the first start and size()
        // counts the starts.
        std::vector<double> out;
        // The folder in the name matters: "sfx/title" with ".ogg" added is not found in
        // "sfx/subtitle.ogg", while a plain "title" would be. The 1e-9 keeps a sound that started
        // at t0 itself despite rounding.
        for (const auto& s : sounds())
            if (s.name.find(name + ".ogg") != std::string::npos && s.startedAt >= t0 - 1e-9) out.push_back(s.startedAt - t0);
        return out;
    }
};

TEST_F(MenuTest, EachButtonOpensItsScreenWithAQuarterSecondFade) {
    struct Case {
        const char* button;
        const char* screen;
        int prevScene;  // ZolebGUI::PREV_SCENE after the tap
    };
    const Case cases[] = {
        {"SceneMenu/ButtonBelajar.png", "ScenePilihBelajar", 1},
        {"SceneMenu/ButtonBermain.png", "ScenePilihBermain", 1},
        {"SceneMenu/ButtonParent.png", "SceneKhususOrangTua", 1},
        {"internal/StoreButton/PanelToko.png", "SceneTokoZoleb", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Set again in each round, so the 0 expected in the store's row must have been written
        // after this point and is not left over.
        ZolebGUI::PREV_SCENE = 1;
        openMenu();
        advance(0.6);  // the store button has popped in by then
        // Counted after the menu is up, so its own opening is not part of the difference.
        const size_t changes = scenes().size();
        ASSERT_TRUE(tap(c.button));
        // Checked before the next frame: the tap's handler itself stores the value, without
        // waiting for the screen change.
        EXPECT_EQ(ZolebGUI::PREV_SCENE, c.prevScene);
        frame();
        ASSERT_EQ(scenes().size(), changes + 1);
        EXPECT_EQ(scenes().back().screen, c.screen);
        EXPECT_EQ(scenes().back().transition, "TransitionFade");
        EXPECT_FLOAT_EQ(scenes().back().duration, 0.25f);
        // The touch sound belongs to the tap one frame before the change. A window of 0.1 s
        // reaches back to it, but not to the tap of the round before, which is at least the 0.6 s
        // of waiting away.
        EXPECT_FALSE(startsOf("sfx/touch", scenes().back().time - 0.1).empty());
    }
    expectNoAssetErrors();
}

TEST_F(MenuTest, TwoTapsInOneFrameOpenOneScreenAndAButtonWorksDuringTheEntrance) {
    openMenu();
    const size_t changes = scenes().size();
    // At once: the menu takes input during its entrance.
    tapAt(centreOf(*findButton("SceneMenu/ButtonBermain.png")));
    // No frame runs between the two taps, so the second arrives before the first one's screen
    // change. The screen checked below is the first button's.
    tapAt(centreOf(*findButton("SceneMenu/ButtonBelajar.png")));
    // Twice the 0.25 s fade, so a second change that came late would be counted too.
    advance(0.5);
    ASSERT_EQ(scenes().size(), changes + 1);
    EXPECT_EQ(scenes().back().screen, "ScenePilihBermain");
}

TEST_F(MenuTest, TheBackKeyOpensTheExitDialogWhileNoExitAdIsLoaded) {
    openMenu();
    advance(0.6);
    // Switched on beforehand so that the check after the back key shows that opening the dialog
    // does not use it up.
    ZolebCrossAdsDialog::shouldShowExitAds = true;
    pressBack();
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_EXIT);
    EXPECT_TRUE(ZolebCrossAdsDialog::shouldShowExitAds);
    EXPECT_EQ(scenes().back().screen, "SceneMenu") << "the dialog goes over the menu";
    // Taps on the menu do nothing while the dialog is open.
    const size_t changes = scenes().size();
    // The button can still be found under the dialog, so the tap goes to its real place on the
    // screen.
    tapAt(centreOf(*findButton("SceneMenu/ButtonBelajar.png")));
    advance(0.5);
    EXPECT_EQ(scenes().size(), changes);
}

TEST_F(MenuTest, EachVisitSchedulesTheReminderOfTheDrawnPairInTheInterfaceLanguage) {
    struct Case {
        int language;
        int index;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, "It's time to memorize the Asmaul Husna!", "Let's memorize the Asmaul Husna together!!!"},
        {1, 1, "What does this mean?", "Do you know the meaning of this one Asmaul Husna?"},
        {1, 2, "Do you know what this Asmaul Husna means?", "What does this Asmaul Husna mean?"},
        {1, 3, "How many Asmaul Husna have you memorized?", "It's time for us to memorize the Asmaul Husna!"},
        {0, 0, "Waktunya Menghafal Asmaul Husna!", "Ayo kita menghafal Asmaul Husna bersama!!!"},
        {0, 1, "Arti dari Asmaul Husna ini apa ya?", "Apakah kamu tau arti dari Asmaul Husna yang satu ini?"},
        {0, 2, "Tahukah kamu arti Asmaul Husna ini?", "Asmaul Husna ini artinya apa ya?"},
        {0, 3, "Sudah hafal berapa Asmaul Husna kamu?", "Waktunya kita menghafal Asmaul Husna!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", pair " << c.index);
        // Set before the menu is built, because the build picks the texts. The host calls made up
        // to then are thrown away, which leaves only those of this visit.
        GlobalVar::setLanguage(static_cast<GlobalVar::LANG_ID>(c.language));
        advance(0.1);
        (void)takeHostCalls();
        // The pair is the first draw of a build; the mascot's first idle check follows.
        scriptInts({c.index});
        openMenu();
        std::vector<std::string> reminders;
        for (const auto& line : describe(takeHostCalls()))
            if (line.find("scheduleNotification") != std::string::npos) reminders.push_back(line);
        // ElementsAre with one entry also fails on a second reminder in the same visit. The last
        // argument is one day in seconds: 24 * 60 * 60 = 86400.
        EXPECT_THAT(reminders, ElementsAre("CreativeWrapper.scheduleNotification(Ljava/lang/String;Ljava/lang/"
                                           "String;I)V " + std::string(c.title) + " " + c.text + " 86400"));
    }
}

TEST_F(MenuTest, TheTitleLandsSwingsAndStartsTheThemeThenRearmsAfterFiveSecondsAndAHalf) {
    const double t0 = openMenu();
    auto* title = menu()->title;
    // Each wait is the target time less the time already gone since t0, so the rounding of waits
    // to whole frames does not add up over the test.
    advance(1.27 - (now() - t0));
    EXPECT_EQ(title->getName(), "A") << "the first title animation swings";
    // The tolerance of 2 leaves room for the floating, which has already begun 0.02 s after the
    // landing at 1.25 s.
    EXPECT_NEAR(title->getPositionY(), 485, 2) << "it lands 20 below its place, then floats";
    advance(4.0 - (now() - t0));
    // The count is asserted before [0] is read, since indexing an empty list would be undefined.
    ASSERT_EQ(startsOf("sfx/title", t0).size(), 1u);
    EXPECT_NEAR(startsOf("sfx/title", t0)[0], 1.25, 0.05);
    ASSERT_EQ(startsOf("sfx/subtitle", t0).size(), 1u);
    EXPECT_NEAR(startsOf("sfx/subtitle", t0)[0], 3.85, 0.05);
    ASSERT_EQ(startsOf("sfx/theme", t0).size(), 1u);
    EXPECT_NEAR(startsOf("sfx/theme", t0)[0], 3.85, 0.05);

    // Busy until 1.25 + 5.3 s: a tap on it does nothing before, swings the other way (a squash) after.
    advance(6.4 - (now() - t0));
    // The title is free again at 1.25 + 5.3 = 6.55 s. This tap comes 0.15 s before that and the
    // next one 0.15 s after it.
    tapAt(centreOf(*title));
    EXPECT_EQ(startsOf("sfx/title", t0).size(), 1u);
    advance(6.7 - (now() - t0));
    tapAt(centreOf(*title));
    EXPECT_EQ(startsOf("sfx/title", t0).size(), 2u);
    EXPECT_EQ(title->getName(), "B");
    expectNoAssetErrors();
}

TEST_F(MenuTest, TheTitleIsSilentWhileADialogIsOpen) {
    const double t0 = openMenu();
    // Well before the landing at 1.25 s, so the dialog is already open when the first title sound
    // would be due.
    advance(0.3);
    pressBack();  // the exit dialog; the back key starts the theme itself
    // Ends at about 4.3 s, past the 3.85 s at which the subtitle and the theme start in an
    // undisturbed menu.
    advance(4.0);
    // Without this check the silence below could also mean that the title never moved at all.
    EXPECT_EQ(menu()->title->getTag(), SceneMenu::kBusy) << "the landing animation ran";
    EXPECT_TRUE(startsOf("sfx/title", t0).empty());
    EXPECT_TRUE(startsOf("sfx/subtitle", t0).empty());
    // One start only, the back key's own. A second would mean that the title's sequence had
    // started the theme as well.
    EXPECT_EQ(startsOf("sfx/theme", t0).size(), 1u);
}

TEST_F(MenuTest, TheMascotReactsToATapOnceUntilItIsIdleAgain) {
    // The first idle check waits 3 s and plays nothing (draws 0 and 1).
    scriptInts({0, 1});
    // The wait is 3 + 7 * draw seconds, here 3 + 7 * 0 = 3 s. The test ends at about 0.8 + 1.55 =
    // 2.35 s, so no second idle check can disturb it.
    scriptReals({0.f});
    const double t0 = openMenu();
    advance(0.8);
    auto* mascot = menu()->mascot;
    ASSERT_NE(mascot, nullptr);
    const engine::Rect box = mascot->getBoundingBox();
    // Worked out once from the box at rest and used for all three taps, whatever the animation
    // does to the box in between.
    const engine::Vec2 at((box.minX() + box.maxX()) / 2, (box.minY() + box.maxY()) / 2);
    tapAt(at);
    EXPECT_EQ(mascot->getTag(), SceneMenu::kBusy);
    EXPECT_EQ(mascot->getCurrentAnimation(1), "Klik");
    // The mascot is busy with the first reaction, so this tap must add no second sound.
    tapAt(at);
    EXPECT_EQ(startsOf("sfx/vund_klik", t0).size(), 1u);
    advance(1.55);
    EXPECT_EQ(mascot->getTag(), SceneMenu::kArmed);
    EXPECT_EQ(mascot->getCurrentAnimation(1), "Idle");
    tapAt(at);
    EXPECT_EQ(startsOf("sfx/vund_klik", t0).size(), 2u);
    expectNoAssetErrors();
}

TEST_F(MenuTest, AnIdleCheckThatDrawsThreePlaysByItselfAndTheNextComesAfterItsWait) {
    // Build: pair 0; first check: wait 3 + 7 * 0.5 s and draw 3 (plays); the second check draws 3 too.
    scriptInts({0, 3, 3});
    scriptReals({0.5f});
    // The first check runs during the build, so its animation is already playing here and its
    // sound has a start time of 0.
    const double t0 = openMenu();
    auto* mascot = menu()->mascot;
    EXPECT_EQ(mascot->getCurrentAnimation(1), "Auto");
    EXPECT_EQ(mascot->getTag(), SceneMenu::kBusy);
    advance(0.8);
    tapAt(centreOf(*mascot));
    EXPECT_TRUE(startsOf("sfx/vund_klik", t0).empty()) << "no tap reaction while it plays";
    // Ends at 0.8 + 7.0 = 7.8 s. The second check comes at 6.5 s, and even with the shortest wait
    // of 3 s a third could not come before 9.5 s, so exactly two sounds are due.
    advance(7.0);
    const auto autos = startsOf("sfx/vund_auto", t0);
    ASSERT_EQ(autos.size(), 2u);
    EXPECT_NEAR(autos[0], 0, 1e-6);
    EXPECT_NEAR(autos[1], 6.5, 0.05);
    expectNoAssetErrors();
}

}  // namespace
