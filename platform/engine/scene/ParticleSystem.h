#pragma once
// A particle emitter in gravity mode: particles leave the emitter at an angle and speed, are pulled by
// gravity and by radial and tangential accelerations, and shade from a start to an end size, colour and
// spin over their life. Every "variance" widens a value to value ± variance, drawn uniformly.
//
// Units: design units, seconds, degrees. Angles are counter-clockwise from +x; spins clockwise, as node
// rotation. Randomness comes from engine::random, so a seeded run replays exactly.
// The simulation runs in the node's per-frame update while it is in the running scene.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// What the renderer draws of a particle; the rest is the simulation's.
struct Particle {
    Vec2 position;     // node space, design units (centre of the particle's square)
    Color4F color;     // straight, 0..1
    float size = 0;    // side of the square, design units
    float rotation = 0;  // degrees, clockwise

    // --- simulation state ---
    Vec2 offset;       // from the emission origin
    Vec2 origin;       // where the emitter was, in the space of the position type
    Vec2 velocity;     // design units per second
    Color4F deltaColor;  // per second
    float deltaSize = 0;
    float deltaRotation = 0;
    float radialAccel = 0;
    float tangentialAccel = 0;
    float timeToLive = 0;  // seconds
};

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1;
    // As end size: keep the start size for the whole life.
    static constexpr float kStartSizeEqualToEndSize = -1;

    // Where particles live once emitted: Free (in the world: they stay behind a moving emitter),
    // Relative (in the parent's space), Grouped (in the emitter's space: they move with it).
    enum class PositionType { Free, Relative, Grouped };

    static std::shared_ptr<ParticleSystem> createWithTotalParticles(int count);
    bool init() override { return initWithTotalParticles(0); }
    virtual bool initWithTotalParticles(int count);

    // --- emission ---
    // Seconds of emitting after a reset; kDurationInfinity for no end.
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    // Particles per second.
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    // Most particles alive at once; emission waits while the pool is full.
    void setTotalParticles(int count);
    int getTotalParticles() const { return totalParticles_; }

    void setLife(float seconds) { life_ = seconds; }
    float getLife() const { return life_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float getLifeVar() const { return lifeVar_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    void setSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float unitsPerSecond) { speedVar_ = unitsPerSecond; }
    float getSpeedVar() const { return speedVar_; }
    // Design units per second squared.
    void setGravity(Vec2 gravity) { gravity_ = gravity; }
    Vec2 getGravity() const { return gravity_; }
    void setRadialAccel(float a) { radialAccel_ = a; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccelVar(float a) { radialAccelVar_ = a; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccelVar(float a) { tangentialAccelVar_ = a; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }

    void setStartSize(float size) { startSize_ = size; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float size) { startSizeVar_ = size; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setEndSize(float size) { endSize_ = size; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float size) { endSizeVar_ = size; }
    float getEndSizeVar() const { return endSizeVar_; }

    void setStartColor(Color4F c) { startColor_ = c; }
    Color4F getStartColor() const { return startColor_; }
    void setStartColorVar(Color4F c) { startColorVar_ = c; }
    Color4F getStartColorVar() const { return startColorVar_; }
    void setEndColor(Color4F c) { endColor_ = c; }
    Color4F getEndColor() const { return endColor_; }
    void setEndColorVar(Color4F c) { endColorVar_ = c; }
    Color4F getEndColorVar() const { return endColorVar_; }

    void setStartSpin(float degrees) { startSpin_ = degrees; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setEndSpin(float degrees) { endSpin_ = degrees; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }
    float getEndSpinVar() const { return endSpinVar_; }

    // Emission point in node space, and its spread (± on each axis).
    void setSourcePosition(Vec2 p) { sourcePosition_ = p; }
    Vec2 getSourcePosition() const { return sourcePosition_; }
    void setPosVar(Vec2 v) { posVar_ = v; }
    Vec2 getPosVar() const { return posVar_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    // --- look ---
    // nullptr: the renderer draws each particle as a soft round dot. The rect (texture pixels, y down
    // from the top row) picks part of the picture; without one the whole picture is used.
    void setTexture(std::shared_ptr<Texture2D> texture);
    void setTextureWithRect(std::shared_ptr<Texture2D> texture, const Rect& rect);
    const std::shared_ptr<Texture2D>& getTexture() const { return texture_; }
    bool hasTextureRect() const { return hasTextureRect_; }
    const Rect& getTextureRect() const { return textureRect_; }
    // Additive: colours add up where particles overlap (glow); otherwise normal alpha blending.
    void setBlendAdditive(bool additive) { blendAdditive_ = additive; }
    bool isBlendAdditive() const { return blendAdditive_; }

    // --- life of the system ---
    // Removes the node from its parent (with clean-up) once emission has ended and the last particle died.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    // Kills every particle and starts emitting again from time 0.
    void resetSystem();
    // Ends emission; live particles play out their life.
    void stopSystem();
    // True while emitting.
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Live particles in emission order; transient: valid until the next update.
    const std::vector<Particle>& getParticles() const { return particles_; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void emitParticle();
    Vec2 emissionOrigin() const;
    Vec2 toNodeSpace(const Particle& p) const;

    std::vector<Particle> particles_;
    int totalParticles_ = 0;
    float duration_ = kDurationInfinity;
    float emissionRate_ = 0;
    double emitCounter_ = 0;  // seconds of emission not yet turned into particles
    double elapsed_ = 0;      // seconds since the reset
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;

    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float speed_ = 0, speedVar_ = 0;
    Vec2 gravity_;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0;
    float endSize_ = kStartSizeEqualToEndSize, endSizeVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0};
    Color4F endColor_, endColorVar_{0, 0, 0, 0};
    float startSpin_ = 0, startSpinVar_ = 0;
    float endSpin_ = 0, endSpinVar_ = 0;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    PositionType positionType_ = PositionType::Free;

    std::shared_ptr<Texture2D> texture_;
    Rect textureRect_;
    bool hasTextureRect_ = false;
    bool blendAdditive_ = false;
};
using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

// The classic burst: 0.1 s of emission in every direction, no gravity, slow-fading red particles.
class ParticleExplosion : public ParticleSystem {
public:
    static constexpr int kDefaultTotalParticles = 700;
    static std::shared_ptr<ParticleExplosion> create();
    static std::shared_ptr<ParticleExplosion> createWithTotalParticles(int count);
    bool init() override { return initWithTotalParticles(kDefaultTotalParticles); }
    bool initWithTotalParticles(int count) override;
};

}  // namespace engine
