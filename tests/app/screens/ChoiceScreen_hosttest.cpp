// What the learn-mode choice and the game choice share, seen on both: the interstitial request of each
// visit and when it is made, the screen name and the banner, the menu theme on the roads in and out,
// the title voice, and the opening that holds taps and the back key for half a second.
#include "screens/ChoiceScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "AppHarness.h"
#include "RecordingHost.h"
#include "engine/director/Director.h"
#include "screens/SceneMenu.h"
#include "screens/ScenePilihBelajar.h"
#include "screens/ScenePilihBermain.h"
#include "toolkit/ZolebAudio.h"

namespace {

using ::testing::ElementsAre;

// Used as the margin around moments such as the end of a fade, where the exact frame may fall on
// either side.
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kLibrary = "com/revivuzurez/library/";

// Holds what differs between the two choice screens, so that each test can be written once and run
// on both. The factory also serves to tell the two apart where a test needs something that has no
// field here.
struct Choice {
    const char* screen;      // its type
    const char* menuButton;  // the main menu's button that opens it
    const char* name;        // its analytics screen name
    const char* voice;       // its title voice
    const char* activity;    // a button that opens an activity
    engine::ScenePtr (*scene)();
};

const Choice kLearn{"ScenePilihBelajar",
                    "SceneMenu/ButtonBelajar.png",
                    "scene_pilih_belajar",
                    "sfx/voices_id/title_belajar.ogg",
                    "ScenePilihBelajar/ButtonBelajarAuto.png",
                    &ScenePilihBelajar::scene};
const Choice kPlay{"ScenePilihBermain",
                   "SceneMenu/ButtonBermain.png",
                   "scene_pilih_bermain",
                   "sfx/voices_id/title_bermain.ogg",
                   "internal/ButtonBermainTebakArti_IN.png",
                   &ScenePilihBermain::scene};

// GoogleTest finds this by its name and uses it in failure messages, which would otherwise show
// the struct as raw bytes.
void PrintTo(const Choice& c, std::ostream* os) { *os << c.screen; }

class ChoiceTest : public harness::AppScreenTest {
protected:
    // The main menu, then its button: returns now() when the choice screen's fade began.
    double walkFromMenu(const Choice& c, double onMenu = 0.6) {
        // onMenu is how long the menu runs before its button is tapped. The default is short; a
        // test that needs the menu's theme to be playing passes a longer time.
        openScreen(&SceneMenu::scene);
        advance(onMenu);
        // An EXPECT and not an ASSERT, because the fatal kind can be used only in functions that
        // return void.
        EXPECT_TRUE(tap(c.menuButton));
        // The change of scene is recorded by the next frame, so the last record is read only after
        // it.
        frame();
        EXPECT_EQ(scenes().back().screen, c.screen);
        return scenes().back().time;
    }
    // Counts the lines that contain the text anywhere, so a method name alone matches whichever
    // class it was called on.
    static int count(const std::vector<std::string>& lines, const std::string& text) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    // Sounds of that name, in start order.
    std::vector<harness::SoundRecord> soundsNamed(const std::string& name) const {
        // Covers sounds that have already ended as well as those still playing, so a size of 1
        // means that the sound was started once in the whole test.
        std::vector<harness::SoundRecord> out;
        for (const auto& s : sounds())
            if (s.name.find(name) != std::string::npos) out.push_back(s);
        return out;
    }
    // Moves the clock to the moment t, which must not lie before now.
    void untilAfter(double t) { advance(t - now()); }
};

class EachChoice : public ChoiceTest, public ::testing::WithParamInterface<Choice> {};

// --- the interstitial request ---

struct Request {
    Choice choice;
    bool networkReady;
    const char* shownBy;  // the wrapper class whose showInterstitialAds is called
};

void PrintTo(const Request& r, std::ostream* os) {
    *os << r.choice.screen << (r.networkReady ? ", network interstitial ready" : ", none ready");
}

class InterstitialRule : public ChoiceTest, public ::testing::WithParamInterface<Request> {};

// Follows one visit through its stages: factory, fade, running, covered and uncovered. Taking the
// host calls also empties the record, so each count covers only the stretch since the one before.
TEST_P(InterstitialRule, EachVisitMakesOneRequestOnceTheScreenRunsAndNoneWhenAScenePoppedOffIt) {
    const Request& r = GetParam();
    // Set before the menu opens, so the answer is in place whenever the app asks whether an
    // interstitial is ready.
    recording::answer(std::string(kLibrary) + "AdMobInterstitialAdsWrapper", "isInterstitialReady", "()Z",
                      r.networkReady ? "true" : "false");
    // The menu's own request is the run's first, which shows nothing; the choice screen's is the next.
    const double fadeBegan = walkFromMenu(r.choice);
    const std::string show = "showInterstitialAds(Z)V";
    std::vector<std::string> calls = describe(takeHostCalls());
    EXPECT_EQ(count(calls, show), 0) << "not while the factory runs";
    // The fade lasts 0.25 s. This stops two frames before its end, at about 0.217 s, and the next
    // step two frames after it, at about 0.283 s, so the request must fall into the four frames
    // between.
    untilAfter(fadeBegan + 0.25 - 2 * kFrame);
    calls = describe(takeHostCalls());
    EXPECT_EQ(count(calls, show), 0) << "not during the fade";
    untilAfter(fadeBegan + 0.25 + 2 * kFrame);
    calls = describe(takeHostCalls());
    EXPECT_EQ(count(calls, show), 1);
    // The first count shows that there was one request in all; this one shows that it went to the
    // right class and with the argument false.
    EXPECT_EQ(count(calls, std::string(r.shownBy) + "." + show + " false"), 1);

    // A scene pushed over it and popped (as the cross-promotion interstitial is) asks for nothing more.
    engine::Director::instance().pushScene(engine::Scene::create());
    frame();
    engine::Director::instance().popScene();
    advance(1.0);
    // Looks for the shorter name over a whole second, so a show call with another ending or a late
    // one would be caught too.
    EXPECT_EQ(count(describe(takeHostCalls()), "showInterstitial"), 0);
    EXPECT_EQ(scenes().back().screen, r.choice.screen);
}

INSTANTIATE_TEST_SUITE_P(
    ReadyAndNot, InterstitialRule,
    ::testing::Values(Request{kLearn, true, "AdMobInterstitialAdsWrapper"},
                      Request{kLearn, false, "KidozInterstitialAdsWrapper"},
                      Request{kPlay, true, "AdMobInterstitialAdsWrapper"},
                      Request{kPlay, false, "KidozInterstitialAdsWrapper"}));

// Guards against a request that is made once per run and not once per visit.
TEST_P(EachChoice, EveryVisitRequestsAgain) {
    const Choice& c = GetParam();
    const double fadeBegan = walkFromMenu(c);
    // By now the fade and the half second in which the screen ignores the back key are over, so
    // the key pressed next will act.
    untilAfter(fadeBegan + 0.6);
    (void)takeHostCalls();
    pressBack();
    untilAfter(now() + 0.6);  // back on the menu, which asks once itself
    EXPECT_EQ(count(describe(takeHostCalls()), "showInterstitialAds"), 1);
    ASSERT_TRUE(tap(c.menuButton));
    // Long enough for the fade to end, as the screen makes its request only once it is running.
    untilAfter(now() + 0.6);
    EXPECT_EQ(count(describe(takeHostCalls()), "showInterstitialAds"), 1);
}

// --- building ---

TEST_P(EachChoice, BuildingLogsItsNameAndShowsTheBannerAfterHidingIt) {
    const Choice& c = GetParam();
    (void)takeHostCalls();
    openScreen(c.scene);
    std::vector<std::string> seen;
    // Only the log calls that start with logEvent's class and the banner calls are kept. The
    // comparison below is ordered, so it also proves that the banner is hidden before it is shown.
    for (const std::string& line : describe(takeHostCalls()))
        if (line.find("FirebaseWrapper.logEvent") == 0 || line.find("BannerWrapper") != std::string::npos)
            seen.push_back(line);
    EXPECT_THAT(seen, ElementsAre("FirebaseWrapper.logEvent(Ljava/lang/String;)V " + std::string(c.name),
                                  "AdMobBannerWrapper.hideBanner()V", "AdMobBannerWrapper.showBanner()V"));
    expectNoAssetErrors();
}

// --- the menu theme ---

TEST_P(EachChoice, TheThemePlaysOnFromTheMenuAndBackAndStopsForAnActivity) {
    const Choice& c = GetParam();
    // The menu starts the theme once its title has landed.
    const double fadeBegan = walkFromMenu(c, 4.5);
    // Makes sure that the theme is playing at all before the rest of the test checks that it goes
    // on.
    ASSERT_EQ(soundsNamed("sfx/theme").size(), 1u);
    untilAfter(fadeBegan + 0.6);
    pressBack();
    untilAfter(now() + 0.6);
    EXPECT_EQ(scenes().back().screen, "SceneMenu");
    // The list keeps ended sounds as well, so one entry that is still playing means the same theme
    // ran through both changes without a restart.
    ASSERT_EQ(soundsNamed("sfx/theme").size(), 1u) << "neither screen starts a second theme";
    EXPECT_TRUE(soundsNamed("sfx/theme")[0].playing());

    ASSERT_TRUE(tap(c.menuButton));
    untilAfter(now() + 0.6);
    ASSERT_TRUE(tap(c.activity));
    // Taken before the frame that changes the scene, so the theme has to end at the moment of the
    // tap and not after the fade.
    const double left = now();
    frame();
    const auto themes = soundsNamed("sfx/theme");
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_FALSE(themes[0].playing());
    EXPECT_NEAR(themes[0].endedAt, left, 1e-6) << "stopped as the screen leaves";
    EXPECT_FALSE(ZolebAudio::isBackgroundMusicPlaying());
}

struct MusicCase {
    bool musicOn;
    size_t themes;
};

void PrintTo(const MusicCase& m, std::ostream* os) { *os << (m.musicOn ? "music on" : "music off"); }

class RebuiltChoice : public ChoiceTest, public ::testing::WithParamInterface<std::tuple<Choice, MusicCase>> {};

// The screen is opened directly and not through the menu, so the theme can only come from the
// choice screen itself.
TEST_P(RebuiltChoice, StartsTheThemeWhenNonePlaysAndTheSwitchIsOn) {
    const auto& [c, music] = GetParam();
    ZolebAudio::setMusicEnabled(music.musicOn);
    // As after Back from an activity, which runs without music.
    ASSERT_FALSE(ZolebAudio::isBackgroundMusicPlaying());
    openScreen(c.scene);
    EXPECT_EQ(soundsNamed("sfx/theme").size(), music.themes);
    expectNoAssetErrors();
}

// Two screens times two switch positions give four runs. With the switch off, no theme may be
// started at all.
INSTANTIATE_TEST_SUITE_P(SwitchOnAndOff, RebuiltChoice,
                         ::testing::Combine(::testing::Values(kLearn, kPlay),
                                            ::testing::Values(MusicCase{true, 1}, MusicCase{false, 0})));

// --- the title voice ---

TEST_P(EachChoice, SpeaksItsTitleAsItIsBuiltAndTheMenuDoesNotCutIt) {
    const Choice& c = GetParam();
    const double fadeBegan = walkFromMenu(c);
    const auto voices = soundsNamed(c.voice);
    ASSERT_EQ(voices.size(), 1u);
    // Starting no later than the fade means that the voice begins while the screen is being built,
    // not when it has finished coming in.
    EXPECT_LE(voices[0].startedAt, fadeBegan);
    EXPECT_TRUE(voices[0].playingAt(fadeBegan + 0.25)) << "the menu stops its effects before it builds the screen";
}

// --- the opening ---

TEST_P(EachChoice, TapsAndTheBackKeyWaitForTheOpeningAndBackActsOnRelease) {
    const Choice& c = GetParam();
    openScreen(c.scene);
    const size_t changes = scenes().size();
    // 0.1 s short of the end of the opening, so both the back key and the tap that follow have to
    // be ignored.
    advance(0.4);
    pressBack();
    tapAt(centreOf(*findButton(c.activity)));
    advance(kFrame);
    EXPECT_EQ(scenes().size(), changes) << "frozen for 0.5 s";
    // 0.4 s, one frame and 0.15 s make about 0.567 s, just past the half second, so the screen now
    // takes input.
    advance(0.15);
    pressKey(engine::KeyCode::Enter);
    keyDown(engine::KeyCode::Back);
    advance(0.1);
    EXPECT_EQ(scenes().size(), changes) << "other keys, and the back key held down, do nothing";
    keyUp(engine::KeyCode::Back);
    frame();
    // Exactly one change: the release acts, and the press and tap made during the opening were
    // dropped, not saved up for later.
    ASSERT_EQ(scenes().size(), changes + 1);
    EXPECT_EQ(scenes().back().screen, "SceneMenu");
    EXPECT_EQ(scenes().back().transition, "TransitionFade");
    EXPECT_FLOAT_EQ(static_cast<float>(scenes().back().duration), 0.15f);
    // One touch sound for the whole test, so the ignored input made no sound either.
    EXPECT_EQ(soundsNamed("sfx/touch").size(), 1u);
    expectNoAssetErrors();
}

TEST_P(EachChoice, TheTitleFadesInAndBackComesInFromTheCorner) {
    const Choice& c = GetParam();
    openScreen(c.scene);
    const double t0 = scenes().back().time;
    engine::Node* back = findButton("ButtonBack.png");
    ASSERT_NE(back, nullptr);
    const engine::Vec2 place = choice::backPosition(171);
    // The button starts more than 100 units to the right of and above its resting place, so it
    // comes in from the upper right.
    EXPECT_GT(back->getPositionX(), place.x + 100);
    EXPECT_GT(back->getPositionY(), place.y + 100);
    // Reckoned from the recorded time of the change, not from now, so the check falls one frame
    // after the half second whatever time opening the screen took.
    advance(t0 + 0.5 + kFrame - now());
    EXPECT_FLOAT_EQ(back->getPositionX(), place.x);
    EXPECT_FLOAT_EQ(back->getPositionY(), place.y);
    // The struct has no field for the title's picture, so the factory's address decides which
    // screen this is.
    const std::string title = c.scene == kLearn.scene ? "ScenePilihBelajar/TextPilihBelajar_IN.png"
                                                      : "ScenePilihBermain/TextPilihBermain_IN.png";
    ASSERT_NE(findByFrame(title), nullptr);
    // 255 is full opacity, so the fade must have finished by the same moment as the button's move.
    EXPECT_EQ(findByFrame(title)->getOpacity(), 255);
}

// Runs every EachChoice test on both screens, so a behaviour that only one of them has does not
// belong in that group.
INSTANTIATE_TEST_SUITE_P(Both, EachChoice, ::testing::Values(kLearn, kPlay));

}  // namespace
