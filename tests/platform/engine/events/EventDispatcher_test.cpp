// Touch and key dispatch: front to back, claiming and swallowing, touch ids, and who is eligible.

#include "engine/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"

namespace {

using engine::EventListenerTouchOneByOne;
using engine::KeyCode;
using engine::Node;
using engine::NodePtr;
using engine::Touch;
using engine::Vec2;

// Everything the listeners received, as "name:event:id", in order.
using Journal = std::vector<std::string>;

// Puts a scene on stage for each test and checks input dispatch through one shared journal. Tests
// hang nodes under the scene, attach listeners with listen and listenKeys, send touches or keys
// straight into the dispatcher, and compare the journal entry by entry, so both the set of
// receivers and their order count. Dispatch is called directly and its results are read right
// after the call. Frames are run only after a scene change, before the next input is sent.
class DispatchTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& d = engine::Director::instance();
        // The test thread plays the main thread, since it is the one that calls mainLoop below.
        d.setMainThread(std::this_thread::get_id());
        scene = engine::Scene::create();
        d.runWithScene(scene);
        // Tests add children and dispatch to them without another frame, so the scene has to be
        // running before the test body starts.
        frame();
    }
    void frame() { engine::Director::instance().mainLoop(1.0 / 60, true); }
    engine::EventDispatcher& events() { return engine::Director::instance().eventDispatcher(); }

    // A listener on node that claims touches for which claims(touch) holds.
    std::shared_ptr<EventListenerTouchOneByOne> listen(Node* node, const std::string& name, bool swallow,
                                                       std::function<bool(const Touch&)> claims = nullptr) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The entry is written before claims is asked, so a refused touch still leaves a began
        // entry. The return value is the claim; with no claims function the listener takes every
        // touch.
        l->onTouchBegan = [this, name, claims](const Touch& t) {
            journal.push_back(name + ":began:" + std::to_string(t.id));
            return claims ? claims(t) : true;
        };
        l->onTouchMoved = [this, name](const Touch& t) { journal.push_back(name + ":moved:" + std::to_string(t.id)); };
        l->onTouchEnded = [this, name](const Touch& t) { journal.push_back(name + ":ended:" + std::to_string(t.id)); };
        l->onTouchCancelled = [this, name](const Touch& t) {
            journal.push_back(name + ":cancelled:" + std::to_string(t.id));
        };
        // Registration ties the listener to the node, so its turn comes from the node's place in
        // the scene and not from the order of the listen calls.
        events().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    std::shared_ptr<engine::EventListenerKeyboard> listenKeys(Node* node, const std::string& name) {
        auto l = engine::EventListenerKeyboard::create();
        // Key codes are journaled as integers, so KeyCode::Back shows up as 6 and KeyCode::Enter
        // as 35 in the expected lists.
        l->onKeyPressed = [this, name](KeyCode k) { journal.push_back(name + ":pressed:" + std::to_string(int(k))); };
        l->onKeyReleased = [this, name](KeyCode k) {
            journal.push_back(name + ":released:" + std::to_string(int(k)));
        };
        events().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Siblings with a higher z lie in front; with equal z the one added later does.
    NodePtr child(Node* parent, int z = 0) {
        auto n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // Sends a begin and an end at the same point with no move between, so a listener that claims
    // yields exactly a began and an ended entry.
    void tap(int id, Vec2 p = {10, 10}) {
        events().dispatchTouchBegan(id, p);
        events().dispatchTouchEnded(id, p);
    }

    std::shared_ptr<engine::Scene> scene;
    // Filled by the handlers while a dispatch call runs. Tests clear it midway to leave the
    // setup's entries out of the comparison.
    Journal journal;
};

// Both listeners would claim. Because the front one also swallows, the back one is not even asked,
// and the end goes to the claimer alone.
TEST_F(DispatchTest, FrontMostSwallowingListenerClaimsAndTheOneBehindGetsNothing) {
    auto back = child(scene.get(), 0);
    auto front = child(scene.get(), 1);
    listen(back.get(), "back", true);
    listen(front.get(), "front", true);
    tap(0);
    EXPECT_EQ(journal, (Journal{"front:began:0", "front:ended:0"}));
}

TEST_F(DispatchTest, FrontIsTheReverseOfDrawOrder) {
    // Draw order: negative-z child, the parent, the later sibling, then its child.
    auto parent = child(scene.get(), 0);
    auto under = child(parent.get(), -1);
    auto later = child(scene.get(), 0);
    auto top = child(later.get(), 0);
    for (auto [node, name] : {std::pair{parent.get(), "parent"}, std::pair{under.get(), "under"},
                              std::pair{later.get(), "later"}, std::pair{top.get(), "top"}})
        listen(node, name, false, [](const Touch&) { return false; });
    events().dispatchTouchBegan(0, {1, 1});
    EXPECT_EQ(journal, (Journal{"top:began:0", "later:began:0", "parent:began:0", "under:began:0"}));
}

TEST_F(DispatchTest, ListenerThatDoesNotClaimPassesTheTouchBehind) {
    auto back = child(scene.get(), 0);
    auto front = child(scene.get(), 1);
    listen(back.get(), "back", true);
    // The swallow flag is set here but has no effect, because it counts only for a touch the
    // listener has claimed.
    listen(front.get(), "front", true, [](const Touch&) { return false; });
    tap(0);
    EXPECT_EQ(journal, (Journal{"front:began:0", "back:began:0", "back:ended:0"}));
}

TEST_F(DispatchTest, ClaimingWithoutSwallowingLetsTheOneBehindClaimToo) {
    auto back = child(scene.get(), 0);
    auto front = child(scene.get(), 1);
    listen(back.get(), "back", true);
    listen(front.get(), "front", false);
    tap(0);
    // Both listeners hold the touch, so the end is delivered to each of them, again front first.
    EXPECT_EQ(journal, (Journal{"front:began:0", "back:began:0", "front:ended:0", "back:ended:0"}));
}

TEST_F(DispatchTest, TouchesCarryIdsAndGoToTheirOwnClaimer) {
    // The left half belongs to one listener, the right half to another.
    auto left = child(scene.get(), 0);
    auto right = child(scene.get(), 1);
    listen(left.get(), "left", true, [](const Touch& t) { return t.location.x < 500; });
    listen(right.get(), "right", true, [](const Touch& t) { return t.location.x >= 500; });
    // The right listener is in front and is asked first, but 100 is below 500, so it refuses and
    // the left one claims touch 1. Touch 2 at 900 stays with the right one.
    events().dispatchTouchBegan(1, {100, 10});
    events().dispatchTouchBegan(2, {900, 10});
    // Drops the began entries, including the refusal of touch 1, so that only the routing of moves
    // and ends is compared.
    journal.clear();
    // Touch 2 moves before touch 1, which shows that routing goes by id and not by the order in
    // which the touches began.
    events().dispatchTouchMoved(2, {950, 10});
    events().dispatchTouchMoved(1, {120, 10});
    events().dispatchTouchEnded(2, {950, 10});
    events().dispatchTouchEnded(1, {120, 10});
    EXPECT_EQ(journal, (Journal{"right:moved:2", "left:moved:1", "right:ended:2", "left:ended:1"}));
}

TEST_F(DispatchTest, MovedTouchKnowsWhereItStartedAndWasBefore) {
    auto n = child(scene.get());
    std::vector<Touch> moves;
    auto l = listen(n.get(), "n", true);
    // Replaces the journaling handler that listen installed; whole Touch values are kept so their
    // positions can be checked afterwards.
    l->onTouchMoved = [&](const Touch& t) { moves.push_back(t); };
    events().dispatchTouchBegan(4, {10, 10});
    events().dispatchTouchMoved(4, {20, 15});
    events().dispatchTouchMoved(4, {30, 20});
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].getLocation(), Vec2(30, 20));
    EXPECT_EQ(moves[1].getPreviousLocation(), Vec2(20, 15));
    EXPECT_EQ(moves[1].getStartLocation(), Vec2(10, 10));
    // The delta is measured from the previous position, not from the start: (30, 20) minus (20,
    // 15) is (10, 5), whereas from the start it would be (20, 10).
    EXPECT_EQ(moves[1].getDelta(), Vec2(10, 5));
}

// Whether a listener hears anything depends on its node running at the moment of dispatch. The
// test covers a node that was never added and one taken out without cleanup; the latter needs no
// second registration once it is back.
TEST_F(DispatchTest, ListenersOfNodesThatAreNotRunningGetNothing) {
    auto detached = Node::create();  // never added
    listen(detached.get(), "detached", true);
    auto removed = child(scene.get());
    listen(removed.get(), "removed", true);
    removed->removeFromParentAndCleanup(false);  // listener kept, node no longer running
    tap(0);
    listenKeys(detached.get(), "detached");
    events().dispatchKeyReleased(KeyCode::Back);
    EXPECT_TRUE(journal.empty());
    // Added back, the kept listener hears again.
    scene->addChild(removed);
    tap(1);
    EXPECT_EQ(journal, (Journal{"removed:began:1", "removed:ended:1"}));
}

TEST_F(DispatchTest, ListenerOfANodeRemovedWithCleanupIsGone) {
    auto n = child(scene.get());
    listen(n.get(), "n", true);
    // Without an argument the removal cleans up, which drops the node's listeners. Adding the node
    // again therefore brings back the node but not its touches.
    n->removeFromParent();
    scene->addChild(n);
    tap(0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DispatchTest, PushedSceneHidesTheOneBelowFromTouchesAndKeys) {
    auto below = child(scene.get());
    listen(below.get(), "below", false);
    listenKeys(below.get(), "below");
    auto top = engine::Scene::create();
    auto onTop = child(top.get());
    // The top listener neither claims nor swallows, so the silence of the scene below comes from
    // being covered and not from a claimed touch.
    listen(onTop.get(), "top", false, [](const Touch&) { return false; });
    engine::Director::instance().pushScene(top);
    frame();
    tap(0);
    // Only the lower scene has a key listener, so a key entry in the journal would mean that the
    // covered scene was reached.
    events().dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(journal, (Journal{"top:began:0"}));
    journal.clear();
    engine::Director::instance().popScene();
    frame();
    tap(0);
    EXPECT_EQ(journal, (Journal{"below:began:0", "below:ended:0"}));
}

// Key handlers return no claim. Unless a listener swallows, the event goes on to the next one,
// front to back as with touches.
TEST_F(DispatchTest, KeyEventsReachEveryKeyListener) {
    auto a = child(scene.get(), 0);
    auto b = child(scene.get(), 1);
    listenKeys(a.get(), "a");
    listenKeys(b.get(), "b");
    events().dispatchKeyPressed(KeyCode::Back);
    events().dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(journal, (Journal{"b:pressed:6", "a:pressed:6", "b:released:6", "a:released:6"}));
}

TEST_F(DispatchTest, ASwallowingKeyListenerHidesKeyEventsFromTheListenersBehindIt) {
    auto back = child(scene.get(), 0);
    auto middle = child(scene.get(), 1);
    auto front = child(scene.get(), 2);
    listenKeys(back.get(), "back");
    // The middle listener itself still hears the key, and so does the front one, which is asked
    // earlier; only the back one is cut off.
    listenKeys(middle.get(), "middle")->setSwallowKeys(true);
    listenKeys(front.get(), "front");
    events().dispatchKeyPressed(KeyCode::Back);
    events().dispatchKeyReleased(KeyCode::Enter);
    EXPECT_EQ(journal, (Journal{"front:pressed:6", "middle:pressed:6", "front:released:35", "middle:released:35"}));
}

TEST_F(DispatchTest, AKeyHandlerDecidesPerEventWhetherItSwallows) {
    auto back = child(scene.get(), 0);
    auto front = child(scene.get(), 1);
    listenKeys(back.get(), "back");
    // Lets presses through and keeps releases: the flag is read after the handler ran.
    auto guard = listenKeys(front.get(), "front");
    // These handlers replace the journaling ones, so the front listener leaves no entries.
    // Capturing guard by reference keeps the listener from holding a shared pointer to itself.
    guard->onKeyPressed = [&](KeyCode) { guard->setSwallowKeys(false); };
    guard->onKeyReleased = [&](KeyCode) { guard->setSwallowKeys(true); };
    events().dispatchKeyPressed(KeyCode::Back);
    events().dispatchKeyReleased(KeyCode::Back);
    // The flag is still true from the release. The press handler sets it to false before it is
    // read, so the back listener hears this second press too.
    events().dispatchKeyPressed(KeyCode::Back);
    EXPECT_EQ(journal, (Journal{"back:pressed:6", "back:pressed:6"}));
}

TEST_F(DispatchTest, DisabledDispatcherDropsEverything) {
    auto n = child(scene.get());
    listen(n.get(), "n", true);
    listenKeys(n.get(), "n");
    events().setEnabled(false);
    tap(0);
    events().dispatchKeyReleased(KeyCode::Back);
    EXPECT_TRUE(journal.empty());
    events().setEnabled(true);
    // The id used while dispatch was off is used again. No cancelled entry appears, so the dropped
    // touch left no claim behind.
    tap(0);
    EXPECT_EQ(journal, (Journal{"n:began:0", "n:ended:0"}));
}

TEST_F(DispatchTest, InputIsOffDuringAFadeAndBackAfterIt) {
    auto next = engine::Scene::create();
    auto n = child(next.get());
    listen(n.get(), "next", true);
    engine::Director::instance().replaceScene(engine::TransitionFade::create(0.25f, next));
    frame();
    tap(0);
    EXPECT_TRUE(journal.empty());
    // The fade lasts 0.25, which is 15 frames of 1/60. These 16 frames alone come to about 0.267,
    // enough to pass its end.
    for (int i = 0; i < 16; ++i) frame();
    // Guards the tap below: the director must be running the new scene itself and no longer the
    // transition that wrapped it.
    ASSERT_EQ(engine::Director::instance().getRunningScene(), next.get());
    tap(1);
    EXPECT_EQ(journal, (Journal{"next:began:1", "next:ended:1"}));
}

TEST_F(DispatchTest, ListenerRemovedDuringDispatchIsSkipped) {
    auto back = child(scene.get(), 0);
    auto front = child(scene.get(), 1);
    auto backListener = listen(back.get(), "back", true);
    auto l = listen(front.get(), "front", false, [&](const Touch&) {
        // Runs inside the dispatch, before the back listener's turn. The front one then refuses
        // the touch, so only the removal keeps it from reaching the back.
        events().removeEventListener(backListener.get());
        return false;
    });
    tap(0);
    EXPECT_EQ(journal, (Journal{"front:began:0"}));
}

// The listener must never see two begins in a row for one id: the old touch is closed with a
// cancel, and the single end then belongs to the new one.
TEST_F(DispatchTest, NewTouchUnderAStillClaimedIdCancelsTheOldOneFirst) {
    auto n = child(scene.get());
    listen(n.get(), "n", true);
    events().dispatchTouchBegan(5, {10, 10});
    // The end of touch 5 never came; a new touch 5 begins.
    events().dispatchTouchBegan(5, {20, 20});
    events().dispatchTouchEnded(5, {20, 20});
    EXPECT_EQ(journal, (Journal{"n:began:5", "n:cancelled:5", "n:began:5", "n:ended:5"}));
}

TEST_F(DispatchTest, DisabledListenerGetsNothing) {
    auto n = child(scene.get());
    auto l = listen(n.get(), "n", true);
    // The node is still running here, so the listener's own switch is what stops the touch.
    l->setEnabled(false);
    tap(0);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
