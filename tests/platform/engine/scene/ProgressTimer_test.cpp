/*
 * Checks the vertices a progress timer builds and how its percentage moves, through direct calls
 * and through actions. The geometry tests set up a timer over one 100 x 50 picture, call
 * buildVertices and compare the result in fractions of the picture, index by index, so the order
 * of the vertices is checked along with their places. The action tests put a timer into a running
 * scene, step the director's main loop by hand with fixed time steps and read the percentage back
 * between steps.
 */
#include "engine/scene/ProgressTimer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixtures.h"
#include "engine/actions/ActionProgress.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

using engine::ProgressFromTo;
using engine::ProgressTimer;
using engine::ProgressTo;
using engine::Size;
using engine::Sprite;
using engine::SpriteVertex;
using engine::Vec2;
using Type = engine::ProgressTimer::Type;

class ProgressTimerTest : public scenetest::SceneTest {
protected:
    // A 100 x 50 picture, untrimmed.
    static engine::SpritePtr bar() {
        // Four bytes per pixel make 20000 bytes of opaque white. The tests here look at sizes and
        // vertices, not at pixel values.
        return Sprite::createWithTexture(engine::Texture2D::createWithRGBA(100, 50, std::vector<uint8_t>(100 * 50 * 4, 255)));
    }
    // Positions in fractions of the 100 x 50 sprite.
    static std::vector<Vec2> fractions(const std::vector<SpriteVertex>& vertices) {
        std::vector<Vec2> out;
        for (auto& v : vertices) out.push_back({v.position.x / 100.f, v.position.y / 50.f});
        return out;
    }
    // A size mismatch returns from this helper alone, which keeps the loop from indexing past the
    // shorter list; the calling test carries on afterwards.
    static void expectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected, const std::string& what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << what << " point " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << what << " point " << i;
        }
    }
    // Area of the fan's outline (first vertex is the centre), in fractions of the picture.
    static float fanArea(const std::vector<Vec2>& p) {
        // Shoelace sum over the closed outline; the modulo joins the last point back to the
        // centre. A clockwise quarter fan (0.5,0.5) (0.5,1) (1,1) (1,0.5) adds 0.25 - 0.5 - 0.5 +
        // 0.25 = -0.5, so the area is 0.25. The absolute value makes both sweep directions
        // comparable, and an empty list gives 0.
        float twice = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const Vec2& a = p[i];
            const Vec2& b = p[(i + 1) % p.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        return std::fabs(twice) * 0.5f;
    }
};

TEST_F(ProgressTimerTest, TakesTheSpritesSizeAndStartsEmpty) {
    auto t = ProgressTimer::create(bar());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), (Size{100, 50}));
    EXPECT_EQ(t->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(t->getType(), Type::Radial);
    EXPECT_EQ(t->getPercentage(), 0.f);
    EXPECT_EQ(t->getMidpoint(), (Vec2{0.5f, 0.5f}));
    // At zero percent there are no vertices at all, not a shape of zero area.
    EXPECT_TRUE(t->buildVertices().empty());
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTimerTest, PercentageIsClampedToZeroToHundred) {
    struct Case {
        float set, read;
    };
    // The values are compared exactly: an input within the range must come back unchanged, and one
    // outside it must land exactly on the limit.
    const Case cases[] = {{-5, 0}, {0, 0}, {37.5f, 37.5f}, {100, 100}, {140, 100}};
    auto t = ProgressTimer::create(bar());
    for (auto c : cases) {
        t->setPercentage(c.set);
        EXPECT_EQ(t->getPercentage(), c.read) << c.set;
    }
}

TEST_F(ProgressTimerTest, BarShowsTheShareGrowingFromTheMidpoint) {
    struct Case {
        const char* what;
        Vec2 midpoint, rate;
        float percent;
        float x0, y0, x1, y1;  // fractions of the picture; all zero: nothing shows
    };
    // On each axis the rows fit share = 1 - rate + rate * percent / 100, starting at midpoint * (1
    // - share). From the centre at 50 percent the share is 0.5 and the start 0.5 * 0.5 = 0.25, so
    // x runs from 0.25 to 0.75. A rate of 0 keeps the axis full whatever the percentage, and a
    // rate of 0.5 shows half of it at 0 percent.
    const Case cases[] = {
        {"left to right, half", {0, 0.5f}, {1, 0}, 50, 0, 0, 0.5f, 1},
        {"right to left, quarter", {1, 0.5f}, {1, 0}, 25, 0.75f, 0, 1, 1},
        {"from the centre, half", {0.5f, 0.5f}, {1, 0}, 50, 0.25f, 0, 0.75f, 1},
        {"bottom up", {0.5f, 0}, {0, 1}, 40, 0, 0, 1, 0.4f},
        {"top down", {0.5f, 1}, {0, 1}, 40, 0, 0.6f, 1, 1},
        {"both axes from the corner", {0, 0}, {1, 1}, 50, 0, 0, 0.5f, 0.5f},
        {"half rate starts half shown", {0, 0.5f}, {0.5f, 0}, 0, 0, 0, 0.5f, 1},
        {"no rate shows all", {0, 0}, {0, 0}, 10, 0, 0, 1, 1},
        {"full", {0, 0.5f}, {1, 0}, 100, 0, 0, 1, 1},
        {"zero", {0, 0.5f}, {1, 0}, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto t = ProgressTimer::create(bar());
        t->setType(Type::Bar);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percent);
        auto v = t->buildVertices();
        // A far corner at zero marks the row that expects no vertices; moving on here keeps the
        // checks below from reading an empty vector.
        if (c.x1 == 0 && c.y1 == 0) {
            EXPECT_TRUE(v.empty()) << c.what;
            continue;
        }
        // The order is bottom-left, bottom-right, top-left, top-right, so indices 0 and 3 used
        // below are opposite corners and between them cover both extents.
        expectPoints(fractions(v), {{c.x0, c.y0}, {c.x1, c.y0}, {c.x0, c.y1}, {c.x1, c.y1}}, c.what);
        // Texture coordinates follow the picture: v runs down from the top row.
        ASSERT_EQ(v.size(), 4u);
        EXPECT_NEAR(v[0].texCoord.x, c.x0, 1e-4f) << c.what;
        EXPECT_NEAR(v[0].texCoord.y, 1 - c.y0, 1e-4f) << c.what;
        EXPECT_NEAR(v[3].texCoord.x, c.x1, 1e-4f) << c.what;
        EXPECT_NEAR(v[3].texCoord.y, 1 - c.y1, 1e-4f) << c.what;
    }
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
    struct Case {
        const char* what;
        Vec2 midpoint;
        bool reverse;
        float percent;
        std::vector<Vec2> fan;
    };
    // Each fan starts with the midpoint, then the point on the top edge straight above it, then
    // the corners passed, then the end point. Angles are measured in fractions of the picture, not
    // in pixels: 12.5 percent is 45 degrees and meets the corner although the picture is 100 x 50.
    // Ending on a corner lists it once, while a full turn repeats the starting point to close the
    // fan, giving seven points.
    const Case cases[] = {
        {"quarter", {0.5f, 0.5f}, false, 25, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
        {"eighth ends on the corner", {0.5f, 0.5f}, false, 12.5f, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}}},
        {"half", {0.5f, 0.5f}, false, 50, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
        {"full", {0.5f, 0.5f}, false, 100,
         {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
        {"quarter counter-clockwise", {0.5f, 0.5f}, true, 25, {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0.5f}}},
        {"quarter about the lower-left corner", {0, 0}, false, 25, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
    };
    for (const auto& c : cases) {
        auto t = ProgressTimer::create(bar());
        t->setMidpoint(c.midpoint);
        t->setReverseDirection(c.reverse);
        t->setPercentage(c.percent);
        expectPoints(fractions(t->buildVertices()), c.fan, c.what);
    }
}

TEST_F(ProgressTimerTest, RadialAboutTheCentreCoversItsShareOfThePicture) {
    // The steps of 12.5 matter: area equals percentage at multiples of an eighth, where each slice
    // is a triangle of area 0.125. Between them the sweep is even in angle but not in area; 6.25
    // percent would cover about 0.052, not 0.0625.
    for (float percent : {12.5f, 25.f, 37.5f, 50.f, 62.5f, 75.f, 87.5f, 100.f}) {
        for (bool reverse : {false, true}) {
            auto t = ProgressTimer::create(bar());
            t->setReverseDirection(reverse);
            t->setPercentage(percent);
            EXPECT_NEAR(fanArea(fractions(t->buildVertices())), percent / 100.f, 1e-4f) << percent << " " << reverse;
        }
    }
}

// ---- actions, stepped by the director on the virtual clock ----

class ProgressActionTest : public ProgressTimerTest {
protected:
    void SetUp() override {
        ProgressTimerTest::SetUp();
        scene_ = engine::Scene::create();
        timer_ = ProgressTimer::create(bar());
        scene_->addChild(timer_);
        director().runWithScene(scene_);
        // A frame of zero length comes before the check that the timer runs, so set-up uses up
        // none of the time the tests measure.
        director().mainLoop(0, true);
        ASSERT_TRUE(timer_->isRunning());
    }
    static engine::Director& director() { return engine::Director::instance(); }
    void frames(int count, double dt) {
        for (int i = 0; i < count; ++i) director().mainLoop(dt, true);
    }
    engine::ScenePtr scene_;
    engine::ProgressTimerPtr timer_;
};

TEST_F(ProgressActionTest, ProgressToGoesFromTheCurrentPercentage) {
    timer_->setPercentage(20);
    timer_->runAction(ProgressTo::create(2.f, 60));
    // After 0.5 of 2 seconds a quarter of the way from 20 to 60 is done: 20 + 40 * 0.25 = 30.
    frames(5, 0.1);
    EXPECT_NEAR(timer_->getPercentage(), 30, 1e-3f);
    frames(15, 0.1);
    EXPECT_NEAR(timer_->getPercentage(), 60, 1e-3f);
    EXPECT_EQ(timer_->getNumberOfRunningActions(), 0u);
    // Frames past the end must not push the value beyond its goal, since the finished action is
    // gone from the timer.
    frames(5, 0.1);
    EXPECT_NEAR(timer_->getPercentage(), 60, 1e-3f);
}

TEST_F(ProgressActionTest, ProgressFromToAndItsReverse) {
    timer_->setPercentage(50);
    // The action's own start of 100 replaces the current 50, so a quarter of the way down reads 75
    // and not 37.5.
    timer_->runAction(ProgressFromTo::create(1.f, 100, 0));
    frames(1, 0.25);
    EXPECT_NEAR(timer_->getPercentage(), 75, 1e-3f);
    frames(3, 0.25);
    EXPECT_NEAR(timer_->getPercentage(), 0, 1e-3f);

    // The reverse swaps the ends and runs from 0 to 100, which gives 50 halfway.
    auto back = ProgressFromTo::create(1.f, 100, 0)->reverse();
    timer_->runAction(back);
    frames(1, 0.5);
    EXPECT_NEAR(timer_->getPercentage(), 50, 1e-3f);
    frames(1, 0.5);
    EXPECT_NEAR(timer_->getPercentage(), 100, 1e-3f);
}

TEST_F(ProgressActionTest, ClonesRunOnTheirOwnAndOtherTargetsAreLeftAlone) {
    auto original = ProgressTo::create(1.f, 80);
    auto other = ProgressTimer::create(bar());
    scene_->addChild(other);
    timer_->runAction(original);
    // The clone is taken after the original has been started on another timer, and each must still
    // drive its own target to 80 within the same second.
    other->runAction(original->clone());
    auto plain = engine::Node::create();
    scene_->addChild(plain);
    plain->runAction(ProgressTo::create(1.f, 80));  // not a progress timer: nothing to move
    frames(4, 0.25);
    EXPECT_NEAR(timer_->getPercentage(), 80, 1e-3f);
    EXPECT_NEAR(other->getPercentage(), 80, 1e-3f);
}

}  // namespace
