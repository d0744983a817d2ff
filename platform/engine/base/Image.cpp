#include "engine/base/Image.h"

#include <stb/stb_image.h>

#include <climits>

namespace engine {

bool Image::initWithMemory(const uint8_t* data, size_t size) {
    width_ = height_ = 0;
    pixels_.clear();
    error_.clear();
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        error_ = "no data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!decoded) {
        // Some of stb's failures leave the reason empty; a failure still says it failed.
        const char* reason = stbi_failure_reason();
        error_ = reason && *reason ? reason : "unknown format";
        return false;
    }
    pixels_.assign(decoded, decoded + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(decoded);
    width_ = w;
    height_ = h;
    return true;
}

bool Image::initWithRawRGBA(int width, int height, std::vector<uint8_t> rgba) {
    error_.clear();
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        width_ = height_ = 0;
        pixels_.clear();
        error_ = "size does not match the pixels";
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    return true;
}

void Image::premultiplyAlpha() {
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        if (a == 255) continue;
        // Rounded, so 255 * a / 255 stays exact and a half-transparent white reads 128, not 127.
        for (size_t k = 0; k < 3; ++k) pixels_[i + k] = static_cast<uint8_t>((pixels_[i + k] * a + 127) / 255);
    }
}

}  // namespace engine
