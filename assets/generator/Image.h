#pragma once
// RGBA8 image buffer (straight, not premultiplied alpha; rows top to bottom) and the few raster
// operations the placeholders need. Shapes are drawn from signed distances so edges are anti-aliased
// the same way on every run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assets {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// "#rrggbb" or "#rrggbbaa"; throws std::runtime_error on anything else.
Colour parseColour(const std::string& text);
// factor < 1 darkens, > 1 lightens (towards white); alpha kept.
Colour shade(Colour c, float factor);
// Relative luminance in 0..1, for choosing dark or light label text.
float luminance(Colour c);

class Image {
public:
    Image() = default;
    Image(int width, int height, Colour fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint8_t* at(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }

    // Composites colour over the pixel with the given coverage (0..1).
    void blend(int x, int y, Colour c, float coverage);
    // Fills wherever sdf(px, py) < 0, sampled at pixel centres, with a one-pixel soft edge.
    void fillShape(const std::function<float(float, float)>& sdf, Colour c);
    // Copies src with its top-left corner at (x, y), replacing pixels (no blending).
    void blit(const Image& src, int x, int y);
    // Composites src over this image with its top-left corner at (x, y).
    void drawOver(const Image& src, int x, int y);

    // Smallest sub-image holding every pixel with alpha > 0; empty image when none.
    Image trimmed() const;
    // Area-average scaling (alpha-weighted), used only for shrinking.
    Image scaled(int newWidth, int newHeight) const;

    void savePng(const std::string& path) const;  // throws on failure
    static Image loadPng(const std::string& path);  // throws on failure

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Signed distances (negative inside), in pixels.
float sdRoundedBox(float px, float py, float cx, float cy, float halfW, float halfH, float radius);
float sdCircle(float px, float py, float cx, float cy, float radius);
float sdEllipse(float px, float py, float cx, float cy, float rx, float ry);  // approximate
float sdSegment(float px, float py, float ax, float ay, float bx, float by, float thickness);

}  // namespace assets
