#pragma once
// Line breaking and measuring of a text in one font at one size, without any drawing.
//
// Units are pixels of the font size, which labels take one per design unit. Box coordinates, used to
// place lines, have their origin at the top-left of the label's box with y growing downwards (the
// order of bitmap rows); the label turns them into node space.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/text/FontFace.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextLayoutParams {
    float fontSize = 12;      // pixels
    float maxLineWidth = 0;   // wrap width, outline included; 0 or less: break only at "\n"
    float lineSpacing = 0;    // pixels added between two lines (may be negative)
    float outline = 0;        // pixels the outline adds on every side of the text
};

struct PlacedGlyph {
    char32_t codePoint = 0;
    float x = 0;  // pen position from the start of the line, kerning included
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;  // trailing spaces of a wrapped line dropped
    float width = 0;                  // from the start to the end of the last non-space advance
};

struct TextLayout {
    std::vector<TextLine> lines;  // empty for an empty text; "\n" alone gives two empty lines
    float width = 0;              // widest line plus the outline on both sides
    float height = 0;             // lines, spacing between them and the outline above and below
    float fontSize = 0;
    float lineSpacing = 0;
    float outline = 0;
    FontLineMetrics metrics;
    bool brokeWord = false;       // a word longer than the wrap width was split
    bool tooWide = false;         // a line is wider than the wrap width (one glyph that cannot fit)
};

TextLayout layoutText(FontFace& face, const std::u32string& text, const TextLayoutParams& params);

// Where each line starts (pen x) and where its baseline lies, in box coordinates, for a text aligned
// inside a box of the given size.
struct LinePlacement {
    float x = 0;
    float baseline = 0;
};
std::vector<LinePlacement> placeLines(const TextLayout& layout, Size box, TextHAlignment h, TextVAlignment v);

// The rectangle (box coordinates) the placed lines cover, outline included.
Rect textExtent(const TextLayout& layout, const std::vector<LinePlacement>& placement);

}  // namespace engine
