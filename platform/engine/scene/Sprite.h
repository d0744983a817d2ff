#pragma once
// A textured rectangle showing one sprite frame (a whole image file or a picture in a sheet).
//
// Content size is the frame's original (untrimmed) size; the anchor is the centre by default. The quad
// the renderer draws is kept here in node space, with texture coordinates already chosen for the
// frame's rect, rotation and the flips.

#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// position: node space, design units. texCoord: fractions of the texture, (0, 0) its top-left pixel
// row (the first row of Texture2D::getPixels), v grows downwards.
struct SpriteVertex {
    Vec2 position;
    Vec2 texCoord;
    constexpr bool operator==(const SpriteVertex&) const = default;
};

// Corners by where they land on screen: bl is the bottom-left of the drawn picture.
struct SpriteQuad {
    SpriteVertex bl, br, tl, tr;
};

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public Node {
public:
    // An empty sprite: no texture, zero size; a frame can be set later.
    static SpritePtr create();
    // Through the texture cache; nullptr (and the cache's log line) when the file is missing or broken.
    static SpritePtr create(const std::string& filePath);
    static SpritePtr create(const std::string& filePath, Rect rect);
    // nullptr (and the frame cache's log line naming the frame) when no such frame is registered.
    static SpritePtr createWithSpriteFrameName(const std::string& frameName);
    static SpritePtr createWithSpriteFrame(SpriteFramePtr frame);
    static SpritePtr createWithTexture(Texture2DPtr texture);
    static SpritePtr createWithTexture(Texture2DPtr texture, Rect rect, bool rotated = false);

    Sprite();
    bool init() override;
    // Re-initialisers; false (and the sprite unchanged) when the file or frame is not to be had.
    bool initWithFile(const std::string& filePath);
    bool initWithFile(const std::string& filePath, Rect rect);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFramePtr frame);
    bool initWithTexture(Texture2DPtr texture);
    bool initWithTexture(Texture2DPtr texture, Rect rect, bool rotated = false);

    // Shows the frame and takes its original size as content size; nullptr is ignored.
    void setSpriteFrame(SpriteFramePtr frame);
    // By name; an absent frame logs one line and leaves the sprite as it was.
    void setSpriteFrame(const std::string& frameName);
    // What the sprite shows, as a frame (a file's sprite has a frame named after the file).
    const SpriteFramePtr& getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame == frame_.get(); }
    // The frame name or the file name the sprite was made from ("SceneMenu/ButtonBermain.png",
    // "bg.png"); for a bare texture its full path; "" for an empty sprite.
    const std::string& getSpriteFrameName() const;

    // Keeps the rect unless the sprite had none, then takes the whole texture.
    void setTexture(Texture2DPtr texture);
    void setTexture(const std::string& filePath);
    const Texture2DPtr& getTexture() const;
    // Rect in pixels of the texture, y from the top; untrimmed: content size becomes the rect's size.
    void setTextureRect(Rect rect);
    void setTextureRect(Rect rect, bool rotated, Size untrimmedSize);
    Rect getTextureRect() const;
    bool isTextureRectRotated() const;
    // Lower-left corner of the drawn picture in node space (where trimming put it).
    Vec2 getOffsetPosition() const { return quad_.bl.position; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    // For the renderer: the quad in node space with its texture coordinates (all zero when there is
    // no texture). Draw with getTexture(), getBlendFunc(), getDisplayedColor() and getDisplayedOpacity().
    const SpriteQuad& getQuad() const { return quad_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void showFrame(SpriteFramePtr frame);
    void updateQuad();

    SpriteFramePtr frame_;
    SpriteQuad quad_{};
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::kAlphaPremultiplied;
};

}  // namespace engine
