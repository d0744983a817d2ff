/*
 * Turns a scalable font file into line metrics, advances, kerning and glyph coverage through
 * FreeType. load() shares one face per path, and measuring calls go through useSize() first,
 * because the pixel size is state inside the FreeType face. renderGlyph() sets the size, looks in
 * its cache and calls rasterize() only on a miss. FreeType reuses one glyph slot per face, so
 * results are copied out before the next load.
 */
#include "engine/text/FontFace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

namespace engine {

namespace {

// One FreeType library for the process; faces made from it are never freed before it (both live
// until exit, so no static-destruction order can free the library under a face).
FT_Library library() {
    // Runs once; a failed start is remembered as null, and load() then returns null for every path
    // not cached.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// FreeType's 26.6 fixed point counts 64ths of a pixel: 12.5 becomes 800.
FT_F26Dot6 toF26Dot6(float pixels) { return static_cast<FT_F26Dot6>(std::lround(pixels * 64.f)); }

}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    // 0 means no size set yet; useSize() never asks for less than 1, so its first call always
    // reaches FreeType.
    FT_F26Dot6 activeSize = 0;
    // Created by the first outlined glyph and then reused for the life of the face.
    FT_Stroker stroker = nullptr;
};

std::shared_ptr<FontFace> FontFace::load(const std::string& fullPath) {
    // Cached by path so each file is parsed once; failures are not kept, so a font written later
    // (a download) is found on the next try.
    static auto* cache = new std::map<std::string, std::shared_ptr<FontFace>>();
    // The map is allocated and never deleted, so its faces are not destroyed at exit.
    auto it = cache->find(fullPath);
    if (it != cache->end() && it->second) return it->second;

    FT_Library lib = library();
    if (!lib || fullPath.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fullPath.c_str(), 0, &face) != 0 || !face) return nullptr;
    // Bitmap-only fonts are turned away: arbitrary sizes and strokes need outlines.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    // The result is ignored: a font without a Unicode map still loads, and code points it cannot
    // map give glyph 0.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    auto impl = std::make_unique<Impl>();
    impl->face = face;
    std::shared_ptr<FontFace> result(new FontFace(std::move(impl), fullPath));
    (*cache)[fullPath] = result;
    return result;
}

FontFace::FontFace(std::unique_ptr<Impl> impl, std::string path) : impl_(std::move(impl)), path_(std::move(path)) {}

FontFace::~FontFace() {
    if (impl_->stroker) FT_Stroker_Done(impl_->stroker);
    if (impl_->face) FT_Done_Face(impl_->face);
}

bool FontFace::useSize(float pixelSize) {
    // The floor of 1/64 pixel turns zero and negative sizes into 1 unit.
    FT_F26Dot6 size = toF26Dot6(std::max(pixelSize, 1.f / 64.f));
    if (impl_->activeSize == size) return true;
    // 72 dpi makes one point one pixel.
    if (FT_Set_Char_Size(impl_->face, 0, size, 72, 72) != 0) return false;
    impl_->activeSize = size;
    return true;
}

// All fields stay 0 if the size cannot be set. FreeType reports 64ths, so a raw ascender of 1216
// becomes 19 pixels.
FontLineMetrics FontFace::lineMetrics(float pixelSize) {
    FontLineMetrics m;
    if (!useSize(pixelSize)) return m;
    const FT_Size_Metrics& s = impl_->face->size->metrics;
    m.ascender = static_cast<float>(s.ascender) / 64.f;
    m.descender = static_cast<float>(s.descender) / 64.f;
    m.lineHeight = static_cast<float>(s.height) / 64.f;
    return m;
}

bool FontFace::hasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(impl_->face, codePoint) != 0; }

float FontFace::advance(char32_t codePoint, float pixelSize) {
    // At 16 pixels, 'A' gets 1024 in the upper half and 65 in the lower, so sizes that round to
    // the same 64th share an entry.
    const uint64_t key = (static_cast<uint64_t>(toF26Dot6(pixelSize)) << 32) | codePoint;
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    float adv = 0;
    if (useSize(pixelSize)) {
        FT_UInt index = FT_Get_Char_Index(impl_->face, codePoint);
        // Uses the same load flags as rasterize(), so the advance belongs to the outline that gets
        // drawn, not to an embedded bitmap.
        if (FT_Load_Glyph(impl_->face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
            adv = static_cast<float>(impl_->face->glyph->advance.x) / 64.f;
    }
    advances_.emplace(key, adv);
    return adv;
}

float FontFace::kerning(char32_t left, char32_t right, float pixelSize) {
    if (!FT_HAS_KERNING(impl_->face) || !useSize(pixelSize)) return 0;
    FT_Vector k{0, 0};
    FT_UInt l = FT_Get_Char_Index(impl_->face, left);
    FT_UInt r = FT_Get_Char_Index(impl_->face, right);
    // Glyph 0 is the missing-glyph box, for which a kerning pair has no meaning.
    if (l == 0 || r == 0) return 0;
    if (FT_Get_Kerning(impl_->face, l, r, FT_KERNING_DEFAULT, &k) != 0) return 0;
    return static_cast<float>(k.x) / 64.f;
}

// Draws at the size already active, so renderGlyph() must have called useSize(). True with out
// left empty means there is nothing to draw, as for a space; false means FreeType failed.
bool FontFace::rasterize(char32_t codePoint, float outline, GlyphCoverage& out) {
    FT_Face face = impl_->face;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    // No outline to draw: nothing to show, and the same next time.
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    FT_Glyph glyph = nullptr;
    // Makes a separate copy of the slot's glyph, which each path below must release with
    // FT_Done_Glyph.
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return false;
    if (outline > 0) {
        if (!impl_->stroker && FT_Stroker_New(library(), &impl_->stroker) != 0) impl_->stroker = nullptr;
        if (!impl_->stroker) {
            FT_Done_Glyph(glyph);
            return false;
        }
        // The radius is in 64ths too: 1.5 pixels is passed as 96.
        FT_Stroker_Set(impl_->stroker, toF26Dot6(outline), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // Both borders: the band around every contour, holes included.
        if (FT_Glyph_Stroke(&glyph, impl_->stroker, 1) != 0) {
            FT_Done_Glyph(glyph);
            return false;
        }
    }
    // The final 1 replaces the outline glyph with the bitmap one and frees the former. On failure
    // glyph still holds the outline, so it is released here.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bg->bitmap;
    // Rendered outlines come top row first (positive pitch).
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0 && bm.pitch > 0) {
        out.width = static_cast<int>(bm.width);
        out.height = static_cast<int>(bm.rows);
        out.left = bg->left;
        out.top = bg->top;
        out.pixels.resize(static_cast<size_t>(out.width) * out.height);
        // Copied row by row because FreeType's rows may be padded: with width 10 and pitch 12, row
        // 2 is read from byte 24 and written to byte 20.
        for (int row = 0; row < out.height; ++row) {
            const unsigned char* src = bm.buffer + static_cast<size_t>(row) * bm.pitch;
            std::memcpy(out.pixels.data() + static_cast<size_t>(row) * out.width, src, out.width);
        }
    }
    FT_Done_Glyph(glyph);
    return true;
}

size_t FontFace::GlyphKeyHash::operator()(const GlyphKey& k) const {
    size_t h = std::hash<long>()(k.size);
    // Multiplying between the steps makes the order count, so swapping size and outline gives
    // another hash.
    h = h * 1000003u ^ std::hash<long>()(k.outline);
    return h * 1000003u ^ std::hash<char32_t>()(k.codePoint);
}

const GlyphCoverage& FontFace::renderGlyph(char32_t codePoint, float pixelSize, float outline) {
    static const GlyphCoverage kNone;
    if (!useSize(pixelSize)) return kNone;
    // Built from the rounded size, so 16 and 16.001 pixels share one entry. Every outline of 0 or
    // less maps to -1, which a positive radius cannot produce.
    const GlyphKey key{static_cast<long>(impl_->activeSize), outline > 0 ? static_cast<long>(toF26Dot6(outline)) : -1,
                       codePoint};
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    GlyphCoverage coverage;
    // FreeType's failures (memory) are not kept: the next call tries again.
    if (!rasterize(codePoint, outline, coverage)) return kNone;
    // Clears before inserting, so the returned reference is to a live entry. The limit holds 1024
    // glyphs of 64 by 64; a single glyph above it is still stored, alone.
    if (glyphBytes_ + coverage.pixels.size() > kGlyphCacheBytes) {
        glyphs_.clear();
        glyphBytes_ = 0;
    }
    glyphBytes_ += coverage.pixels.size();
    // The map keeps references valid when it grows, so only the clearing above ends them.
    return glyphs_.emplace(key, std::move(coverage)).first->second;
}

}  // namespace engine
