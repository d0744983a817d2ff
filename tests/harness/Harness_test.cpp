// The harness on its own fixture screen: time, taps, drags, the back key, lookups and the log.

#include <gtest/gtest-spi.h>

#include <filesystem>
#include <thread>

#include "FixtureScreen.h"
#include "Harness.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

namespace {

using engine::Vec2;
using fixture::HomeLayer;

const Vec2 kButtonCentre{fixture::kButtonRect.midX(), fixture::kButtonRect.midY()};
const Vec2 kEmptySpot{100, 100};
constexpr double kFrame = 1.0 / 60.0;

class FixtureScreen : public harness::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::Director::instance().runWithScene(HomeLayer::createScene());
        frame();
        home = fixture::homeLayerOf(runningScene());
        ASSERT_NE(home, nullptr);
    }
    HomeLayer* home = nullptr;
};

// --- the virtual clock ---

using HarnessClock = harness::ScreenTest;

TEST_F(HarnessClock, AdvanceStepsWholeFramesAndShortensTheLastToHitTheTimeExactly) {
    struct Case {
        double seconds;
        uint64_t frames;
    };
    // 0.1 s is six frames of 1/60 s; 0.025 s is one whole frame and a shortened one.
    for (Case c : {Case{0.1, 6}, Case{0.025, 2}, Case{kFrame, 1}, Case{0, 0}}) {
        auto& director = engine::Director::instance();
        director.resetForTests();
        advance(c.seconds);
        EXPECT_EQ(director.frameCount(), c.frames) << c.seconds;
        EXPECT_NEAR(director.animationTime(), c.seconds, 1e-9) << c.seconds;
    }
}

TEST_F(HarnessClock, TimersFollowTheVirtualClock) {
    auto scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    int fired = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 2.0f, "later");
    advance(1.9);
    EXPECT_EQ(fired, 0);
    advance(0.2);
    EXPECT_EQ(fired, 1);
}

// --- setup ---

using HarnessSetup = harness::ScreenTest;

TEST_F(HarnessSetup, EachTestGetsAFreshWritableFolderSetInTheEngine) {
    ASSERT_FALSE(writablePath().empty());
    EXPECT_EQ(writablePath().back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(writablePath()));
    EXPECT_TRUE(std::filesystem::is_empty(writablePath()));
    EXPECT_EQ(engine::FileUtils::instance().getWritablePath(), writablePath());
}

TEST_F(HarnessSetup, AssetRootIsSettable) {
    setAssetRoot(writablePath());
    EXPECT_EQ(assetRoot(), writablePath());
    EXPECT_EQ(engine::FileUtils::instance().assetRoot(), writablePath());
}

// --- the fixture screen through the harness ---

TEST_F(FixtureScreen, TapOnTheButtonOpensTheSecondScreenAfterTheFade) {
    ASSERT_TRUE(tap(fixture::kButtonFrame));
    EXPECT_EQ(home->buttonActivations, 1);
    // The replace takes effect on the next frame and the fade then lasts 0.25 s.
    frame();
    EXPECT_NE(runningSceneAs<engine::TransitionFade>(), nullptr);
    advance(fixture::kFadeSeconds - 2 * kFrame);
    EXPECT_NE(runningSceneAs<engine::TransitionFade>(), nullptr);
    advance(2 * kFrame);
    ASSERT_NE(fixture::secondLayerOf(runningScene()), nullptr);
    EXPECT_EQ(runningSceneAs<engine::TransitionFade>(), nullptr);
}

TEST_F(FixtureScreen, TapsAndKeysDuringTheFadeDoNothing) {
    tapAt(kButtonCentre);
    frame();
    ASSERT_NE(runningSceneAs<engine::TransitionFade>(), nullptr);
    tapAt(kButtonCentre);
    tapAt(kEmptySpot);
    pressBack();
    drag(kEmptySpot, {300, 300}, 0.1);
    EXPECT_EQ(home->buttonActivations, 1);
    EXPECT_EQ(home->layerTouchesBegan, 0);
    EXPECT_EQ(home->keysPressed, 0);
    EXPECT_EQ(home->backActions, 0);
    advance(fixture::kFadeSeconds);
    auto* second = fixture::secondLayerOf(runningScene());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->touchesBegan, 0);
    // Input is back once the fade is over.
    tapAt(kEmptySpot);
    EXPECT_EQ(second->touchesBegan, 1);
}

TEST_F(FixtureScreen, BackKeyActsOnReleaseNotOnPress) {
    auto& events = engine::Director::instance().eventDispatcher();
    events.dispatchKeyPressed(engine::KeyCode::Back);
    EXPECT_EQ(home->keysPressed, 1);
    EXPECT_EQ(home->backActions, 0);
    events.dispatchKeyReleased(engine::KeyCode::Back);
    EXPECT_EQ(home->backActions, 1);
    pressBack();
    EXPECT_EQ(home->keysPressed, 2);
    EXPECT_EQ(home->backActions, 2);
}

TEST_F(FixtureScreen, StoppedFrameLoopStillRunsPostedTasks) {
    auto& director = engine::Director::instance();
    int ticks = 0;
    home->schedule([&](float) { ++ticks; }, "tick");
    director.stopAnimation();
    bool ran = false;
    // Posted from another thread, as a host resume would be.
    std::thread([&] { director.postToMainThread([&] { ran = true; }); }).join();
    double before = director.animationTime();
    advance(0.1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ticks, 0);
    EXPECT_DOUBLE_EQ(director.animationTime(), before);
    // Input is pumped too.
    tapAt(kEmptySpot);
    EXPECT_EQ(home->layerTouchesBegan, 1);
    director.startAnimation();
    advance(kFrame);
    EXPECT_EQ(ticks, 1);
}

TEST_F(FixtureScreen, MenuClaimsTapsOnTheButtonAndSwallowsThem) {
    tapAt(kButtonCentre);
    EXPECT_EQ(home->buttonActivations, 1);
    EXPECT_EQ(home->layerTouchesBegan, 0);
    tapAt(kEmptySpot);
    EXPECT_EQ(home->buttonActivations, 1);
    EXPECT_EQ(home->layerTouchesBegan, 1);
}

TEST_F(FixtureScreen, ButtonIsNotHitWhenTheMenuIsDisabledOrTheButtonHiddenOrScaledToZero) {
    struct Case {
        const char* what;
        std::function<void(HomeLayer&)> apply;
    };
    const Case cases[] = {
        {"menu disabled", [](HomeLayer& h) { h.menu()->setEnabled(false); }},
        {"button hidden", [](HomeLayer& h) { h.button()->setVisible(false); }},
        {"menu hidden", [](HomeLayer& h) { h.menu()->setVisible(false); }},
        {"button scale 0", [](HomeLayer& h) { h.button()->setScale(0); }},
        {"button disabled", [](HomeLayer& h) { h.button()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        engine::Director::instance().replaceScene(HomeLayer::createScene());
        frame();
        home = fixture::homeLayerOf(runningScene());
        ASSERT_NE(home, nullptr);
        c.apply(*home);
        tapAt(kButtonCentre);
        EXPECT_EQ(home->buttonActivations, 0) << c.what;
        EXPECT_EQ(home->layerTouchesBegan, 1) << c.what;
    }
}

TEST_F(FixtureScreen, PushedSceneHidesTheOneBelowFromInput) {
    engine::Director::instance().pushScene(fixture::SecondLayer::createScene());
    frame();
    auto* second = fixture::secondLayerOf(runningScene());
    ASSERT_NE(second, nullptr);
    tapAt(kButtonCentre);
    pressBack();
    EXPECT_EQ(second->touchesBegan, 1);
    EXPECT_EQ(home->buttonActivations, 0);
    EXPECT_EQ(home->layerTouchesBegan, 0);
    EXPECT_EQ(home->backActions, 0);
    engine::Director::instance().popScene();
    frame();
    tapAt(kEmptySpot);
    EXPECT_EQ(home->layerTouchesBegan, 1);
}

TEST_F(FixtureScreen, TwoTouchesAtOnceAreClaimedByDifferentListeners) {
    touchBegan(1, kButtonCentre);
    // The menu follows one finger; the second, even on the button, goes to the layer behind.
    touchBegan(2, kButtonCentre);
    EXPECT_EQ(home->layerTouchesBegan, 1);
    EXPECT_TRUE(home->button()->isSelected());
    touchEnded(2, kButtonCentre);
    EXPECT_EQ(home->layerEndedIds, std::vector<int>{2});
    EXPECT_EQ(home->buttonActivations, 0);
    touchEnded(1, kButtonCentre);
    EXPECT_EQ(home->buttonActivations, 1);
    EXPECT_EQ(home->layerEndedIds, std::vector<int>{2});
}

TEST_F(FixtureScreen, DragMovesEachFrameFromStartToEnd) {
    drag(kEmptySpot, {400, 100}, 0.1);
    EXPECT_EQ(home->layerTouchesBegan, 1);
    EXPECT_EQ(home->layerTouchesEnded, 1);
    // 0.1 s is six frames: one move per frame, the last one at the end point.
    ASSERT_EQ(home->layerMoves.size(), 6u);
    EXPECT_EQ(home->layerMoves.front().getStartLocation(), kEmptySpot);
    EXPECT_EQ(home->layerMoves.back().getLocation(), Vec2(400, 100));
    for (size_t i = 1; i < home->layerMoves.size(); ++i)
        EXPECT_GT(home->layerMoves[i].location.x, home->layerMoves[i - 1].location.x);
}

// --- lookups ---

TEST_F(FixtureScreen, FindsNodesByNameTagFrameAndPredicate) {
    home->button()->setTag(42);
    home->menu()->setName("menu");
    EXPECT_EQ(findByTag(42), home->button());
    EXPECT_EQ(findByName("menu"), home->menu());
    EXPECT_EQ(findByFrame(fixture::kButtonFrame), home->button()->getNormalImage());
    EXPECT_EQ(findButton(fixture::kButtonFrame), home->button());
    EXPECT_EQ(findNode([](const engine::Node& n) { return dynamic_cast<const engine::Menu*>(&n); }), home->menu());
    EXPECT_EQ(findByTag(7), nullptr);
    EXPECT_EQ(findByText(fixture::kButtonText)->getParent(), home->button());
    EXPECT_EQ(findByText("Keluar"), nullptr);
}

TEST_F(FixtureScreen, FindsNodesOfBothScenesDuringTheFade) {
    tap(fixture::kButtonFrame);
    frame();
    ASSERT_NE(runningSceneAs<engine::TransitionFade>(), nullptr);
    EXPECT_EQ(findButton(fixture::kButtonFrame), home->button());
    EXPECT_NE(findNode([](const engine::Node& n) { return dynamic_cast<const fixture::SecondLayer*>(&n); }),
              nullptr);
    EXPECT_NE(fixture::homeLayerOf(visibleScene()), nullptr);
    advance(fixture::kFadeSeconds * 0.6);
    EXPECT_NE(fixture::secondLayerOf(visibleScene()), nullptr);
}

TEST_F(FixtureScreen, TapOnAFrameNotOnScreenFailsAndTouchesNothing) {
    static harness::ScreenTest* self;
    self = this;
    EXPECT_NONFATAL_FAILURE(self->tap("SceneMenu/Nothing.png"), "SceneMenu/Nothing.png");
    home->button()->setVisible(false);
    EXPECT_NONFATAL_FAILURE(self->tap(fixture::kButtonFrame), fixture::kButtonFrame);
    EXPECT_EQ(home->layerTouchesBegan, 0);
}

TEST_F(FixtureScreen, ButtonImagesAreSpritesShowingTheirFrames) {
    EXPECT_EQ(harness::imageNameOf(*home->button()->getNormalImage()), fixture::kButtonFrame);
    EXPECT_EQ(harness::imageNameOf(*home->button()->getSelectedImage()), fixture::kButtonPressedFrame);
    EXPECT_EQ(home->button()->getContentSize(), fixture::kButtonRect.size);
    // Plain nodes go by their name.
    auto plain = engine::Node::create();
    plain->setName("plain");
    EXPECT_EQ(harness::imageNameOf(*plain), "plain");
}

// --- the log ---

using HarnessLog = harness::ScreenTest;

TEST_F(HarnessLog, RecognisesAssetErrorLines) {
    struct Case {
        const char* line;
        bool assetError;
    };
    const Case cases[] = {
        {"gambar HILANG: SceneMenu/bg.png", true},
        {"fonts/Dimbo.ttf path/format SALAH!", true},
        {"sprite frame 'SceneMenu/ButtonBermain.png' missing", true},
        {"SpriteFrame not found: 1.png", true},
        {"texture loaded: SceneMenu/bg.png", false},
        {"path/format salah", false},
        {"sprite frame cached", false},
    };
    for (const Case& c : cases) EXPECT_EQ(harness::LogCapture::isAssetError(c.line), c.assetError) << c.line;
}

TEST_F(HarnessLog, CapturesEngineLinesAndFlagsUnexpectedAssetErrors) {
    ENGINE_LOGI("test", "hello %d", 7);
    EXPECT_TRUE(log().contains("hello 7"));
    EXPECT_TRUE(log().unexpectedAssetErrors().empty());
    ENGINE_LOGE("test", "gambar HILANG: %s", "a.png");
    static harness::LogCapture* capture;
    capture = &log();
    // One failure per unexpected line.
    EXPECT_NONFATAL_FAILURE(capture->expectNoAssetErrors(), "gambar HILANG: a.png");
    ENGINE_LOGE("test", "gambar HILANG: %s", "b.png");
    EXPECT_EQ(log().unexpectedAssetErrors(), (std::vector<std::string>{"gambar HILANG: a.png", "gambar HILANG: b.png"}));
    log().allowAssetError("a.png");
    EXPECT_EQ(log().unexpectedAssetErrors(), std::vector<std::string>{"gambar HILANG: b.png"});
    EXPECT_NONFATAL_FAILURE(capture->expectNoAssetErrors(), "gambar HILANG: b.png");
    log().allowAssetError("b.png");
    EXPECT_TRUE(log().unexpectedAssetErrors().empty());
}

TEST_F(HarnessLog, MissingSpriteFrameIsAnAssetError) {
    auto sprite = engine::Sprite::createWithSpriteFrameName("SceneMenu/NotInAnyPack.png");
    ASSERT_EQ(log().unexpectedAssetErrors().size(), 1u);
    EXPECT_NE(log().unexpectedAssetErrors().front().find("SceneMenu/NotInAnyPack.png"), std::string::npos);
    log().allowAssetError("SceneMenu/NotInAnyPack.png");
}

TEST_F(HarnessLog, CapturesLinesFromOtherThreads) {
    std::thread([] { ENGINE_LOGW("worker", "from a worker"); }).join();
    EXPECT_EQ(log().count("from a worker"), 1u);
    log().clear();
    EXPECT_FALSE(log().contains("from a worker"));
}

}  // namespace
