#pragma once
// One large GL texture that the renderer packs small node bitmaps into (label text), so labels share
// a texture and draw in one batch. Shelf packing: pictures go left to right in rows as tall as their
// tallest; nothing is freed one by one. When a picture no longer fits, the renderer clears the atlas
// and its users place their pictures again; when what is shown does not fit it, the renderer grows it.
// It starts a quarter as tall as it may grow: most screens' text needs no more, and every row of a
// texture this wide costs 8 KiB whether used or not. Main thread, renderer's context current.

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class BitmapAtlas {
public:
    static constexpr int kSide = 2048;        // pixels, the width and the most height; GL ES 2 devices
                                              // all take textures this large
    static constexpr int kFirstHeight = 512;  // pixels
    static constexpr int kMaxPicture = 1024;  // larger pictures get a texture of their own

    BitmapAtlas() = default;
    ~BitmapAtlas();
    BitmapAtlas(const BitmapAtlas&) = delete;
    BitmapAtlas& operator=(const BitmapAtlas&) = delete;

    // The GL texture; made on first use.
    uint32_t name();
    // Copies straight RGBA (top row first) into a free spot, premultiplied, with a transparent pixel
    // around it so filtering never picks up a neighbour. False when it does not fit now.
    bool place(int width, int height, const uint8_t* rgba, Rect& placedPixels);
    // Forgets every placement; pictures placed before are overwritten by later ones.
    void clear();
    // Twice as tall (at most kSide), cleared as by clear(). False, and nothing changed, at full height.
    bool grow();
    int width() const { return kSide; }
    int height() const { return height_; }
    // Moves on with every clear(); placements of an older generation are gone.
    uint64_t generation() const { return generation_; }

private:
    // Sets the texture's size, every pixel transparent.
    void allocate();

    uint32_t name_ = 0;
    int height_ = kFirstHeight;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint64_t generation_ = 1;
    std::vector<uint8_t> padded_;  // the picture being placed, premultiplied, with its border
};

}  // namespace engine
