// The dialog manager over the main menu: the id while a dialog is shown and closing, the backdrop,
// the back key that closes without reopening, and the exit road out of the app.
#include "screens/ZolebGUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "AppHarness.h"
#include "engine/director/Director.h"
#include "screens/DialogExit.h"
#include "screens/SceneBye.h"
#include "screens/SceneMenu.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"

namespace {

// The extension is part of the match, so "sfx/ui_dialog" finds only a name containing
// "sfx/ui_dialog.ogg" and not a longer effect name that merely begins the same way. Anything may
// stand in front, such as a folder.
bool named(const harness::SoundRecord& s, const std::string& name) { return s.name.find(name + ".ogg") != std::string::npos; }

// Each test starts on the main menu after it has run for a second, with the host calls made so far
// dropped, so that what a test takes later was caused by its own steps.
class DialogTest : public harness::AppScreenTest {
protected:
    void SetUp() override {
        harness::AppScreenTest::SetUp();
        openScreen([] { return SceneMenu::scene(); });
        advance(1.0);
        (void)takeHostCalls();
    }
    SceneMenu* menu() const { return screenAs<SceneMenu>(); }
    // Searches the node tree by type instead of reading ZolebGUI::_currDialog, because that
    // pointer is already null while a closing dialog is still on screen.
    DialogExit* dialog() const { return dynamic_cast<DialogExit*>(findNode([](const engine::Node& n) {
        return dynamic_cast<const DialogExit*>(&n) != nullptr;
    })); }
    // The exit dialog opened by the menu's back key, its opening played.
    DialogExit* openExitDialog() {
        // The 0.6 s wait matters: a back key pressed 0.2 s into the opening is ignored, so a test
        // that acted at once could find its input dropped.
        pressBack();
        advance(0.6);
        return dialog();
    }
    // Searches from the newest record backwards, so an earlier play of the same sound is not
    // returned. The pointer leads into the sound log itself; use it before further sounds are
    // played. Null means the sound was never logged.
    const harness::SoundRecord* lastSound(const std::string& name) const {
        const auto& log = sounds();
        auto it = std::find_if(log.rbegin(), log.rend(), [&](const harness::SoundRecord& s) { return named(s, name); });
        return it == log.rend() ? nullptr : &*it;
    }
    int hostCallsOf(const std::string& method) {
        const auto calls = takeHostCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const recording::HostCall& c) { return c.method == method; }));
    }
};

TEST_F(DialogTest, ShowingSetsTheIdAddsTheDialogAtZ200WithItsBackdropAndSound) {
    ZolebGUI::showDialog(menu(), ZolebGUI::DIALOG_EXIT, true, false);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_EXIT);
    auto* shown = dialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParent(), menu());
    EXPECT_EQ(shown->getLocalZOrder(), 200);
    EXPECT_EQ(ZolebGUI::_currDialog, shown);
    ASSERT_NE(lastSound("sfx/ui_dialog"), nullptr);
    // No time has been advanced since showDialog, so the sound must have started in the same
    // moment as the call.
    EXPECT_NEAR(lastSound("sfx/ui_dialog")->startedAt, now(), 1e-6);

    // The backdrop is a child of the dialog and is recognised by its type together with z-order
    // -1, which puts it behind the dialog's other parts.
    auto* backdrop = findNode(shown, [](const engine::Node& n) {
        auto* colour = dynamic_cast<const engine::LayerColor*>(&n);
        return colour && colour->getLocalZOrder() == -1;
    });
    ASSERT_NE(backdrop, nullptr);
    // The backdrop starts fully transparent and has reached its final 155 of 255 within 0.2 s.
    EXPECT_EQ(backdrop->getOpacity(), 0);
    EXPECT_EQ(backdrop->getContentSize(), GlobalVar::winSize);
    advance(0.2);
    EXPECT_EQ(backdrop->getOpacity(), 155);
    expectNoAssetErrors();
}

TEST_F(DialogTest, OtherIdsBuildNothingAndLeaveTheIdAlone) {
    struct Case {
        int id;
        bool dies;
    };
    // Ids 4 and 7 are passed over silently, while 0, 8 and -1 also leave "die" in the log. None of
    // the five may touch the id or the dialog pointer.
    for (const Case c : {Case{0, true}, Case{4, false}, Case{7, false}, Case{8, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.id);
        // Without clearing, the "die" logged for id 0 would still be found when id 4 is checked.
        log().clear();
        ZolebGUI::showDialog(menu(), c.id, true, false);
        EXPECT_EQ(ZolebGUI::CURR_DIALOG, 0);
        EXPECT_EQ(ZolebGUI::_currDialog, nullptr);
        EXPECT_EQ(log().contains("die"), c.dies);
    }
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(DialogTest, TheIdStaysSetThroughTheCloseAndIsRestoredAfterIt) {
    auto* shown = openExitDialog();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(tap("ButtonClose.png"));
    // The pointer is dropped at the tap itself, but the id is kept until the dialog has left the
    // tree. The id is what still marks the screen as covered during the close.
    EXPECT_EQ(ZolebGUI::_currDialog, nullptr);
    advance(0.1);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_EXIT);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_GT(dialog()->getScale(), 1.f) << "the dialog grows as it fades";
    // While it closes the menu under it still gets no touch and no back key.
    pressBack();
    tapAt(centreOf(*findButton("SceneMenu/ButtonBelajar.png")));
    // This brings the close to 0.17 s. It was still running at 0.1 s, so its length lies between
    // the two.
    advance(0.07);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, 0);
    EXPECT_EQ(dialog(), nullptr);
    // The extra second would reveal a back key or button tap that had been held back during the
    // close and acted on afterwards.
    advance(1.0);
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(DialogTest, TheBackKeyClosesTheDialogWithoutReopeningAndASecondPressOpensItAgain) {
    ASSERT_NE(openExitDialog(), nullptr);
    // Counting the opening sounds catches a dialog that was closed and opened again by the same
    // key press, as each opening plays the sound once more.
    const size_t dialogSounds = std::count_if(sounds().begin(), sounds().end(),
                                              [](const harness::SoundRecord& s) { return named(s, "sfx/ui_dialog"); });
    pressBack();
    advance(0.3);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, 0);
    EXPECT_EQ(std::count_if(sounds().begin(), sounds().end(),
                            [](const harness::SoundRecord& s) { return named(s, "sfx/ui_dialog"); }),
              static_cast<long>(dialogSounds));
    pressBack();
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_EXIT);
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(DialogTest, TheBackKeyDuringTheOpeningDoesNothing) {
    pressBack();
    advance(0.2);
    pressBack();
    // Had the key at 0.2 s been accepted, the dialog would be long gone by 0.7 s, since a close
    // takes less than 0.2 s.
    advance(0.5);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_EXIT);
}

TEST_F(DialogTest, ReviewOpensTheRatingPageEachTimeAndTheDialogStays) {
    ASSERT_NE(openExitDialog(), nullptr);
    (void)takeHostCalls();
    // Three taps show that the button is not used up by the first one.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tap("ButtonReview.png"));
        advance(0.1);
    }
    const auto calls = takeHostCalls();
    std::vector<std::string> seen;
    for (const auto& c : calls) {
        if (c.method == "showRate") seen.push_back("showRate");
        if (c.method == "logEvent" && c.args.at(0) == "review") {
            EXPECT_THAT(c.parameters, ::testing::ElementsAre(::testing::Pair("action_trigger", "dialog_exit")));
            seen.push_back("review");
        }
    }
    // One list for both kinds of call fixes their order as well as their number: the event is
    // logged before the rating page is asked for, on every tap.
    EXPECT_THAT(seen, ::testing::ElementsAre("review", "showRate", "review", "showRate", "review", "showRate"));
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_EXIT);
}

TEST_F(DialogTest, ExitStopsEffectsAndMusicBeforeItsTouchAndEndsTheAppOnceAtTwoSeconds) {
    ASSERT_NE(openExitDialog(), nullptr);  // the back key started the menu theme
    ASSERT_TRUE(ZolebAudio::isBackgroundMusicPlaying());
    // A looping effect does not end by itself, so if it is silent later the exit must have stopped
    // it.
    const int looping = ZolebAudio::playEffect("sfx/vund_auto", ZolebAudio::_effectVol, true, false);
    ASSERT_GE(looping, 0);
    int ends = 0;
    double endedAt = -1;
    engine::Director::instance().setEndHook([&] {
        ++ends;
        endedAt = now();
    });
    (void)takeHostCalls();

    // Exit, then close within the same moment: the exit has frozen the dialog.
    tapAt(centreOf(*findButton("internal/ExitDialog/ButtonExit.png")));
    const double exitAt = now();
    tapAt(centreOf(*findButton("ButtonClose.png")));

    const auto* touch = lastSound("sfx/touch");
    ASSERT_NE(touch, nullptr);
    EXPECT_NEAR(touch->startedAt, exitAt, 1e-6);
    for (const auto& s : sounds()) {
        // Compared by address, because only this one record is exempt: the exit's own touch sound
        // starts after the others have been stopped.
        if (&s == touch) continue;
        EXPECT_FALSE(s.playing()) << s.name << " still plays after the exit";
    }
    EXPECT_FALSE(ZolebAudio::isBackgroundMusicPlaying());
    const auto calls = takeHostCalls();
    ASSERT_TRUE(std::any_of(calls.begin(), calls.end(), [](const recording::HostCall& c) {
        return c.method == "logEvent" && c.args.at(0) == "exit_app" &&
               c.parameters == std::vector<std::pair<std::string, std::string>>{{"action_trigger", "dialog_exit"}};
    }));

    advance(0.1);
    ASSERT_FALSE(scenes().empty());
    EXPECT_EQ(scenes().back().screen, "SceneBye");
    EXPECT_EQ(scenes().back().transition, "TransitionFade");
    EXPECT_FLOAT_EQ(scenes().back().duration, 0.25f);
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, ZolebGUI::DIALOG_EXIT) << "the dialog is not closed on the way out";

    advance(1.0);  // the fade is over: the menu and its dialog are gone
    // Nothing closed the dialog, so the id and pointer are cleared here by the menu's removal
    // together with its dialog.
    EXPECT_EQ(ZolebGUI::CURR_DIALOG, 0);
    EXPECT_EQ(ZolebGUI::_currDialog, nullptr);
    // About 1.1 s after the exit tap, neither a touch nor the back key may end the app early. The
    // next 2 s pass the 2.0 s mark, and the count must then be exactly one.
    tapAt(683, 384);
    pressBack();
    EXPECT_EQ(ends, 0);
    advance(2.0);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(endedAt - exitAt, 2.0, 0.05) << "the goodbye screen is built with the exit tap";
    const auto* bye = lastSound("sfx/bye");
    ASSERT_NE(bye, nullptr);
    EXPECT_NEAR(bye->startedAt - exitAt, 0.3, 0.05);
    expectNoAssetErrors();
}

TEST_F(DialogTest, TheExitDialogShowsItsTextInTheInterfaceLanguage) {
    struct Case {
        int language;
        const char* shown;
        const char* absent;
    };
    for (const Case c : {Case{0, "DialogExit/TextExit.png", "DialogExit/EN_TextExit.png"},
                         Case{1, "DialogExit/EN_TextExit.png", "DialogExit/TextExit.png"}}) {
        SCOPED_TRACE(c.language);
        // Set before the dialog is opened, so that the dialog is built with this language's text.
        GlobalVar::setLanguage(static_cast<GlobalVar::LANG_ID>(c.language));
        ASSERT_NE(openExitDialog(), nullptr);
        EXPECT_NE(findByFrame(c.shown), nullptr);
        EXPECT_EQ(findByFrame(c.absent), nullptr);
        EXPECT_NE(findByFrame("PanelDialog.png"), nullptr);
        EXPECT_NE(findByFrame("internal/ExitDialog/ButtonExit.png"), nullptr);
        // Closes the dialog before the next language; otherwise the next back key would close the
        // old dialog instead of opening a new one.
        pressBack();
        advance(0.3);
    }
    expectNoAssetErrors();
}

}  // namespace
