/*
 * Gives layers their starting size, colour and opacity; each init runs that of its base class
 * first and then overrides what differs, such as the window size.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace engine {

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) { return makeNode<LayerColor>(color); }

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    return makeNode<LayerColor>(color, width, height);
}

bool LayerColor::init(Color4B color) {
    Size win = Director::instance().getWinSize();
    return init(color, win.width, win.height);
}

bool LayerColor::init(Color4B color, float width, float height) {
    Layer::init();
    setContentSize({width, height});
    // The fill lives in the node's own colour and opacity, so later setColor and setOpacity calls
    // change it.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

std::shared_ptr<LayerGradient> LayerGradient::create(Color4B start, Color4B end, Vec2 along) {
    return makeNode<LayerGradient>(start, end, along);
}

bool LayerGradient::init(Color4B start, Color4B end, Vec2 along) {
    // Passes an alpha of 255, since LayerColor::init would otherwise make the start colour's alpha
    // the opacity of the whole layer. The real alphas stay in start_ and end_.
    LayerColor::init(Color4B(start.r, start.g, start.b, 255));
    start_ = start;
    end_ = end;
    along_ = along;
    return true;
}

}  // namespace engine
