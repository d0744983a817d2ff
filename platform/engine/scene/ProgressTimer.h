#pragma once
// Shows part of a sprite: a bar that grows from the midpoint along the change rate, or a radial wipe
// that sweeps clockwise from twelve o'clock around the midpoint. Percentage 0..100.
//
// The sprite is held, not a child: it is drawn only through the timer, tinted with the timer's
// displayed colour and opacity.

#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressTimer;
using ProgressTimerPtr = std::shared_ptr<ProgressTimer>;

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    // nullptr for a null sprite.
    static ProgressTimerPtr create(SpritePtr sprite);
    ProgressTimer();
    bool init(SpritePtr sprite);

    // Content size follows the new sprite's.
    void setSprite(SpritePtr sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Fractions of the sprite, each clamped to 0..1. Radial: the centre of the sweep. Bar: the point the
    // bar grows from (0,y: from the left; 1,y: from the right).
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    // Bar only: how much each axis grows with the percentage, each 0..1; (1, 0) is a horizontal bar.
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    // Radial only: counter-clockwise instead of clockwise.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }

    // For the renderer: what shows now, in node space with texture coordinates taken from the
    // sprite's quad. Bar: four vertices as a triangle strip (bl, br, tl, tr). Radial: a triangle fan
    // starting at the midpoint. Empty when nothing shows.
    std::vector<SpriteVertex> buildVertices() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    // A point given in fractions of the sprite's quad, with its texture coordinate.
    SpriteVertex vertexAt(Vec2 fraction) const;
    std::vector<SpriteVertex> barVertices() const;
    std::vector<SpriteVertex> radialVertices() const;

    SpritePtr sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    bool reverse_ = false;
    float percentage_ = 0.f;
};

}  // namespace engine
