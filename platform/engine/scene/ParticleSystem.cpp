/*
 * Simulates a particle emitter in steps driven by the node's update. Each update() turns elapsed
 * time into due particles, has emitParticle() draw their random start values and per-second rates,
 * then ages and moves the whole pool, so a new particle already lives through the full frame that
 * emitted it. The live particles sit packed in one vector bounded by totalParticles_. Emission
 * hangs on active_, elapsed_ and emitCounter_, which resetSystem() and stopSystem() change
 * together. ParticleExplosion runs the same simulation with preset values.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Random.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Float slack for "the duration is over" and for turning emission time into whole particles.
constexpr double kTimeSlack = 1e-9;
constexpr double kCountSlack = 1e-6;

// value ± variance, uniformly.
float spread(float value, float variance) { return value + variance * random::uniformReal(-1.f, 1.f); }

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

Color4F spreadColor(Color4F c, Color4F var) {
    // One draw per channel, in r, g, b, a order, so seeded runs replay.
    float r = clamp01(spread(c.r, var.r));
    float g = clamp01(spread(c.g, var.g));
    float b = clamp01(spread(c.b, var.b));
    float a = clamp01(spread(c.a, var.a));
    return {r, g, b, a};
}

}  // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::createWithTotalParticles(int count) {
    auto node = std::make_shared<ParticleSystem>();
    if (!node->initWithTotalParticles(count)) return nullptr;
    return node;
}

bool ParticleSystem::initWithTotalParticles(int count) {
    setTotalParticles(count);
    active_ = true;
    return true;
}

// A negative count becomes 0, which blocks emission. Shrinking cuts the tail of the vector, so the
// most recently emitted particles go first. The emission rate is left as it was.
void ParticleSystem::setTotalParticles(int count) {
    totalParticles_ = std::max(0, count);
    if (static_cast<int>(particles_.size()) > totalParticles_) particles_.resize(totalParticles_);
    particles_.reserve(totalParticles_);
}

void ParticleSystem::setTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    hasTextureRect_ = false;
    textureRect_ = {};
}

void ParticleSystem::setTextureWithRect(std::shared_ptr<Texture2D> texture, const Rect& rect) {
    texture_ = std::move(texture);
    hasTextureRect_ = true;
    textureRect_ = rect;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Only the stepping stops here: particles, elapsed time and emission state are kept, so a system
// that enters again continues where it left off.
void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

Vec2 ParticleSystem::emissionOrigin() const {
    switch (positionType_) {
        case PositionType::Free: return convertToWorldSpace({0, 0});
        case PositionType::Relative: return position_;
        case PositionType::Grouped: break;
    }
    return {};
}

// The order of the random draws is part of the behaviour: adding, removing or moving one shifts
// all later values of a seeded run.
void ParticleSystem::emitParticle() {
    Particle p;
    p.timeToLive = std::max(0.f, spread(life_, lifeVar_));
    p.offset.x = spread(sourcePosition_.x, posVar_.x);
    p.offset.y = spread(sourcePosition_.y, posVar_.y);
    p.origin = emissionOrigin();

    const Color4F start = spreadColor(startColor_, startColorVar_);
    const Color4F end = spreadColor(endColor_, endColorVar_);
    p.color = start;
    // A zero lifetime would divide by zero in the rates below. Such a particle is dropped by the
    // loop in update() that follows its emission, so the substitute 1 never shows.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.f;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.f, spread(startSize_, startSizeVar_));
    // With the sentinel, deltaSize stays 0, endSizeVar_ is ignored and no random number is drawn
    // for the end size.
    if (endSize_ != kStartSizeEqualToEndSize) {
        const float endSize = std::max(0.f, spread(endSize_, endSizeVar_));
        p.deltaSize = (endSize - p.size) / life;
    }

    const float startSpin = spread(startSpin_, startSpinVar_);
    const float endSpin = spread(endSpin_, endSpinVar_);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    const float angle = spread(angle_, angleVar_) * kDegToRad;
    const float speed = spread(speed_, speedVar_);
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = spread(radialAccel_, radialAccelVar_);
    p.tangentialAccel = spread(tangentialAccel_, tangentialAccelVar_);
    p.position = toNodeSpace(p);
    particles_.push_back(p);
}

Vec2 ParticleSystem::toNodeSpace(const Particle& p) const {
    switch (positionType_) {
        // Particles keep their place in the world (or the parent) as the emitter moves: only the
        // emitter's translation since the emission is undone.
        case PositionType::Free: return convertToNodeSpace(p.origin) + p.offset;
        // For example, a particle emitted at parent x 100 with offset 5, after the emitter moved
        // to 130, gets 100 - 130 + 5 = -25, which is still 105 in the parent.
        case PositionType::Relative: return p.origin - position_ + p.offset;
        case PositionType::Grouped: break;
    }
    return p.offset;
}

void ParticleSystem::update(float dt) {
    // Auto-removal below may drop the parent's reference while this runs.
    auto keepAlive = shared_from_this();

    if (active_ && emissionRate_ > 0) {
        // Emission stops exactly at the duration, whatever the frame length, so a burst always
        // emits rate * duration particles (as far as the pool allows).
        double emitTime = dt;
        // Uses elapsed_ before this frame is added: with duration 0.1, elapsed 0.09 and dt 0.016,
        // only 0.01 s emits. A negative duration skips the limit. dt must not be negative, because
        // clamp needs its lower bound at or below the upper one.
        if (duration_ >= 0) emitTime = std::clamp(static_cast<double>(duration_) - elapsed_, 0.0, emitTime);
        if (getParticleCount() < totalParticles_) {
            emitCounter_ += emitTime;
            // At 60 per second, 0.025 s gives 1.5, so one particle is due and about 0.0083 s
            // carries over. The slack can round a count up just before the time is reached, which
            // leaves the counter slightly negative; the reset after the loop absorbs that.
            auto due = static_cast<long long>(std::floor(emitCounter_ * emissionRate_ + kCountSlack));
            const double interval = 1.0 / emissionRate_;
            while (due-- > 0 && getParticleCount() < totalParticles_) {
                emitParticle();
                emitCounter_ -= interval;
            }
            // A full pool does not bank emission for later; it resumes at the rate as particles die.
            if (getParticleCount() >= totalParticles_ || emitCounter_ < 0) emitCounter_ = 0;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after emission, so the last partial frame still delivers its particles.
        if (duration_ >= 0 && elapsed_ + kTimeSlack >= duration_) stopSystem();
    }

    const AffineTransform worldToNode = getWorldToNodeTransform();
    // Write index for packing survivors in place. It never passes i, so no unread particle is
    // overwritten, and emission order is kept: if slot 1 of three dies, slot 2 moves into slot 1
    // and the size becomes 2.
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        Vec2 fromSource = p.offset - sourcePosition_;
        Vec2 radial;
        const float len = fromSource.length();
        // Exactly at the source there is no direction, so radial stays zero and only gravity acts.
        if (len > 0) radial = fromSource * (1.f / len);
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        const Vec2 accel = radial * p.radialAccel + tangential + gravity_;
        // Velocity changes before the offset uses it: from rest, an acceleration of -100 over 0.1
        // s gives velocity -10 and moves the particle by -1 in the same step.
        p.velocity += accel * dt;
        p.offset += p.velocity * dt;
        p.color = {clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                   clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        p.position = positionType_ == PositionType::Free ? worldToNode.apply(p.origin) + p.offset : toNodeSpace(p);
        if (alive != i) particles_[alive] = p;
        ++alive;
    }
    particles_.resize(alive);

    // An empty pool alone is not enough, since a running emitter can be empty between two
    // particles.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && parent_) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

// --- explosion ---

std::shared_ptr<ParticleExplosion> ParticleExplosion::create() { return createWithTotalParticles(kDefaultTotalParticles); }

std::shared_ptr<ParticleExplosion> ParticleExplosion::createWithTotalParticles(int count) {
    auto node = std::make_shared<ParticleExplosion>();
    if (!node->initWithTotalParticles(count)) return nullptr;
    return node;
}

// The base call must come first, because the rate is derived from the clamped totalParticles_: 700
// particles over 0.1 s make 7000 per second. A later setTotalParticles() does not adjust that
// rate.
bool ParticleExplosion::initWithTotalParticles(int count) {
    if (!ParticleSystem::initWithTotalParticles(count)) return false;
    duration_ = 0.1f;
    emissionRate_ = static_cast<float>(totalParticles_) / duration_;
    gravity_ = {0, 0};
    speed_ = 70;
    speedVar_ = 40;
    radialAccel_ = radialAccelVar_ = 0;
    tangentialAccel_ = tangentialAccelVar_ = 0;
    angle_ = 90;
    angleVar_ = 360;
    posVar_ = {0, 0};
    life_ = 5;
    lifeVar_ = 2;
    startSize_ = 15;
    startSizeVar_ = 10;
    endSize_ = kStartSizeEqualToEndSize;
    startColor_ = {0.7f, 0.1f, 0.2f, 1.f};
    // Red spans 0.2 to 1.2 before clamping, so about a fifth of the particles start at full red.
    // Alpha has no variance and fades from exactly 1 to 0.
    startColorVar_ = {0.5f, 0.5f, 0.5f, 0.f};
    endColor_ = {0.5f, 0.5f, 0.5f, 0.f};
    endColorVar_ = {0.5f, 0.5f, 0.5f, 0.f};
    blendAdditive_ = false;
    return true;
}

}  // namespace engine
