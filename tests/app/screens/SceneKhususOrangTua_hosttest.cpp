// The parents' area as a parent uses it: the music switch by its toggle and by the panel behind it,
// the language switch that rebuilds the screen in the other language, and the ways out.
#include "screens/SceneKhususOrangTua.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "engine/app/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "screens/SceneInfo.h"
#include "screens/SceneMenu.h"
#include "screens/SceneRapor.h"
#include "screens/ZolebGUI.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Not;

// These two repeat the way the harness writes a host call, with class, method, signature, a blank
// and the arguments; kParam + "state on" is one whole line to compare with.
const std::string kParam = "FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V ";
const std::string kEvent = "FirebaseWrapper.logEvent(Ljava/lang/String;)V ";
// Play area offset in a 1366-wide window: (1366 - 1024) / 2.
constexpr float rx = 171;

// open prepares the store, builds the screen and clears the call record, so a test sees only the
// calls its own actions cause.
class ParentsTest : public harness::AppScreenTest {
protected:
    // Runs before the app starts, so the version is in place when the label of the last test is
    // built.
    void beforeLaunch() override { engine::Application::setVersion("2.3.4"); }

    // Opens the parents' area with the stored music switch and language; opened: past its 0.5 s opening.
    SceneKhususOrangTua* open(bool music, int language, bool opened = true) {
        // The store is filled before the screen is built, because the toggle and the pictures take
        // their first state from it.
        auto& store = engine::UserDefault::instance();
        store.setBoolForKey("MUSIC", music);
        store.setIntegerForKey("USER_LANG", language);
        openScreen(&SceneKhususOrangTua::scene);
        // A test passes false to choose its own moment within the opening.
        if (opened) advance(0.7);
        (void)takeHostCalls();
        return screenAs<SceneKhususOrangTua>();
    }
    // False both for a picture that is not in the scene and for one that is there but hidden, as
    // the unselected icon of the toggle may be.
    bool showingFrame(const std::string& frame) const {
        engine::Node* node = findByFrame(frame);
        return node && isShown(*node);
    }
    // While a fade runs, the transition is itself the running scene, so this is null before it
    // starts and again after it ends. The tests use it to tell the exit step from the fade.
    engine::TransitionFade* fade() const { return dynamic_cast<engine::TransitionFade*>(runningScene()); }
};

// --- the music switch ---

struct MusicCase {
    const char* what;
    bool musicBefore;
    bool byPanel;  // a tap on the panel beside the toggle instead of the toggle
};

// Toggle and panel lead to the same switch, so one body covers both ways for both starting states.
class MusicSwitchTest : public ParentsTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicSwitchTest, OneTapChangesTheSwitchOnceAndTellsAnalytics) {
    const MusicCase& c = GetParam();
    SceneKhususOrangTua* screen = open(c.musicBefore, 0);
    ASSERT_NE(screen, nullptr);
    // The toggle shows the stored switch: index 0 "on", index 1 "off".
    EXPECT_EQ(screen->toggleMusik->getSelectedIndex(), c.musicBefore ? 0u : 1u);
    EXPECT_TRUE(showingFrame(c.musicBefore ? "SceneKhususOrangTua/IconMusikOn.png"
                                           : "SceneKhususOrangTua/IconMusikOff.png"));

    // The point is x = 171 + 357 - 95 = 433.
    if (c.byPanel) tapAt(rx + 357 - 95, 384);  // inside the panel, left of the toggle
    else ASSERT_TRUE(tap(c.musicBefore ? "SceneKhususOrangTua/IconMusikOn.png" : "SceneKhususOrangTua/IconMusikOff.png"));
    frame();

    const bool after = !c.musicBefore;
    // The fallback is the old state, so a switch that was never stored fails here.
    EXPECT_EQ(engine::UserDefault::instance().getBoolForKey("MUSIC", !after), after);
    EXPECT_EQ(ZolebAudio::isBackgroundMusicPlaying(), after);
    EXPECT_EQ(screen->toggleMusik->getSelectedIndex(), after ? 0u : 1u);
    EXPECT_TRUE(showingFrame(after ? "SceneKhususOrangTua/IconMusikOn.png" : "SceneKhususOrangTua/IconMusikOff.png"));
    // An exact list: if toggle and panel both took the same touch, the switch would go there and
    // back and four calls would stand here instead of two.
    EXPECT_THAT(takeDescribedCalls(),
                ElementsAre(kParam + "state " + (after ? "on" : "off"), kEvent + "set_music"));
    EXPECT_THAT(soundsStarted(), Contains("sfx/touch.ogg"));
    expectNoAssetErrors();
}

// The last argument names each test after its what field, so those strings must be unique and made
// of characters GoogleTest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Table, MusicSwitchTest,
                         ::testing::Values(MusicCase{"OnByToggle", true, false}, MusicCase{"OffByToggle", false, false},
                                           MusicCase{"OnByPanel", true, true}, MusicCase{"OffByPanel", false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ParentsTest, ThePanelTapWaitsForTheOpeningToEnd) {
    SceneKhususOrangTua* screen = open(true, 0, false);
    // 0.3 s is inside the 0.5 s opening. The second wait brings the total to 0.6 s, and the same
    // point is tapped again, so time is the only difference.
    advance(0.3);
    tapAt(rx + 357 - 95, 384);
    frame();
    EXPECT_TRUE(engine::UserDefault::instance().getBoolForKey("MUSIC", false));
    EXPECT_EQ(screen->toggleMusik->getSelectedIndex(), 0u);
    advance(0.3);
    tapAt(rx + 357 - 95, 384);
    frame();
    EXPECT_FALSE(engine::UserDefault::instance().getBoolForKey("MUSIC", true));
}

TEST_F(ParentsTest, TwoTapsOnTheToggleComeBackToTheStartingState) {
    SceneKhususOrangTua* screen = open(false, 0);
    ASSERT_TRUE(tap("SceneKhususOrangTua/IconMusikOff.png"));
    frame();
    // The first tap has changed the icon, so the second must look for the other picture.
    ASSERT_TRUE(tap("SceneKhususOrangTua/IconMusikOn.png"));
    frame();
    EXPECT_FALSE(engine::UserDefault::instance().getBoolForKey("MUSIC", true));
    EXPECT_FALSE(ZolebAudio::isBackgroundMusicPlaying());
    EXPECT_EQ(screen->toggleMusik->getSelectedIndex(), 1u);
    // The record is not emptied between the taps, so both reports appear, in the order of the
    // taps.
    EXPECT_THAT(takeDescribedCalls(), ElementsAre(kParam + "state on", kEvent + "set_music", kParam + "state off",
                                                  kEvent + "set_music"));
}

// --- the language switch ---

TEST_F(ParentsTest, TheLanguageSwitchRebuildsTheScreenInTheOtherLanguageAndBack) {
    open(true, 0);
    EXPECT_TRUE(showingFrame("TitleHaloAyahBunda.png"));
    EXPECT_TRUE(showingFrame("SceneKhususOrangTua/TextMusik.png"));
    EXPECT_TRUE(showingFrame("SceneKhususOrangTua/ButtonUsageReport.png"));
    ASSERT_TRUE(tap("SceneKhususOrangTua/ButtonLanguage.png"));
    frame();
    EXPECT_EQ(engine::UserDefault::instance().getIntegerForKey("USER_LANG", -1), 1);
    // Asks only that these three calls are present, in whatever order and with others allowed
    // among them.
    EXPECT_THAT(takeDescribedCalls(),
                IsSupersetOf({kParam + "action_trigger scene_khusus_ortu", kParam + "language EN", kEvent + "set_language"}));
    // The exit step (0.2 s), then a 0.25 s fade to a new parents' area.
    SceneKhususOrangTua* first = screenAs<SceneKhususOrangTua>();
    advance(0.2);
    ASSERT_NE(fade(), nullptr);
    EXPECT_FLOAT_EQ(fade()->duration(), 0.25f);
    // Longer than the 0.25 s fade, so the new screen is the running one when it is asked for.
    advance(0.3);
    SceneKhususOrangTua* second = screenAs<SceneKhususOrangTua>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(showingFrame("EN_TitleHaloAyahBunda.png"));
    EXPECT_TRUE(showingFrame("SceneKhususOrangTua/EN_TextMusik.png"));
    EXPECT_TRUE(showingFrame("SceneKhususOrangTua/ButtonLanguage_EN.png"));
    EXPECT_TRUE(showingFrame("SceneKhususOrangTua/ButtonUsageReport_EN.png"));
    // The Indonesian title has to be gone altogether, not just hidden.
    EXPECT_FALSE(findByFrame("TitleHaloAyahBunda.png"));

    // The new screen has an opening of its own, so it too must pass before the tap.
    advance(0.5);
    ASSERT_TRUE(tap("SceneKhususOrangTua/ButtonLanguage_EN.png"));
    // Exit step, fade and the opening of the third screen, 1.0 s together.
    advance(0.2 + 0.3 + 0.5);
    EXPECT_EQ(engine::UserDefault::instance().getIntegerForKey("USER_LANG", -1), 0);
    EXPECT_EQ(GlobalVar::language, 0);
    EXPECT_TRUE(showingFrame("TitleHaloAyahBunda.png"));
    EXPECT_TRUE(showingFrame("SceneKhususOrangTua/ButtonLanguage.png"));
    EXPECT_THAT(takeDescribedCalls(), Contains(kParam + "language ID"));
    expectNoAssetErrors();
}

TEST_F(ParentsTest, AnyNonZeroLanguageSwitchesToIndonesian) {
    // Any value but 0 shows the English pictures. Switching must give 0 and not a value reckoned
    // from the old one, such as 1 - 5 = -4.
    open(true, 5);
    EXPECT_TRUE(showingFrame("EN_TitleHaloAyahBunda.png"));
    ASSERT_TRUE(tap("SceneKhususOrangTua/ButtonLanguage_EN.png"));
    frame();
    EXPECT_EQ(engine::UserDefault::instance().getIntegerForKey("USER_LANG", -1), 0);
}

// --- the ways out ---

TEST_F(ParentsTest, HomeAndTheBackKeyLeaveForTheMenuAtOnceWithAFade) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "Home");
        // Opened afresh in each round, since the first one ends in the menu.
        open(true, 0);
        if (byKey) pressBack();
        else ASSERT_TRUE(tap("SceneKhususOrangTua/ButtonHome.png"));
        // One frame is enough here: unlike the language switch, these two ways out have no 0.2 s
        // exit step before the fade.
        frame();
        ASSERT_NE(fade(), nullptr);
        EXPECT_FLOAT_EQ(fade()->duration(), 0.25f);
        EXPECT_THAT(soundsStarted(), Contains("sfx/touch.ogg"));
        advance(0.3);
        EXPECT_NE(screenAs<SceneMenu>(), nullptr);
        ASSERT_FALSE(scenes().empty());
        EXPECT_EQ(scenes().back().screen, "SceneMenu");
        EXPECT_EQ(scenes().back().transition, "TransitionFade");
        EXPECT_DOUBLE_EQ(scenes().back().duration, 0.25);
    }
}

TEST_F(ParentsTest, TheBackKeyIsIgnoredDuringTheOpeningAndWhileADialogIsOpen) {
    open(true, 0, false);
    advance(0.4);
    // 0.4 s into the 0.5 s opening. The 0.2 s after it pass the end, so a press held back until
    // then would show as a fade.
    pressBack();
    advance(0.2);
    EXPECT_EQ(fade(), nullptr);
    // Set by hand, without a real dialog. It is a global that outlives the screen, so it has to go
    // back to 0 below or the back key would stay blocked.
    ZolebGUI::CURR_DIALOG = 1;
    pressBack();
    advance(0.2);
    EXPECT_EQ(fade(), nullptr);
    ZolebGUI::CURR_DIALOG = 0;
    // Shows that the dialog alone held the key back.
    pressBack();
    frame();
    EXPECT_NE(fade(), nullptr);
}

TEST_F(ParentsTest, TheReportAndTheInformationPageOpenAfterTheExitStep) {
    open(true, 0);
    ASSERT_TRUE(tap("SceneKhususOrangTua/ButtonUsageReport.png"));
    // Still within the 0.2 s exit step, so no fade yet; the 0.1 s further down bring the total to
    // 0.25 s.
    advance(0.15);
    EXPECT_EQ(fade(), nullptr);
    // A second press while leaving does nothing.
    pressBack();
    advance(0.1);
    ASSERT_NE(fade(), nullptr);
    advance(0.3);
    // Had the back press counted, the menu would have come instead of the report.
    EXPECT_NE(screenAs<SceneRapor>(), nullptr);

    open(true, 0);
    ASSERT_TRUE(tap("SceneKhususOrangTua/IconInfo.png"));
    // The button's own press (0.4 s), then the exit step (0.2 s).
    advance(0.55);
    // 0.55 s is short of 0.4 + 0.2 = 0.6; the next 0.1 s pass it.
    EXPECT_EQ(fade(), nullptr);
    advance(0.1);
    ASSERT_NE(fade(), nullptr);
    advance(0.3);
    EXPECT_NE(screenAs<SceneInfo>(), nullptr);
}

TEST_F(ParentsTest, TheVersionSitsInTheBottomRightCorner) {
    open(true, 0);
    engine::Node* label = findByText("v 2.3.4");
    ASSERT_NE(label, nullptr);
    const engine::Rect box = label->getBoundingBox();
    // Measured from the edge of the window, 1366 - 30 = 1336, and not from the play area, which
    // ends at 171 + 1024 = 1195. Checking the right edge keeps the test independent of how wide
    // the text is.
    EXPECT_NEAR(box.maxX(), 1366 - 30, 0.5);
    EXPECT_NEAR(box.minY(), 25, 0.5);
}

}  // namespace
