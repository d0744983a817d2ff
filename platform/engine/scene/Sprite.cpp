/*
 * Turns one sprite frame plus two flip flags into the textured quad the renderer draws. The
 * factories build a sprite and run one of the initialisers, which find or make a frame and hand it
 * to showFrame; that stores the frame, sets the content size and calls updateQuad. Texture, rect,
 * rotation and name are not stored separately but read back from the current frame. Changing the
 * texture or the rect builds a new frame, because a frame may be shared with the frame cache and
 * other sprites.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {
// These two empties live as long as the program, so the getters that return const references have
// something valid to refer to when the sprite has no frame.
const std::string kNoName;
const Texture2DPtr kNoTexture;

// Runs init at once, before returning, so the lambdas can capture the factories' parameters by
// reference and move out of them. If init fails, the half-made sprite is dropped and the caller
// gets nullptr.
template <class Init>
SpritePtr made(Init&& init) {
    auto sprite = std::make_shared<Sprite>();
    if (!init(*sprite)) return nullptr;
    return sprite;
}
}  // namespace

SpritePtr Sprite::create() { return made([](Sprite& s) { return s.init(); }); }
SpritePtr Sprite::create(const std::string& filePath) {
    return made([&](Sprite& s) { return s.initWithFile(filePath); });
}
SpritePtr Sprite::create(const std::string& filePath, Rect rect) {
    return made([&](Sprite& s) { return s.initWithFile(filePath, rect); });
}
SpritePtr Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return made([&](Sprite& s) { return s.initWithSpriteFrameName(frameName); });
}
SpritePtr Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
    return made([&](Sprite& s) { return s.initWithSpriteFrame(std::move(frame)); });
}
SpritePtr Sprite::createWithTexture(Texture2DPtr texture) {
    return made([&](Sprite& s) { return s.initWithTexture(std::move(texture)); });
}
SpritePtr Sprite::createWithTexture(Texture2DPtr texture, Rect rect, bool rotated) {
    return made([&](Sprite& s) { return s.initWithTexture(std::move(texture), rect, rotated); });
}

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

// Empties the sprite: no frame, zero size, a zeroed quad. The flip flags and the blend function
// are kept and apply to the next frame shown.
bool Sprite::init() {
    frame_.reset();
    setContentSize({});
    updateQuad();
    return true;
}

bool Sprite::initWithFile(const std::string& filePath) {
    Texture2DPtr texture = TextureCache::instance().addImage(filePath);
    // The load is checked before anything on the sprite changes, so a failed call leaves the old
    // picture showing.
    if (!texture) return false;
    showFrame(SpriteFrame::create(texture, filePath));
    return true;
}

bool Sprite::initWithFile(const std::string& filePath, Rect rect) {
    Texture2DPtr texture = TextureCache::instance().addImage(filePath);
    if (!texture) return false;
    showFrame(SpriteFrame::create(texture, rect, filePath));
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFramePtr frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) return false;
    showFrame(std::move(frame));
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFramePtr frame) {
    if (!frame) return false;
    showFrame(std::move(frame));
    return true;
}

bool Sprite::initWithTexture(Texture2DPtr texture) {
    if (!texture) return false;
    // The path is copied before the pointer is moved from; reading it inside the create call could
    // happen after the move, as argument order is not fixed.
    std::string name = texture->getPath();
    showFrame(SpriteFrame::create(std::move(texture), name));
    return true;
}

bool Sprite::initWithTexture(Texture2DPtr texture, Rect rect, bool rotated) {
    if (!texture) return false;
    std::string name = texture->getPath();
    showFrame(SpriteFrame::create(std::move(texture), rect, rotated, {}, rect.size, name));
    return true;
}

void Sprite::setSpriteFrame(SpriteFramePtr frame) {
    if (frame) showFrame(std::move(frame));
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(frameName));
}

const std::string& Sprite::getSpriteFrameName() const { return frame_ ? frame_->getName() : kNoName; }

void Sprite::setTexture(Texture2DPtr texture) {
    if (!texture) return;
    // The same texture again needs no new frame, and the frame keeps its name and trimming.
    if (frame_ && frame_->getTexture() == texture) return;
    std::string name = texture->getPath();
    // A rect of zero size counts as having no rect, so the new texture is shown whole. Otherwise
    // rect, rotation, offset and original size carry over, which suits sheets with the same
    // layout.
    if (!frame_ || frame_->getRect().size == Size{}) {
        showFrame(SpriteFrame::create(std::move(texture), name));
    } else {
        showFrame(SpriteFrame::create(std::move(texture), frame_->getRect(), frame_->isRotated(), frame_->getOffset(),
                                      frame_->getOriginalSize(), name));
    }
}

void Sprite::setTexture(const std::string& filePath) { setTexture(TextureCache::instance().addImage(filePath)); }

const Texture2DPtr& Sprite::getTexture() const { return frame_ ? frame_->getTexture() : kNoTexture; }

void Sprite::setTextureRect(Rect rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize) {
    Texture2DPtr texture = getTexture();
    std::string name = getSpriteFrameName();
    // Works without a texture too: the new frame then holds the rect and gives the content size
    // while the quad stays zero, and a later setTexture keeps that rect.
    showFrame(SpriteFrame::create(std::move(texture), rect, rotated, {}, untrimmedSize, name));
}

Rect Sprite::getTextureRect() const { return frame_ ? frame_->getRect() : Rect{}; }
bool Sprite::isTextureRectRotated() const { return frame_ && frame_->isRotated(); }

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped) return;
    flippedX_ = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped) return;
    flippedY_ = flipped;
    updateQuad();
}

// The frame must not be null, since it is dereferenced here; callers check it first or pass one
// they have just created.
void Sprite::showFrame(SpriteFramePtr frame) {
    frame_ = std::move(frame);
    setContentSize(frame_->getOriginalSize());
    updateQuad();
}

// Must run after each change of frame or flip, as the quad is a stored result and is not
// recomputed when read.
void Sprite::updateQuad() {
    // Cleared first, so the early returns below leave a zero quad and not the previous picture's
    // corners.
    quad_ = {};
    if (!frame_ || !frame_->getTexture()) return;
    const Texture2D& tex = *frame_->getTexture();
    float texW = static_cast<float>(tex.getPixelsWide());
    float texH = static_cast<float>(tex.getPixelsHigh());
    // Guards the divisions by the texture size below.
    if (texW <= 0 || texH <= 0) return;

    Rect r = frame_->getRect();
    Size original = frame_->getOriginalSize();
    float w = r.size.width, h = r.size.height;
    // The trimmed picture sits centred in the original, moved by the offset (y up); a flip mirrors
    // where it sits as well as what it shows.
    float x0 = (original.width - w) * 0.5f + frame_->getOffset().x;
    float y0 = (original.height - h) * 0.5f + frame_->getOffset().y;
    // With an original of 100x80, a rect of 60x40 and offset (5, -10), the corner starts at x = 20
    // + 5 = 25, y = 20 - 10 = 10. Flipping x moves it to 100 - 25 - 60 = 15, flipping y to 80 - 10
    // - 40 = 30.
    if (flippedX_) x0 = original.width - x0 - w;
    if (flippedY_) y0 = original.height - y0 - h;
    quad_.bl.position = {x0, y0};
    quad_.br.position = {x0 + w, y0};
    quad_.tl.position = {x0, y0 + h};
    quad_.tr.position = {x0 + w, y0 + h};

    if (!frame_->isRotated()) {
        // For a 200x100 texture and a 60x40 rect at (50, 20): left 0.25, right 0.55, top 0.2,
        // bottom 0.6. Positions grow upwards but v grows downwards, so the lower corners take the
        // larger v.
        float left = r.origin.x / texW, right = (r.origin.x + w) / texW;
        float top = r.origin.y / texH, bottom = (r.origin.y + h) / texH;
        quad_.bl.texCoord = {left, bottom};
        quad_.br.texCoord = {right, bottom};
        quad_.tl.texCoord = {left, top};
        quad_.tr.texCoord = {right, top};
    } else {
        // Turned 90 degrees clockwise in the sheet: the picture's left edge runs along the region's top,
        // its bottom edge down the region's left.
        float left = r.origin.x / texW, right = (r.origin.x + h) / texW;
        // Width and height trade places, because the region in the sheet is h wide and w high. The
        // same 60x40 rect at (50, 20) now ends at right = 90 / 200 = 0.45 and bottom = 80 / 100 =
        // 0.8.
        float top = r.origin.y / texH, bottom = (r.origin.y + w) / texH;
        quad_.bl.texCoord = {left, top};
        quad_.br.texCoord = {left, bottom};
        quad_.tl.texCoord = {right, top};
        quad_.tr.texCoord = {right, bottom};
    }
    // The swaps work on screen corners after the rotation is resolved, so one rule serves both
    // upright and rotated frames. With both flips set, the two swaps together turn the picture by
    // 180 degrees.
    if (flippedX_) {
        std::swap(quad_.bl.texCoord, quad_.br.texCoord);
        std::swap(quad_.tl.texCoord, quad_.tr.texCoord);
    }
    if (flippedY_) {
        std::swap(quad_.bl.texCoord, quad_.tl.texCoord);
        std::swap(quad_.br.texCoord, quad_.tr.texCoord);
    }
}

}  // namespace engine
