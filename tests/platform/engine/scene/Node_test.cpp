/*
 * Checks the rules of the scene tree on bare nodes: finding and ordering children, passing opacity
 * and colour down, converting points between spaces, and the bounding box. The tests build small
 * trees by hand and read the results straight back without running a frame, so derived values such
 * as displayed opacity must be current as soon as a setter or addChild returns. Expected numbers
 * are worked out from the parent chain, where each level combines its own value with what its
 * parent hands down.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "support/EngineReset.h"

namespace {

using engine::Color3B;
using engine::Node;
using engine::NodePtr;
using engine::Rect;
using engine::Size;
using engine::Vec2;

class NodeTest : public testutil::EngineTest {
protected:
    // The conversion tests need a real size, because the anchor point is a fraction of it: (0.5,
    // 0.5) on a 40 x 20 node is the point (20, 10).
    static NodePtr sized(float w, float h) {
        auto n = Node::create();
        n->setContentSize({w, h});
        return n;
    }
};

TEST_F(NodeTest, TagDefaultsToMinusOneAndIsKeptWhenAdded) {
    auto parent = Node::create();
    auto child = Node::create();
    EXPECT_EQ(child->getTag(), -1);
    parent->addChild(child);
    EXPECT_EQ(child->getTag(), -1);
    // The default -1 can be looked up like another tag, so asking for it finds an untagged child
    // and not null.
    EXPECT_EQ(parent->getChildByTag(-1), child.get());
    auto tagged = Node::create();
    parent->addChild(tagged, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), tagged.get());
}

TEST_F(NodeTest, ChildrenDrawByLocalZThenOrderOfAdding) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create(), e = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->addChild(d, -1);
    parent->addChild(e, 0);
    std::vector<Node*> order;
    for (auto& n : parent->getChildren()) order.push_back(n.get());
    // The z values in order of adding are 1, 0, 1, -1, 0. Sorting gives d, then b and e, then a
    // and c; equal values must keep the order of adding, so an unstable sort on z alone would not
    // do.
    EXPECT_EQ(order, (std::vector<Node*>{d.get(), b.get(), e.get(), a.get(), c.get()}));

    // A node made earlier but added later still comes after its equals.
    auto early = Node::create();
    auto parent2 = Node::create();
    auto late = Node::create();
    parent2->addChild(late);
    parent2->addChild(early);
    EXPECT_EQ(parent2->getChildren().front().get(), late.get());
}

TEST_F(NodeTest, OpacityCascadesOnlyWhereEnabled) {
    auto root = Node::create();
    auto mid = Node::create();
    auto leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128) << "no cascade by default";

    root->setCascadeOpacityEnabled(true);
    // The values multiply as fractions of 255: 128 * 128 / 255 is about 64.25, which is kept as
    // 64.
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255) << "mid does not cascade";
    mid->setCascadeOpacityEnabled(true);
    // A node hands down its displayed opacity, not its own. leaf is 255 * 64 / 255 = 64; using
    // mid's own 128 would give 128. The leaf's own value stays at 255.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getOpacity(), 255);

    // leaf is two levels below the change, so the update has to travel through mid: mid shows 128
    // again and leaf follows.
    root->setOpacity(255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    root->setCascadeOpacityEnabled(false);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);

    // A child added under a cascading parent takes its opacity at once.
    auto late = Node::create();
    mid->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, ColourCascadesOnlyWhereEnabled) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setColor({255, 128, 0});
    child->setColor({128, 255, 255});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255}));
    parent->setCascadeColorEnabled(true);
    // Channels multiply one by one: 255 * 128 / 255 = 128 for red, 128 * 255 / 255 = 128 for
    // green, and 0 for blue.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 128, 0}));
    EXPECT_EQ(child->getColor(), (Color3B{128, 255, 255}));
    // Turning the cascade off must restore the child's shown colour, which works because its own
    // colour was never overwritten.
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255}));
}

TEST_F(NodeTest, ConvertToNodeSpaceUndoesPositionAnchorScaleAndRotation) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        float scale, rotation;
        // The same point in both spaces. Each case converts it one way and then the other, so the
        // two functions are also checked as inverses.
        Vec2 world, local;
    };
    // A 40 x 20 node.
    const Case cases[] = {
        {"plain", {100, 50}, {0, 0}, 1, 0, {110, 55}, {10, 5}},
        {"anchored at the centre", {100, 50}, {0.5f, 0.5f}, 1, 0, {100, 50}, {20, 10}},
        {"scaled", {100, 50}, {0.5f, 0.5f}, 2, 0, {120, 60}, {30, 15}},
        {"turned a quarter clockwise", {0, 0}, {0, 0}, 1, 90, {0, -10}, {10, 0}},
    };
    for (const auto& c : cases) {
        auto n = sized(40, 20);
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scale);
        n->setRotation(c.rotation);
        // In the scaled case the anchor (20, 10) sits at (100, 50). The world point is (20, 10)
        // away from it, which scale 2 halves to (10, 5), giving local (30, 15). In the turned case
        // positive rotation is clockwise, so local +x points down and (10, 0) lands on (0, -10).
        Vec2 local = n->convertToNodeSpace(c.world);
        EXPECT_NEAR(local.x, c.local.x, 1e-3f) << c.what;
        EXPECT_NEAR(local.y, c.local.y, 1e-3f) << c.what;
        Vec2 back = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f) << c.what;
        EXPECT_NEAR(back.y, c.world.y, 1e-3f) << c.what;
    }
}

TEST_F(NodeTest, ConvertToNodeSpaceGoesThroughEveryParent) {
    auto root = sized(100, 100);
    root->setPosition(10, 20);
    root->setScale(2);
    auto child = sized(10, 10);
    child->setPosition(5, 5);
    root->addChild(child);
    // root: local p -> 2p + (10, 20); child: local q -> q + (5, 5).
    Vec2 local = child->convertToNodeSpace({30, 40});
    // Undone from the root inwards: ((30 - 10) / 2, (40 - 20) / 2) = (10, 10), then minus the
    // child's (5, 5) leaves (5, 5). In the other order the child's offset would be halved as well.
    EXPECT_NEAR(local.x, 5, 1e-3f);
    EXPECT_NEAR(local.y, 5, 1e-3f);
    Vec2 ar = child->convertToNodeSpaceAR({30, 40});
    EXPECT_NEAR(ar.x, 5, 1e-3f) << "anchor (0, 0): same point";
}

TEST_F(NodeTest, BoundingBoxEdgesCountAsInside) {
    auto n = sized(40, 20);
    n->setPosition(10, 10);
    Rect box = n->getBoundingBox();
    EXPECT_EQ(box, (Rect{10, 10, 40, 20}));
    // The box spans x 10..50 and y 10..30, so these are three corners and the centre. The points
    // after them lie 0.1 outside the left, right and top edges.
    for (Vec2 p : {Vec2{10, 10}, Vec2{50, 30}, Vec2{50, 10}, Vec2{30, 20}}) EXPECT_TRUE(box.containsPoint(p));
    for (Vec2 p : {Vec2{9.9f, 10}, Vec2{50.1f, 30}, Vec2{30, 30.1f}}) EXPECT_FALSE(box.containsPoint(p));
}

}  // namespace
