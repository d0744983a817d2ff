// The director's frame: scene changes, fade transitions, the stopped frame loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "support/FrameFixture.h"

namespace {

using namespace engine;

// These tests drive the director one virtual frame at a time and check what each frame did to the
// running scene, the scene stack, input and posted tasks. Scene changes are only requested by a
// test; they are applied by the next frame, so a frame stands between a request and the checks on
// its result. Scenes made by the fixture write to one shared log, which shows the order of enters
// and exits across scenes. Fades are stepped to a point before their end and then past it, to see
// both states.
class DirectorTest : public testutil::FrameFixture {
protected:
    // A scene that records its enter and exit in the shared log.
    class LoggingScene : public Scene {
    public:
        // The log is held by reference, so it must outlive each scene: an exit may still write to
        // it late in a test.
        LoggingScene(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
        void onEnter() override {
            // The base class runs first, so an entry in the log means the scene's own enter has
            // already completed.
            Scene::onEnter();
            log_.push_back(name_ + " enter");
        }
        void onExit() override {
            Scene::onExit();
            log_.push_back(name_ + " exit");
        }

    private:
        std::vector<std::string>& log_;
        std::string name_;
    };
    std::shared_ptr<LoggingScene> logging(const std::string& name) {
        auto s = std::make_shared<LoggingScene>(log_, name);
        // Building with make_shared goes around any create() factory, so init() has to be called
        // here by hand.
        s->init();
        return s;
    }
    // A touch listener on a full-size node of the scene, counting began touches.
    void listenOn(Scene& scene, int& count) {
        auto n = Node::create();
        n->setContentSize(director().getWinSize());
        scene.addChild(n);
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&count](const Touch&) {
            ++count;
            return true;
        };
        director().eventDispatcher().addEventListenerWithSceneGraphPriority(l, n.get());
    }
};

// Both requests are applied in the one frame, one after the other rather than merged. Scene a
// replaces the fixture's scene and is entered, then the push covers it, hence "a exit" before "b
// enter". The stack ends as a below b, which gives the count of 2.
TEST_F(DirectorTest, SceneChangesTakeEffectNextFrameInCallOrder) {
    auto a = logging("a");
    auto b = logging("b");
    director().replaceScene(a);
    director().pushScene(b);
    EXPECT_EQ(director().getRunningScene(), scene_.get());
    EXPECT_TRUE(log_.empty());
    frame(1.0 / 60);
    EXPECT_EQ(director().getRunningScene(), b.get());
    EXPECT_EQ(director().sceneCount(), 2u);
    EXPECT_EQ(log_, (std::vector<std::string>{"a enter", "a exit", "b enter"}));
    EXPECT_FALSE(scene_->isRunning());
    EXPECT_FALSE(a->isRunning());

    director().popScene();
    EXPECT_EQ(director().getRunningScene(), b.get());
    frame(1.0 / 60);
    EXPECT_EQ(director().getRunningScene(), a.get());
    EXPECT_EQ(director().sceneCount(), 1u);
    EXPECT_TRUE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
}

// The move covers 20 units in 2 s, or 10 per second, so the first 0.5 s brings it to 5. The time
// spent covered, a little over a second, adds nothing. After the pop it gains 10 * (1/60 + 0.5),
// about 5.17 more.
TEST_F(DirectorTest, SceneUnderAPushedOneRestsAndResumes) {
    auto n = addNode();
    n->runAction(MoveBy::create(2, {20, 0}));
    frame(0.5);
    director().pushScene(Scene::create());
    frame(1.0 / 60);
    frames(1.0, 10);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
    director().popScene();
    frame(1.0 / 60);  // pops at the start of the frame; the scene runs this frame again
    frame(0.5);
    EXPECT_NEAR(n->getPositionX(), 5 + 10 * (1.0 / 60 + 0.5), 1e-3);
}

// The fade lasts 1 s. The first stretch stops about 0.52 s in, with the transition as the running
// scene, and the second reaches about 1.07 s, when the incoming scene has taken its place.
TEST_F(DirectorTest, FadeReplaceRunsTheOutgoingSceneAndBlocksInputUntilDone) {
    int oldTouches = 0, newTouches = 0;
    listenOn(*scene_, oldTouches);
    auto mover = addNode();
    mover->runAction(MoveBy::create(2, {100, 0}));
    auto next = Scene::create();
    listenOn(*next, newTouches);
    int nextTicks = 0;
    next->schedule([&](float) { ++nextTicks; }, "tick");

    director().replaceScene(TransitionFade::create(1.f, next));
    frame(1.0 / 60);
    EXPECT_NE(director().getRunningScene(), next.get());
    EXPECT_FALSE(director().eventDispatcher().isEnabled());
    frames(0.5, 30);
    // The outgoing scene's actions keep running; the incoming scene's schedules already run.
    EXPECT_GT(mover->getPositionX(), 0.f);
    EXPECT_GT(nextTicks, 0);
    // These touches arrive while the dispatcher is disabled, so neither scene may count them. The
    // same pair sent after the fade, with another touch id, reaches the new scene alone.
    director().eventDispatcher().dispatchTouchBegan(1, {10, 10});
    director().eventDispatcher().dispatchTouchEnded(1, {10, 10});
    EXPECT_EQ(oldTouches, 0);
    EXPECT_EQ(newTouches, 0);

    frames(0.55, 33);
    EXPECT_EQ(director().getRunningScene(), next.get());
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(scene_->isRunning());
    EXPECT_TRUE(director().eventDispatcher().isEnabled());
    director().eventDispatcher().dispatchTouchBegan(2, {10, 10});
    director().eventDispatcher().dispatchTouchEnded(2, {10, 10});
    EXPECT_EQ(newTouches, 1);
    EXPECT_EQ(oldTouches, 0);
    // The outgoing scene was cleaned up: its actions stopped where they were.
    const float left = mover->getPositionX();
    frame(1.0);
    EXPECT_FLOAT_EQ(mover->getPositionX(), left);
}

// The third scene arrives about 0.52 s into a 1 s fade, when the old and the next scene are both
// running. Replacing the transition has to exit both and enable input again, since the fade never
// reaches its own end.
TEST_F(DirectorTest, ReplacingAFadeMidwayExitsAndCleansBothOfItsScenes) {
    auto oldScene = logging("old");
    director().replaceScene(oldScene);
    frame(1.0 / 60);
    auto next = logging("next");
    int nextTicks = 0;
    next->schedule([&](float) { ++nextTicks; }, "tick");
    director().replaceScene(TransitionFade::create(1.f, next));
    frames(0.5, 30);
    ASSERT_TRUE(next->isRunning());
    ASSERT_GT(nextTicks, 0);

    auto third = Scene::create();
    director().replaceScene(third);
    frame(1.0 / 60);
    EXPECT_EQ(director().getRunningScene(), third.get());
    // Neither scene of the cut-short fade stays running off screen.
    EXPECT_FALSE(next->isRunning());
    EXPECT_FALSE(oldScene->isRunning());
    EXPECT_TRUE(director().eventDispatcher().isEnabled());
    EXPECT_NE(std::find(log_.begin(), log_.end(), "next exit"), log_.end());
    EXPECT_NE(std::find(log_.begin(), log_.end(), "old exit"), log_.end());
    // A schedule left behind by the fade would go on counting, so the count is taken after the
    // replacement and compared again ten frames later.
    const int ticksAtReplace = nextTicks;
    frames(1.0, 10);
    EXPECT_EQ(nextTicks, ticksAtReplace);
}

// The move takes 4 s and the fade 1 s, so the action is still unfinished when the fade ends. That
// leaves it room to show both the rest under the pushed scene and the movement after the pop.
TEST_F(DirectorTest, FadePushRunsTheSceneUnderneathUntilItEndsThenRestsIt) {
    auto mover = addNode();
    mover->runAction(MoveBy::create(4, {100, 0}));
    auto next = Scene::create();
    director().pushScene(TransitionFade::create(1.f, next));
    frame(1.0 / 60);
    const float atStart = mover->getPositionX();
    frames(0.5, 30);
    // The outgoing scene keeps running its actions during the fade.
    EXPECT_GT(mover->getPositionX(), atStart);
    frames(0.55, 33);
    EXPECT_EQ(director().getRunningScene(), next.get());
    // The transition doesn't keep a place of its own on the stack: once it ends, only the
    // fixture's scene and the new one are counted.
    EXPECT_EQ(director().sceneCount(), 2u);
    EXPECT_FALSE(scene_->isRunning());
    const float resting = mover->getPositionX();
    frame(1.0);
    EXPECT_FLOAT_EQ(mover->getPositionX(), resting);

    // Pushed over, not cleaned up: its action goes on once it is back on top.
    director().popScene();
    frame(1.0 / 60);
    EXPECT_EQ(director().getRunningScene(), scene_.get());
    EXPECT_TRUE(scene_->isRunning());
    frame(0.5);
    EXPECT_GT(mover->getPositionX(), resting);
}

// Two seconds pass while stopped, twice the length of the move, yet nothing is owed afterwards.
// The 0.5 s frame after the restart gives one tick and takes the node to 5, not to 10.
TEST_F(DirectorTest, StoppedFrameLoopRunsPostedTasksOnly) {
    auto n = addNode();
    int ticks = 0, tasks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    n->runAction(MoveBy::create(1, {10, 0}));
    director().stopAnimation();
    director().postToMainThread([&] { ++tasks; });
    const double timeBefore = director().animationTime();
    frames(2.0, 4);
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    EXPECT_DOUBLE_EQ(director().animationTime(), timeBefore);

    director().startAnimation();
    frame(0.5);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
}

TEST_F(DirectorTest, TaskPostedFromAnotherThreadRunsOnTheNextFrame) {
    int ranOnMain = 0;
    std::thread poster([&] {
        // Adding 1 on the main thread and 100 elsewhere makes the final value tell three cases
        // apart: not run, run on the right thread, or run on a wrong one.
        director().postToMainThread([&] { ranOnMain += director().isMainThread() ? 1 : 100; });
    });
    // Joining before the frame makes sure the task is already queued, so the check for 0 shows
    // that posting alone doesn't run it.
    poster.join();
    EXPECT_EQ(ranOnMain, 0);
    frame(1.0 / 60);
    EXPECT_EQ(ranOnMain, 1);
}

// Calling end() twice must still call the hook once. A task posted after the end is dropped by the
// following frame instead of being run.
TEST_F(DirectorTest, EndCallsTheHookAndLaterFramesDoNothing) {
    int hooks = 0, tasks = 0;
    director().setEndHook([&] { ++hooks; });
    director().end();
    director().end();
    EXPECT_EQ(hooks, 1);
    EXPECT_TRUE(director().hasEnded());
    director().postToMainThread([&] { ++tasks; });
    frame(1.0);
    EXPECT_EQ(tasks, 0);
}

TEST_F(DirectorTest, SceneObserverSeesEachChangeAfterItTookEffect) {
    struct Seen {
        SceneChange::Kind kind;
        Scene* scene;
        Scene* running;
        double time;
    };
    std::vector<Seen> seen;
    // The running scene is read inside the observer, so each record holds what the director
    // reported at that moment. Comparing it with the reported scene shows the change was already
    // made.
    director().setSceneObserver([&](const SceneChange& c) {
        seen.push_back({c.kind, c.scene, director().getRunningScene(), c.time});
    });
    auto a = logging("a");
    // This frame moves the animation time off zero, so the later comparison of times can't pass
    // merely because both are 0.
    frame(0.5);
    director().pushScene(a);
    director().popScene();
    director().popScene();
    // A pop of an empty stack changes nothing and is not reported.
    director().popScene();
    // Changes take effect at the start of the next frame: before its time is added.
    const double applied = director().animationTime();
    frame(1.0 / 60);
    // The observer is removed before scene a is run again, so that change adds no fourth record.
    director().setSceneObserver(nullptr);
    director().runWithScene(a);
    frame(1.0 / 60);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, SceneChange::Kind::Push);
    EXPECT_EQ(seen[0].scene, a.get());
    EXPECT_EQ(seen[1].kind, SceneChange::Kind::Pop);
    EXPECT_EQ(seen[1].scene, scene_.get());
    EXPECT_EQ(seen[2].kind, SceneChange::Kind::Pop);
    EXPECT_EQ(seen[2].scene, nullptr);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.scene, s.running);
        EXPECT_DOUBLE_EQ(s.time, applied);
    }
}

TEST_F(DirectorTest, PostedTasksRunOutsideAFrameWithoutTime) {
    int tasks = 0;
    director().postToMainThread([&] { ++tasks; });
    director().postToMainThread([&] {
        ++tasks;
        director().end();
    });
    director().postToMainThread([&] { ++tasks; });
    const double before = director().animationTime();
    // This local hides the frames() helper for the rest of the test.
    const uint64_t frames = director().frameCount();
    // The one that ends the engine is the last to run.
    EXPECT_EQ(director().runPostedTasks(), 2u);
    EXPECT_EQ(tasks, 2);
    EXPECT_EQ(director().animationTime(), before);
    EXPECT_EQ(director().frameCount(), frames);
    EXPECT_EQ(director().runPostedTasks(), 0u);
}

// --- a node's "entered" callback ---

TEST_F(DirectorTest, EnteredCallbackRunsWhenTheFadeEndsNotWhenItBegins) {
    auto next = Scene::create();
    auto layer = Node::create();
    next->addChild(layer);
    int entered = 0;
    bool runningThen = false;
    layer->setOnEnterTransitionDidFinishCallback([&] {
        ++entered;
        runningThen = director().getRunningScene() == next.get();
    });
    // With a fade of 0.25 s, the first two steps reach about 0.22 s, just short of the end, and
    // the next 0.1 s passes it.
    director().replaceScene(TransitionFade::create(0.25f, next));
    frame(1.0 / 60);
    EXPECT_TRUE(layer->isRunning()) << "the incoming scene runs during the fade";
    frames(0.2, 12);
    EXPECT_EQ(entered, 0);
    frames(0.1, 6);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(runningThen) << "by then the scene is the running one, not the transition";
    frame(1.0);
    EXPECT_EQ(entered, 1);
}

TEST_F(DirectorTest, EnteredCallbackRunsAtOnceWithoutATransitionAndForANodeAddedToARunningScene) {
    auto next = Scene::create();
    auto layer = Node::create();
    next->addChild(layer);
    int entered = 0;
    layer->setOnEnterTransitionDidFinishCallback([&] { ++entered; });
    director().replaceScene(next);
    EXPECT_EQ(entered, 0) << "scene changes take effect on the next frame";
    frame(1.0 / 60);
    EXPECT_EQ(entered, 1);

    auto late = Node::create();
    int lateEntered = 0;
    late->setOnEnterTransitionDidFinishCallback([&] { ++lateEntered; });
    // The scene is already running with no transition under way, so the callback is called within
    // addChild, without waiting for a frame.
    next->addChild(late);
    EXPECT_EQ(lateEntered, 1);
}

TEST_F(DirectorTest, EnteredCallbackRunsAgainWhenAPushedSceneIsPoppedUnlessItClearedItself) {
    int kept = 0, once = 0;
    auto keeper = Node::create();
    keeper->setOnEnterTransitionDidFinishCallback([&] { ++kept; });
    scene_->addChild(keeper);
    EXPECT_EQ(kept, 1) << "added to the running scene";
    auto oneShot = addNode();
    // A raw pointer is captured because a shared one, kept in the node's own callback, would make
    // the node hold itself alive until the callback is cleared.
    Node* raw = oneShot.get();
    oneShot->setOnEnterTransitionDidFinishCallback([&once, raw] {
        ++once;
        raw->setOnEnterTransitionDidFinishCallback(nullptr);
    });
    director().pushScene(Scene::create());
    frame(1.0 / 60);
    director().popScene();
    frame(1.0 / 60);
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(once, 1) << "set after it was added: its first entry is the pop";
    director().pushScene(Scene::create());
    frame(1.0 / 60);
    director().popScene();
    frame(1.0 / 60);
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(once, 1) << "it cleared itself";
}

}  // namespace
