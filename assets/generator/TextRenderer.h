#pragma once
// Label text through FreeType. Not thread-safe: one FT_Library/FT_Face per instance, so each worker
// thread owns its own renderer.
#include <string>

#include "Image.h"

namespace assets {

class TextRenderer {
public:
    explicit TextRenderer(const std::string& fontPath);  // throws when the font cannot be opened
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws UTF-8 text centred on (cx, cy), at the largest pixel size <= maxPixelSize whose box fits
    // maxWidth x maxHeight. Returns false (draws nothing) when even a 6 px size does not fit.
    bool drawCentred(Image& image, const std::string& text, float cx, float cy, int maxWidth, int maxHeight,
                     int maxPixelSize, Colour colour);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace assets
