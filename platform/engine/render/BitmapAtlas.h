#pragma once
// Large GL textures (pages) that the renderer packs small node bitmaps into (label text), so labels
// share a few textures and draw in one batch. Shelf packing: pictures go left to right in rows as tall
// as their tallest, page after page; nothing is freed one by one. When a picture no longer fits, the
// renderer either starts the atlas over (its users place their pictures again) or, when what is shown
// does not fit, goes on to a further page: pictures placed already stay where they are. It starts with
// one page: most screens' text needs no more, and every row of a texture this wide costs 8 KiB whether
// used or not. Main thread, renderer's context current.

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class BitmapAtlas {
public:
    static constexpr int kSide = 2048;       // pixels, a page's width; GL ES 2 devices all take textures
                                             // this large
    static constexpr int kPageHeight = 512;  // pixels
    static constexpr int kMaxPages = 4;
    static constexpr int kMaxPictureWidth = 1024;  // wider or taller pictures get a texture of their own
    static constexpr int kMaxPictureHeight = kPageHeight - 2;

    // Where a picture went: its page and its pixels there (x right, y down from the top row), and the
    // generation it was placed in.
    struct Placement {
        int page = 0;
        Rect pixels;
        uint64_t generation = 0;
    };

    BitmapAtlas() = default;
    ~BitmapAtlas();
    BitmapAtlas(const BitmapAtlas&) = delete;
    BitmapAtlas& operator=(const BitmapAtlas&) = delete;

    // Whether a picture of this size goes in the atlas at all.
    static bool takes(int width, int height) {
        return width > 0 && height > 0 && width <= kMaxPictureWidth && height <= kMaxPictureHeight;
    }
    // The GL texture of a page: the first is made on first use, the others by nextPage(); 0 for a
    // page not made.
    uint32_t pageName(int page);
    // Pages made so far; they stay made until the atlas goes.
    int pages() const { return static_cast<int>(pages_.size()); }
    // Copies straight RGBA (top row first) into a free spot of the page being filled, premultiplied,
    // with a transparent pixel around it so filtering never picks up a neighbour. False when it does
    // not fit there now (or the atlas does not take it).
    bool place(int width, int height, const uint8_t* rgba, Placement& placed);
    // Goes on filling a further page: the next one made that was not filled since the last clear()
    // (in turn, from the one after the page being filled), else a new one. Earlier placements stay.
    // False, and nothing changed, once every page was filled.
    bool nextPage();
    // Placements from here on are the frame in progress's own (see clear()). Moves the generation on.
    void beginFrame();
    // Forgets every placement but the frame in progress's own, and fills the page being filled from
    // its top again, around them: they are what is shown, and forgetting them would only make the next
    // frame place them again; staying on their page keeps what is shown on as few pages (and texture
    // units) as it can. Pictures placed before are overwritten by later ones. The frame's own are kept while
    // they lie on one page and no clear() came before in the frame; else they are forgotten too. The
    // pages made stay: a screen whose text needed them is likely to be shown again, and making one
    // again costs the driver its storage once more.
    void clear();
    // Whether a placement still holds its picture: made since the last clear(), or kept by it.
    bool holds(const Placement& placement) const { return placement.generation >= oldest_; }

private:
    std::vector<uint32_t> pages_;
    int page_ = 0;     // being filled
    int visited_ = 1;  // pages filled since the last clear(), this one too
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint64_t generation_ = 1;
    uint64_t oldest_ = 1;  // generation of the oldest placements held
    // Where the frame's own placements begin (page, row: its first one's), whether they lie from there
    // to the shelf still, and whether there are any.
    int markPage_ = 0, markRow_ = 0;
    bool markHolds_ = true, ownPlaced_ = false;
    // Rows from keptRow_ down of page keptPage_ hold what the last clear() kept (-1: none).
    int keptPage_ = -1, keptRow_ = 0;
    std::vector<uint8_t> padded_;  // the picture being placed, premultiplied, with its border
};

}  // namespace engine
