// Menus: items, their images, toggles, and how the menu claims and follows touches.

#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::MenuItemToggle;
using engine::Node;
using engine::NodePtr;
using engine::Vec2;

// Stands in for a picture: a bare node that has a size and a name but no texture, which is enough
// because an item's box comes from the content size of its normal image.
NodePtr image(float w, float h, const char* name = "") {
    auto n = Node::create();
    n->setContentSize({w, h});
    n->setName(name);
    return n;
}

// --- items without a menu ---

TEST(MenuItem, ActivateCallsTheCallbackWithTheItemOnlyWhileEnabled) {
    // Keeps the pointer passed to each call, so one comparison shows both that the callback ran
    // once and that it was given this very item.
    std::vector<MenuItem*> calls;
    auto item = MenuItem::create([&](MenuItem* it) { calls.push_back(it); });
    item->activate();
    EXPECT_EQ(calls, std::vector<MenuItem*>{item.get()});
    item->setEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    item->activate();
    EXPECT_EQ(calls.size(), 1u);
    item->setEnabled(true);
    int other = 0;
    // Setting a callback replaces the earlier one. If both were kept, `calls` would grow to 2
    // here.
    item->setCallback([&](MenuItem*) { ++other; });
    item->activate();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(other, 1);
}

TEST(MenuItem, SelectedFollowsSelectedAndUnselected) {
    auto item = MenuItem::create();
    EXPECT_FALSE(item->isSelected());
    item->selected();
    EXPECT_TRUE(item->isSelected());
    item->unselected();
    EXPECT_FALSE(item->isSelected());
}

TEST(MenuItem, CallbackMayDropTheLastReferenceToTheItem) {
    auto menu = Menu::create();
    std::weak_ptr<MenuItem> watch;
    {
        auto item = MenuItem::create([&](MenuItem* it) {
            // Removing the item drops the menu's reference, the last one outside activate(), while
            // the callback stored in the item is still running. activate() has to hold the item
            // itself until the callback returns.
            it->removeFromParent();
            EXPECT_FALSE(watch.expired());  // still alive for the rest of the call
        });
        // A weak pointer watches the item without owning it, so once the inner block ends the menu
        // is its sole owner.
        watch = item;
        menu->addChild(item);
    }
    // The shared pointer from lock() is a temporary that dies with this statement. Keeping it in a
    // variable would add an owner, and the expired() check at the end would fail.
    auto* raw = watch.lock().get();
    raw->activate();
    EXPECT_TRUE(watch.expired());
}

TEST(MenuItemSprite, ContentSizeIsTheNormalImagesAndImagesAreChildren) {
    auto normal = image(120, 60);
    auto selected = image(130, 70);
    // The two images differ in size, so a 120 x 60 box can come only from the normal one. The null
    // disabled image adds no child, which leaves two.
    auto item = MenuItemSprite::create(normal, selected, nullptr, nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(120, 60));
    EXPECT_EQ(item->getNormalImage(), normal.get());
    EXPECT_EQ(item->getSelectedImage(), selected.get());
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(normal->getParent(), item.get());
    EXPECT_EQ(selected->getParent(), item.get());
    EXPECT_EQ(item->getChildrenCount(), 2u);
}

TEST(MenuItemSprite, SettersReplaceTheImageChild) {
    auto oldNormal = image(120, 60);
    auto item = MenuItemSprite::create(oldNormal, nullptr, nullptr, nullptr);
    auto newNormal = image(80, 40);
    // Replacing has to detach the old image as well as attach the new one. The child count
    // therefore stays at 1 while the box shrinks from 120 x 60 to 80 x 40.
    item->setNormalImage(newNormal);
    EXPECT_EQ(oldNormal->getParent(), nullptr);
    EXPECT_EQ(newNormal->getParent(), item.get());
    EXPECT_EQ(item->getContentSize(), engine::Size(80, 40));
    EXPECT_EQ(item->getChildrenCount(), 1u);

    auto disabled = image(80, 40);
    item->setDisabledImage(disabled);
    EXPECT_EQ(item->getChildrenCount(), 2u);
    // Null empties the slot: the old image loses its parent and the child count falls from 2 to 1.
    item->setDisabledImage(nullptr);
    EXPECT_EQ(disabled->getParent(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(item->getChildrenCount(), 1u);

    auto selected = image(80, 40);
    item->setSelectedImage(selected);
    // A replaced selected image must be detached too. The count of 2 is the normal image plus this
    // new one; a leftover would make it 3.
    item->setSelectedImage(image(80, 40));
    EXPECT_EQ(selected->getParent(), nullptr);
    EXPECT_EQ(item->getChildrenCount(), 2u);
}

TEST(MenuItemSprite, ShowsTheImageOfItsState) {
    enum Shown { kNormal, kSelected, kDisabled };
    // The first two flags are the state put on the item, the next two say which optional images it
    // is given, and `shown` names the one image that should be visible.
    struct Case {
        bool enabled;
        bool selected;
        bool hasSelectedImage;
        bool hasDisabledImage;
        Shown shown;
    };
    const Case cases[] = {
        {true, false, true, true, kNormal},
        {true, true, true, true, kSelected},
        {true, true, false, true, kNormal},     // no selected image: the normal one
        {false, false, true, true, kDisabled},
        {false, true, true, true, kDisabled},   // disabled wins over selected
        {false, false, true, false, kNormal},   // no disabled image: the normal one
    };
    for (const Case& c : cases) {
        auto normal = image(50, 50);
        // An absent image is passed as null and its own check is skipped below, so such a case
        // rests on whether the normal image is visible.
        auto selected = c.hasSelectedImage ? image(50, 50) : nullptr;
        auto disabled = c.hasDisabledImage ? image(50, 50) : nullptr;
        auto item = MenuItemSprite::create(normal, selected, disabled, nullptr);
        item->setEnabled(c.enabled);
        // Selection comes after setEnabled, so the fifth row selects an item that is already
        // disabled and must go on showing its disabled image.
        if (c.selected) item->selected();
        std::string where = "enabled=" + std::to_string(c.enabled) + " selected=" + std::to_string(c.selected) +
                            " selectedImage=" + std::to_string(c.hasSelectedImage) +
                            " disabledImage=" + std::to_string(c.hasDisabledImage);
        EXPECT_EQ(normal->isVisible(), c.shown == kNormal) << where;
        if (selected) {
            EXPECT_EQ(selected->isVisible(), c.shown == kSelected) << where;
        }
        if (disabled) {
            EXPECT_EQ(disabled->isVisible(), c.shown == kDisabled) << where;
        }
        // Leaving both states must bring the normal image back, whichever image the case had put
        // on show.
        item->unselected();
        item->setEnabled(true);
        EXPECT_TRUE(normal->isVisible()) << where << " (back to normal)";
    }
}

TEST(MenuItemToggle, CyclesItsItemsOnActivateBeforeCallingBack) {
    auto a = MenuItemSprite::create(image(40, 40), nullptr, nullptr, nullptr);
    auto b = MenuItemSprite::create(image(60, 30), nullptr, nullptr, nullptr);
    auto c = MenuItemSprite::create(image(20, 20), nullptr, nullptr, nullptr);
    std::vector<size_t> seen;
    std::shared_ptr<MenuItemToggle> toggle;
    toggle = MenuItemToggle::createWithCallback(
        [&](MenuItem* it) { seen.push_back(static_cast<MenuItemToggle*>(it)->getSelectedIndex()); }, {a, b, c});
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getSelectedItem(), a.get());
    EXPECT_EQ(toggle->getContentSize(), engine::Size(40, 40));
    // Four activations over three items wrap round once: starting from 0, the callback sees 1, 2,
    // 0, 1 and b ends up current. If the index moved after the callback, it would see 0, 1, 2, 0.
    for (int i = 0; i < 4; ++i) toggle->activate();
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), b.get());
    // Only the current item is shown (a child), centred in the toggle's box of its size.
    EXPECT_EQ(toggle->getContentSize(), engine::Size(60, 30));
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    EXPECT_EQ(b->getParent(), toggle.get());
    EXPECT_EQ(a->getParent(), nullptr);
    // Half of the 60 x 30 box gives (30, 15), so the position was worked out again for b and not
    // kept from the 40 x 40 item.
    EXPECT_EQ(b->getPosition(), Vec2(30, 15));
}

TEST(MenuItemToggle, SetSelectedIndexShowsThatItemAndIgnoresOutOfRange) {
    auto a = MenuItem::create();
    auto b = MenuItem::create();
    int calls = 0;
    auto toggle = MenuItemToggle::createWithCallback([&](MenuItem*) { ++calls; }, {a, b});
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(b->getParent(), toggle.get());
    // With two items the valid indices are 0 and 1, so 2 is the first one past the end. It is
    // dropped, not clamped or wrapped, and index 1 stays.
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(calls, 0);  // choosing from code calls nobody
}

TEST(MenuItemToggle, DisabledToggleNeitherCyclesNorCallsBack) {
    auto a = MenuItem::create();
    auto b = MenuItem::create();
    int calls = 0;
    auto toggle = MenuItemToggle::createWithCallback([&](MenuItem*) { ++calls; }, {a, b});
    // Disabling has to reach b as well, although a is the current item, so that a later switch
    // cannot bring up an item in the wrong state.
    toggle->setEnabled(false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(calls, 0);
}

// --- menus on a running scene, through the dispatcher ---

class MenuTouchTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs before the director is touched, so that what this fixture
        // configures is not undone by it.
        EngineTest::SetUp();
        auto& d = engine::Director::instance();
        // The test drives the main loop and the dispatcher from its own thread, so that thread is
        // named as the main one.
        d.setMainThread(std::this_thread::get_id());
        scene = engine::Scene::create();
        // Behind the menu: counts the touches the menu did not claim.
        behind = Node::create();
        scene->addChild(behind, 0);
        auto l = engine::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        // Returning true claims the touch. Since the listener also swallows, the touches counted
        // here are those that got past the menu.
        l->onTouchBegan = [this](const engine::Touch&) {
            ++behindTouches;
            return true;
        };
        // Scene graph priority follows drawing order, so the menu at z 1 is asked before this node
        // at z 0. A touch the menu claims never raises the counter.
        d.eventDispatcher().addEventListenerWithSceneGraphPriority(l, behind.get());

        // A 100 x 50 button centred at (200, 100): it covers x 150..250, y 75..125.
        button = MenuItemSprite::create(image(100, 50, "button"), image(100, 50), nullptr,
                                        [this](MenuItem*) { ++activations; });
        button->setPosition(200, 100);
        menu = Menu::create({button});
        scene->addChild(menu, 1);
        d.runWithScene(scene);
        // The scene passed to runWithScene is put in place by the next main loop pass, so one
        // frame has to run before a test sends touches.
        frame();
    }
    void frame() { engine::Director::instance().mainLoop(1.0 / 60, true); }
    engine::EventDispatcher& events() { return engine::Director::instance().eventDispatcher(); }
    // Begins and ends touch 0 at the same point with no move between. Tests that need a slide or a
    // cancel call the dispatcher themselves.
    void tap(Vec2 p) {
        events().dispatchTouchBegan(0, p);
        events().dispatchTouchEnded(0, p);
    }

    std::shared_ptr<engine::Scene> scene;
    NodePtr behind;
    std::shared_ptr<MenuItemSprite> button;
    std::shared_ptr<Menu> menu;
    // Neither counter is reset during a test, so after several taps a test compares with an
    // earlier value or expects the running total.
    int activations = 0;
    int behindTouches = 0;
};

TEST_F(MenuTouchTest, MenuIsAtTheOriginAndFillsTheWindow) {
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    EXPECT_EQ(menu->getContentSize(), engine::Director::instance().getWinSize());
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(MenuTouchTest, HitTestIsTheBoundingBoxWithEdgesInside) {
    struct Case {
        Vec2 point;
        bool hit;
    };
    // The first row holds the centre and three corners, which must hit. The second row lies one
    // unit beyond the left, right, bottom and top edges, and must miss.
    const Case cases[] = {
        {{200, 100}, true},  {{150, 75}, true},    {{250, 125}, true},  {{150, 125}, true},
        {{149, 100}, false}, {{251, 100}, false},  {{200, 74}, false},  {{200, 126}, false},
    };
    for (const Case& c : cases) {
        int before = activations;
        int behindBefore = behindTouches;
        tap(c.point);
        EXPECT_EQ(activations - before, c.hit ? 1 : 0) << c.point.x << "," << c.point.y;
        // A hit is swallowed by the menu and a miss is passed on, so exactly one of the two
        // counters rises for each tap.
        EXPECT_EQ(behindTouches - behindBefore, c.hit ? 0 : 1) << c.point.x << "," << c.point.y;
    }
}

TEST_F(MenuTouchTest, ScaledItemIsHitByItsScaledBox) {
    button->setScale(2);  // now x 100..300, y 50..150
    // This point is outside the unscaled box, whose right edge is at x 250, so a hit test that
    // ignored the scale would miss it.
    tap({290, 140});
    EXPECT_EQ(activations, 1);
    button->setScale(0.5f);  // x 175..225, y 87.5..112.5
    // The opposite case: x 160 is inside the unscaled box, which starts at 150, but left of the
    // shrunken one, so the touch goes on to the node behind.
    tap({160, 100});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(behindTouches, 1);
}

TEST_F(MenuTouchTest, HitTestIsInTheMenusSpace) {
    menu->setPosition(100, 50);  // the button's box moves to x 250..350, y 125..175
    // This was the button's centre before the menu moved and now lies left of 250. The new centre
    // is (200 + 100, 100 + 50), which the next tap uses.
    tap({200, 100});
    EXPECT_EQ(activations, 0);
    tap({300, 150});
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTouchTest, ItemsThatCannotBeSeenOrUsedAreNotHit) {
    // `undo` has to restore exactly what `apply` changed, since the cases share one button and the
    // last tap of the test expects it to work again.
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"menu disabled", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
        {"item disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
        {"item hidden", [&] { button->setVisible(false); }, [&] { button->setVisible(true); }},
        {"menu hidden", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
        {"item scale 0", [&] { button->setScale(0); }, [&] { button->setScale(1); }},
        {"item x scale 0", [&] { button->setScaleX(0); }, [&] { button->setScaleX(1); }},
        {"menu scale 0", [&] { menu->setScale(0); }, [&] { menu->setScale(1); }},
    };
    // The scale 0 cases need a rule of their own: a box shrunk to the point (200, 100) still
    // contains that point when edges count as inside, so the box test alone would report a hit.
    for (const Case& c : cases) {
        c.apply();
        tap({200, 100});
        EXPECT_EQ(activations, 0) << c.what;
        EXPECT_FALSE(button->isSelected()) << c.what;
        c.undo();
    }
    // A menu with nothing to hit must not claim the touch, so each case lets its one tap through
    // to the node behind.
    EXPECT_EQ(behindTouches, static_cast<int>(std::size(cases)));
    tap({200, 100});
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTouchTest, ItemIsSelectedWhileTheFingerStaysOnIt) {
    // The whole sequence uses id 3, so following the touch cannot depend on the id being 0.
    events().dispatchTouchBegan(3, {200, 100});
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(menu->selectedItem(), button.get());
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    // Sliding off clears the selection but not the claim. The menu keeps getting this touch, which
    // lets the move back to (210, 110), inside the button's box, select the button again.
    events().dispatchTouchMoved(3, {400, 400});
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(menu->selectedItem(), nullptr);
    events().dispatchTouchMoved(3, {210, 110});
    EXPECT_TRUE(button->isSelected());
    // Activation waits for the end of the touch and happens once, however often the finger left
    // the button and came back.
    events().dispatchTouchEnded(3, {210, 110});
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(activations, 1);
    // The touch was the menu's throughout: nothing reached the listener behind.
    EXPECT_EQ(behindTouches, 0);
}

TEST_F(MenuTouchTest, TouchEndingOffTheItemDoesNotActivate) {
    events().dispatchTouchBegan(0, {200, 100});
    // The move already clears the selection, so the end finds no selected item to activate.
    events().dispatchTouchMoved(0, {400, 400});
    events().dispatchTouchEnded(0, {400, 400});
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(button->isSelected());
}

TEST_F(MenuTouchTest, TouchEndingOnAnotherItemActivatesNeither) {
    int otherActivations = 0;
    auto other = MenuItemSprite::create(image(100, 50), nullptr, nullptr, [&](MenuItem*) { ++otherActivations; });
    other->setPosition(400, 100);
    menu->addChild(other);
    events().dispatchTouchBegan(0, {200, 100});
    // A touch stays bound to the item it began on. (400, 100) is the centre of `other`, yet
    // sliding there leaves it unselected, and the end activates neither item.
    events().dispatchTouchMoved(0, {400, 100});
    EXPECT_FALSE(other->isSelected());
    events().dispatchTouchEnded(0, {400, 100});
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(otherActivations, 0);
}

TEST_F(MenuTouchTest, CancelledTouchUnselectsWithoutActivating) {
    events().dispatchTouchBegan(0, {200, 100});
    // The cancel comes at the button's centre, where an end would have activated it, so the kind
    // of event decides here and not the position.
    events().dispatchTouchCancelled(0, {200, 100});
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTouchTest, MenuDisabledDuringATouchDoesNotActivateOnItsEnd) {
    // Disabled while the finger is down (a time-out closing the screen), then the finger lifts.
    events().dispatchTouchBegan(0, {200, 100});
    // The selection has to go as soon as the menu is disabled. Waiting for the next touch event
    // would leave the button highlighted under a resting finger.
    menu->setEnabled(false);
    EXPECT_FALSE(button->isSelected());
    events().dispatchTouchEnded(0, {200, 100});
    EXPECT_EQ(activations, 0);

    // Enabled again before the end: that touch still activates nothing; the next one does.
    menu->setEnabled(true);
    events().dispatchTouchBegan(1, {200, 100});
    // By the next touch event the menu is enabled again, so checking the flag there is not enough:
    // disabling must make the menu forget the item this touch was on.
    menu->setEnabled(false);
    menu->setEnabled(true);
    // The point is still on the button, and for a touch that had not been dropped this move would
    // select it.
    events().dispatchTouchMoved(1, {201, 100});
    EXPECT_FALSE(button->isSelected());
    events().dispatchTouchEnded(1, {200, 100});
    EXPECT_EQ(activations, 0);
    tap({200, 100});
    EXPECT_EQ(activations, 1);
    // All three touches began while the menu was enabled, so it claimed each of them, even the two
    // that activated nothing.
    EXPECT_EQ(behindTouches, 0);
}

TEST_F(MenuTouchTest, MenuWhoseTouchEndWasLostTakesTheNextTouch) {
    // Leaves the menu following a touch that never ends. If it refused new touches in that state,
    // the next one would fall through and the button would stay dead.
    events().dispatchTouchBegan(0, {200, 100});
    // No end for touch 0; the next one reuses its id.
    tap({200, 100});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(behindTouches, 0);
}

TEST_F(MenuTouchTest, FrontMostOfOverlappingItemsIsHit) {
    int frontActivations = 0;
    auto front = MenuItemSprite::create(image(100, 50), nullptr, nullptr, [&](MenuItem*) { ++frontActivations; });
    front->setPosition(220, 100);  // overlaps x 170..250
    menu->addChild(front);
    // The point is inside both boxes. The item added later is drawn on top at equal z order, so it
    // takes the touch and the button below gets nothing.
    tap({200, 100});
    EXPECT_EQ(frontActivations, 1);
    EXPECT_EQ(activations, 0);
    // Changing the z order after adding must also change the order of hit testing, so the same tap
    // now reaches the first button.
    front->setLocalZOrder(-1);  // now behind the first button
    tap({200, 100});
    EXPECT_EQ(frontActivations, 1);
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTouchTest, ToggleInAMenuCyclesOnTap) {
    auto on = MenuItemSprite::create(image(40, 40), nullptr, nullptr, nullptr);
    auto off = MenuItemSprite::create(image(40, 40), nullptr, nullptr, nullptr);
    // The toggle has no callback, so this also shows that cycling does not depend on one.
    auto toggle = MenuItemToggle::createWithCallback(nullptr, {on, off});
    toggle->setPosition(600, 300);
    menu->addChild(toggle);
    events().dispatchTouchBegan(0, {600, 300});
    // The menu selects the toggle, and the toggle passes that on to its current item, whose images
    // are the ones on show.
    EXPECT_TRUE(on->isSelected());
    events().dispatchTouchEnded(0, {600, 300});
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    // `off` is current by now, so the item that was selected at the start must be unselected
    // before or during the switch; otherwise `on` would come back highlighted on a later cycle.
    EXPECT_FALSE(on->isSelected());
}

TEST_F(MenuTouchTest, MenuRemovedAndAddedAgainStillListens) {
    menu->removeFromParent();  // with clean-up: its listener goes
    tap({200, 100});
    EXPECT_EQ(activations, 0);
    // The fixture's pointer kept the menu alive while it was out of the scene. Adding it again has
    // to register a new listener, or this tap would be missed like the last one.
    scene->addChild(menu, 1);
    tap({200, 100});
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTouchTest, MenuLeavingTheSceneMidTouchDropsTheSelection) {
    events().dispatchTouchBegan(0, {200, 100});
    ASSERT_TRUE(button->isSelected());
    auto keep = menu;
    // Leaving without clean-up is the milder form of removal, yet the selection must still be
    // dropped, because the end of this touch can no longer activate the button.
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(button->isSelected());
    events().dispatchTouchEnded(0, {200, 100});
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTouchTest, CallbackReplacingTheMenuIsSafe) {
    button->setCallback([&](MenuItem*) {
        ++activations;
        // The menu leaves the scene before the fixture's pointer is reset. Both references go
        // while the menu is still handling the end of the touch, so something must keep it alive
        // until that handler returns.
        menu->removeFromParent();
        menu.reset();
    });
    tap({200, 100});
    EXPECT_EQ(activations, 1);
    // With no menu left, this tap reaches the node behind. The first tap was claimed, which is why
    // that counter stands at 1 and not 2.
    tap({200, 100});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(behindTouches, 1);
}

// --- alignment ---

TEST(MenuAlign, VerticallyStacksFirstOnTopCentredOnTheOrigin) {
    auto a = MenuItem::create();
    a->setContentSize({10, 20});
    auto b = MenuItem::create();
    b->setContentSize({10, 40});
    auto menu = Menu::create({a, b});
    // The padding goes between items, not outside them. Counting down from the top edge at 70 / 2
    // = 35, a is centred at 35 - 10 = 25 and b at 35 - 20 - 10 - 20 = -15.
    menu->alignItemsVertically(10);
    // Total height 20 + 10 + 40 = 70: a spans 35..15, b spans 5..-35.
    EXPECT_EQ(a->getPosition(), Vec2(0, 25));
    EXPECT_EQ(b->getPosition(), Vec2(0, -15));
}

TEST(MenuAlign, HorizontallyRowsFirstOnTheLeftCentredOnTheOrigin) {
    auto a = MenuItem::create();
    a->setContentSize({20, 10});
    auto b = MenuItem::create();
    b->setContentSize({40, 10});
    auto menu = Menu::create({a, b});
    // The same sum runs along x from the left edge at -35: a is centred at -35 + 10 = -25 and b at
    // -35 + 20 + 10 + 20 = 15, both with y at 0.
    menu->alignItemsHorizontally(10);
    // Total width 70: a spans -35..-15, b spans -5..35.
    EXPECT_EQ(a->getPosition(), Vec2(-25, 0));
    EXPECT_EQ(b->getPosition(), Vec2(15, 0));
}

}  // namespace
