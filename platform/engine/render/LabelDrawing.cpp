// Draw body of labels: the label's CPU bitmap goes into the renderer's shared atlas (so labels batch
// together), placed again whenever the label's bitmap version moves on.
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"

namespace engine {

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (getDisplayedOpacity() == 0 && !renderer.isDrawingStencil()) return;
    // Read once the renderer wants new pixels; getBitmap() rebuilds them only after a change.
    Rect rect = getBitmap().rect;
    auto pixels = [this] {
        const LabelBitmap& bitmap = getBitmap();
        return Renderer::BitmapView{bitmap.width, bitmap.height, bitmap.rgba.data()};
    };
    // The node's tint and opacity go on top of the colours in the bitmap.
    renderer.drawNodeBitmap(*this, getBitmapVersion(), pixels, transform, rect,
                            Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine
