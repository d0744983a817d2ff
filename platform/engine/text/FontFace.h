#pragma once
// A font file opened with FreeType, asked for metrics and glyph coverage at any pixel size.
//
// Units: sizes and metrics are pixels, and labels draw one pixel per design unit, so they are design
// units too. Main thread only: a face keeps one active size and a glyph slot, neither guarded.
// Ownership: faces are shared (std::shared_ptr) and cached by full path for the life of the process.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct FontLineMetrics {
    float ascender = 0;    // baseline to the top of the line, positive
    float descender = 0;   // baseline to the bottom of the line, negative
    float lineHeight = 0;  // baseline to baseline
};

// 8-bit coverage of one glyph; left/top place its top-left corner relative to the pen on the baseline
// (top is upwards, so a glyph row r sits at baseline - top + r).
struct GlyphCoverage {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> pixels;  // width * height, row 0 at the top
};

class FontFace {
public:
    // nullptr when the file is missing or is not a font FreeType reads. The path is taken as given.
    static std::shared_ptr<FontFace> load(const std::string& fullPath);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    FontLineMetrics lineMetrics(float pixelSize);
    // Pen advance in pixels; a code point the font lacks uses the font's missing-glyph box.
    float advance(char32_t codePoint, float pixelSize);
    // Added between two glyphs; 0 when the font has no kerning table.
    float kerning(char32_t left, char32_t right, float pixelSize);
    bool hasGlyph(char32_t codePoint) const;
    // outline > 0: the coverage of a stroke of that radius (pixels) around the glyph's contours,
    // which together with the filled glyph makes the outlined shape. Kept per code point, size and
    // outline, so a label made again of letters shown before costs no FreeType work; the reference
    // holds until the next call (the cache may be emptied then).
    const GlyphCoverage& renderGlyph(char32_t codePoint, float pixelSize, float outline);

    // Most coverage bytes one face keeps; past it the cache starts again from empty.
    static constexpr size_t kGlyphCacheBytes = 4u << 20;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl, std::string path);
    bool useSize(float pixelSize);
    bool rasterize(char32_t codePoint, float outline, GlyphCoverage& out);

    struct GlyphKey {
        long size;     // 26.6, as given to FreeType
        long outline;  // 26.6 stroke radius, -1 for the filled glyph
        char32_t codePoint;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& k) const;
    };

    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::unordered_map<uint64_t, float> advances_;  // key: 26.6 size << 32 | code point
    std::unordered_map<GlyphKey, GlyphCoverage, GlyphKeyHash> glyphs_;
    size_t glyphBytes_ = 0;
};

}  // namespace engine
