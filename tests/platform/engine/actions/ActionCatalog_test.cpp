// What each catalog action does to its target: start, middle and end states, reverse and clone.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "support/FrameFixture.h"

namespace {

using namespace engine;

// Adds nothing to the fixture. A test hangs nodes on the running scene, gives them actions and
// then moves time on only through frame(dt), so the halfway state of a one-second action is what
// the node shows after frame(0.5). Actions take effect during a frame, not in runAction().
class ActionCatalogTest : public testutil::FrameFixture {};

// A property action run for one second on a node prepared by `setUp`, read back halfway and at the end.
struct PropertyCase {
    const char* name;
    // Runs before the action is made and started, so the action sees these values as its start
    // state.
    std::function<void(Node&)> setUp;
    // A factory rather than a finished action, so a new action is built when the case is run.
    std::function<ActionPtr()> make;
    // Brings position, scale, rotation, opacity and colour down to one float, so a single
    // comparison serves all the rows.
    std::function<float(const Node&)> read;
    float half;
    float end;
};

// Expected values follow from the start state. MoveBy x: 10 + 100 / 2 = 60, then 110. ScaleBy
// multiplies: 2 * 1.5 = 3, with 2.5 halfway. RotateTo from 0 to 350 goes the 10 degrees backwards
// and ends at -10, not 350, while RotateBy 400 keeps its full turn: 10 + 200 = 210. JumpTo y is at
// the peak of its one hop at half time: 20 on the straight line from 30 to 10, plus 50. FadeOut is
// at 127.5 halfway, which must be stored as 128.
std::vector<PropertyCase> propertyCases() {
    auto x = [](const Node& n) { return n.getPositionX(); };
    auto y = [](const Node& n) { return n.getPositionY(); };
    auto sx = [](const Node& n) { return n.getScaleX(); };
    auto sy = [](const Node& n) { return n.getScaleY(); };
    auto rot = [](const Node& n) { return n.getRotation(); };
    auto opacity = [](const Node& n) { return static_cast<float>(n.getOpacity()); };
    auto green = [](const Node& n) { return static_cast<float>(n.getColor().g); };
    // Rows with this set-up rest on the defaults of a new node: position and rotation 0, opacity
    // 255 and a green of 255. TintTo, for instance, expects (255 + 55) / 2 = 155.
    auto none = [](Node&) {};
    return {
        {"MoveBy x", [](Node& n) { n.setPosition(10, 20); }, [] { return MoveBy::create(1, {100, -40}); }, x, 60, 110},
        {"MoveBy y", [](Node& n) { n.setPosition(10, 20); }, [] { return MoveBy::create(1, {100, -40}); }, y, 0, -20},
        {"MoveTo x", [](Node& n) { n.setPosition(10, 20); }, [] { return MoveTo::create(1, {110, 120}); }, x, 60, 110},
        {"MoveTo y", [](Node& n) { n.setPosition(10, 20); }, [] { return MoveTo::create(1, {110, 120}); }, y, 70, 120},
        // Two hops of height 50: at t = 0.5 the first hop has landed; at t = 0.25 it peaks.
        {"JumpBy x", none, [] { return JumpBy::create(1, {100, 0}, 50, 2); }, x, 50, 100},
        {"JumpBy y", none, [] { return JumpBy::create(1, {100, 10}, 50, 2); }, y, 5, 10},
        {"JumpTo y", [](Node& n) { n.setPosition(0, 30); }, [] { return JumpTo::create(1, {0, 10}, 50, 1); }, y,
         70, 10},
        {"ScaleTo uniform", [](Node& n) { n.setScale(1); }, [] { return ScaleTo::create(1, 3.f); }, sy, 2, 3},
        {"ScaleTo x", [](Node& n) { n.setScale(1); }, [] { return ScaleTo::create(1, 2.f, 4.f); }, sx, 1.5f, 2},
        {"ScaleTo y", [](Node& n) { n.setScale(1); }, [] { return ScaleTo::create(1, 2.f, 4.f); }, sy, 2.5f, 4},
        {"ScaleBy uniform", [](Node& n) { n.setScale(2); }, [] { return ScaleBy::create(1, 1.5f); }, sx, 2.5f, 3},
        {"ScaleBy y", [](Node& n) { n.setScale(2, 4); }, [] { return ScaleBy::create(1, 1.f, 0.5f); }, sy, 3, 2},
        {"RotateTo", [](Node& n) { n.setRotation(10); }, [] { return RotateTo::create(1, 90.f); }, rot, 50, 90},
        {"RotateTo turns the short way", none, [] { return RotateTo::create(1, 350.f); }, rot, -5, -10},
        {"RotateBy", [](Node& n) { n.setRotation(10); }, [] { return RotateBy::create(1, 400.f); }, rot, 210, 410},
        {"FadeTo", none, [] { return FadeTo::create(1, 55); }, opacity, 155, 55},
        {"FadeOut", none, [] { return FadeOut::create(1); }, opacity, 128, 0},
        {"FadeIn", [](Node& n) { n.setOpacity(0); }, [] { return FadeIn::create(1); }, opacity, 128, 255},
        {"TintTo", none, [] { return TintTo::create(1, 0, 55, 255); }, green, 155, 55},
    };
}

TEST_F(ActionCatalogTest, PropertyActionsHalfwayAndAtTheEnd) {
    for (const auto& c : propertyCases()) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        c.setUp(*n);
        n->runAction(c.make());
        frame(0.5);
        EXPECT_NEAR(c.read(*n), c.half, 1e-3);
        frame(0.5);
        EXPECT_NEAR(c.read(*n), c.end, 1e-3);
        // Half a second past the end: the value must hold, neither running on nor falling back,
        // and the finished action must be gone from the node.
        frame(0.5);
        EXPECT_NEAR(c.read(*n), c.end, 1e-3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

// The second action starts from what the first one left: y goes 90 - 90 = 0 and z goes 0 + 30 =
// 30. The plain getRotation() is expected to report that z part.
TEST_F(ActionCatalogTest, RotateWithVec3SetsThe3DRotation) {
    auto n = addNode();
    n->runAction(RotateTo::create(1, Vec3{0, 90, 0}));
    frame(0.5);
    EXPECT_NEAR(n->getRotation3D().y, 45, 1e-3);
    frame(0.5);
    EXPECT_EQ(n->getRotation3D(), (Vec3{0, 90, 0}));
    n->runAction(RotateBy::create(1, Vec3{0, -90, 30}));
    frame(1.0);
    EXPECT_NEAR(n->getRotation3D().y, 0, 1e-3);
    EXPECT_NEAR(n->getRotation(), 30, 1e-3);
}

TEST_F(ActionCatalogTest, ByActionsAreRelativeToTheStateAtStart) {
    auto n = addNode();
    // Place takes no time and MoveBy one second, so ScaleBy starts at 1 s and must read the scale
    // then. It finds 3 and ends at 6; had it read the scale in runAction(), it would end at 2. In
    // the same way MoveBy starts from the 50 that Place set, giving x = 60.
    n->runAction(Sequence::create(Place::create({50, 50}), MoveBy::create(1, {10, 0}), ScaleBy::create(1, 2.f)));
    n->setScale(3);  // before the ScaleBy starts
    frame(3.0);
    EXPECT_EQ(n->getPosition(), Vec2(60, 50));
    EXPECT_FLOAT_EQ(n->getScale(), 6);
}

// The move starts when the delay ends at 1 s, with x at 50. At 1.5 s it is halfway from 50 to 100,
// which is 75. A start value taken in runAction() would give 50 instead.
TEST_F(ActionCatalogTest, ToActionsInterpolateFromTheStateAtStart) {
    auto n = addNode();
    n->runAction(Sequence::create(DelayTime::create(1), MoveTo::create(1, {100, 0})));
    frame(0.5);
    n->setPosition(50, 0);  // moved by the app during the delay
    frame(0.5);
    frame(0.5);
    EXPECT_NEAR(n->getPositionX(), 75, 1e-3);
    frame(0.5);
    EXPECT_EQ(n->getPosition(), Vec2(100, 0));
}

// Both actions change the position of one node in the same frame. Each has to add its own share to
// the current position; if the second wrote its own start plus its offset, it would wipe out the x
// that the first one had just moved.
TEST_F(ActionCatalogTest, ConcurrentMoveByActionsAddUp) {
    auto n = addNode();
    n->runAction(Spawn::create(MoveBy::create(1, {100, 0}), MoveBy::create(1, {0, 40})));
    frame(0.5);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 20, 1e-3);
    frame(0.5);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 40, 1e-3);
}

// A Sequence adds up its parts, a Spawn lasts as long as its longest part, and a Repeat
// multiplies: 0.25 * 6 = 1.5. Easing and reversing keep the length, and instant actions count as
// 0. Nothing is run here, so the empty CallFunc is not called.
TEST_F(ActionCatalogTest, DurationsOfComposites) {
    EXPECT_FLOAT_EQ(Sequence::create(DelayTime::create(1), DelayTime::create(0.5f))->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(Spawn::create({DelayTime::create(1), MoveBy::create(2, {1, 1})})->getDuration(), 2.f);
    EXPECT_FLOAT_EQ(Repeat::create(DelayTime::create(0.25f), 6)->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(EaseSineIn::create(DelayTime::create(0.75f))->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(Sequence::create(CallFunc::create({}), Show::create())->getDuration(), 0.f);
    EXPECT_FLOAT_EQ(std::static_pointer_cast<FiniteTimeAction>(DelayTime::create(2)->reverse())->getDuration(), 2.f);
}

TEST_F(ActionCatalogTest, ListAndVariadicSequencesBehaveAlike) {
    auto a = addNode();
    auto b = addNode();
    a->runAction(Sequence::create({MoveBy::create(1, {10, 0}), MoveBy::create(1, {0, 10})}));
    b->runAction(Sequence::create(MoveBy::create(1, {10, 0}), MoveBy::create(1, {0, 10})));
    // One second finishes the first move and half a second runs half of the other, so both nodes
    // should be at (10, 5).
    frame(1.5);
    EXPECT_EQ(a->getPosition(), b->getPosition());
    EXPECT_NEAR(a->getPositionY(), 5, 1e-3);
}

// Runs each action and then its reverse, and expects the node back where it began. The start
// values are deliberately not 0 or 1, so a reverse that went to a default instead of undoing the
// change would show. ScaleBy 2, 4 takes 1.5 to 3 and 6, and its reverse must divide by the same
// factors.
TEST_F(ActionCatalogTest, ReverseOfRelativeActions) {
    struct Case {
        const char* name;
        std::function<ActionPtr()> make;
    };
    const std::vector<Case> cases = {
        {"MoveBy", [] { return MoveBy::create(1, {30, -20}); }},
        {"ScaleBy", [] { return ScaleBy::create(1, 2.f, 4.f); }},
        {"RotateBy", [] { return RotateBy::create(1, 75.f); }},
        {"JumpBy", [] { return JumpBy::create(1, {30, 5}, 20, 3); }},
        {"Sequence", [] { return Sequence::create(MoveBy::create(1, {10, 0}), ScaleBy::create(0.5f, 2.f)); }},
        {"Spawn", [] { return Spawn::create(MoveBy::create(1, {10, 0}), RotateBy::create(0.5f, 20.f)); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.25f, {5, 5}), 3); }},
        {"eased MoveBy", [] { return EaseBackIn::create(MoveBy::create(1, {10, 10})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        n->setPosition(7, 9);
        n->setScale(1.5f);
        n->setRotation(5);
        auto forward = c.make();
        // reverse() is called before the forward action has started, so it can depend only on the
        // action's own parameters, not on a recorded start state.
        n->runAction(Sequence::create(forward, forward->reverse()));
        // A single step longer than the longest case, the Sequence, which needs 1.5 s each way.
        frame(10.0);
        EXPECT_NEAR(n->getPositionX(), 7, 1e-3);
        EXPECT_NEAR(n->getPositionY(), 9, 1e-3);
        EXPECT_NEAR(n->getScaleX(), 1.5f, 1e-5);
        EXPECT_NEAR(n->getScaleY(), 1.5f, 1e-5);
        EXPECT_NEAR(n->getRotation(), 5, 1e-3);
        n->removeFromParent();
    }
}

// After one second only the undone second move has played, giving (0, -10). Reversing the parts
// but keeping their order would give (-10, 0).
TEST_F(ActionCatalogTest, ReverseOfASequencePlaysTheLastPartFirst) {
    auto n = addNode();
    n->runAction(Sequence::create(MoveBy::create(1, {10, 0}), MoveBy::create(1, {0, 10}))->reverse());
    frame(1.0);
    EXPECT_NEAR(n->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(n->getPositionY(), -10, 1e-3);
}

// The four steps build on each other: each starts from the opposite of the state it must produce,
// so a reverse that did nothing would fail. The node begins visible and opaque, hence Show and
// FadeIn come before Hide and FadeOut.
TEST_F(ActionCatalogTest, ReverseOfVisibilityAndFades) {
    auto n = addNode();
    n->runAction(Show::create()->reverse());
    frame(0.1);
    EXPECT_FALSE(n->isVisible());
    n->runAction(Hide::create()->reverse());
    frame(0.1);
    EXPECT_TRUE(n->isVisible());
    n->runAction(FadeIn::create(0.5f)->reverse());
    frame(0.5);
    EXPECT_EQ(n->getOpacity(), 0);
    n->runAction(FadeOut::create(0.5f)->reverse());
    frame(0.5);
    EXPECT_EQ(n->getOpacity(), 255);
}

TEST_F(ActionCatalogTest, ClonesRunIndependently) {
    auto original = Sequence::create(MoveBy::create(1, {10, 0}), FadeOut::create(1));
    auto a = addNode();
    auto b = addNode();
    a->runAction(original);
    frame(1.5);
    // The original is halfway through its fade at this point. The clone must start from the
    // beginning with its own progress: half a second later it has moved 5 and not begun to fade,
    // while the original has finished.
    b->runAction(original->clone());
    frame(0.5);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10);
    EXPECT_NEAR(b->getPositionX(), 5, 1e-3);
    EXPECT_EQ(b->getOpacity(), 255);
}

TEST_F(ActionCatalogTest, InstantActionsOnTheTarget) {
    auto n = addNode();
    Node* seen = nullptr;
    // All four parts take no time, so one short frame runs the whole chain. The order shows in the
    // result: Hide followed by the toggle leaves the node visible, the other way round it would be
    // hidden.
    n->runAction(Sequence::create(Hide::create(), Place::create({3, 4}), ToggleVisibility::create(),
                                  CallFuncN::create([&](Node* target) { seen = target; })));
    frame(1.0 / 60);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Vec2(3, 4));
    EXPECT_EQ(seen, n.get());
    n->runAction(ToggleVisibility::create());
    frame(1.0 / 60);
    EXPECT_FALSE(n->isVisible());
}

// The action sits on the middle node, but the schedule and the long move sit on its child, so the
// test covers cleanup reaching down the tree. The local pointers keep both nodes alive, so they
// can be examined after the removal.
TEST_F(ActionCatalogTest, RemoveSelfRemovesWithCleanup) {
    auto parent = addNode();
    auto n = Node::create();
    parent->addChild(n);
    auto child = Node::create();
    n->addChild(child);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    child->runAction(MoveBy::create(10, {10, 0}));
    n->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), Show::create()));
    // Hidden beforehand so that a Show wrongly run after RemoveSelf would be visible in the
    // result.
    n->setVisible(false);
    frame(0.25);
    EXPECT_EQ(ticks, 1);
    frame(0.5);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_FALSE(n->isVisible());  // nothing after RemoveSelf ran
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    // The removing frame may tick the child before its actions run, so the count is taken here,
    // and only its standing still afterwards is checked.
    const int ticksAtRemoval = ticks;
    frame(1.0);
    EXPECT_EQ(ticks, ticksAtRemoval);
}

TEST_F(ActionCatalogTest, TaggedActionsCanBeFoundAndStopped) {
    auto n = addNode();
    auto move = MoveBy::create(1, {10, 0});
    move->setTag(7);
    n->runAction(move);
    // The lookup returns the very object that was started, not a copy. The action is stopped
    // before a frame has run, so the node never moves.
    EXPECT_EQ(n->getActionByTag(7), move.get());
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    frame(1.0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
}

// An endless action has no end to wait for: Sequence leaves it out and keeps the other part, while
// Repeat gives null. Easing and RepeatForever refuse a bare instant action. A Sequence made only
// of instant actions is accepted by RepeatForever, as ActionTimeline_test.cpp shows.
TEST_F(ActionCatalogTest, WrongKindsOfPartsAreRefused) {
    auto forever = RepeatForever::create(DelayTime::create(1));
    ASSERT_NE(forever, nullptr);
    EXPECT_EQ(Sequence::create(forever, DelayTime::create(1))->size(), 1u);
    EXPECT_EQ(Repeat::create(forever, 2), nullptr);
    EXPECT_EQ(EaseSineIn::create(CallFunc::create({})), nullptr);
    EXPECT_EQ(RepeatForever::create(CallFunc::create({})), nullptr);
    EXPECT_EQ(addNode()->runAction(nullptr), nullptr);
}

}  // namespace
