// Placeholder draw bodies until the OpenGL ES 2 renderer provides them.
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {
void LayerColor::draw(Renderer&, const AffineTransform&) {}
void LayerGradient::draw(Renderer&, const AffineTransform&) {}
}  // namespace engine
