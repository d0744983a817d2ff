// The harness on its own fixture screen: time, taps, drags, keys, lookups, the logs of sounds and
// scenes, scripted draws, shots, network waits and the engine log.

#include <gtest/gtest-spi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "FixtureScreen.h"
#include "Harness.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Image.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/util/Random.h"
#include "support/AudioFixture.h"
#include "support/Gate.h"
#include "support/LocalServer.h"

namespace {

using engine::Vec2;
using fixture::HomeLayer;

// Taken from the fixture's own rectangle, so taps still land on the button if its place or size
// changes there.
const Vec2 kButtonCentre{fixture::kButtonRect.midX(), fixture::kButtonRect.midY()};
// Must stay clear of the button: a touch here is expected to reach the layer behind the menu, and
// the shot test expects this pixel to be 0.
const Vec2 kEmptySpot{100, 100};
// One step of the director's interval. Tests count frames with it, so it has to match that
// interval: the clock test checks that advancing by it runs exactly one frame.
constexpr double kFrame = 1.0 / 60.0;

// Starts each test with a HomeLayer scene running and one frame already stepped, so now() is about
// 1/60 s, not 0, when a test body begins. Tests that compare times or frame counts read a starting
// value first.
class FixtureScreen : public harness::ScreenTest {
protected:
    void SetUp() override {
        // The base prepares the engine and the writable folder, so it has to run before a scene is
        // handed to the director.
        ScreenTest::SetUp();
        engine::Director::instance().runWithScene(HomeLayer::createScene());
        frame();
        home = fixture::homeLayerOf(runningScene());
        // A fatal failure in SetUp() makes GoogleTest skip the test body, which is why the tests
        // can use home without checking it again.
        ASSERT_NE(home, nullptr);
    }
    // A plain pointer that keeps nothing alive. It suits a scene that is running, fading out or
    // covered by a pushed one; after a replacement it has to be read again from the new running
    // scene.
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
        // Puts the frame count and the animation time back to zero, so each row's numbers are its
        // own totals and not sums over the rows before. The last row shows that zero seconds run
        // no frame.
        director.restart();
        advance(c.seconds);
        EXPECT_EQ(director.frameCount(), c.frames) << c.seconds;
        // Near rather than equal, because the total is a sum of 1/60 s steps that binary fractions
        // cannot hold exactly.
        EXPECT_NEAR(director.animationTime(), c.seconds, 1e-9) << c.seconds;
    }
}

TEST_F(HarnessClock, TimersFollowTheVirtualClock) {
    auto scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    int fired = 0;
    // The two advances stop at 1.9 s and 2.1 s, well to either side of the 2 s delay, so rounding
    // in the summed frame times cannot decide whether the timer has fired.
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
    // The writable folder serves as a root that surely exists and differs from the default one.
    setAssetRoot(writablePath());
    EXPECT_EQ(assetRoot(), writablePath());
    EXPECT_EQ(engine::FileUtils::instance().assetRoot(), writablePath());
}

// --- the fixture screen through the harness ---

TEST_F(FixtureScreen, TapOnTheButtonOpensTheSecondScreenAfterTheFade) {
    ASSERT_TRUE(tap(fixture::kButtonFrame));
    // Checked before any frame runs: the button acts within the tap itself, while the scene change
    // it asks for waits for the next frame.
    EXPECT_EQ(home->buttonActivations, 1);
    // The replace takes effect on the next frame and the fade then lasts 0.25 s.
    frame();
    EXPECT_NE(runningSceneAs<engine::TransitionFade>(), nullptr);
    // 0.25 s less two frames is about thirteen frames. With the one above, fourteen have run, one
    // short of the fade's fifteen, so the transition must still be there. The two frames after
    // that carry it past its end.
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
    // The first tap was counted before the fade began, so the count has to stay at 1 here, not 0.
    tapAt(kButtonCentre);
    tapAt(kEmptySpot);
    pressBack();
    // One frame plus 0.1 s is about 0.117 s, less than half of the fade, so the whole drag, its
    // release included, falls inside the transition.
    drag(kEmptySpot, {300, 300}, 0.1);
    EXPECT_EQ(home->buttonActivations, 1);
    EXPECT_EQ(home->layerTouchesBegan, 0);
    EXPECT_EQ(home->keysPressed, 0);
    EXPECT_EQ(home->backActions, 0);
    // A whole fade length counted from here ends after the fade does, however much of it the drag
    // has used up.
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
    // Sent straight to the dispatcher so that the state between press and release can be checked;
    // pressBack() does both at once.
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
    // Counts the frames in which scheduled callbacks run, which tells a stopped loop apart from
    // one that only has no tasks.
    home->schedule([&](float) { ++ticks; }, "tick");
    director.stopAnimation();
    // Set by the posted task, which runs inside advance() below. The posting thread is joined
    // first, so the task is already queued by then.
    bool ran = false;
    // Posted from another thread, as a host resume would be.
    std::thread([&] { director.postToMainThread([&] { ran = true; }); }).join();
    double before = director.animationTime();
    // advance() returns although the clock rests, so it goes by the seconds it was given and not
    // by now(). While the loop is stopped, advancing therefore cannot bring now() to a later time.
    advance(0.1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ticks, 0);
    EXPECT_DOUBLE_EQ(director.animationTime(), before);
    // Input is pumped too.
    tapAt(kEmptySpot);
    EXPECT_EQ(home->layerTouchesBegan, 1);
    director.startAnimation();
    advance(kFrame);
    // Exactly one tick for the one frame: the time spent stopped is not made up afterwards.
    EXPECT_EQ(ticks, 1);
}

// The two counters tell who got a touch: buttonActivations rises when the menu took it,
// layerTouchesBegan when it passed on to the layer behind. A swallowed tap must raise the first
// and leave the second alone.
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
        // Applied to a freshly made layer just before the tap, with no frame in between, so each
        // change has to count for input at once.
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
        // A new scene for each row keeps one row's change and counters out of the next. The old
        // layer goes with its scene, so home is read again once the frame has made the replacement
        // take effect.
        engine::Director::instance().replaceScene(HomeLayer::createScene());
        frame();
        home = fixture::homeLayerOf(runningScene());
        ASSERT_NE(home, nullptr);
        c.apply(*home);
        tapAt(kButtonCentre);
        EXPECT_EQ(home->buttonActivations, 0) << c.what;
        // The touch must also fall through: a menu that ignored the button but still swallowed the
        // touch would leave this at 0.
        EXPECT_EQ(home->layerTouchesBegan, 1) << c.what;
    }
}

TEST_F(FixtureScreen, PushedSceneHidesTheOneBelowFromInput) {
    // The home scene stays on the stack under the pushed one, so home remains usable and its
    // counters can be read while it is covered.
    engine::Director::instance().pushScene(fixture::SecondLayer::createScene());
    frame();
    auto* second = fixture::secondLayerOf(runningScene());
    ASSERT_NE(second, nullptr);
    // The point lies on the covered button, so a touch leaking through to the scene below would
    // show up as an activation.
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
    // The second finger lifts over the button, yet nothing is activated, because the menu is
    // following finger 1.
    touchEnded(2, kButtonCentre);
    EXPECT_EQ(home->layerEndedIds, std::vector<int>{2});
    EXPECT_EQ(home->buttonActivations, 0);
    touchEnded(1, kButtonCentre);
    EXPECT_EQ(home->buttonActivations, 1);
    // Still just finger 2: the layer is not told of the end of a touch that the menu claimed.
    EXPECT_EQ(home->layerEndedIds, std::vector<int>{2});
}

TEST_F(FixtureScreen, DragMovesEachFrameFromStartToEnd) {
    drag(kEmptySpot, {400, 100}, 0.1);
    EXPECT_EQ(home->layerTouchesBegan, 1);
    EXPECT_EQ(home->layerTouchesEnded, 1);
    // 0.1 s is six frames: one move per frame, the last one at the end point.
    ASSERT_EQ(home->layerMoves.size(), 6u);
    // A move keeps the point where the touch went down, so even the first one reports the start of
    // the drag and not its own position.
    EXPECT_EQ(home->layerMoves.front().getStartLocation(), kEmptySpot);
    EXPECT_EQ(home->layerMoves.back().getLocation(), Vec2(400, 100));
    // Strictly growing x between 100 and 400 means that no frame repeats a point or steps back.
    for (size_t i = 1; i < home->layerMoves.size(); ++i)
        EXPECT_GT(home->layerMoves[i].location.x, home->layerMoves[i - 1].location.x);
}

// --- lookups ---

TEST_F(FixtureScreen, FindsNodesByNameTagFrameAndPredicate) {
    home->button()->setTag(42);
    home->menu()->setName("menu");
    EXPECT_EQ(findByTag(42), home->button());
    EXPECT_EQ(findByName("menu"), home->menu());
    // Searching by frame gives the picture node, while findButton() with the same name gives the
    // button that owns it.
    EXPECT_EQ(findByFrame(fixture::kButtonFrame), home->button()->getNormalImage());
    EXPECT_EQ(findButton(fixture::kButtonFrame), home->button());
    EXPECT_EQ(findNode([](const engine::Node& n) { return dynamic_cast<const engine::Menu*>(&n); }), home->menu());
    EXPECT_EQ(findByTag(7), nullptr);
    // The node found is the label, and the button is its parent. To act on a button found by its
    // text, go up from the label.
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
    // 0.6 of 0.25 s is 0.15 s. With the frame already run that makes about 0.167 s, past the half
    // at 0.125 s where visibleScene() switches, but before the fade ends.
    advance(fixture::kFadeSeconds * 0.6);
    EXPECT_NE(fixture::secondLayerOf(visibleScene()), nullptr);
}

TEST_F(FixtureScreen, TapOnAFrameNotOnScreenFailsAndTouchesNothing) {
    // EXPECT_NONFATAL_FAILURE runs its statement in a function of its own, which can use neither
    // this nor ordinary locals, so the test object is reached through a static.
    static harness::ScreenTest* self;
    // Assigned apart from the declaration, since a static's initializer runs once, while a
    // repeated run of the test has a new object.
    self = this;
    EXPECT_NONFATAL_FAILURE(self->tap("SceneMenu/Nothing.png"), "SceneMenu/Nothing.png");
    // The button is still in the tree with its frame, but tap() wants one that is shown, so hiding
    // it gives the same failure as a name nobody has.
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
    // The last two rows are near misses: the wording in lower case does not count, and neither
    // does naming a sprite frame without saying that it is missing.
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
    // Both lines come back in the order they were logged: the failed check above did not use up
    // the first one.
    EXPECT_EQ(log().unexpectedAssetErrors(), (std::vector<std::string>{"gambar HILANG: a.png", "gambar HILANG: b.png"}));
    // Allowing works on lines already logged and matches a part of the line, here the file name.
    log().allowAssetError("a.png");
    EXPECT_EQ(log().unexpectedAssetErrors(), std::vector<std::string>{"gambar HILANG: b.png"});
    // The macro wants exactly one failure, so this also shows that the allowed line is no longer
    // reported.
    EXPECT_NONFATAL_FAILURE(capture->expectNoAssetErrors(), "gambar HILANG: b.png");
    log().allowAssetError("b.png");
    EXPECT_TRUE(log().unexpectedAssetErrors().empty());
}

TEST_F(HarnessLog, MissingSpriteFrameIsAnAssetError) {
    auto sprite = engine::Sprite::createWithSpriteFrameName("SceneMenu/NotInAnyPack.png");
    // Fatal, because front() on an empty list below would be undefined. The line is logged by
    // creating the sprite; nothing has to be drawn.
    ASSERT_EQ(log().unexpectedAssetErrors().size(), 1u);
    EXPECT_NE(log().unexpectedAssetErrors().front().find("SceneMenu/NotInAnyPack.png"), std::string::npos);
    log().allowAssetError("SceneMenu/NotInAnyPack.png");
}

TEST_F(HarnessLog, CapturesLinesFromOtherThreads) {
    // Joining first makes sure the line has been logged before it is counted.
    std::thread([] { ENGINE_LOGW("worker", "from a worker"); }).join();
    EXPECT_EQ(log().count("from a worker"), 1u);
    log().clear();
    EXPECT_FALSE(log().contains("from a worker"));
}

// --- held touches, cancels, keys and paced drags ---

TEST_F(FixtureScreen, TouchHeldAcrossFramesActivatesTheButtonOnRelease) {
    touchBegan(1, kButtonCentre);
    // Thirty frames with the finger down: the button stays selected and acts once, on release.
    advance(0.5);
    EXPECT_TRUE(home->button()->isSelected());
    EXPECT_EQ(home->buttonActivations, 0);
    touchEnded(1, kButtonCentre);
    EXPECT_EQ(home->buttonActivations, 1);
}

TEST_F(FixtureScreen, CancelledTouchesEndNothing) {
    touchBegan(3, kEmptySpot);
    advance(0.1);
    touchCancelled(3, kEmptySpot);
    EXPECT_EQ(home->layerCancelledIds, std::vector<int>{3});
    // A cancel is reported through its own list and must not count as an end, or a touch taken
    // away by the system would act like a tap.
    EXPECT_EQ(home->layerTouchesEnded, 0);
    touchBegan(4, kButtonCentre);
    frame();
    touchCancelled(4, kButtonCentre);
    EXPECT_FALSE(home->button()->isSelected());
    EXPECT_EQ(home->buttonActivations, 0);
}

TEST_F(FixtureScreen, KeysArePressedAndReleasedApartWhateverTheirCode) {
    keyDown(engine::KeyCode{12});
    advance(0.5);
    EXPECT_EQ(home->keyEvents, std::vector<int>{12});
    keyUp(engine::KeyCode{12});
    pressKey(engine::KeyCode::Enter);
    // Pressed by number and released by name below: 6 is the value of KeyCode::Back, so the two
    // make one press and release, and the back action follows.
    keyDown(engine::KeyCode{6});
    EXPECT_EQ(home->backActions, 0);
    frame();
    keyUp(engine::KeyCode::Back);
    EXPECT_EQ(home->backActions, 1);
    // The fixture notes a press as the code and a release as its negative, so the list shows the
    // order as well: 12 down and up, Enter as 35, then Back as 6.
    EXPECT_EQ(home->keyEvents, (std::vector<int>{12, -12, 35, -35, 6, -6}));
}

TEST_F(FixtureScreen, DragThroughGoesAtTheTestsPaceAndPath) {
    // SetUp() has already run a frame, so the frames of the drag are counted as a difference.
    const uint64_t before = engine::Director::instance().frameCount();
    dragThrough(kEmptySpot, {{{200, 100}, 0.1}, {{200, 300}, 0}, {{400, 300}, 0.05}});
    // 0.1 s is six frames, 0.05 s three; the second step moves without a frame.
    EXPECT_EQ(engine::Director::instance().frameCount() - before, 9u);
    // One move for each step, made after that step's frames, whereas drag() moves on every frame.
    // Three steps give three moves, although nine frames ran.
    ASSERT_EQ(home->layerMoves.size(), 3u);
    EXPECT_EQ(home->layerMoves[0].getLocation(), Vec2(200, 100));
    EXPECT_EQ(home->layerMoves[1].getLocation(), Vec2(200, 300));
    EXPECT_EQ(home->layerMoves[1].getPreviousLocation(), Vec2(200, 100));
    EXPECT_EQ(home->layerMoves[2].getLocation(), Vec2(400, 300));
    EXPECT_EQ(home->layerEndedIds, std::vector<int>{0});
}

// --- the screen layer and searches under a node ---

TEST_F(FixtureScreen, ScreenIsTheTagOneLayerSeenThroughTheFade) {
    EXPECT_EQ(screenAs<HomeLayer>(), home);
    // The running screen is a HomeLayer, so asking for another type gives nullptr rather than a
    // wrongly typed pointer.
    EXPECT_EQ(screenAs<fixture::SecondLayer>(), nullptr);
    tap(fixture::kButtonFrame);
    frame();
    ASSERT_NE(runningSceneAs<engine::TransitionFade>(), nullptr);
    // The incoming screen from the fade's first frame.
    EXPECT_NE(screenAs<fixture::SecondLayer>(), nullptr);
    // A scene without a screen layer, and no scene at all.
    engine::Director::instance().replaceScene(engine::Scene::create());
    advance(fixture::kFadeSeconds);
    EXPECT_EQ(screen(), nullptr);
    // Leaves the director without a running scene, the case in which screen() has no node to start
    // from.
    engine::Director::instance().restart();
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(screenAs<HomeLayer>(), nullptr);
}

TEST_F(FixtureScreen, SearchesUnderANodeStayUnderIt) {
    // Two panels with the same tags and names, as a screen's rows have.
    std::vector<engine::NodePtr> panels;
    for (const char* text : {"satu", "dua"}) {
        auto panel = engine::Node::create();
        // Each panel gets three labels, tagged 0 to 2 and all named "row", with texts from "satu0"
        // to "satu2" and "dua0" to "dua2". Only the root of a search, or the text, can then tell
        // the rows of the two panels apart.
        for (int tag = 0; tag <= 2; ++tag) {
            auto label = engine::Label::create();
            label->setString(std::string(text) + std::to_string(tag));
            label->setName("row");
            panel->addChild(label, 0, tag);
        }
        home->addChild(panel);
        panels.push_back(panel);
    }
    EXPECT_EQ(harness::textOf(*findByTag(panels[1].get(), 2)), "dua2");
    EXPECT_EQ(harness::textOf(*findByTag(panels[0].get(), 2)), "satu2");
    EXPECT_EQ(findByText(panels[0].get(), "dua1"), nullptr);
    EXPECT_EQ(findByText(panels[1].get(), "dua1"), panels[1]->getChildByTag(1));
    // All three labels match. They share one z order, so the one added first comes first in draw
    // order and is returned.
    EXPECT_EQ(findByName(panels[1].get(), "row"), panels[1]->getChildByTag(0));
    EXPECT_EQ(findAll(panels[0].get(), [](const engine::Node& n) { return n.getName() == "row"; }).size(), 3u);
    // Two panels of three labels give six, so a search from the layer reaches both panels.
    EXPECT_EQ(findAll(home, [](const engine::Node& n) { return n.getName() == "row"; }).size(), 6u);
    EXPECT_EQ(findButton(home->menu(), fixture::kButtonFrame), home->button());
    EXPECT_EQ(findButton(panels[0].get(), fixture::kButtonFrame), nullptr);
    EXPECT_EQ(findByFrame(home->button(), fixture::kButtonPressedFrame), home->button()->getSelectedImage());
    // The root itself counts.
    EXPECT_EQ(findByTag(panels[0].get(), panels[0]->getTag()), panels[0].get());
    EXPECT_EQ(findByTag(nullptr, 1), nullptr);
    EXPECT_TRUE(findAll(nullptr, [](const engine::Node&) { return true; }).empty());
}

// --- the scene log ---

TEST_F(FixtureScreen, SceneLogHoldsEachChangeWithItsTransitionAndTime) {
    using Kind = engine::SceneChange::Kind;
    auto& director = engine::Director::instance();
    // Moves the clock well away from 0, so that the time of the replacement cannot be mistaken for
    // that of the first run.
    advance(0.5);
    const double tapped = now();
    tap(fixture::kButtonFrame);
    frame();
    advance(fixture::kFadeSeconds);
    director.pushScene(HomeLayer::createScene());
    frame();
    director.popScene();
    frame();
    const auto& log = scenes();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].kind, Kind::Run);
    EXPECT_EQ(log[0].screen, "HomeLayer");
    EXPECT_EQ(log[0].transition, "");
    EXPECT_DOUBLE_EQ(log[0].time, 0);
    // The replace takes effect at the start of the frame after the tap.
    EXPECT_EQ(log[1].kind, Kind::Replace);
    EXPECT_EQ(log[1].transition, "TransitionFade");
    EXPECT_FLOAT_EQ(static_cast<float>(log[1].duration), fixture::kFadeSeconds);
    EXPECT_EQ(log[1].screen, "SecondLayer");
    EXPECT_NEAR(log[1].time, tapped, 1e-9);
    EXPECT_EQ(log[2].kind, Kind::Push);
    EXPECT_EQ(log[2].screen, "HomeLayer");
    EXPECT_EQ(log[2].duration, 0);
    EXPECT_EQ(log[3].kind, Kind::Pop);
    // A pop names the screen that is uncovered, not the HomeLayer that was taken off.
    EXPECT_EQ(log[3].screen, "SecondLayer");
    // Push and pop were each followed by a single frame, so their times lie exactly one frame
    // apart.
    EXPECT_NEAR(log[3].time, log[2].time + kFrame, 1e-9);
}

// --- the sound log ---

class HarnessSounds : public harness::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Real sound files of known length, made in the test's own folder, so the end times in the
        // log can be worked out beforehand.
        ASSERT_TRUE(testutil::makeTone(writablePath(), "long.ogg", 0.5));
        ASSERT_TRUE(testutil::makeTone(writablePath(), "short.ogg", 0.2));
        // Has to follow the base SetUp(), which creates the folder. After this play2d() finds the
        // tones by their bare names.
        setAssetRoot(writablePath());
    }
    void TearDown() override {
        // Audio ends while the folder holding the tones and the sound log still exist; the base
        // teardown comes after.
        engine::AudioEngine::end();
        ScreenTest::TearDown();
    }
};

TEST_F(HarnessSounds, LogHoldsEachSoundsStartAndStopOrFinish) {
    advance(0.1);
    const int longId = engine::AudioEngine::play2d("long.ogg");
    advance(0.1);
    const int shortId = engine::AudioEngine::play2d("short.ogg");
    // A play that gets no id leaves no record either, which is why the log holds three sounds
    // after four calls.
    EXPECT_EQ(engine::AudioEngine::play2d("missing.ogg"), engine::AudioEngine::kInvalidId);
    advance(0.1);
    engine::AudioEngine::stop(longId);
    // Looped, so this 0.2 s tone started at 0.3 s is still playing when the test stops at 1.0 s.
    const int loopId = engine::AudioEngine::play2d("short.ogg", true);
    advance(0.7);

    const auto& log = sounds();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].name, "long.ogg");
    EXPECT_EQ(log[0].id, longId);
    EXPECT_NEAR(log[0].startedAt, 0.1, 1e-9);
    // Stopped at 0.3 s, before its own end at 0.6 s, so it has an end time but does not count as
    // finished.
    EXPECT_NEAR(log[0].endedAt, 0.3, 1e-9);
    EXPECT_FALSE(log[0].finished);
    EXPECT_EQ(log[1].id, shortId);
    EXPECT_NEAR(log[1].startedAt, 0.2, 1e-9);
    // It ends on the first frame that reaches its 0.2 s.
    EXPECT_GE(log[1].endedAt, 0.4 - 1e-9);
    EXPECT_LE(log[1].endedAt, 0.4 + kFrame + 1e-9);
    EXPECT_TRUE(log[1].finished);
    EXPECT_EQ(log[2].id, loopId);
    EXPECT_TRUE(log[2].playing());

    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"long.ogg", "short.ogg", "short.ogg"}));
    EXPECT_EQ(soundsPlayingAt(0.25), (std::vector<std::string>{"long.ogg", "short.ogg"}));
    EXPECT_TRUE(wasPlayingAt("long.ogg", 0.1));
    EXPECT_FALSE(wasPlayingAt("long.ogg", 0.3));
    EXPECT_FALSE(wasPlayingAt("long.ogg", 0.05));
    // The first play of this name was over by about 0.42 s, so the answer comes from the looped
    // one: every play of a name is considered, not just the first.
    EXPECT_TRUE(wasPlayingAt("short.ogg", 0.9));
    EXPECT_FALSE(wasPlayingAt("missing.ogg", 0.2));
}

// --- scripted draws ---

using HarnessDraws = harness::ScreenTest;

TEST_F(HarnessDraws, ScriptedValuesComeFirstThenTheSeededGenerators) {
    namespace random = engine::random;
    seedDraws(5);
    scriptInts({3, 7});
    scriptReals({0.25f});
    scriptRand({42});
    // Added behind the 42 already queued, not in its place, which makes five values in all: two
    // ints, one real and two for rand().
    scriptRand({7});
    EXPECT_EQ(scriptedDrawsLeft(), 5u);
    EXPECT_EQ(random::uniformInt(0, 10), 3);
    // A reversed range is the engine's to turn round.
    EXPECT_EQ(random::uniformInt(10, 0), 7);
    EXPECT_FLOAT_EQ(random::uniformReal(0.f, 1.f), 0.25f);
    EXPECT_EQ(std::rand(), 42);
    // The library's own call of rand finds the harness's too.
    EXPECT_EQ(random::systemRand(), 7);
    EXPECT_EQ(scriptedDrawsLeft(), 0u);

    // Unscripted: the seeded generators, untouched by the scripted draws.
    const int drawn = random::uniformInt(0, 1000);
    const float real = random::uniformReal(2.f, 3.f);
    const int c = std::rand();
    // Seeding again and drawing in the same order, the int before the real, must repeat the three
    // values above. It would not if the scripted draws had used up any of the generators' values.
    seedDraws(5);
    EXPECT_EQ(random::generatorSource().uniformInt(0, 1000), drawn);
    EXPECT_EQ(random::generatorSource().uniformReal(2.f, 3.f), real);
    EXPECT_EQ(std::rand(), c);
}

TEST_F(HarnessDraws, ScriptedValuesOutsideTheAskedRangeFailAndAreClamped) {
    static int got;
    static float gotReal;
    scriptInts({9});
    // 9 lies above the asked [0, 5], so the draw fails the test but still returns a usable value,
    // the upper bound 5.
    EXPECT_NONFATAL_FAILURE(got = engine::random::uniformInt(0, 5), "outside [0, 5]");
    EXPECT_EQ(got, 5);
    scriptReals({1.f});
    EXPECT_NONFATAL_FAILURE(gotReal = engine::random::uniformReal(0.f, 1.f), "outside [0, 1)");
    // The upper bound is excluded for reals, so a scripted 1 is brought down to a value below it
    // and not to 1 itself.
    EXPECT_LT(gotReal, 1.f);
    // The range of rand() is known beforehand, so a bad value fails when it is scripted and not
    // when it is drawn. It is queued all the same, clamped to 0.
    EXPECT_NONFATAL_FAILURE(scriptRand({-1}), "outside [0, RAND_MAX]");
    EXPECT_EQ(std::rand(), 0);
}

// --- shots ---

engine::Image readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Image image;
    // Not ASSERT, which needs a function returning void. An unreadable file gives no bytes, and
    // the failure then names the path.
    EXPECT_TRUE(image.initWithMemory(bytes.data(), bytes.size())) << path;
    return image;
}

TEST_F(FixtureScreen, ShotIsAPngOfTheFrameAsItIsNow) {
    const std::string path = writablePath() + "home.png";
    ASSERT_TRUE(shot(path));
    engine::Image image = readPng(path);
    // Fatal, because the pixel lookup below is built on this size and would otherwise read wrong
    // places.
    ASSERT_EQ(image.width(), 1366);
    ASSERT_EQ(image.height(), 768);
    // Holds image by reference, so the same lambda reads the second shot once image has been
    // replaced.
    auto pixel = [&](Vec2 design) {
        // Rows go top down; design y goes up.
        const size_t row = static_cast<size_t>(768 - design.y), column = static_cast<size_t>(design.x);
        // Four bytes to a pixel, of which the first is returned. For (100, 100) the row is 668 and
        // the byte index (668 * 1366 + 100) * 4 = 3650352. The design y must be above 0, since y =
        // 0 gives row 768, one past the last.
        return image.pixels()[(row * 1366 + column) * 4];
    };
    EXPECT_GT(pixel(kButtonCentre), 100);
    EXPECT_EQ(pixel(kEmptySpot), 0);
    // Frames keep running without drawing; the next shot shows the new state.
    home->button()->setVisible(false);
    frame();
    ASSERT_TRUE(shot(path));
    image = readPng(path);
    EXPECT_EQ(pixel(kButtonCentre), 0);
}

TEST_F(HarnessSetup, ShotWithoutASceneFails) {
    static harness::ScreenTest* self;
    self = this;
    EXPECT_NONFATAL_FAILURE(self->shot(writablePath() + "none.png"), "no running scene");
    EXPECT_FALSE(std::filesystem::exists(writablePath() + "none.png"));
}

// --- waiting for the network ---

using HarnessNetwork = harness::ScreenTest;

TEST_F(HarnessNetwork, WaitsForChainedCompletionsWithoutMovingTheClock) {
    testutil::LocalServer server;
    server.routes().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // Keeps the first request in flight when the wait begins, so that waitForNetwork() really
        // has something to wait for.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.set_content("slow", "text/plain");
    });
    server.routes().Get("/next", [](const httplib::Request&, httplib::Response& res) { res.set_content("next", "text/plain"); });
    server.start();
    engine::Director::instance().runWithScene(engine::Scene::create());
    frame();
    std::vector<std::string> bodies;
    // The first completion asks for the next one, as a screen's ping then download do.
    engine::HttpClient::instance().get(server.url("/slow"), [&](const engine::HttpResponse& r) {
        bodies.push_back(r.body);
        // Asked for from within the first completion, so the wait must look again after running
        // completions; stopping when the first request was done would leave bodies with one entry.
        engine::HttpClient::instance().get(server.url("/next"), [&](const engine::HttpResponse& r2) { bodies.push_back(r2.body); });
    });
    const double before = now();
    const uint64_t frames = engine::Director::instance().frameCount();
    EXPECT_TRUE(waitForNetwork());
    EXPECT_EQ(bodies, (std::vector<std::string>{"slow", "next"}));
    // Exact equality is right here: the wait runs posted tasks without a frame, so the clock is
    // not touched at all.
    EXPECT_EQ(now(), before);
    EXPECT_EQ(engine::Director::instance().frameCount(), frames);
    // Nothing in flight: at once.
    EXPECT_TRUE(waitForNetwork(0));
}

TEST_F(HarnessNetwork, FailsWhenTheNetworkStaysBusyPastTheTimeout) {
    testutil::Gate answer;  // outlives the server that waits on it
    testutil::LocalServer server;
    server.routes().Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        // Holds the answer back until the test opens the gate, so the request is certain to
        // outlast the 0.05 s of real time allowed below.
        answer.wait();
        res.set_content("late", "text/plain");
    });
    server.start();
    engine::HttpClient::instance().get(server.url("/hang"));
    static harness::ScreenTest* self;
    self = this;
    EXPECT_NONFATAL_FAILURE(self->waitForNetwork(0.05), "network still busy after 0.05 s");
    // Lets the handler return, so the wait that follows can see the request through before the
    // server and the gate go out of scope.
    answer.open();
    EXPECT_TRUE(waitForNetwork());
}

// --- holding the background queue ---

using HarnessBackground = harness::ScreenTest;

TEST_F(HarnessBackground, AHeldQueueKeepsAPictureDecodingUntilTheHoldEnds) {
    engine::Director::instance().runWithScene(engine::Scene::create());
    frame();
    holdBackgroundQueue(0.5);
    bool answered = false;
    // The flag is set only for a real texture, so a load that fails leaves it false and does not
    // pass for an answer.
    engine::TextureCache::instance().addImageAsync("splash/hd_gfx/LogoZoleb.png",
                                                   [&](engine::Texture2DPtr texture) { answered = texture != nullptr; });
    // Ends 0.05 s before the hold does. The next 0.1 s goes 0.05 s past it, about three frames,
    // which leaves room for the decoded picture to arrive.
    advance(0.45);
    EXPECT_FALSE(answered);
    advance(0.1);
    EXPECT_TRUE(answered);
    expectNoAssetErrors();
}

}  // namespace
