#pragma once
// Layers: full-window containers. A layer sits with its lower-left corner at its position and pivots
// scale and rotation on its centre.

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static std::shared_ptr<Layer> create() { return makeNode<Layer>(); }
    bool init() override;
};
using LayerPtr = std::shared_ptr<Layer>;

// A filled rectangle of one colour; its opacity is the colour's alpha.
class LayerColor : public Layer {
public:
    static std::shared_ptr<LayerColor> create(Color4B color = {0, 0, 0, 0});
    static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);
    bool init() override { return init(Color4B(0, 0, 0, 0)); }
    bool init(Color4B color);
    bool init(Color4B color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& transform) override;
};

// A rectangle shading from the start colour (bottom) to the end colour (top) along a vector.
class LayerGradient : public LayerColor {
public:
    static std::shared_ptr<LayerGradient> create(Color4B start, Color4B end, Vec2 along = {0, -1});
    bool init(Color4B start, Color4B end, Vec2 along);
    Color4B startColor() const { return start_; }
    Color4B endColor() const { return end_; }
    Vec2 vector() const { return along_; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    Color4B start_;
    Color4B end_;
    Vec2 along_{0, -1};
};

}  // namespace engine
