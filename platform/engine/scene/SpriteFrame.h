#pragma once
// One picture inside a texture: where it sits in the sheet and how it was trimmed.
//
// Units are pixels of the texture (one design unit each). The rect is measured from the top-left of
// the sheet, y down, as texture-pack lists write it; its size is the picture as shown (for a rotated
// frame the sheet holds it turned 90 degrees clockwise, so it covers size.height x size.width there).
// offset: from the centre of the original (untrimmed) picture to the centre of the trimmed one, y up.

#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Texture2D.h"

namespace engine {

class SpriteFrame;
using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

class SpriteFrame {
public:
    // The whole texture, untrimmed.
    static SpriteFramePtr create(Texture2DPtr texture, const std::string& name = "");
    static SpriteFramePtr create(Texture2DPtr texture, Rect rect, const std::string& name = "");
    static SpriteFramePtr create(Texture2DPtr texture, Rect rect, bool rotated, Vec2 offset, Size originalSize,
                                 const std::string& name = "");

    const Texture2DPtr& getTexture() const { return texture_; }
    Rect getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }
    // The name it was registered under ("SceneMenu/ButtonBermain.png") or the file it was read from.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    Texture2DPtr texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
