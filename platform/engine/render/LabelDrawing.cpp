// Draw body of labels: the label's CPU bitmap becomes a texture the renderer keeps for it, filled
// again whenever the label's bitmap version moves on.
// Built once the class has landed; until then its header is absent.
#if __has_include("engine/scene/Label.h")
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"

namespace engine {

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (getDisplayedOpacity() == 0 && !renderer.isDrawingStencil()) return;
    auto& slot = renderer.nodeTexture(*this);
    if (!slot.texture || slot.version != getBitmapVersion()) {
        const LabelBitmap& bitmap = getBitmap();
        if (bitmap.width <= 0 || bitmap.height <= 0) {
            slot.texture.reset();
            slot.version = getBitmapVersion();
            return;
        }
        if (slot.texture)
            slot.texture->updateWithRGBA(bitmap.width, bitmap.height, bitmap.rgba);
        else
            slot.texture = Texture2D::createWithRGBA(bitmap.width, bitmap.height, bitmap.rgba);
        slot.version = getBitmapVersion();
    }
    if (!slot.texture) return;
    const LabelBitmap& bitmap = getBitmap();
    Rect whole{0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    // The node's tint and opacity go on top of the colours in the bitmap.
    renderer.drawTexturedRect(slot.texture, transform, bitmap.rect, whole,
                              Color4B(getDisplayedColor(), getDisplayedOpacity()), BlendFunc::kAlphaPremultiplied);
}

}  // namespace engine

#endif
