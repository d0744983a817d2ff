// Draw bodies of sprites, progress timers and clipping nodes. They only read node state (the quads and
// vertices the nodes keep for the renderer); the renderer does the GL work.
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// Nothing to see, except while marking a stencil, where geometry counts whatever its opacity.
bool invisible(const Renderer& renderer, uint8_t opacity) { return opacity == 0 && !renderer.isDrawingStencil(); }
}  // namespace

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    const Texture2DPtr& texture = getTexture();
    if (!texture || invisible(renderer, getDisplayedOpacity())) return;
    const Vec2 positions[4] = {quad_.bl.position, quad_.br.position, quad_.tl.position, quad_.tr.position};
    const Vec2 texCoords[4] = {quad_.bl.texCoord, quad_.br.texCoord, quad_.tl.texCoord, quad_.tr.texCoord};
    renderer.drawTexturedQuad(texture, transform, positions, texCoords,
                              Color4B(getDisplayedColor(), getDisplayedOpacity()), blend_);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!sprite_ || !sprite_->getTexture() || invisible(renderer, getDisplayedOpacity())) return;
    std::vector<SpriteVertex> shape = buildVertices();
    if (shape.size() < 3) return;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    std::vector<Vertex> vertices;
    vertices.reserve(shape.size());
    for (const auto& s : shape) vertices.push_back({s.position.x, s.position.y, s.texCoord.x, s.texCoord.y, color});
    std::vector<uint16_t> indices;
    if (type_ == Type::Bar) {
        // bl, br, tl, tr as a strip
        indices = {0, 1, 2, 2, 1, 3};
    } else {
        // a fan around the midpoint
        for (size_t i = 1; i + 1 < shape.size(); ++i)
            indices.insert(indices.end(), {0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
    }
    renderer.drawTriangles(sprite_->getTexture(), transform, vertices.data(), vertices.size(), indices.data(),
                           indices.size(), sprite_->getBlendFunc());
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    if (!visible_) return;
    if (!stencil_) {
        Node::visit(renderer, parentTransform, parentOpacity);
        return;
    }
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.beginClipStencil(inverted_, alphaThreshold_);
    // The stencil's own transform is relative to this node.
    stencil_->visit(renderer, world, displayedOpacity_);
    renderer.beginClipContent();
    Node::visit(renderer, parentTransform, parentOpacity);
    renderer.endClip();
}

}  // namespace engine
