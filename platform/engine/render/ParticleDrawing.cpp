// Draw body of particle systems: one textured quad per live particle, all in one batch.
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/ParticleSystem.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Textures keep premultiplied alpha, so additive glow is ONE, ONE with premultiplied colours.
constexpr BlendFunc kPremultipliedAdditive{1, 1};

// Clamps to 0..1 and scales to a byte, rounding to nearest: 0.5 gives 127.5 and so 128. A NaN
// becomes 0, since fmax returns its other argument.
uint8_t unit(float v) { return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)); }
}  // namespace

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles_.empty()) return;
    if (getDisplayedOpacity() == 0 && !renderer.isDrawingStencil()) return;
    const Texture2DPtr& texture = texture_ ? texture_ : renderer.dotTexture();
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
    Rect r = (texture_ && hasTextureRect_) ? textureRect_ : Rect{0, 0, tw, th};
    // The rectangle is in pixels counted from the picture's top, so its minY gives the v of the
    // upper edge. In a texture 64 wide, a rectangle from x 16 to 48 gives u 0.25 to 0.75.
    float u0 = r.minX() / tw, u1 = r.maxX() / tw, vTop = r.minY() / th, vBottom = r.maxY() / th;
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u0, vTop}, {u1, vTop}};
    BlendFunc blend = blendAdditive_ ? kPremultipliedAdditive : BlendFunc::kAlphaPremultiplied;
    Color3B tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.f;

    for (const Particle& p : particles_) {
        if (p.size <= 0.f) continue;
        float half = p.size * 0.5f;
        // Clockwise degrees, as node rotation.
        float c = 1.f, s = 0.f;
        if (p.rotation != 0.f) {
            // The formula below turns counter-clockwise with y up, hence the minus sign. At 90
            // degrees c is 0 and s is -1, so the corner (half, half) moves to (half, -half): top
            // right becomes bottom right.
            float rad = -p.rotation * kDegToRad;
            c = std::cos(rad);
            s = std::sin(rad);
        }
        const Vec2 corner[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        Vec2 positions[4];
        for (int i = 0; i < 4; ++i)
            positions[i] = {p.position.x + corner[i].x * c - corner[i].y * s,
                            p.position.y + corner[i].x * s + corner[i].y * c};
        // Opacity goes into alpha alone; the renderer multiplies the colour by alpha later, and
        // applying it here too would darken the particle twice.
        Color4B color{unit(p.color.r * tint.r / 255.f), unit(p.color.g * tint.g / 255.f),
                      unit(p.color.b * tint.b / 255.f), unit(p.color.a * opacity)};
        renderer.drawTexturedQuad(texture, transform, positions, uv, color, blend);
    }
}

}  // namespace engine
