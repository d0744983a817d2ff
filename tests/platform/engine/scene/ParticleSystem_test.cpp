/*
 * Runs particle systems inside a live scene and checks how many particles they hold and where, how
 * old and how large those are. The fixture seeds the random generator and starts a scene; a test
 * adds an emitter, advances the director in 1/60 s frames and then reads the particle list. Counts
 * follow from rate times time, limited by the emitter's duration and its pool, and particles leave
 * when their life runs out. An emitter advances only while it is in the running scene, so most
 * tests add it before letting time pass.
 */
#include "engine/scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/util/Random.h"
#include "support/EngineReset.h"

namespace {

using engine::ParticleExplosion;
using engine::ParticleSystem;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;

class ParticleTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed gives each test the same random spread, whatever ran before it.
        engine::random::seed(7);
        scene_ = engine::Scene::create();
        director().runWithScene(scene_);
        director().mainLoop(0, true);  // applies the scene change
    }
    static engine::Director& director() { return engine::Director::instance(); }
    // Frames of 1/60 s adding up to about `seconds`.
    static void advance(double seconds) {
        // Rounding keeps a quotient that falls just short of a whole number from losing a frame:
        // 0.05 s must be 3 frames, not 2.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) director().mainLoop(kFrame, true);
    }
    // A plain emitter: one particle kind, no motion, no spread.
    static std::shared_ptr<ParticleSystem> emitter(int total, float rate, float life, float duration) {
        auto ps = ParticleSystem::createWithTotalParticles(total);
        ps->setEmissionRate(rate);
        ps->setLife(life);
        ps->setDuration(duration);
        // Grouped particles keep their place relative to the emitter. The test for free particles
        // switches the type after calling this.
        ps->setPositionType(ParticleSystem::PositionType::Grouped);
        return ps;
    }
    engine::ScenePtr scene_;
};

// ---- the explosion preset ----

TEST_F(ParticleTest, ExplosionHasTheClassicParameters) {
    auto e = ParticleExplosion::create();
    EXPECT_EQ(e->getTotalParticles(), 700);
    EXPECT_FLOAT_EQ(e->getDuration(), 0.1f);
    EXPECT_FLOAT_EQ(e->getEmissionRate(), 7000);
    EXPECT_FLOAT_EQ(e->getSpeed(), 70);
    EXPECT_FLOAT_EQ(e->getSpeedVar(), 40);
    EXPECT_FLOAT_EQ(e->getLife(), 5);
    EXPECT_FLOAT_EQ(e->getLifeVar(), 2);
    EXPECT_FLOAT_EQ(e->getStartSize(), 15);
    EXPECT_FLOAT_EQ(e->getStartSizeVar(), 10);
    EXPECT_FLOAT_EQ(e->getAngleVar(), 360);
    EXPECT_EQ(e->getGravity(), Vec2(0, 0));
    EXPECT_EQ(e->getStartColor(), (engine::Color4F{0.7f, 0.1f, 0.2f, 1.f}));
    EXPECT_EQ(e->getStartColorVar(), (engine::Color4F{0.5f, 0.5f, 0.5f, 0.f}));
    EXPECT_EQ(e->getEndColor(), (engine::Color4F{0.5f, 0.5f, 0.5f, 0.f}));
    auto small = ParticleExplosion::createWithTotalParticles(100);
    EXPECT_EQ(small->getTotalParticles(), 100);
    // The rate follows from the total so that all particles fit in the duration: 100 / 0.1 s =
    // 1000 per second, just as 700 gives 7000.
    EXPECT_FLOAT_EQ(small->getEmissionRate(), 1000);
}

TEST_F(ParticleTest, ExplosionEmitsItsParticlesOverItsTenthOfASecond) {
    auto e = ParticleExplosion::create();
    scene_->addChild(e);
    EXPECT_TRUE(e->isActive());
    advance(0.05);
    EXPECT_EQ(e->getParticleCount(), 350);  // 7000 per second for 0.05 s
    advance(0.05);
    EXPECT_EQ(e->getParticleCount(), 700);
    // Active means still emitting. All 700 particles are alive at this point, yet the system
    // already counts as inactive.
    EXPECT_FALSE(e->isActive());
    advance(1.0);
    EXPECT_EQ(e->getParticleCount(), 700);  // none lives less than 5 - 2 s
}

TEST_F(ParticleTest, ExplosionEmitsTheSameCountInOneLongFrame) {
    auto e = ParticleExplosion::createWithTotalParticles(2000);
    scene_->addChild(e);
    // One frame five times as long as the emission. Time past the duration must be cut off before
    // particles are counted.
    director().mainLoop(0.5, true);
    EXPECT_EQ(e->getParticleCount(), 2000);  // 20000 per second for 0.1 s, not for 0.5 s
    EXPECT_FALSE(e->isActive());
}

TEST_F(ParticleTest, ExplosionParticlesStayInTheirRanges) {
    auto e = ParticleExplosion::create();
    scene_->addChild(e);
    advance(0.1);
    ASSERT_EQ(e->getParticleCount(), 700);
    for (const auto& p : e->getParticles()) {
        // Life is 5 with a spread of 2, so 3 to 7 s at birth. Up to 0.1 s has been used since,
        // which lowers the floor but not the ceiling.
        EXPECT_GE(p.timeToLive, 3 - 0.1 - 1e-3);
        EXPECT_LE(p.timeToLive, 7);
        // Start size is 15 with a spread of 10, hence 5 to 25.
        EXPECT_GE(p.size, 5 - 1e-3);
        EXPECT_LE(p.size, 25 + 1e-3);
        EXPECT_LE(p.position.length(), 110 * 0.1 + 1e-3);  // at most 70 + 40 units per second
        // Red starts no lower than 0.7 - 0.5 = 0.2. The margin allows for the drift towards the
        // end colour during the first 0.1 s.
        EXPECT_GE(p.color.r, 0.2f - 0.05f);
        EXPECT_LE(p.color.a, 1.f);
    }
}

TEST_F(ParticleTest, SeededExplosionsReplayExactly) {
    auto run = [&] {
        // Seeding inside the run makes both explosions draw the same numbers; the single seed in
        // SetUp would serve just the first.
        engine::random::seed(42);
        auto e = ParticleExplosion::create();
        scene_->addChild(e);
        advance(0.5);
        std::vector<Vec2> positions;
        for (const auto& p : e->getParticles()) positions.push_back(p.position);
        e->removeFromParent();
        return positions;
    };
    auto first = run();
    auto second = run();
    ASSERT_EQ(first.size(), 700u);
    EXPECT_EQ(first, second);
    // Guards against an empty success: if the particles all sat at one point, the two runs would
    // match without proving anything.
    EXPECT_NE(first.front(), first.back());
}

TEST_F(ParticleTest, ExplosionParticlesAllDieWithinTheirLongestLife) {
    auto e = ParticleExplosion::create();
    scene_->addChild(e);
    // The shortest life is 3 s, so none may be gone at 2.9 s. The last particles are born by 0.1 s
    // and live at most 7 s, so 7.2 s is past them all.
    advance(2.9);
    EXPECT_EQ(e->getParticleCount(), 700);
    advance(7.2 - 2.9);
    EXPECT_EQ(e->getParticleCount(), 0);
}

TEST_F(ParticleTest, AutoRemoveTakesTheFinishedSystemOutOfTheScene) {
    auto kept = ParticleExplosion::create();
    auto removed = ParticleExplosion::create();
    removed->setAutoRemoveOnFinish(true);
    scene_->addChild(kept);
    scene_->addChild(removed);
    advance(6.0);
    EXPECT_EQ(removed->getParent(), scene_.get());  // still has particles
    // That makes 7.5 s in total, beyond the last possible death at about 7.1 s. Both systems are
    // finished now, but the one without the flag stays in the scene.
    advance(1.5);
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(kept->getParent(), scene_.get());
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(ParticleTest, AutoRemovedSystemHeldOnlyByItsParentIsFreed) {
    std::weak_ptr<ParticleSystem> weak;
    {
        auto e = ParticleExplosion::createWithTotalParticles(10);
        e->setAutoRemoveOnFinish(true);
        scene_->addChild(e);
        weak = e;
    }
    // After the block the scene holds the one strong reference, so auto-removal destroys the
    // system in the middle of a main loop pass.
    advance(7.5);
    EXPECT_TRUE(weak.expired());
}

// ---- life, emission, stop and reset ----

TEST_F(ParticleTest, ParticlesDieAfterTheirLife) {
    auto ps = emitter(10, 1000, 1.0f, 0.001f);  // one particle, emitted in the first frame
    scene_->addChild(ps);
    advance(kFrame);
    ASSERT_EQ(ps->getParticleCount(), 1);
    advance(0.9);
    EXPECT_EQ(ps->getParticleCount(), 1);
    // About 1.1 s have now passed since the particle appeared, beyond its life of 1 s; at the
    // check before, it was still within it.
    advance(0.2);
    EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST_F(ParticleTest, StoppedSystemEmitsNothingMore) {
    auto ps = emitter(1000, 100, 0.5f, ParticleSystem::kDurationInfinity);
    scene_->addChild(ps);
    advance(0.3);
    // 100 per second is about 1.67 particles a frame, so the fraction must be carried over.
    // Dropping it would give 18 after these 18 frames, not 30.
    EXPECT_EQ(ps->getParticleCount(), 30);
    EXPECT_TRUE(ps->isActive());
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    int last = ps->getParticleCount();
    // One second is twice the particle life of 0.5 s, so all must be gone by the end, and a count
    // that rose on the way would show new emission.
    for (int i = 0; i < 60; ++i) {
        advance(kFrame);
        EXPECT_LE(ps->getParticleCount(), last);
        last = ps->getParticleCount();
    }
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), scene_.get());  // no auto-remove asked
}

TEST_F(ParticleTest, ResetKillsParticlesAndEmitsAgain) {
    auto ps = emitter(1000, 100, 5.f, 0.2f);
    scene_->addChild(ps);
    advance(0.5);
    // 100 per second for 0.2 s. The life of 5 s rules out deaths, so the count shows that emission
    // ended with the duration.
    EXPECT_EQ(ps->getParticleCount(), 20);
    EXPECT_FALSE(ps->isActive());
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0);
    // The duration starts afresh after a reset. Had the old elapsed time been kept, nothing would
    // be emitted here.
    advance(0.1);
    EXPECT_EQ(ps->getParticleCount(), 10);
}

TEST_F(ParticleTest, PoolLimitsLiveParticles) {
    auto ps = emitter(10, 1000, 5.f, ParticleSystem::kDurationInfinity);
    scene_->addChild(ps);
    advance(1.0);
    // The rate alone would give 1000 particles in this second. With a life of 5 s none dies to
    // make room, so the pool of 10 stays full.
    EXPECT_EQ(ps->getParticleCount(), 10);
}

TEST_F(ParticleTest, NothingHappensOutsideTheRunningScene) {
    auto ps = emitter(100, 100, 5.f, ParticleSystem::kDurationInfinity);
    advance(0.5);
    EXPECT_EQ(ps->getParticleCount(), 0);
    scene_->addChild(ps);
    advance(0.1);
    // Ten particles are 0.1 s of emission: the half second spent outside the scene was not saved
    // up and made good on entry.
    EXPECT_EQ(ps->getParticleCount(), 10);
    ps->removeFromParentAndCleanup(false);
    advance(0.5);
    // Outside the scene the system is frozen, neither emitting nor ageing. The 10 particles are
    // still there on return, and 0.1 s more makes 20.
    EXPECT_EQ(ps->getParticleCount(), 10);
    scene_->addChild(ps);  // removed without clean-up: resumes
    advance(0.1);
    EXPECT_EQ(ps->getParticleCount(), 20);
}

// ---- motion and looks ----

TEST_F(ParticleTest, GravityPullsAndSpeedPushesAlongTheAngle) {
    auto ps = emitter(10, 1000, 5.f, 0.001f);
    ps->setSpeed(100);
    ps->setAngle(0);  // along +x
    ps->setGravity({0, -100});
    scene_->addChild(ps);
    // The extra frame is the one in which the particle is emitted. The tolerance of 4 leaves room
    // for motion computed in steps.
    advance(1.0 + kFrame);
    ASSERT_EQ(ps->getParticleCount(), 1);
    const auto& p = ps->getParticles()[0];
    // About 100 units right and 1/2 * 100 * 1^2 down after a second.
    EXPECT_NEAR(p.position.x, 100, 4);
    EXPECT_NEAR(p.position.y, -50, 4);
}

TEST_F(ParticleTest, RadialAccelerationPushesAwayFromTheSource) {
    auto ps = emitter(10, 1000, 5.f, 0.001f);
    // Radial acceleration needs a direction away from the source, so the particle has to start off
    // centre, here somewhere along x.
    ps->setPosVar({10, 0});
    ps->setRadialAccel(100);
    scene_->addChild(ps);
    advance(kFrame);
    ASSERT_EQ(ps->getParticleCount(), 1);
    const float startX = ps->getParticles()[0].position.x;
    advance(1.0);
    const float endX = ps->getParticles()[0].position.x;
    // Constant acceleration of 100 gives about 1/2 * 100 * 1^2 = 50 units in a second, well above
    // the 30 asked for. The unchanged sign shows that the push was outward and not through the
    // centre.
    EXPECT_GT(std::fabs(endX), std::fabs(startX) + 30);
    EXPECT_EQ(std::signbit(endX), std::signbit(startX));
}

TEST_F(ParticleTest, SizeColourAndSpinMoveFromStartToEndOverTheLife) {
    auto ps = emitter(10, 1000, 1.f, 0.001f);
    ps->setStartSize(10);
    ps->setEndSize(30);
    ps->setStartColor({1, 0, 0, 1});
    ps->setEndColor({0, 0, 1, 0});
    ps->setStartSpin(0);
    ps->setEndSpin(90);
    scene_->addChild(ps);
    advance(0.5);
    ASSERT_EQ(ps->getParticleCount(), 1);
    const auto& p = ps->getParticles()[0];
    // Half of the 1 s life has passed, so each value is midway: size 10 + 20 / 2 = 20, red and
    // alpha down to 0.5, blue up to 0.5, spin at 45 of 90.
    EXPECT_NEAR(p.size, 20, 0.5);
    EXPECT_NEAR(p.color.r, 0.5, 0.02);
    EXPECT_NEAR(p.color.b, 0.5, 0.02);
    EXPECT_NEAR(p.color.a, 0.5, 0.02);
    EXPECT_NEAR(p.rotation, 45, 1);
}

TEST_F(ParticleTest, EndSizeEqualToStartKeepsTheSize) {
    auto ps = emitter(10, 1000, 1.f, 0.001f);
    ps->setStartSize(12);
    // This constant is a marker, not a size: it tells the system to keep the start size, so the
    // particle must still measure 12 at half its life.
    ps->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    scene_->addChild(ps);
    advance(0.5);
    ASSERT_EQ(ps->getParticleCount(), 1);
    EXPECT_FLOAT_EQ(ps->getParticles()[0].size, 12);
}

TEST_F(ParticleTest, FreeParticlesStayBehindAMovingEmitterAndGroupedOnesFollow) {
    auto freeOnes = emitter(10, 1000, 5.f, 0.001f);
    freeOnes->setPositionType(ParticleSystem::PositionType::Free);
    auto grouped = emitter(10, 1000, 5.f, 0.001f);
    for (auto& ps : {freeOnes, grouped}) {
        ps->setPosition(100, 100);
        scene_->addChild(ps);
    }
    advance(kFrame);
    ASSERT_EQ(freeOnes->getParticleCount(), 1);
    ASSERT_EQ(grouped->getParticleCount(), 1);
    EXPECT_EQ(freeOnes->getParticles()[0].position, Vec2(0, 0));
    for (auto& ps : {freeOnes, grouped}) ps->setPosition(150, 80);
    advance(kFrame);
    // Positions are relative to the emitter. It moved by (50, -20), so a particle that stays put
    // in the world shifts by (-50, 20), while a grouped one stays at (0, 0).
    EXPECT_EQ(freeOnes->getParticles()[0].position, Vec2(-50, 20));
    EXPECT_EQ(grouped->getParticles()[0].position, Vec2(0, 0));
}

TEST_F(ParticleTest, TextureRectAndBlendAreKeptForTheRenderer) {
    auto ps = emitter(10, 10, 1.f, 1.f);
    EXPECT_EQ(ps->getTexture(), nullptr);
    EXPECT_FALSE(ps->hasTextureRect());
    ps->setTextureWithRect(nullptr, engine::Rect(0, 0, 16, 16));
    EXPECT_TRUE(ps->hasTextureRect());
    EXPECT_EQ(ps->getTextureRect(), engine::Rect(0, 0, 16, 16));
    // Setting a texture without a rectangle clears the earlier one, so a caller that needs both
    // must use setTextureWithRect or set the rectangle last.
    ps->setTexture(nullptr);
    EXPECT_FALSE(ps->hasTextureRect());
    ps->setBlendAdditive(true);
    EXPECT_TRUE(ps->isBlendAdditive());
}

}  // namespace
