#include "engine/render/BitmapAtlas.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace engine {

BitmapAtlas::~BitmapAtlas() {
    if (name_) glDeleteTextures(1, &name_);
}

uint32_t BitmapAtlas::name() {
    if (name_) return name_;
    glGenTextures(1, &name_);
    allocate();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name_;
}

void BitmapAtlas::allocate() {
    glBindTexture(GL_TEXTURE_2D, name_);
    // Left undefined: a picture is only ever sampled inside its place and the transparent border
    // written with it, never beyond. Zeroing it would cost the first label's frame a picture-sized
    // buffer and its copy (4 MiB at the first height, 16 MiB at the last).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

bool BitmapAtlas::grow() {
    if (height_ >= kSide) return false;
    height_ = height_ * 2 > kSide ? kSide : height_ * 2;
    if (name_) allocate();
    clear();
    return true;
}

bool BitmapAtlas::place(int width, int height, const uint8_t* rgba, Rect& placedPixels) {
    if (width <= 0 || height <= 0 || width > kMaxPicture || height > kMaxPicture || !rgba) return false;
    int w = width + 2, h = height + 2;  // one transparent pixel all round
    if (shelfX_ + w > kSide) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > height_) return false;
    int x = shelfX_, y = shelfY_;
    shelfX_ += w;
    if (h > shelfHeight_) shelfHeight_ = h;

    // The padded copy is made in a buffer kept from one placing to the next: a new one each time
    // costs the pages' first touch again.
    padded_.resize(static_cast<size_t>(w) * h * 4);
    uint8_t* out = padded_.data();
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::memset(out, 0, rowBytes);
    std::memset(out + (h - 1) * rowBytes, 0, rowBytes);
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = rgba + static_cast<size_t>(row) * width * 4;
        uint8_t* dst = out + (row + 1) * rowBytes;
        std::memset(dst, 0, 4);
        std::memset(dst + rowBytes - 4, 0, 4);
        dst += 4;
        for (int col = 0; col < width; ++col, src += 4, dst += 4) {
            const unsigned a = src[3];
            if (a == 0) {
                std::memset(dst, 0, 4);
            } else if (a == 255) {
                std::memcpy(dst, src, 4);
            } else {
                dst[0] = static_cast<uint8_t>((src[0] * a + 127) / 255);
                dst[1] = static_cast<uint8_t>((src[1] * a + 127) / 255);
                dst[2] = static_cast<uint8_t>((src[2] * a + 127) / 255);
                dst[3] = src[3];
            }
        }
    }
    glBindTexture(GL_TEXTURE_2D, name());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    placedPixels = {static_cast<float>(x + 1), static_cast<float>(y + 1), static_cast<float>(width),
                    static_cast<float>(height)};
    return true;
}

void BitmapAtlas::clear() {
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
}

}  // namespace engine
