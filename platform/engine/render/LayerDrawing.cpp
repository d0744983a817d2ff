// Draw bodies of the colour layers. They only read node state; the renderer does the GL work.
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    Color3B c = getDisplayedColor();
    renderer.drawSolidRect(transform, {0, 0, contentSize_.width, contentSize_.height},
                           Color4B(c, getDisplayedOpacity()));
}

// The start colour sits where the vector starts and the end colour where it points: along (1, 0) the
// start is at the left edge and the end at the right one. Each corner takes the share of the way given
// by its position projected on the vector, scaled so axis-aligned vectors reach both colours exactly.
void LayerGradient::draw(Renderer& renderer, const AffineTransform& transform) {
    float len = along_.length();
    Color4B corners[4];
    if (len <= 0.f) {
        for (auto& c : corners) c = start_;
    } else {
        Vec2 u{along_.x / len, along_.y / len};
        float reach = std::fabs(u.x) + std::fabs(u.y);
        // bottom-left, bottom-right, top-left, top-right in the unit square's -1..1 corners
        const Vec2 corner[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            float t = 0.5f + (corner[i].x * u.x + corner[i].y * u.y) / (2.f * reach);
            auto mix = [t](uint8_t s, uint8_t e) {
                return static_cast<uint8_t>(std::lround(static_cast<float>(s) + (static_cast<float>(e) - s) * t));
            };
            corners[i] = {mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b), mix(start_.a, end_.a)};
        }
    }
    // The two colours carry their own alphas; the layer's displayed opacity applies on top.
    uint8_t opacity = getDisplayedOpacity();
    for (auto& c : corners) c.a = static_cast<uint8_t>(c.a * opacity / 255);
    renderer.drawColorQuad(transform, {0, 0, contentSize_.width, contentSize_.height}, corners);
}

}  // namespace engine
