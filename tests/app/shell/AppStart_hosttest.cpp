// The app booted as a phone would (the VM with the recording host loads the library, the start hook
// makes the AppShell, launch finished), and the host's natives called from a Java thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AppHarness.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/MessageBox.h"
#include "screens/SceneSplash.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Class path in the slash form JNI uses. It serves both directions here: scripting the answers the
// app gets from the host and naming the class whose natives are called.
const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";

class AppStartTest : public harness::AppScreenTest {
protected:
    // The package name is the first thing launch asks the host for, so the answer has to be
    // scripted before the app starts.
    void beforeLaunch() override {
        recording::answer(W, "getPackageName", "()Ljava/lang/String;", "com.zoleb.asmaulhusna");
    }
};

TEST_F(AppStartTest, TheStartHookLogsUnderMainAndTheSplashRuns) {
    bool hookLine = false;
    // Tag and level are checked on the same record; a search of the log text alone could not tell
    // that one line carries both.
    for (const auto& r : log().records())
        if (r.tag == "main" && r.level == engine::LogLevel::Debug) hookLine = true;
    EXPECT_TRUE(hookLine);

    auto* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    // The running scene is only the container. The splash screen itself is its child with tag 1,
    // and the cast gives null if another kind of node sits there.
    auto* splash = dynamic_cast<SceneSplash*>(scene->getChildByTag(1));
    ASSERT_NE(splash, nullptr);
    // The play area is 171 in on a 1366-wide window: the bar and its text sit at its middle, 171 + 512.
    EXPECT_FLOAT_EQ(splash->statusLabel->getPositionX(), 683);
    EXPECT_FLOAT_EQ(splash->loadingPanel->getPositionX(), 683);
}

TEST_F(AppStartTest, LaunchAsksThePackageNameBeforeTheSplashLogsItsView) {
    // bootApp took no calls: everything from launch on is still recorded. The splash goes on with
    // calls of its own after its screen view; only the start is the shell's.
    std::vector<std::string> calls = describe(takeHostCalls());
    // Checked before the resize, because resize would fill a shorter list with empty strings and
    // hide how many calls were really made.
    ASSERT_GE(calls.size(), 3u);
    calls.resize(3);
    EXPECT_THAT(calls,
                ElementsAre("CreativeWrapper.getPackageName()Ljava/lang/String;",
                            "FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V item_category screen",
                            "FirebaseWrapper.logEvent(Ljava/lang/String;)V scene_splash"));
    // The scripted name in the log shows that the host's answer was passed on to the next start-up
    // step.
    EXPECT_TRUE(log().contains("initWithPackageName com.zoleb.asmaulhusna"));
}

// --- the two pause paths, observed on the engine's sounds ---

class LifecycleTest : public AppStartTest {
protected:
    // Music and one looping effect playing through the audio manager, then the switches as given.
    void playBothWithSwitches(bool music, bool effect) {
        // Sounds left from the previous case are stopped first, so the ids and states belong to
        // this call alone. Both switches are then on while the sounds start and take the case's
        // values only afterwards, so a case with a switch off still has a playing sound to
        // observe.
        ZolebAudio::stopAllEffects();
        ZolebAudio::stopBackgroundMusic();
        auto& settings = engine::UserDefault::instance();
        settings.setBoolForKey("MUSIC", true);
        settings.setBoolForKey("EFFECT", true);
        ZolebAudio::playBackgroundMusic("sfx/theme", true);
        effectId = ZolebAudio::playEffect("sfx/theme", ZolebAudio::_effectVol, true, false);
        // A failed ASSERT leaves only this helper, not the test that called it. An id of -1 means
        // that no sound was started.
        ASSERT_NE(ZolebAudio::getBGMID(), -1);
        ASSERT_NE(effectId, -1);
        settings.setBoolForKey("MUSIC", music);
        settings.setBoolForKey("EFFECT", effect);
    }
    // Gives words instead of enum values so that a mismatch is readable in the test output. Every
    // state besides playing and paused, such as that of a finished sound, becomes "other".
    static const char* stateOf(int id) {
        switch (engine::AudioEngine::getState(id)) {
            case engine::AudioState::Playing: return "playing";
            case engine::AudioState::Paused: return "paused";
            default: return "other";
        }
    }
    std::pair<std::string, std::string> states() const {
        return {stateOf(ZolebAudio::getBGMID()), stateOf(effectId)};
    }
    int effectId = -1;
};

// Holds the expected states for the background only, because after the return to the foreground
// both sounds must be playing in every case.
struct SwitchCase {
    bool music;
    bool effect;
    std::pair<std::string, std::string> background;  // music, effect
};

// The switches decide which sounds are paused, not whether the director stops. With MUSIC on and
// EFFECT off, the music pauses, the effect plays on and the animation still stops.
TEST_F(LifecycleTest, BackgroundAndForegroundFollowTheStoredSwitches) {
    const std::vector<SwitchCase> cases = {
        {true, true, {"paused", "paused"}},
        {true, false, {"paused", "playing"}},
        {false, true, {"playing", "paused"}},
        {false, false, {"playing", "playing"}},
    };
    auto& director = engine::Director::instance();
    engine::Application* app = engine::Application::getInstance();
    ASSERT_NE(app, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("MUSIC ") + (c.music ? "on" : "off") + ", EFFECT " + (c.effect ? "on" : "off"));
        playBothWithSwitches(c.music, c.effect);
        app->applicationDidEnterBackground();
        EXPECT_TRUE(director.isAnimationStopped());
        EXPECT_EQ(states(), c.background);
        app->applicationWillEnterForeground();
        EXPECT_FALSE(director.isAnimationStopped());
        EXPECT_EQ(states(), std::make_pair(std::string("playing"), std::string("playing")));
    }
}

// The switches are read again on the way back. Both sounds were paused while the switches were on,
// and with them off by then nothing resumes them.
TEST_F(LifecycleTest, ForegroundWithTheSwitchesOffResumesNothing) {
    playBothWithSwitches(true, true);
    engine::Application::getInstance()->applicationDidEnterBackground();
    engine::UserDefault::instance().setBoolForKey("MUSIC", false);
    engine::UserDefault::instance().setBoolForKey("EFFECT", false);
    engine::Application::getInstance()->applicationWillEnterForeground();
    EXPECT_EQ(states(), std::make_pair(std::string("paused"), std::string("paused")));
}

TEST_F(LifecycleTest, HostPauseAndResumeFromAJavaThreadIgnoreTheSwitches) {
    auto& director = engine::Director::instance();
    // The false round tells this path from the application's own: applicationDidEnterBackground
    // leaves both sounds playing with the switches off, but the host's pause stops them.
    for (bool switches : {true, false}) {
        SCOPED_TRACE(switches ? "switches on" : "switches off");
        playBothWithSwitches(switches, switches);

        EXPECT_EQ(recording::callNativeOnJavaThread(W, "onAppPaused"), "");
        // Handed over, not done on the host's thread.
        EXPECT_FALSE(director.isAnimationStopped());
        EXPECT_EQ(states(), std::make_pair(std::string("playing"), std::string("playing")));
        // One frame on the test's thread runs the work the Java thread handed over.
        frame();
        EXPECT_TRUE(director.isAnimationStopped());
        EXPECT_EQ(states(), std::make_pair(std::string("paused"), std::string("paused")));

        // While paused the queue is still pumped, so the resume arrives.
        EXPECT_EQ(recording::callNativeOnJavaThread(W, "onAppResumed"), "");
        // The resume is queued just like the pause, so the director stays stopped until the next
        // frame.
        EXPECT_TRUE(director.isAnimationStopped());
        frame();
        EXPECT_FALSE(director.isAnimationStopped());
        EXPECT_EQ(states(), std::make_pair(std::string("playing"), std::string("playing")));
    }
}

// A resume must not bring back music that was stopped before the pause, while the looping effect
// goes through pause and resume as usual.
TEST_F(LifecycleTest, HostPauseWithoutMusicPausesTheEffectsOnly) {
    playBothWithSwitches(true, true);
    ZolebAudio::stopBackgroundMusic();
    ASSERT_FALSE(ZolebAudio::isBackgroundMusicPlaying());
    EXPECT_EQ(recording::callNativeOnJavaThread(W, "onAppPaused"), "");
    frame();
    EXPECT_STREQ(stateOf(effectId), "paused");
    EXPECT_EQ(recording::callNativeOnJavaThread(W, "onAppResumed"), "");
    frame();
    EXPECT_STREQ(stateOf(effectId), "playing");
    EXPECT_FALSE(ZolebAudio::isBackgroundMusicPlaying());
}

TEST_F(AppStartTest, FileCopiedFromAJavaThreadShowsTheMessageOnTheMainThread) {
    std::mutex boxesMutex;
    std::vector<std::pair<std::string, std::string>> boxes;
    // Atomic, and the list is locked, because a handler wrongly run on the Java thread would
    // otherwise race with the checks below.
    std::atomic<bool> onMain{false};
    engine::setMessageBoxHandler([&](const std::string& m, const std::string& t) {
        onMain = engine::Director::instance().isMainThread();
        std::lock_guard<std::mutex> lock(boxesMutex);
        boxes.emplace_back(m, t);
    });
    // The path contains "%s" to show that it reaches the box unchanged and is not used as a format
    // string.
    EXPECT_EQ(recording::callNativeOnJavaThread(W, "onCopyFileToSDSuccess", "a%sb"), "");
    {
        std::lock_guard<std::mutex> lock(boxesMutex);
        EXPECT_THAT(boxes, IsEmpty());
    }
    frame();
    // The handler holds references to this test's locals, so it is removed before the ASSERT
    // below, which could leave the function early.
    engine::setMessageBoxHandler(nullptr);
    std::lock_guard<std::mutex> lock(boxesMutex);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "a%sb");
    EXPECT_EQ(boxes[0].second, "Screenshot Captured");
    EXPECT_TRUE(onMain);
}

class AppStartIn1080pTest : public harness::AppScreenTest {
protected:
    engine::Size launchFrame() const override { return {1920, 1080}; }
};

// The height sets the scale: 1080 / 768 = 1.40625 pixels per design unit. The width is then 1920 /
// 1.40625 = 1365.33 units, and the 1024-unit play area leaves (1365.33 - 1024) / 2 = 170.67 on
// each side.
TEST_F(AppStartIn1080pTest, APixelFrameIsMeasuredInDesignUnits) {
    EXPECT_NEAR(GlobalVar::winSize.width, 1365.33, 0.005);
    EXPECT_FLOAT_EQ(GlobalVar::winSize.height, 768);
    EXPECT_NEAR(GlobalVar::relativeSize.width, 170.67, 0.005);
    EXPECT_FLOAT_EQ(GlobalVar::relativeSize.height, 0);
}

}  // namespace
