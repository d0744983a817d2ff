// The splash as the app boots it: the start-up pings a local content server receives, the bookkeeping
// keys, the intro's stripes, the loading steps behind the bar and where it leaves for.
#include "screens/SceneSplash.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AppHarness.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/Random.h"
#include "screens/SceneBahasa.h"
#include "screens/SceneLoading.h"
#include "shell/ServerSettings.h"
#include "support/LocalServer.h"
#include "toolkit/ZolebRes.h"
#include "toolkit/ZolebUserData.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";
const std::string kPackage = "com.zoleb.asmaulhusna";
const std::string kVersion = "2.3.4";
const std::string kQuery = "?key=5e2f90ab4c7d13e86f0a9b24d71c3e58&platform=android&package=com.zoleb.asmaulhusna";
const std::string kInstallPing = "/api/app_install" + kQuery;
const std::string kOpenPing = "/api/app_open" + kQuery;
// Bytes of the demo pack's "internal/data/zoleb.app".
constexpr float kArchiveBytes = 4096;
// "splash/hd_gfx/GarisZoleb.png" is 300 high; a stripe is stretched twice that before it is turned.
constexpr float kStripeLength = 600;

double stepBFor(std::uint32_t seed);

class SplashTest : public harness::AppScreenTest {
protected:
    void beforeLaunch() override {
        recording::answer(W, "getPackageName", "()Ljava/lang/String;", kPackage);
        engine::Application::setVersion(kVersion);
        server.routes().Get(R"(/api/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            server.record(req);
            res.set_content("{}", "application/json");
        });
        server.start();
        server::setContentHost("http://127.0.0.1:" + std::to_string(server.port()));
    }
    void TearDown() override {
        server::setContentHost("");
        harness::AppScreenTest::TearDown();
    }

    SceneSplash* splash() const {
        auto* scene = runningScene();
        return scene ? dynamic_cast<SceneSplash*>(scene->getChildByTag(1)) : nullptr;
    }
    // The layer under tag 1 of the running scene is of type T.
    template <class T>
    bool showing() const {
        auto* scene = runningScene();
        return scene && dynamic_cast<T*>(scene->getChildByTag(1)) != nullptr;
    }
    // Puts a newly built splash up, as the next start of the app would; the old one goes.
    SceneSplash* startAgain() {
        engine::Director::instance().replaceScene(SceneSplash::scene());
        frame();
        return splash();
    }
    // The requests the server received once the network is idle, the pings that wait on another
    // ping's end included, so an unexpected extra request shows too. No frame is stepped.
    std::vector<std::string> receivedTargets() {
        EXPECT_TRUE(waitForNetwork());
        return server.targets();
    }
    std::string settingsFile() const {
        return engine::FileUtils::instance().getStringFromFile(writablePath() + "UserDefault.xml");
    }
    // Fine frames, so events 10 ms apart are told apart.
    void advanceFinely(double seconds) {
        auto& director = engine::Director::instance();
        const double step = 0.001;
        while (seconds > 1e-9) {
            const double dt = seconds < step ? seconds : step;
            director.mainLoop(dt, true);
            seconds -= dt;
        }
    }

    testutil::LocalServer server;
};

// --- pings and bookkeeping ---

TEST_F(SplashTest, FirstStartSendsTheInstallPingBeforeTheOpenPingAndKeepsTheBooks) {
    EXPECT_THAT(receivedTargets(), ElementsAre(kInstallPing, kOpenPing));
    auto& store = engine::UserDefault::instance();
    EXPECT_FALSE(store.getBoolForKey("f_st", true));
    EXPECT_FALSE(store.getBoolForKey("assetLoaded", true));
    EXPECT_EQ(store.getStringForKey("APP_VERSION", ""), kVersion);
    EXPECT_EQ(ZolebUserData::LoadIntData("FORCE_UNZIP", 0), 13);
    EXPECT_FLOAT_EQ(ZolebUserData::LoadFloatData("ZIP_SIZE", 0), kArchiveBytes);
}

TEST_F(SplashTest, BuildingAsksTheHostForThePackageAndTheDeviceAfterHidingTheBanner) {
    (void)takeHostCalls();
    engine::random::seed(9);
    ASSERT_NE(startAgain(), nullptr);
    EXPECT_THAT(describe(takeHostCalls()),
                ElementsAre("FirebaseWrapper.addParameter(Ljava/lang/String;Ljava/lang/String;)V item_category screen",
                            "FirebaseWrapper.logEvent(Ljava/lang/String;)V scene_splash",
                            "AdMobBannerWrapper.hideBanner()V", "CreativeWrapper.getPackageName()Ljava/lang/String;",
                            "CreativeWrapper.getDeviceCapabilityCode()I"));
    // The intro and the loading ask nothing more of the host, up to the moment it leaves. (The
    // native-ad ticker's internet check at its fifth tick is the ad client's, not the splash's.)
    advance(stepBFor(9) + 0.22 + 0.2 - 0.01 - 1.0 / 60.0);
    EXPECT_TRUE(showing<SceneSplash>());
    std::vector<std::string> later = describe(takeHostCalls());
    std::erase(later, "CreativeWrapper.hasInternetAccess()Z");
    EXPECT_THAT(later, IsEmpty());
}

struct BooksCase {
    const char* what;
    int forceUnzip;
    float zipSize;
    std::optional<std::string> version;  // nullopt: never stored
    bool assetLoadedAfter;
    bool settingsUnchanged;
};

TEST_F(SplashTest, LaterStartsSendTheOpenPingOnlyAndRewriteOnlyWhatDiffers) {
    (void)receivedTargets();  // the first start's two pings
    const std::vector<BooksCase> cases = {
        {"nothing changed", 13, kArchiveBytes, kVersion, true, true},
        {"a new app version", 13, kArchiveBytes, std::string("2.3.3"), false, false},
        {"no version stored yet (reads 1.0.0)", 13, kArchiveBytes, std::nullopt, false, false},
        {"another archive size", 13, 100, kVersion, false, false},
        {"the extraction mark missing", 0, kArchiveBytes, kVersion, false, false},
        {"an old extraction mark", 12, kArchiveBytes, kVersion, false, false},
    };
    auto& store = engine::UserDefault::instance();
    size_t pings = server.targets().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store.setBoolForKey("f_st", false);
        store.setBoolForKey("assetLoaded", true);
        ZolebUserData::SaveIntData("FORCE_UNZIP", c.forceUnzip);
        ZolebUserData::SaveFloatData("ZIP_SIZE", c.zipSize);
        store.setStringForKey("APP_VERSION", c.version.value_or("1.0.0"));
        const std::string before = settingsFile();

        ASSERT_NE(startAgain(), nullptr);

        const auto targets = receivedTargets();
        ASSERT_EQ(targets.size(), pings + 1);
        EXPECT_EQ(targets.back(), kOpenPing);
        pings = targets.size();
        EXPECT_EQ(store.getBoolForKey("assetLoaded", false), c.assetLoadedAfter);
        EXPECT_EQ(settingsFile() == before, c.settingsUnchanged);
        EXPECT_EQ(ZolebUserData::LoadIntData("FORCE_UNZIP", 0), 13);
        EXPECT_FLOAT_EQ(ZolebUserData::LoadFloatData("ZIP_SIZE", 0), kArchiveBytes);
        EXPECT_EQ(store.getStringForKey("APP_VERSION", ""), kVersion);
        EXPECT_FALSE(store.getBoolForKey("f_st", true));
    }
}

TEST_F(SplashTest, AnEmptyPackageNameLeavesThePingsEndingInPackage) {
    (void)receivedTargets();
    recording::answer(W, "getPackageName", "()Ljava/lang/String;", "");
    ASSERT_NE(startAgain(), nullptr);
    const auto targets = receivedTargets();
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets.back(), "/api/app_open?key=5e2f90ab4c7d13e86f0a9b24d71c3e58&platform=android&package=");
}

// --- the intro ---

struct Stripe {
    float y;
    float leaves;  // seconds after the splash starts
};

// The rule, replayed on a generator of our own: y from 184 to 584, then the delay's increment from
// 0.2 to 0.4 (one 32-bit draw over 2^32), seven times.
std::vector<Stripe> expectedStripes(std::uint32_t seed, float* total) {
    std::mt19937 gen(seed);
    std::vector<Stripe> out;
    float delay = 1.5f;
    for (int k = 0; k < 7; ++k) {
        const int y = std::uniform_int_distribution<int>(184, 584)(gen);
        out.push_back({static_cast<float>(y), delay});
        const double unit = static_cast<double>(gen()) / 4294967296.0;
        delay += static_cast<float>(0.2 + (0.4 - 0.2) * unit);
    }
    *total = delay;
    return out;
}

std::vector<engine::Node*> stripesOf(const SceneSplash& layer) {
    std::vector<engine::Node*> out;
    for (const auto& child : layer.getChildren())
        if (child->getLocalZOrder() == -1 && harness::imageNameOf(*child) == "splash/hd_gfx/GarisZoleb.png")
            out.push_back(child.get());
    return out;
}

TEST_F(SplashTest, SeededStripesFlyAtTheHeightsAndTimesTheRuleDraws) {
    for (std::uint32_t seed : {1u, 20240607u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        float total = 0;
        const auto expected = expectedStripes(seed, &total);
        engine::random::seed(seed);
        SceneSplash* layer = startAgain();
        ASSERT_NE(layer, nullptr);
        const auto stripes = stripesOf(*layer);
        ASSERT_EQ(stripes.size(), expected.size());
        for (size_t k = 0; k < stripes.size(); ++k) {
            EXPECT_FLOAT_EQ(stripes[k]->getPosition().y, expected[k].y) << "stripe " << k;
            EXPECT_FLOAT_EQ(stripes[k]->getPosition().x, -kStripeLength) << "stripe " << k;
            EXPECT_FLOAT_EQ(stripes[k]->getRotation(), 90);
            EXPECT_EQ(stripes[k]->getOpacity(), 155);
            EXPECT_EQ(stripes[k]->getColor(), engine::colors::kGray);
        }
        // Each stripe waits for its own delay, crosses to x 1500 in 0.5 s and is faded out by then.
        double now = 1.0 / 60.0;  // the frame that put the splash up
        for (size_t k = 0; k < stripes.size(); ++k) {
            SCOPED_TRACE("stripe " + std::to_string(k));
            advanceFinely(expected[k].leaves - 0.005 - now);
            now = expected[k].leaves - 0.005;
            EXPECT_FLOAT_EQ(stripes[k]->getPosition().x, -kStripeLength);
            if (k + 1 < stripes.size()) {
                EXPECT_FLOAT_EQ(stripes[k + 1]->getPosition().x, -kStripeLength);
            }
            advanceFinely(0.015);
            now += 0.015;
            EXPECT_GT(stripes[k]->getPosition().x, -kStripeLength);
            EXPECT_EQ(stripes[k]->getPosition().y, expected[k].y);
        }
        advanceFinely(expected.back().leaves + 0.51 - now);
        for (auto* stripe : stripes) {
            EXPECT_FLOAT_EQ(stripe->getPosition().x, 1500);
            EXPECT_EQ(stripe->getOpacity(), 0);
        }
        // The status text comes 0.25 s after the last increment, past the 1.5 s before the jingle.
        EXPECT_EQ(layer->statusLabel->getString(), "");
        advanceFinely(1.5 + total + 0.25 - expected.back().leaves - 0.51 - 0.005);
        EXPECT_EQ(layer->statusLabel->getString(), "");
        advanceFinely(0.01);
        EXPECT_EQ(layer->statusLabel->getString(), "Initializing...");
    }
}

struct FolderCase {
    int capability;
    bool doubleResources;
    std::string line;
};

TEST_F(SplashTest, PicturesComeFromTheSdFolderOnlyOnALowEndDeviceWithDoubleResources) {
    const std::vector<FolderCase> cases = {
        {0, false, "splash/hd_gfx/GarisZoleb.png"},
        {1, false, "splash/hd_gfx/GarisZoleb.png"},
        {2, true, "splash/hd_gfx/GarisZoleb.png"},
        {1, true, "splash/sd_gfx/GarisZoleb.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("capability " + std::to_string(c.capability) + (c.doubleResources ? ", double" : ""));
        recording::answer(W, "getDeviceCapabilityCode", "()I", std::to_string(c.capability));
        ZolebRes::USING_DOUBLE_RESOURCES = c.doubleResources;
        (void)takeHostCalls();
        SceneSplash* layer = startAgain();
        ZolebRes::USING_DOUBLE_RESOURCES = false;
        ASSERT_NE(layer, nullptr);
        // Asked in any case.
        size_t asked = 0;
        for (const auto& call : takeHostCalls()) asked += call.method == "getDeviceCapabilityCode";
        EXPECT_EQ(asked, 1u);
        EXPECT_NE(findByFrame(c.line), nullptr);
        const std::string folder = c.line.substr(0, c.line.rfind('/') + 1);
        EXPECT_NE(findByFrame(folder + "LogoZoleb.png"), nullptr);
        // The bar's two pictures come from the same folder.
        EXPECT_EQ(harness::imageNameOf(*layer->loadingPanel), folder + "LoadingBarPanel.png");
        ASSERT_NE(layer->loadingBar->getSprite(), nullptr);
        EXPECT_EQ(harness::imageNameOf(*layer->loadingBar->getSprite()), folder + "LoadingBar.png");
        EXPECT_GT(layer->loadingPanel->getContentSize().width, 0);
        EXPECT_GT(layer->loadingBar->getSprite()->getContentSize().width, 0);
    }
}

// The intro pictures on a 1366-wide window: cx = 683, the clip border at cx - 165 = 518.
struct IntroCase {
    const char* frame;
    enum Parent { Layer, LeftClip, RightClip } parent;
    engine::Vec2 anchor;
    engine::Vec2 start;  // where the picture is put (its anchor's point)
    engine::Vec2 end;    // after the intro, 2.35 s
    int startOpacity;
};

TEST_F(SplashTest, IntroPicturesSlideOutFromTheLineEachInsideItsOwnHalf) {
    // Web and slogan pictures are 40 high in the demo pack: moving their anchor to the top edge keeps
    // them in place, so their anchor's point sits 20 above the centre they were placed at.
    const std::vector<IntroCase> cases = {
        {"GarisZoleb.png", IntroCase::Layer, {0.5f, 0.5f}, {518, 684}, {518, 384}, 0},
        {"LogoZoleb.png", IntroCase::LeftClip, {0.5f, 0.5f}, {658, 384}, {358, 384}, 255},
        {"TextZoleb.png", IntroCase::RightClip, {0.5f, 0.5f}, {38, 384}, {688, 384}, 255},
        {"TextStudio.png", IntroCase::RightClip, {0.5f, 0.5f}, {338, 384}, {988, 384}, 255},
        {"TextWeb.png", IntroCase::Layer, {0.5f, 1}, {843, 144}, {843, 344}, 0},
        {"TextSlogan.png", IntroCase::Layer, {0.5f, 1}, {848, 114}, {848, 314}, 0},
    };
    SceneSplash* layer = startAgain();
    ASSERT_NE(layer, nullptr);
    std::vector<engine::Node*> pictures;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // The line's own picture also serves the stripes; the line is the one on z 0.
        engine::Node* picture = findNode([&](const engine::Node& n) {
            return harness::imageNameOf(n) == std::string("splash/hd_gfx/") + c.frame && n.getLocalZOrder() == 0;
        });
        ASSERT_NE(picture, nullptr);
        pictures.push_back(picture);
        EXPECT_EQ(picture->getAnchorPoint(), c.anchor);
        EXPECT_NEAR(picture->getPosition().x, c.start.x, 1e-3);
        EXPECT_NEAR(picture->getPosition().y, c.start.y, 1e-3);
        EXPECT_EQ(picture->getOpacity(), c.startOpacity);
        if (c.parent == IntroCase::Layer) {
            EXPECT_EQ(picture->getParent(), layer);
            continue;
        }
        auto* clip = dynamic_cast<engine::ClippingNode*>(picture->getParent());
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->getParent(), layer);
        ASSERT_NE(clip->getStencil(), nullptr);
        const engine::Vec2 stencilAt = c.parent == IntroCase::LeftClip ? engine::Vec2(0, 0) : engine::Vec2(518, 0);
        const engine::Size stencilSize = c.parent == IntroCase::LeftClip ? engine::Size(518, 768) : engine::Size(848, 768);
        EXPECT_EQ(clip->getStencil()->getPosition(), stencilAt);
        EXPECT_EQ(clip->getStencil()->getContentSize(), stencilSize);
    }
    ASSERT_EQ(pictures.size(), cases.size());
    EXPECT_FLOAT_EQ(pictures[0]->getScaleY(), 1.2f);

    advance(2.4);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].frame);
        EXPECT_NEAR(pictures[i]->getPosition().x, cases[i].end.x, 1e-3);
        EXPECT_NEAR(pictures[i]->getPosition().y, cases[i].end.y, 1e-3);
        EXPECT_EQ(pictures[i]->getOpacity(), 255);
        EXPECT_FLOAT_EQ(pictures[i]->getScaleX(), 1);
    }
    EXPECT_FLOAT_EQ(pictures[4]->getScaleY(), 1);
    EXPECT_FLOAT_EQ(pictures[5]->getScaleY(), 1);
}

TEST_F(SplashTest, TheBarAndTheStatusTextSitInThePlayArea) {
    SceneSplash* layer = startAgain();
    ASSERT_NE(layer, nullptr);
    // relativeX 171 on a 1366-wide window.
    EXPECT_EQ(layer->loadingPanel->getPosition(), engine::Vec2(683, 180));
    EXPECT_EQ(layer->loadingBar->getPosition(), engine::Vec2(683, 180));
    EXPECT_EQ(layer->statusLabel->getPosition(), engine::Vec2(683, 150));
    EXPECT_EQ(layer->statusLabel->getLocalZOrder(), 25);
    EXPECT_FLOAT_EQ(layer->statusLabel->getTTFConfig().fontSize, 20);
    EXPECT_EQ(layer->statusLabel->getTTFConfig().fontFilePath, "splash/fonts/glenbold.ttf");
    EXPECT_EQ(layer->statusLabel->getTextColor(), engine::Color4B(127, 127, 127, 255));
    EXPECT_EQ(layer->statusLabel->getString(), "");
}

TEST_F(SplashTest, TheJinglePlaysOnceAt1Point5Seconds) {
    ASSERT_NE(startAgain(), nullptr);
    const double built = 1.0 / 60.0;
    advanceFinely(1.5 - 0.005 - built);
    EXPECT_EQ(engine::AudioEngine::getPlayingAudioCount(), 0);
    advanceFinely(0.01);
    EXPECT_EQ(engine::AudioEngine::getPlayingAudioCount(), 1);
    // The demo jingle lasts 1.5 s; not looped, it has ended by 3.1 s.
    advanceFinely(1.6);
    EXPECT_EQ(engine::AudioEngine::getPlayingAudioCount(), 0);
}

struct StatusCase {
    bool assetLoaded;
    const char* atStepA;  // just after status step A
};

TEST_F(SplashTest, TheStatusTextComesAtStepAOnlyWhileAssetsAreNotLoaded) {
    const std::vector<StatusCase> cases = {{false, "Initializing..."}, {true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assetLoaded ? "assetLoaded true" : "assetLoaded false");
        // The books already match, so building the splash keeps the stored flag.
        engine::UserDefault::instance().setBoolForKey("assetLoaded", c.assetLoaded);
        const std::uint32_t seed = 7;
        engine::random::seed(seed);
        SceneSplash* layer = startAgain();
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(engine::UserDefault::instance().getBoolForKey("assetLoaded", !c.assetLoaded), c.assetLoaded);
        const double stepA = stepBFor(seed) - 0.25;
        const double built = 1.0 / 60.0;
        advanceFinely(stepA - 0.005 - built);
        EXPECT_EQ(layer->statusLabel->getString(), "");
        advanceFinely(0.01);
        EXPECT_EQ(layer->statusLabel->getString(), c.atStepA);
        advanceFinely(0.25 - 0.01);
        EXPECT_EQ(layer->statusLabel->getString(), c.atStepA);
        advanceFinely(0.01);
        EXPECT_EQ(layer->statusLabel->getString(), "Initializing...");
    }
}

// --- loading and leaving ---

// Seconds from the splash's start to status step B for a seed: 1.5 + D + 0.25 + 0.25.
double stepBFor(std::uint32_t seed) {
    float total = 0;
    (void)expectedStripes(seed, &total);
    return 1.5 + static_cast<double>(total) + 0.5;
}

TEST_F(SplashTest, SevenLoadStepsFillTheBarInSeventhsAndEndAtExactly100) {
    const std::uint32_t seed = 5;
    engine::random::seed(seed);
    SceneSplash* layer = startAgain();
    ASSERT_NE(layer, nullptr);
    const double stepB = stepBFor(seed);
    double now = 1.0 / 60.0;
    EXPECT_FLOAT_EQ(layer->loadingBar->getScaleY(), 0);
    EXPECT_FLOAT_EQ(layer->loadingPanel->getScaleY(), 0);

    advanceFinely(stepB + 0.005 - now);
    now = stepB + 0.005;
    EXPECT_EQ(layer->statusLabel->getString(), "Initializing...");
    EXPECT_FLOAT_EQ(layer->loadingBar->getPercentage(), 0);
    // Unfolded within 0.15 s, before the first step.
    advanceFinely(0.15);
    now += 0.15;
    EXPECT_FLOAT_EQ(layer->loadingBar->getScaleY(), 1);
    EXPECT_FLOAT_EQ(layer->loadingPanel->getScaleY(), 1);

    auto& frames = engine::SpriteFrameCache::instance();
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const double at = stepB + 0.16 + 0.01 * i;
        advanceFinely(at - 0.004 - now);
        const float before = i == 0 ? 0.f : (100.0f / 7.0f) * static_cast<float>(i);
        EXPECT_FLOAT_EQ(layer->loadingBar->getPercentage(), before);
        if (i < 6) {
            const std::string list = "tpack/YomkapAsmaulHusna-" + std::to_string(i) + ".plist";
            EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(list));
            advanceFinely(0.008);
            EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded(list));
        } else {
            EXPECT_EQ(ZolebRes::getPreloadedSkeletonDataByName("Vund"), nullptr);
            advanceFinely(0.008);
            EXPECT_NE(ZolebRes::getPreloadedSkeletonDataByName("Vund"), nullptr);
        }
        now = at + 0.004;
        EXPECT_FLOAT_EQ(layer->loadingBar->getPercentage(), (100.0f / 7.0f) * static_cast<float>(i + 1));
    }
    EXPECT_EQ(layer->loadingBar->getPercentage(), 100.0f);
    EXPECT_NEAR((100.0f / 7.0f), 14.285714f, 1e-6);
    // Pack 0 holds the bar's frames; the last step is the mascot's.
    EXPECT_NE(frames.findSpriteFrame("LoadingBar.png"), nullptr);
    EXPECT_NE(ZolebRes::getPreloadedSkeletonDataByName("Vund"), nullptr);
    EXPECT_TRUE(showing<SceneSplash>());
}

TEST_F(SplashTest, SlowDecodingKeepsTheStepsInOrderAndShowsEverySeventhInTurn) {
    const std::uint32_t seed = 5;
    engine::random::seed(seed);
    SceneSplash* layer = startAgain();
    ASSERT_NE(layer, nullptr);
    // Loading began 0.1 s ago; from here the packs decode as on a device that is 0.5 s behind.
    advanceFinely(stepBFor(seed) + 0.1 - 1.0 / 60.0);
    holdBackgroundQueue(0.5);
    auto& frames = engine::SpriteFrameCache::instance();
    auto packsIn = [&] {
        int n = 0;
        for (int i = 0; i < 6; ++i)
            n += frames.isSpriteFramesWithFileLoaded("tpack/YomkapAsmaulHusna-" + std::to_string(i) + ".plist");
        return n;
    };
    // Every step's time passes while the packs decode: none is finished, the bar stays empty.
    advance(0.45);
    EXPECT_EQ(layer->loadingBar->getPercentage(), 0.0f);
    EXPECT_EQ(packsIn(), 0);
    EXPECT_EQ(ZolebRes::getPreloadedSkeletonDataByName("Vund"), nullptr);
    EXPECT_TRUE(showing<SceneSplash>());

    // Then frame by frame: each seventh shows on a frame of its own once its pack is in (packs that came
    // in together are all registered at once), the skeleton last.
    struct Shown {
        float percent;
        int packs;
        bool skeleton;
    };
    std::vector<Shown> shown;
    double fullAt = -1;
    // Frames wait for the decoding queue up to the engine clock's limit; a slower machine (a sanitizer
    // build) only takes more frames, so the bound is real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!dynamic_cast<engine::TransitionFade*>(runningScene()) && std::chrono::steady_clock::now() < deadline) {
        frame();
        const float percent = layer->loadingBar->getPercentage();
        if (percent == (shown.empty() ? 0.0f : shown.back().percent)) continue;
        shown.push_back({percent, packsIn(), ZolebRes::getPreloadedSkeletonDataByName("Vund") != nullptr});
        if (percent == 100.0f) fullAt = now();
    }
    ASSERT_EQ(shown.size(), 7u);
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE("seventh " + std::to_string(k));
        EXPECT_EQ(shown[k - 1].percent, (100.0f / 7.0f) * static_cast<float>(k));
        EXPECT_GE(shown[k - 1].packs, std::min(k, 6));
        EXPECT_EQ(shown[k - 1].skeleton, k == 7);
    }
    // The leave still comes 0.2 s after the bar is full.
    ASSERT_GT(fullAt, 0);
    EXPECT_NEAR(now() - fullAt, 0.2, 1.5 / 60.0);
    expectNoAssetErrors();
}

TEST_F(SplashTest, TheSkeletonHeldBehindTheQueueIsStillReadyWhenTheSplashLeaves) {
    const std::uint32_t seed = 5;
    engine::random::seed(seed);
    SceneSplash* layer = startAgain();
    ASSERT_NE(layer, nullptr);
    const double stepB = stepBFor(seed);
    // The six packs are in; the skeleton's step comes 5 ms from now, behind a queue a slow device holds.
    advanceFinely(stepB + 0.215 - 1.0 / 60.0);
    const float sixSevenths = (100.0f / 7.0f) * 6.0f;
    ASSERT_EQ(layer->loadingBar->getPercentage(), sixSevenths);
    holdBackgroundQueue(0.5);
    // Past the time it would have left without the hold (0.2 s after the last step): it waits, the bar
    // one seventh short.
    advance(0.45);
    EXPECT_TRUE(showing<SceneSplash>());
    EXPECT_FALSE(dynamic_cast<engine::TransitionFade*>(runningScene()));
    EXPECT_EQ(layer->loadingBar->getPercentage(), sixSevenths);
    EXPECT_EQ(ZolebRes::getPreloadedSkeletonDataByName("Vund"), nullptr);

    double fullAt = -1;
    bool pooledWhenFull = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!dynamic_cast<engine::TransitionFade*>(runningScene()) && std::chrono::steady_clock::now() < deadline) {
        frame();
        if (fullAt < 0 && layer->loadingBar->getPercentage() == 100.0f) {
            fullAt = now();
            pooledWhenFull = ZolebRes::getPreloadedSkeletonDataByName("Vund") != nullptr;
        }
    }
    ASSERT_GT(fullAt, 0);
    EXPECT_TRUE(pooledWhenFull);
    EXPECT_NEAR(now() - fullAt, 0.2, 1.5 / 60.0);
    // The mascot the next screens make comes from the pool: no read without preload.
    ASSERT_EQ(ZolebRes::preloadPool.size(), 1u);
    testutil::LogCapture log;
    auto mascot = ZolebRes::createSkeletonByDataName("Vund", 1.f, ZolebRes::kSameAtlasAsJson);
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(&mascot->getData(), ZolebRes::preloadPool[0].data.get());
    EXPECT_TRUE(log.lines().empty());
    expectNoAssetErrors();
}

struct RouteCase {
    std::optional<bool> bLang;  // nullopt: never stored
    bool toLanguageChoice;
};

TEST_F(SplashTest, LeavesAfterTheLastStepForTheLanguageChoiceWhileBLangHolds) {
    const std::vector<RouteCase> cases = {{std::nullopt, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bLang ? (*c.bLang ? "bLang true" : "bLang false") : "bLang missing");
        auto& store = engine::UserDefault::instance();
        if (c.bLang) store.setBoolForKey("bLang", *c.bLang);
        const std::uint32_t seed = 11;
        engine::random::seed(seed);
        ASSERT_NE(startAgain(), nullptr);
        const double leave = stepBFor(seed) + 0.22 + 0.2;
        double now = 1.0 / 60.0;
        // Touches and the back key change nothing meanwhile.
        advanceFinely(1.0 - now);
        tapAt(683, 384);
        pressBack();
        advanceFinely(leave - 0.005 - 1.0);
        now = leave - 0.005;
        EXPECT_TRUE(showing<SceneSplash>());
        EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(runningScene()), nullptr);
        advanceFinely(0.02);
        now += 0.02;
        EXPECT_NE(dynamic_cast<engine::TransitionFade*>(runningScene()), nullptr) << "a fade";
        advanceFinely(0.25);
        EXPECT_EQ(showing<SceneBahasa>(), c.toLanguageChoice);
        EXPECT_EQ(showing<SceneLoading>(), !c.toLanguageChoice);
        // The splash never touches the language flag.
        if (c.bLang) {
            EXPECT_EQ(store.getBoolForKey("bLang", !*c.bLang), *c.bLang);
        } else {
            EXPECT_TRUE(store.getBoolForKey("bLang", true));
        }
    }
}

// A server that takes the connection and never answers: a socket listening with nobody accepting.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(SplashTest, AnUnreachableServerDelaysNothing) {
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    for (const std::string& host : {"http://127.0.0.1:" + std::to_string(silent.port()),
                                   "http://127.0.0.1:" + std::to_string(testutil::closedPort())}) {
        SCOPED_TRACE(host);
        server::setContentHost(host);
        engine::UserDefault::instance().setBoolForKey("f_st", true);
        const std::uint32_t seed = 3;
        engine::random::seed(seed);
        SceneSplash* layer = startAgain();
        ASSERT_NE(layer, nullptr);
        const double leave = stepBFor(seed) + 0.22 + 0.2;
        advanceFinely(leave - 0.005 - 1.0 / 60.0);
        EXPECT_EQ(layer->loadingBar->getPercentage(), 100.0f);
        advanceFinely(0.3);
        EXPECT_TRUE(showing<SceneBahasa>());
    }
}

}  // namespace
