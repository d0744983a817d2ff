#pragma once
// Draws laid-out text into a CPU bitmap: glyph coverage from FreeType, then RGBA in the text colour,
// over an outline in its own colour when the layout has one.

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/text/FontFace.h"
#include "engine/text/TextLayout.h"

namespace engine {

// RGBA8 with straight (not premultiplied) alpha, top row first, width * height * 4 bytes.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct TextColors {
    Color4B text{255, 255, 255, 255};
    Color4B outline{0, 0, 0, 255};
};

// region: the part of the box (box coordinates, pixels) the bitmap shows; pixels outside it are cut.
TextBitmap rasterizeText(FontFace& face, const TextLayout& layout, const std::vector<LinePlacement>& placement,
                         const Rect& region, const TextColors& colors);

}  // namespace engine
