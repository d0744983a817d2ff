/*
 * Builds sprite frames: the two shorter factories fill in an untrimmed, unrotated layout and pass
 * it to the full one, which stores its arguments unchecked.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

SpriteFramePtr SpriteFrame::create(Texture2DPtr texture, const std::string& name) {
    // Read before the pointer is moved away below; a null texture gives a frame of zero size.
    Size size = texture ? texture->getContentSize() : Size{};
    return create(std::move(texture), Rect{{0, 0}, size}, false, {}, size, name);
}

SpriteFramePtr SpriteFrame::create(Texture2DPtr texture, Rect rect, const std::string& name) {
    return create(std::move(texture), rect, false, {}, rect.size, name);
}

SpriteFramePtr SpriteFrame::create(Texture2DPtr texture, Rect rect, bool rotated, Vec2 offset, Size originalSize,
                                   const std::string& name) {
    auto frame = std::make_shared<SpriteFrame>();
    frame->texture_ = std::move(texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->name_ = name;
    return frame;
}

}  // namespace engine
