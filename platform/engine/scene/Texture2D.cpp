#include "engine/scene/Texture2D.h"

#include <utility>

namespace engine {

namespace {
std::function<void(uint32_t)>& releaseHook() {
    static std::function<void(uint32_t)> hook;
    return hook;
}
}  // namespace

Texture2DPtr Texture2D::createWithImage(Image&& image, const std::string& key) {
    if (image.empty()) return nullptr;
    int w = image.width(), h = image.height();
    return createWithRGBA(w, h, image.takePixels(), key);
}

Texture2DPtr Texture2D::createWithRGBA(int width, int height, std::vector<uint8_t> rgba, const std::string& key) {
    auto tex = std::make_shared<Texture2D>();
    if (!tex->assign(width, height, std::move(rgba))) return nullptr;
    tex->path_ = key;
    return tex;
}

Texture2D::~Texture2D() {
    if (glName_ != 0 && releaseHook()) releaseHook()(glName_);
}

void Texture2D::setGLReleaseHook(std::function<void(uint32_t)> hook) { releaseHook() = std::move(hook); }

bool Texture2D::assign(int width, int height, std::vector<uint8_t> rgba) {
    Image image;
    if (!image.initWithRawRGBA(width, height, std::move(rgba))) return false;
    image.premultiplyAlpha();
    width_ = width;
    height_ = height;
    pixels_ = image.takePixels();
    glDirty_ = true;
    return true;
}

bool Texture2D::updateWithRGBA(int width, int height, std::vector<uint8_t> rgba) {
    return assign(width, height, std::move(rgba));
}

Color4B Texture2D::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture2D::setAntiAlias(bool on) {
    if (antiAlias_ == on) return;
    antiAlias_ = on;
    glDirty_ = true;
}

}  // namespace engine
