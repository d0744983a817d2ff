// Easing wrappers: values at start, middle and end against the standard curves.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/actions/Actions.h"
#include "support/FrameFixture.h"

namespace {

using namespace engine;
constexpr double kPi = std::numbers::pi;

// The curves as written down for the engine (Penner's), in double precision.
double refBounceOut(double t) {
    // Four parabolas, one for each bounce. Each branch shifts t to the middle of its own piece and
    // returns, so the later limits are compared with the unshifted t. For t = 0.5 the second piece
    // applies: 0.5 - 0.54545 = -0.04545, squared and times 7.5625 is 0.015625, plus 0.75 gives
    // 0.765625.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double refElasticOut(double t, double period) {
    // The ends are returned as they are because the formula misses 1: with a period of 0.3 it
    // gives 1 + 0.5 / 1024 at t = 1, about 1.0005.
    if (t == 0 || t == 1) return t;
    return std::pow(2.0, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}

// Pairs an easing wrapper with the curve it must follow. The curve maps progress from 0 to 1 to a
// share of the distance, and that share may leave the range: EaseBackIn at 0.1 gives about
// -0.0143.
struct EaseCase {
    const char* name;
    std::function<ActionPtr(ActionPtr)> wrap;
    std::function<double(double)> curve;
};

std::vector<EaseCase> easeCases() {
    // The curves capture this by value, since they are called after the function has returned.
    const double s = 1.70158;
    return {
        {"EaseBackIn", [](ActionPtr a) { return EaseBackIn::create(a); },
         [s](double t) { return t * t * ((s + 1) * t - s); }},
        {"EaseBackOut", [](ActionPtr a) { return EaseBackOut::create(a); },
         [s](double t) { return (t - 1) * (t - 1) * ((s + 1) * (t - 1) + s) + 1; }},
        {"EaseBounceIn", [](ActionPtr a) { return EaseBounceIn::create(a); },
         [](double t) { return 1 - refBounceOut(1 - t); }},
        {"EaseBounceOut", [](ActionPtr a) { return EaseBounceOut::create(a); }, refBounceOut},
        {"EaseSineIn", [](ActionPtr a) { return EaseSineIn::create(a); },
         [](double t) { return 1 - std::cos(t * kPi / 2); }},
        {"EaseSineOut", [](ActionPtr a) { return EaseSineOut::create(a); },
         [](double t) { return std::sin(t * kPi / 2); }},
        {"EaseSineInOut", [](ActionPtr a) { return EaseSineInOut::create(a); },
         [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
        {"EaseElasticOut default period", [](ActionPtr a) { return EaseElasticOut::create(a); },
         [](double t) { return refElasticOut(t, 0.3); }},
        {"EaseElasticOut period 0.45", [](ActionPtr a) { return EaseElasticOut::create(a, 0.45f); },
         [](double t) { return refElasticOut(t, 0.45); }},
    };
}

// Used in two ways: one test drives actions by hand at chosen points, the other lets the director
// run them over frames.
class ActionEaseTest : public testutil::FrameFixture {};

TEST_F(ActionEaseTest, WrappedMoveFollowsTheCurve) {
    // The distance scales up the error: a tolerance of 0.01 on 1000 checks the curve itself to
    // about 1e-5.
    constexpr float kDistance = 1000.f;
    for (const auto& c : easeCases()) {
        SCOPED_TRACE(c.name);
        for (double t : {0.0, 0.1, 0.25, 0.5, 0.6, 0.75, 0.9, 1.0}) {
            SCOPED_TRACE(t);
            // A new node for each point, so each move starts from 0. It stays outside the scene,
            // as no frame is run.
            auto n = Node::create();
            auto eased = std::static_pointer_cast<ActionInterval>(c.wrap(MoveBy::create(1, {kDistance, 0})));
            ASSERT_NE(eased, nullptr);
            // Has to come before update(), which applies progress to the start state taken from
            // the target. update() takes progress from 0 to 1, not seconds, and may jump straight
            // to any point.
            eased->startWithTarget(n.get());
            eased->update(static_cast<float>(t));
            EXPECT_NEAR(n->getPositionX(), kDistance * c.curve(t), 1e-2);
        }
    }
}

// Thirty frames of 1/60 s bring the half-second move to its end. An elastic curve that used its
// plain formula there would stop near 80.04 instead of 80.
TEST_F(ActionEaseTest, EasedActionsEndExactlyOnTheTarget) {
    for (const auto& c : easeCases()) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        n->runAction(c.wrap(MoveTo::create(0.5f, {80, 20})));
        frames(0.5, 30);
        EXPECT_EQ(n->getPosition(), Vec2(80, 20));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST(EasingCurves, KnownValues) {
    struct Point {
        const char* name;
        float value;
        float expected;
    };
    // bounceOut has one point in each of its four pieces. For 0.8 the third applies: (0.8 -
    // 0.81818)^2 * 7.5625 = 0.0025, plus 0.9375 gives 0.94. bounceIn(0.5) is 1 - 0.765625. The
    // back curves leave the range at 0.5: about -0.0877 for in and 1.0877 for out.
    const std::vector<Point> points = {
        {"backIn(0.5)", easing::backIn(0.5f), 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"backOut(0.5) overshoots nothing yet", easing::backOut(0.5f), 1.f - 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"bounceOut(0.2)", easing::bounceOut(0.2f), 0.3025f},
        {"bounceOut(0.5)", easing::bounceOut(0.5f), 0.765625f},
        {"bounceOut(0.8)", easing::bounceOut(0.8f), 0.94f},
        {"bounceOut(0.95)", easing::bounceOut(0.95f), 0.98453125f},
        {"bounceIn(0.5)", easing::bounceIn(0.5f), 0.234375f},
        {"sineInOut(0.5)", easing::sineInOut(0.5f), 0.5f},
        {"sineIn(1)", easing::sineIn(1.f), 1.f},
        {"sineOut(0)", easing::sineOut(0.f), 0.f},
        // 2^-5 * sin(5 pi / 6) + 1
        {"elasticOut(0.5)", easing::elasticOut(0.5f), 1.015625f},
        {"elasticOut(0)", easing::elasticOut(0.f), 0.f},
        {"elasticOut(1)", easing::elasticOut(1.f), 1.f},
        {"elasticIn(0)", easing::elasticIn(0.f), 0.f},
        {"elasticIn(1)", easing::elasticIn(1.f), 1.f},
    };
    for (const auto& p : points) EXPECT_NEAR(p.value, p.expected, 1e-5) << p.name;
}

// Played backwards, a curve f becomes 1 - f(1 - t), which turns an "in" into its "out".
// EaseSineInOut is its own mirror image and keeps its type. dynamic_pointer_cast gives null for
// any other type, so each line checks the class of the result; no action is run.
TEST(EasingCurves, ReverseSwapsInAndOut) {
    auto move = MoveBy::create(1, {10, 0});
    EXPECT_NE(std::dynamic_pointer_cast<EaseBackOut>(EaseBackIn::create(move)->reverse()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<EaseBackIn>(EaseBackOut::create(move)->reverse()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<EaseBounceOut>(EaseBounceIn::create(move)->reverse()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<EaseBounceIn>(EaseBounceOut::create(move)->reverse()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<EaseSineOut>(EaseSineIn::create(move)->reverse()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<EaseSineIn>(EaseSineOut::create(move)->reverse()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<EaseSineInOut>(EaseSineInOut::create(move)->reverse()), nullptr);
    // The period has to travel with the reversal. 0.4 differs from the default of 0.3, so a
    // reverse that dropped it would be noticed.
    auto elastic = std::dynamic_pointer_cast<EaseElasticIn>(EaseElasticOut::create(move, 0.4f)->reverse());
    ASSERT_NE(elastic, nullptr);
    EXPECT_FLOAT_EQ(elastic->period(), 0.4f);
}

}  // namespace
