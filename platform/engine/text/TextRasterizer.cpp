/*
 * Turns placed lines into an RGBA bitmap in two passes. The first gathers glyph coverage into one
 * byte per pixel, in a fill map and, for outlined text, a second map of the widened glyphs. The
 * second pass mixes the two colours by those coverages. Because colour comes last, overlapping
 * glyphs merge as coverage and are not blended twice.
 */
#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Coverage of overlapping glyphs is merged by maximum so touching letters do not darken their seam.
void blit(std::vector<uint8_t>& target, int width, int height, const GlyphCoverage& g, int originX, int baseline) {
    // The glyph's top counts upwards from the baseline while rows run down, hence the subtraction:
    // a baseline at row 20 and a top of 12 start the glyph at row 8.
    const int x0 = originX + g.left;
    const int y0 = baseline - g.top;
    for (int row = 0; row < g.height; ++row) {
        const int y = y0 + row;
        if (y < 0 || y >= height) continue;
        for (int col = 0; col < g.width; ++col) {
            const int x = x0 + col;
            if (x < 0 || x >= width) continue;
            uint8_t& dst = target[static_cast<size_t>(y) * width + x];
            dst = std::max(dst, g.pixels[static_cast<size_t>(row) * g.width + col]);
        }
    }
}

}  // namespace

TextBitmap rasterizeText(FontFace& face, const TextLayout& layout, const std::vector<LinePlacement>& placement,
                         const Rect& region, const TextColors& colors) {
    TextBitmap out;
    // Part of a pixel still needs a whole one, but float noise must not add a column: 10.0004
    // gives 10, while 10.3 gives 11.
    out.width = std::max(0, static_cast<int>(std::ceil(region.size.width - 1e-3f)));
    out.height = std::max(0, static_cast<int>(std::ceil(region.size.height - 1e-3f)));
    if (out.width == 0 || out.height == 0) return out;
    const size_t count = static_cast<size_t>(out.width) * out.height;
    std::vector<uint8_t> fill(count, 0);
    std::vector<uint8_t> stroke;
    const bool outlined = layout.outline > 0;
    if (outlined) stroke.assign(count, 0);

    for (size_t i = 0; i < layout.lines.size() && i < placement.size(); ++i) {
        const int baseline = static_cast<int>(std::lround(placement[i].baseline - region.origin.y));
        for (const PlacedGlyph& pg : layout.lines[i].glyphs) {
            // Glyph bitmaps are copied pixel for pixel, so the pen is rounded to a whole pixel.
            // Fill and outline share this x and baseline, which keeps them in register.
            const int x = static_cast<int>(std::lround(placement[i].x + pg.x - region.origin.x));
            blit(fill, out.width, out.height, face.renderGlyph(pg.codePoint, layout.fontSize, 0), x, baseline);
            if (outlined)
                blit(stroke, out.width, out.height, face.renderGlyph(pg.codePoint, layout.fontSize, layout.outline), x,
                     baseline);
        }
    }

    out.rgba.assign(count * 4, 0);
    const float textA = colors.text.a / 255.f;
    const float lineA = colors.outline.a / 255.f;
    // The colour of one pixel from its coverage: text over outline ("over" on straight colours).
    auto shade = [&](uint8_t textCover, uint8_t lineCover, uint8_t* px) {
        const float fa = textCover / 255.f * textA;
        const float oa = outlined ? lineCover / 255.f * lineA : 0.f;
        const float a = fa + oa * (1 - fa);
        // Leaves the pixel as it was and keeps the division by a below from meeting zero.
        if (a <= 0) return;
        // The weights add up to a, and dividing by it gives straight colour. White text at half
        // coverage over a full black outline has fa 0.5, oa 1 and a 1, so each channel becomes
        // 127.5, rounded to 128.
        auto channel = [&](uint8_t t, uint8_t o) {
            return static_cast<uint8_t>(std::lround((t * fa + o * oa * (1 - fa)) / a));
        };
        px[0] = channel(colors.text.r, colors.outline.r);
        px[1] = channel(colors.text.g, colors.outline.g);
        px[2] = channel(colors.text.b, colors.outline.b);
        px[3] = static_cast<uint8_t>(std::lround(a * 255));
    };
    // A pixel depends on its two coverages alone: worked out once per fill value without an outline,
    // and reused along runs of the same pair with one (the insides of glyphs and their bands).
    std::array<std::array<uint8_t, 4>, 256> plain{};
    if (!outlined)
        for (int v = 1; v < 256; ++v) shade(static_cast<uint8_t>(v), 0, plain[static_cast<size_t>(v)].data());
    // No coverage equals -1, so the first covered pixel is sure to be shaded.
    int lastFill = -1, lastLine = -1;
    std::array<uint8_t, 4> last{};
    for (size_t p = 0; p < count; ++p) {
        const uint8_t f = fill[p], o = outlined ? stroke[p] : 0;
        if (f == 0 && o == 0) continue;
        uint8_t* px = &out.rgba[p * 4];
        if (!outlined) {
            std::memcpy(px, plain[f].data(), 4);
            continue;
        }
        if (f != lastFill || o != lastLine) {
            // shade writes nothing at zero alpha; without this reset the colour of the previous
            // pair would be copied instead.
            last = {};
            shade(f, o, last.data());
            lastFill = f;
            lastLine = o;
        }
        std::memcpy(px, last.data(), 4);
    }
    return out;
}

}  // namespace engine
