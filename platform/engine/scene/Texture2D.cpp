/*
 * Turns straight-alpha RGBA into premultiplied pixels held by a shared texture, and decides when
 * that CPU copy may be dropped. Both factories and updateWithRGBA go through assign, which
 * premultiplies and marks the pixels for upload. A non-empty key makes the texture file-backed:
 * releasePixels may then empty the copy, and getPixels fills it again from that path. The
 * destructor passes an uploaded GL name to one hook shared by all textures.
 */
#include "engine/scene/Texture2D.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
constexpr const char* kTag = "Texture2D";

std::function<void(uint32_t)>& releaseHook() {
    static std::function<void(uint32_t)> hook;
    return hook;
}
}  // namespace

Texture2DPtr Texture2D::createWithImage(Image&& image, const std::string& key) {
    if (image.empty()) return nullptr;
    // Read before takePixels runs: call arguments have no fixed evaluation order, so the size
    // could otherwise be asked for after the pixels have left.
    int w = image.width(), h = image.height();
    return createWithRGBA(w, h, image.takePixels(), key);
}

Texture2DPtr Texture2D::createWithRGBA(int width, int height, std::vector<uint8_t> rgba, const std::string& key) {
    auto tex = std::make_shared<Texture2D>();
    if (!tex->assign(width, height, std::move(rgba))) return nullptr;
    tex->path_ = key;
    tex->fileHoldsPixels_ = !key.empty();
    return tex;
}

Texture2D::~Texture2D() {
    if (glName_ != 0 && releaseHook()) releaseHook()(glName_);
}

void Texture2D::setGLReleaseHook(std::function<void(uint32_t)> hook) { releaseHook() = std::move(hook); }

bool Texture2D::assign(int width, int height, std::vector<uint8_t> rgba) {
    Image image;
    // Fails before any member changes, so a refused update leaves the old picture whole.
    if (!image.initWithRawRGBA(width, height, std::move(rgba))) return false;
    image.premultiplyAlpha();
    width_ = width;
    height_ = height;
    pixels_ = image.takePixels();
    pixelsDirty_ = true;
    return true;
}

const std::vector<uint8_t>& Texture2D::getPixels() const {
    if (pixels_.empty()) readPixelsAgain();
    return pixels_;
}

bool Texture2D::releasePixels() {
    if (!fileHoldsPixels_) return pixels_.empty();
    // Frees the memory, not only the size.
    std::vector<uint8_t>().swap(pixels_);
    return true;
}

void Texture2D::readPixelsAgain() const {
    if (!fileHoldsPixels_) return;
    std::vector<uint8_t> bytes = FileUtils::instance().getDataFromFile(path_);
    Image image;
    // A file changed to another size since would not fit the frames cut from this texture.
    if (!image.initWithMemory(bytes.data(), bytes.size()) || image.width() != width_ || image.height() != height_) {
        ENGINE_LOGW(kTag, "texture cannot be read again from %s", path_.c_str());
        // pixels_ stays empty, so the next getPixels tries the file again.
        return;
    }
    image.premultiplyAlpha();
    pixels_ = image.takePixels();
}

bool Texture2D::updateWithRGBA(int width, int height, std::vector<uint8_t> rgba) {
    if (!assign(width, height, std::move(rgba))) return false;
    // The file no longer matches the picture, so releasePixels must keep these pixels.
    fileHoldsPixels_ = false;
    return true;
}

Color4B Texture2D::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::vector<uint8_t>& pixels = getPixels();
    // Widened to size_t before multiplying, so a large picture cannot overflow int. With width 4,
    // pixel (1, 2) starts at (2 * 4 + 1) * 4 = 36.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    // Also covers an empty result from getPixels when the file could not be read again.
    if (i + 3 >= pixels.size()) return {0, 0, 0, 0};
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Texture2D::setAntiAlias(bool on) {
    if (antiAlias_ == on) return;
    antiAlias_ = on;
    parametersDirty_ = true;
}

}  // namespace engine
