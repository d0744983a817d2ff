// ZolebAudio over the real audio engine on the virtual clock, with the demo pack's sounds copied to
// the places each case needs: sound resolution, the live-effect list, the menu theme and its fade-in,
// the sound action, and what reaches the device.
#include "toolkit/ZolebAudio.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions/ActionComposite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/AppReset.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "toolkit/PlayEffect.h"
#include "toolkit/ZolebRes.h"
#include "toolkit/ZolebUserData.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::AudioState;

// Pack sounds of known length: the tones are 0.06 s and 0.15 s long, the theme 8 s.
const std::string kShort = "sfx/touch.ogg";
const std::string kMedium = "sfx/ui_dialog.ogg";
const std::string kLong = "sfx/theme.ogg";
constexpr double kShortSeconds = 0.06;
constexpr double kMediumSeconds = 0.15;

class ZolebAudioTest : public testutil::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto& files = engine::FileUtils::instance();
        files.setAssetRoot(assets.path());
        files.setWritablePath(writable.path());
        ZolebUserData::init();
        scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        frame(0);
    }
    // The reset at the end joins the fade threads before the next test touches the members they write.
    // A pack sound copied to rel under the asset root (or another folder).
    void place(const std::string& packSound, const std::string& rel, const std::string& folder = "") {
        const std::string to = (folder.empty() ? assets.path() : folder) + rel;
        fs::create_directories(fs::path(to).parent_path());
        fs::copy_file(std::string(AH_ASSET_ROOT) + "/" + packSound, to, fs::copy_options::overwrite_existing);
    }
    static void frame(double dt) { engine::Director::instance().mainLoop(dt, true); }
    static void frames(double seconds, double dt) {
        const int n = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < n; ++i) frame(dt);
    }
    static void setEffect(bool on) { engine::UserDefault::instance().setBoolForKey("EFFECT", on); }
    static void setMusic(bool on) { engine::UserDefault::instance().setBoolForKey("MUSIC", on); }

    testutil::TempFolder assets;
    testutil::TempFolder writable;
    engine::ScenePtr scene;
};

// Threads of this process now.
size_t liveThreadCount() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// --- sound resolution ---

struct SoundCase {
    const char* name;
    bool effect;  // the "EFFECT" switch
    bool direct;
    double seconds;  // length of the file that plays; 0 when nothing plays
    int salah;       // "path/format SALAH!" lines
};

TEST_F(ZolebAudioTest, SoundNamesResolveToTheRootThenTheVoiceFolder) {
    place(kShort, "sfx/atroot.ogg");
    place(kMedium, "sfx/voices_id/onlyvoice.ogg");
    place(kShort, "sfx/both.ogg");
    place(kMedium, "sfx/voices_id/both.ogg");
    const std::vector<SoundCase> cases = {
        {"sfx/atroot", true, false, kShortSeconds, 0},
        {"sfx/onlyvoice", true, false, kMediumSeconds, 0},
        {"sfx/both", true, false, kShortSeconds, 0},
        {"sfx/neither", true, false, 0, 1},
        // "EFFECT" off: non-direct sounds are silent; the existence test still comes first.
        {"sfx/atroot", false, false, 0, 0},
        {"sfx/onlyvoice", false, false, 0, 0},
        {"sfx/neither", false, false, 0, 1},
        // Direct: the path as it is, no switch, no fallback.
        {"sfx/atroot", false, true, kShortSeconds, 0},
        {"sfx/voices_id/onlyvoice", true, true, kMediumSeconds, 0},
        {"sfx/onlyvoice", true, true, 0, 0},
        {"sfx/neither", true, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.effect ? ", EFFECT on" : ", EFFECT off") + (c.direct ? ", direct" : ""));
        setEffect(c.effect);
        ZolebAudio::stopAllEffects();
        testutil::LogCapture log;
        const int id = ZolebAudio::playEffect(c.name, ZolebAudio::_effectVol, false, c.direct);
        EXPECT_EQ(log.countExactly("path/format SALAH!"), static_cast<size_t>(c.salah));
        if (c.seconds == 0) {
            EXPECT_EQ(id, -1);
            // Nothing playing is ever tracked.
            EXPECT_TRUE(ZolebAudio::_EffectsID.empty());
        } else {
            ASSERT_GE(id, 0);
            EXPECT_NEAR(AudioEngine::getDuration(id), c.seconds, 0.01);
            EXPECT_EQ(ZolebAudio::_EffectsID, std::vector<int>{id});
        }
    }
}

TEST_F(ZolebAudioTest, TheRootGoesInFrontAndTheFallbackNeedsAutoLanguage) {
    testutil::TempFolder root;
    place(kShort, "sfx/rooted.ogg", root.path());
    place(kMedium, "sfx/voices_id/ah12.ogg", root.path());
    ZolebRes::respath = root.path();
    EXPECT_NEAR(AudioEngine::getDuration(ZolebAudio::playEffect("sfx/rooted", 1.f, false, false)), kShortSeconds, 0.01);
    EXPECT_NEAR(AudioEngine::getDuration(ZolebAudio::playEffect("sfx/ah12", 1.f, false, false)), kMediumSeconds, 0.01);
    EXPECT_EQ(ZolebAudio::getNewPath("sfx/ah12.ogg"), root.path() + "sfx/voices_id/ah12.ogg");

    // Without auto language every non-direct sound counts as present at the root: no fallback, no log.
    ZolebAudio::setAutoLanguage(false);
    testutil::LogCapture log;
    EXPECT_EQ(ZolebAudio::isSFXExist("sfx/nowhere.ogg"), 1);
    EXPECT_EQ(ZolebAudio::playEffect("sfx/ah12", 1.f, false, false), -1);
    EXPECT_EQ(log.countExactly("path/format SALAH!"), 0u);
}

TEST_F(ZolebAudioTest, PathHelpers) {
    place(kShort, "sfx/here.ogg");
    place(kShort, "sfx/voices_id/there.ogg");
    EXPECT_EQ(ZolebAudio::getFullPath("sfx/touch"), "sfx/touch.ogg");
    EXPECT_EQ(ZolebAudio::isSFXExist("sfx/here.ogg"), 1);
    EXPECT_EQ(ZolebAudio::isSFXExist("sfx/there.ogg"), 2);
    EXPECT_EQ(ZolebAudio::isSFXExist("sfx/gone.ogg"), 0);
    const std::vector<std::pair<std::string, std::string>> fallbacks = {
        {"sfx/ah12.ogg", "sfx/voices_id/ah12.ogg"},
        {"sfx/voices_id/true1.ogg", "sfx/voices_id/voices_id/true1.ogg"},
        {"sfx/a", "sfx/voices_id/a.ogg"},
    };
    for (const auto& [path, fallback] : fallbacks) EXPECT_EQ(ZolebAudio::getNewPath(path), fallback) << path;
    ZolebAudio::setAutoLanguage(false);
    EXPECT_EQ(ZolebAudio::getNewPath("sfx/ah12.ogg"), "sfx/voices_id/ah12.ogg.ogg");
}

TEST_F(ZolebAudioTest, PreloadAndUnloadFollowThePlayRules) {
    place(kShort, "sfx/voices_id/v.ogg");
    setEffect(false);
    ZolebAudio::preloadEffect("sfx/v", false);  // switched off: the engine is not asked
    setEffect(true);
    ZolebAudio::preloadEffect("sfx/v", false);
    ZolebAudio::preloadEffect("sfx/none", false);
    // Preloaded: the file's length is known; unloading stops its sounds.
    const int id = ZolebAudio::playEffect("sfx/v", 1.f, true, false);
    ASSERT_GE(id, 0);
    ZolebAudio::unloadEffect("sfx/v", false);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Error);
}

TEST_F(ZolebAudioTest, PreloadAsksTheEngineForTheResolvedPath) {
    // Files that are not Ogg: the engine names the path it was asked to decode.
    testutil::TempFolder root;
    testutil::writeFileRaw(root.path() + "sfx/rooted.ogg", "not ogg");
    testutil::writeFileRaw(root.path() + "sfx/voices_id/ah7.ogg", "not ogg");
    ZolebRes::respath = root.path();
    struct PreloadCase {
        const char* name;
        bool effect;
        bool direct;
        std::string decoded;  // the path the engine was asked for; empty: not asked
    };
    const std::vector<PreloadCase> cases = {
        {"sfx/rooted", true, false, root.path() + "sfx/rooted.ogg"},
        {"sfx/ah7", true, false, root.path() + "sfx/voices_id/ah7.ogg"},
        {"sfx/missing", true, false, ""},
        {"sfx/rooted", false, false, ""},
        // Direct: the name and ".ogg" only, whatever the switch or the root.
        {"sfx/rooted", false, true, "sfx/rooted.ogg"},
        {"splash/sfx/jingle", true, true, "splash/sfx/jingle.ogg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.effect ? ", EFFECT on" : ", EFFECT off") + (c.direct ? ", direct" : ""));
        setEffect(c.effect);
        testutil::LogCapture log;
        ZolebAudio::preloadEffect(c.name, c.direct);
        const auto asked = log.startingWith("preload: cannot decode ");
        if (c.decoded.empty()) {
            EXPECT_TRUE(asked.empty());
        } else {
            EXPECT_EQ(asked, std::vector<std::string>{"preload: cannot decode " + c.decoded});
        }
    }
}

TEST_F(ZolebAudioTest, UnloadStopsTheSoundsOfTheResolvedPathOnly) {
    place(kLong, "sfx/voices_id/ah7.ogg");
    place(kLong, "sfx/rooted.ogg");
    const int voice = ZolebAudio::playEffect("sfx/ah7", 1.f, true, false);
    const int rooted = ZolebAudio::playEffect("sfx/rooted", 1.f, true, false);
    ASSERT_GE(voice, 0);
    ASSERT_GE(rooted, 0);
    // Switched off: the path is not resolved and nothing is unloaded.
    setEffect(false);
    ZolebAudio::unloadEffect("sfx/ah7", false);
    EXPECT_EQ(AudioEngine::getState(voice), AudioState::Playing);
    setEffect(true);
    ZolebAudio::unloadEffect("sfx/ah7", false);
    EXPECT_EQ(AudioEngine::getState(voice), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(rooted), AudioState::Playing);
}

TEST_F(ZolebAudioTest, ThePacksSoundsPlayByTheirNames) {
    engine::FileUtils::instance().setAssetRoot(AH_ASSET_ROOT);
    testutil::LogCapture log;
    // The praise voices live only in the voice folder: "sfx/true1" falls back to them.
    for (const std::string name : {"sfx/touch", "sfx/ui_dialog", "sfx/vund_klik", "sfx/vund_auto", "sfx/bye", "sfx/title",
                                   "sfx/subtitle", "sfx/theme", "sfx/ah1", "sfx/ah99", "sfx/true1", "sfx/true4"})
        EXPECT_GE(ZolebAudio::playEffect(name, ZolebAudio::_effectVol, false, false), 0) << name;
    EXPECT_EQ(log.countExactly("path/format SALAH!"), 0u);
}

// --- the live-effect list ---

TEST_F(ZolebAudioTest, TheLiveListFollowsStartsEndsAndStops) {
    place(kLong, "sfx/a.ogg");
    place(kShort, "sfx/b.ogg");
    place(kLong, "sfx/c.ogg");
    place(kLong, "sfx/theme.ogg");
    ZolebAudio::playBackgroundMusic("sfx/theme", true);
    const int music = ZolebAudio::getBGMID();
    ASSERT_GE(music, 0);

    const int a = ZolebAudio::playEffect("sfx/a", 1.f, false, false);
    const int b = ZolebAudio::playEffect("sfx/b", 1.f, false, false);
    const int c = ZolebAudio::playEffect("sfx/c", 1.f, false, false);
    EXPECT_EQ(ZolebAudio::_EffectsID, (std::vector<int>{a, b, c}));

    // B ends by itself: its finish callback takes it off the list.
    frames(0.2, 0.1);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Error);
    EXPECT_EQ(ZolebAudio::_EffectsID, (std::vector<int>{a, c}));

    ZolebAudio::stop(a);
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Error);
    EXPECT_EQ(ZolebAudio::_EffectsID, std::vector<int>{c});

    ZolebAudio::pauseAllEffects();
    EXPECT_EQ(AudioEngine::getState(c), AudioState::Paused);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    ZolebAudio::resumeAllEffects();
    EXPECT_EQ(AudioEngine::getState(c), AudioState::Playing);

    ZolebAudio::stopAllEffects();
    EXPECT_TRUE(ZolebAudio::_EffectsID.empty());
    EXPECT_EQ(AudioEngine::getState(c), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    EXPECT_EQ(ZolebAudio::getBGMID(), music);

    // -1 and unknown ids are left to the engine.
    ZolebAudio::stop(-1);
    ZolebAudio::pause(12345);
    ZolebAudio::resume(-1);
}

TEST_F(ZolebAudioTest, MusicPausesAndResumesWithTheApp) {
    place(kLong, "sfx/theme.ogg");
    ZolebAudio::playBackgroundMusic("sfx/theme", true);
    const int music = ZolebAudio::getBGMID();
    EXPECT_TRUE(ZolebAudio::isBackgroundMusicPlaying());
    ZolebAudio::pauseBackgroundMusic();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Paused);
    // Still held while paused.
    EXPECT_TRUE(ZolebAudio::isBackgroundMusicPlaying());
    ZolebAudio::resumeBackgroundMusic();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    ZolebAudio::stopBackgroundMusic();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Error);
    EXPECT_FALSE(ZolebAudio::isBackgroundMusicPlaying());
    EXPECT_EQ(ZolebAudio::getBGMID(), -1);
}

// --- the menu theme ---

TEST_F(ZolebAudioTest, TheThemeStartsOnceAndFadesInToExactlyOne) {
    place(kLong, "sfx/theme.ogg");
    ZolebAudio::playMainTheme();
    const int music = ZolebAudio::getBGMID();
    ASSERT_GE(music, 0);
    EXPECT_TRUE(AudioEngine::isLoop(music));
    // A second call while the music is held changes nothing: same id, the ramp goes on.
    frames(1.0, 0.1);
    const float afterOne = ZolebAudio::getMusicsVolume();
    ZolebAudio::playMainTheme();
    EXPECT_EQ(ZolebAudio::getBGMID(), music);
    EXPECT_EQ(ZolebAudio::getMusicsVolume(), afterOne);

    // 0.025 every 0.1 s: about a quarter after 1 s, rising, and the engine's volume follows.
    EXPECT_NEAR(afterOne, 0.275f, 0.03f);
    float last = afterOne;
    for (int i = 0; i < 45; ++i) {
        frame(0.1);
        const float v = ZolebAudio::getMusicsVolume();
        EXPECT_GE(v, last);
        EXPECT_EQ(AudioEngine::getVolume(music), v);
        last = v;
    }
    EXPECT_EQ(ZolebAudio::getMusicsVolume(), 1.0f);
    EXPECT_EQ(AudioEngine::getVolume(music), 1.0f);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);

    // After a stop the next start begins again from 0 with a new id.
    ZolebAudio::stopBackgroundMusic();
    ZolebAudio::playMainTheme();
    EXPECT_NE(ZolebAudio::getBGMID(), music);
    EXPECT_LT(ZolebAudio::getMusicsVolume(), 0.1f);
    EXPECT_LT(AudioEngine::getVolume(ZolebAudio::getBGMID()), 0.1f);
}

TEST_F(ZolebAudioTest, NoThemeWithMusicOff) {
    place(kLong, "sfx/theme.ogg");
    setMusic(false);
    ZolebAudio::playMainTheme();
    frames(0.5, 0.1);
    EXPECT_FALSE(ZolebAudio::isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    EXPECT_EQ(ZolebAudio::getMusicsVolume(), 1.0f);
}

TEST_F(ZolebAudioTest, TheFadeOutLowersByAFifthThenStopsTheMusic) {
    place(kLong, "sfx/theme.ogg");
    ZolebAudio::playBackgroundMusic("sfx/theme", true);
    const int music = ZolebAudio::getBGMID();
    ASSERT_GE(music, 0);
    std::vector<float> steps;
    std::mutex stepsMutex;
    ZolebAudio::stopBGWith([&](float v) {
        std::lock_guard<std::mutex> lock(stepsMutex);
        steps.push_back(v);
        ZolebAudio::setBGVolume(v);
    });
    frames(1.0, 0.1);
    std::lock_guard<std::mutex> lock(stepsMutex);
    // 0.8, 0.6, 0.4, 0.2, then 0: in floats the fifth step may land a hair above 0, and a last
    // step of exactly 0 follows it.
    ASSERT_GE(steps.size(), 5u);
    ASSERT_LE(steps.size(), 6u);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(steps[k], 0.8f - 0.2f * static_cast<float>(k), 1e-5f) << k;
    for (size_t k = 4; k < steps.size(); ++k) EXPECT_NEAR(steps[k], 0.f, 1e-5f) << k;
    EXPECT_LE(steps.back(), 0.f);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Error);
    EXPECT_FALSE(ZolebAudio::isBackgroundMusicPlaying());
}

TEST_F(ZolebAudioTest, GameThemesFollowTheMusicSwitchAndTheHeldMusic) {
    // Told apart by their lengths.
    place(kLong, "sfx/gameplay.ogg");
    place(kShort, "sfx/gameplay1.ogg");
    place(kMedium, "sfx/gameplay2.ogg");
    place(kLong, "sfx/theme.ogg");
    auto heldLength = [] { return AudioEngine::getDuration(ZolebAudio::getBGMID()); };

    // The plain form replaces whatever plays and fades in from 0.
    ZolebAudio::playMainTheme();
    const int menu = ZolebAudio::getBGMID();
    frames(1.0, 0.1);
    ZolebAudio::playGameTheme();
    EXPECT_EQ(AudioEngine::getState(menu), AudioState::Error);
    EXPECT_NEAR(heldLength(), 8.0, 0.05);
    EXPECT_TRUE(AudioEngine::isLoop(ZolebAudio::getBGMID()));
    EXPECT_LT(ZolebAudio::getMusicsVolume(), 0.1f);
    frames(4.5, 0.1);
    EXPECT_EQ(ZolebAudio::getMusicsVolume(), 1.0f);

    // The numbered form leaves held music alone.
    const int game = ZolebAudio::getBGMID();
    ZolebAudio::playGameTheme(2);
    EXPECT_EQ(ZolebAudio::getBGMID(), game);
    ZolebAudio::stopBackgroundMusic();
    ZolebAudio::playGameTheme(2);
    EXPECT_NEAR(heldLength(), kMediumSeconds, 0.01);

    // The range form draws the number: a range of one can only give that one.
    ZolebAudio::stopBackgroundMusic();
    ZolebAudio::playGameTheme(1, 1);
    EXPECT_NEAR(heldLength(), kShortSeconds, 0.01);

    // "MUSIC" off: none of the three starts anything.
    ZolebAudio::stopBackgroundMusic();
    setMusic(false);
    ZolebAudio::playGameTheme();
    ZolebAudio::playGameTheme(2);
    ZolebAudio::playGameTheme(1, 2);
    EXPECT_FALSE(ZolebAudio::isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(ZolebAudioTest, TheRangedGameThemeDrawsEachNumberOfTheRange) {
    place(kShort, "sfx/gameplay1.ogg");
    place(kMedium, "sfx/gameplay2.ogg");
    bool seen1 = false, seen2 = false;
    for (int i = 0; i < 64 && !(seen1 && seen2); ++i) {
        ZolebAudio::stopBackgroundMusic();
        ZolebAudio::playGameTheme(1, 2);
        const double length = AudioEngine::getDuration(ZolebAudio::getBGMID());
        seen1 = seen1 || std::abs(length - kShortSeconds) < 0.01;
        seen2 = seen2 || std::abs(length - kMediumSeconds) < 0.01;
        ASSERT_TRUE(std::abs(length - kShortSeconds) < 0.01 || std::abs(length - kMediumSeconds) < 0.01) << length;
        engine::Director::instance().restart();
    }
    EXPECT_TRUE(seen1);
    EXPECT_TRUE(seen2);
}

TEST_F(ZolebAudioTest, TheMelodyFileAddsTheIntegersOfSong) {
    const std::string file = writable.path() + "melody.json";
    ZolebAudio::_arrMelody.clear();
    struct MelodyCase {
        const char* json;
        std::vector<int> after;  // the whole melody after reading it
    };
    const std::vector<MelodyCase> cases = {
        {R"({"song": [3, 1, 4]})", {3, 1, 4}},
        // Appended, not replaced; only the integers count.
        {R"({"song": [5, "6", 7.5, null, 9], "other": [1]})", {3, 1, 4, 5, 9}},
        {R"({"song": 12})", {3, 1, 4, 5, 9}},
        {R"({"tune": [1]})", {3, 1, 4, 5, 9}},
        {R"([1, 2])", {3, 1, 4, 5, 9}},
        {R"({"song": [1, 2)", {3, 1, 4, 5, 9}},
        {"", {3, 1, 4, 5, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        testutil::writeFileRaw(file, c.json);
        ZolebAudio::setButtonMelodyData(file);
        EXPECT_EQ(ZolebAudio::_arrMelody, c.after);
    }
    ZolebAudio::setButtonMelodyData(writable.path() + "absent.json");
    EXPECT_EQ(ZolebAudio::_arrMelody, (std::vector<int>{3, 1, 4, 5, 9}));
    ZolebAudio::_arrMelody.clear();
}

TEST_F(ZolebAudioTest, VolumesAreClamped) {
    ZolebAudio::setMusicsVolume(1.5f, false);
    EXPECT_EQ(ZolebAudio::getMusicsVolume(), 1.0f);
    ZolebAudio::setMusicsVolume(-0.5f, false);
    EXPECT_EQ(ZolebAudio::getMusicsVolume(), 0.0f);
    ZolebAudio::setEffectsVolume(2.f, false);
    EXPECT_EQ(ZolebAudio::getEffectsVolume(), 1.0f);
}

TEST_F(ZolebAudioTest, TheEngineEndInterruptsTheFade) {
    place(kLong, "sfx/theme.ogg");
    const size_t threadsBefore = liveThreadCount();
    ZolebAudio::playMainTheme();
    frames(0.3, 0.1);
    EXPECT_EQ(liveThreadCount(), threadsBefore + 1);
    // The end wakes the fade thread and joins it: it neither hangs nor is left to go on writing.
    engine::Director::instance().restart();
    EXPECT_EQ(liveThreadCount(), threadsBefore);
    EXPECT_LT(ZolebAudio::getMusicsVolume(), 0.5f);
}

TEST_F(ZolebAudioTest, AMelodyFileNestedTooDeepAddsNoNotes) {
    const std::string deep = "{\"song\": " + std::string(1000000, '[') + std::string(1000000, ']') + "}";
    testutil::writeFileRaw(assets.path() + "deep.json", deep);
    ZolebAudio::_arrMelody.clear();
    ZolebAudio::setButtonMelodyData(assets.path() + "deep.json");
    EXPECT_TRUE(ZolebAudio::_arrMelody.empty());
}

// Threads of this process alive now.
int liveThreads() {
    int n = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// Bytes of address space the process holds ("VmSize").
std::uint64_t addressSpace() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// The stack a new thread gets.
std::uint64_t threadStackBytes() {
    pthread_attr_t attr;
    size_t size = 0;
    if (pthread_getattr_default_np(&attr) == 0) {
        pthread_attr_getstacksize(&attr, &size);
        pthread_attr_destroy(&attr);
    }
    return size;
}

TEST_F(ZolebAudioTest, FinishedFadeThreadsAreGoneAfterTwoHundredThemeStarts) {
    place(kLong, "sfx/theme.ogg");
    constexpr int kStarts = 200;
    const int threadsBefore = liveThreads();
    const std::uint64_t spaceBefore = addressSpace();
    for (int i = 0; i < kStarts; ++i) {
        ZolebAudio::playMainTheme();
        frames(4.1, 0.1);  // the whole fade-in: 40 steps of 0.1 s
        ASSERT_EQ(ZolebAudio::getMusicsVolume(), 1.0f);
        ZolebAudio::stopBackgroundMusic();
    }
    frame(0);
    EXPECT_EQ(liveThreads(), threadsBefore);
    // A finished thread that is not joined keeps its stack: 200 of them would hold 200 stacks. The C
    // library caches a few freed stacks and arenas, so allow a quarter of that.
    const std::uint64_t grown = addressSpace() - spaceBefore;
    EXPECT_LT(grown, kStarts * threadStackBytes() / 4) << "grew by " << grown << " bytes";
}

// --- the sound action ---

TEST_F(ZolebAudioTest, ASoundActionPlaysOnceHoweverTheSequenceIsStepped) {
    place(kLong, "sfx/long.ogg");
    struct Stepping {
        const char* what;
        double dt;
        double seconds;
    };
    for (const Stepping s : {Stepping{"one huge step", 10.0, 10.0}, Stepping{"many small steps", 1.0 / 60, 2.0}}) {
        SCOPED_TRACE(s.what);
        ZolebAudio::stopAllEffects();
        auto node = engine::Node::create();
        scene->addChild(node);
        node->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), PlayEffect::create("sfx/long", false, false),
                                                 engine::DelayTime::create(0.5f)));
        frames(s.seconds, s.dt);
        EXPECT_EQ(ZolebAudio::_EffectsID.size(), 1u);
        scene->removeChild(node.get(), true);
    }

    // Each copy that runs plays once more; the reverse is a copy.
    ZolebAudio::stopAllEffects();
    auto action = PlayEffect::create("sfx/long", true, false);
    auto node = engine::Node::create();
    scene->addChild(node);
    node->runAction(engine::Sequence::create(action, action->clone(), action->reverse()));
    frame(0.1);
    EXPECT_EQ(ZolebAudio::_EffectsID.size(), 3u);
    EXPECT_TRUE(AudioEngine::isLoop(ZolebAudio::_EffectsID[0]));
}

// --- the device ---

// Needs SDL's disk audio driver and runs in real time: CTest labels it audio-device.
class ZolebAudioDeviceTest : public ZolebAudioTest {};

TEST_F(ZolebAudioDeviceTest, APlayedEffectReachesTheDevice) {
    place("sfx/ah1.ogg", "sfx/ah1.ogg");
    const std::string out = writable.path() + "mix.raw";
    // Read once, before the device opens.
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    if (!AudioEngine::openDevice()) GTEST_SKIP() << "SDL's disk audio driver is not available";
    ASSERT_GE(ZolebAudio::playVoice("sfx/ah1", false), 0);
    // The disk driver writes in real time.
    for (int i = 0; i < 30; ++i) {
        frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    AudioEngine::closeDevice();
    const std::string bytes = testutil::readFileRaw(out);
    size_t loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t s;
        std::memcpy(&s, bytes.data() + i, 2);
        if (s > 64 || s < -64) ++loud;
    }
    EXPECT_GT(loud, 1000u);
}

}  // namespace
