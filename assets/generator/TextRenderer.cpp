/*
 * Fits a line of text into a box and blends it into an image, one glyph bitmap at a time. The text
 * is decoded to code points once, then measured at falling pixel sizes until it fits, and drawn
 * with the face still set to that size. Measuring and drawing walk the glyphs with the same
 * kerning and advance steps, so a change to one must be made in the other or the text drifts off
 * centre.
 */
#include "TextRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace assets {

namespace {
// Bytes that cannot start a sequence, and sequences cut off by the end of the string, are skipped
// one byte at a time, so the result may be empty.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte, 0x1F for one extra byte. D8 A7 gives
        // 0x18, shifted to 0x600, plus 0x27, so U+0627.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}
}  // namespace

// Owns the FreeType handles and keeps their types out of the header.
struct TextRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // Width of the pen run and the line box (ascender - descender), in pixels, at the current size.
    void measure(const std::vector<char32_t>& text, int& width, int& height) {
        long pen = 0;
        FT_UInt prev = 0;
        for (char32_t cp : text) {
            FT_UInt glyph = FT_Get_Char_Index(face, cp);
            // Glyph index 0 is the font's missing-glyph shape, so pairs containing it get no
            // kerning.
            if (prev && glyph && FT_HAS_KERNING(face)) {
                FT_Vector k;
                FT_Get_Kerning(face, prev, glyph, FT_KERNING_DEFAULT, &k);
                pen += k.x;
            }
            if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
            prev = glyph;
        }
        // FreeType counts in 1/64 pixel; adding 63 rounds up, so a pen of 641 gives 11 pixels and
        // the box is not understated.
        width = static_cast<int>((pen + 63) / 64);
        height = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender + 63) / 64);
    }
};

TextRenderer::TextRenderer(const std::string& fontPath) : impl_(new Impl) {
    if (FT_Init_FreeType(&impl_->library) != 0 || FT_New_Face(impl_->library, fontPath.c_str(), 0, &impl_->face) != 0) {
        // The destructor does not run when a constructor throws, so the handles are released here.
        if (impl_->library) FT_Done_FreeType(impl_->library);
        delete impl_;
        throw std::runtime_error("cannot open font " + fontPath);
    }
}

TextRenderer::~TextRenderer() {
    // The face belongs to the library and goes first.
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->library);
    delete impl_;
}

bool TextRenderer::drawCentred(Image& image, const std::string& utf8, float cx, float cy, int maxWidth, int maxHeight,
                               int maxPixelSize, Colour colour) {
    std::vector<char32_t> text = decodeUtf8(utf8);
    if (text.empty()) return false;
    FT_Face face = impl_->face;
    int size = maxPixelSize, width = 0, height = 0;
    // The metrics read below are those of the size at which this loop stops. A maxPixelSize under
    // 6 skips the loop and returns false.
    for (; size >= 6; --size) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        impl_->measure(text, width, height);
        if (width <= maxWidth && height <= maxHeight) break;
    }
    if (size < 6) return false;

    // Baseline so the ascender/descender box is centred on cy.
    long ascender = face->size->metrics.ascender, descender = face->size->metrics.descender;
    long penX = static_cast<long>((cx - width / 2.0f) * 64.0f);
    // The image's y grows downwards and the descender is negative. With ascender 20 px, descender
    // -5 px and cy 50, the baseline is 57.5, so the box runs from 37.5 to 62.5.
    long baseline = static_cast<long>(cy * 64.0f + (ascender + descender) / 2.0);
    FT_UInt prev = 0;
    for (char32_t cp : text) {
        FT_UInt glyph = FT_Get_Char_Index(face, cp);
        if (prev && glyph && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, prev, glyph, FT_KERNING_DEFAULT, &k);
            penX += k.x;
        }
        prev = glyph;
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        int ox = static_cast<int>(penX / 64) + slot->bitmap_left;
        int oy = static_cast<int>(baseline / 64) - slot->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                unsigned char v = bm.buffer[row * bm.pitch + col];
                // The bitmap holds coverage from 0 to 255, used as the blend weight; empty pixels
                // are skipped.
                if (v) image.blend(ox + static_cast<int>(col), oy + static_cast<int>(row), colour, v / 255.0f);
            }
        penX += slot->advance.x;
    }
    return true;
}

}  // namespace assets
