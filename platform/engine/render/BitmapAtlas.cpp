#include "engine/render/BitmapAtlas.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace engine {

namespace {
// A page of the atlas, as a new texture of its own.
uint32_t makePage() {
    uint32_t name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    // Left undefined: a picture is only ever sampled inside its place and the transparent border
    // written with it, never beyond. Zeroing it would cost the frame that makes it a page-sized buffer
    // and its copy (4 MiB).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, BitmapAtlas::kSide, BitmapAtlas::kPageHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}
}  // namespace

BitmapAtlas::~BitmapAtlas() {
    if (!pages_.empty()) glDeleteTextures(static_cast<GLsizei>(pages_.size()), pages_.data());
}

uint32_t BitmapAtlas::pageName(int page) {
    if (page == 0 && pages_.empty())
        if (uint32_t name = makePage()) pages_.push_back(name);
    return page >= 0 && page < pages() ? pages_[static_cast<size_t>(page)] : 0;
}

bool BitmapAtlas::nextPage() {
    if (visited_ >= kMaxPages || (pages_.empty() && !pageName(0))) return false;
    if (visited_ < pages()) {
        page_ = (page_ + 1) % pages();
    } else {
        const uint32_t name = makePage();
        if (!name) return false;
        pages_.push_back(name);
        page_ = pages() - 1;
    }
    ++visited_;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    // The frame's own now span two pages.
    if (ownPlaced_) markHolds_ = false;
    return true;
}

void BitmapAtlas::beginFrame() {
    ++generation_;
    markHolds_ = true;
    ownPlaced_ = false;
}

bool BitmapAtlas::place(int width, int height, const uint8_t* rgba, Placement& placed) {
    if (!takes(width, height) || !rgba) return false;
    const uint32_t name = pageName(page_);
    if (!name) return false;
    int w = width + 2, h = height + 2;  // one transparent pixel all round
    if (shelfX_ + w > kSide) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > (page_ == keptPage_ ? keptRow_ : kPageHeight)) return false;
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
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    if (!ownPlaced_) {
        ownPlaced_ = true;
        markPage_ = page_;
        markRow_ = y;
    }
    placed.page = page_;
    placed.generation = generation_;
    placed.pixels = {static_cast<float>(x + 1), static_cast<float>(y + 1), static_cast<float>(width),
                     static_cast<float>(height)};
    return true;
}

void BitmapAtlas::clear() {
    if (markHolds_ && ownPlaced_) {
        oldest_ = generation_;
        keptPage_ = markPage_;
        keptRow_ = markRow_;
    } else {
        oldest_ = ++generation_;
        keptPage_ = -1;
    }
    markHolds_ = false;
    visited_ = 1;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

}  // namespace engine
