/*
 * Holds the pixel work: colours, compositing, trimming, shrinking, PNG input and output, and
 * distance functions for simple shapes. A shape is drawn by giving fillShape a distance function;
 * it turns the distance at a pixel centre into coverage and hands that to blend. drawOver goes
 * through blend too, so both share its clipping and alpha arithmetic, while blit, trimmed and
 * scaled work on the bytes directly.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <stb_image.h>
#include <stb_image_write.h>

namespace assets {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Colour parseColour(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) throw std::runtime_error("bad colour \"" + text + "\"");
    if (text[0] != '#') throw std::runtime_error("bad colour \"" + text + "\"");
    // Alpha starts at 255 and is overwritten when a fourth pair is present. "#3e2723" gives 62,
    // 39, 35 and keeps 255.
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 1, k = 0; i + 1 < text.size(); i += 2, ++k) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) throw std::runtime_error("bad colour \"" + text + "\"");
        v[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return {v[0], v[1], v[2], v[3]};
}

Colour shade(Colour c, float factor) {
    auto f = [factor](uint8_t x) {
        // Up to 1 the channel is scaled towards 0, above 1 it moves towards 255: 200 becomes 120
        // at 0.6 and 214 at 1.25. A factor of 2 reaches white.
        float y = factor <= 1.0f ? x * factor : x + (255.0f - x) * (factor - 1.0f);
        return static_cast<uint8_t>(std::clamp(std::lround(y), 0L, 255L));
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

float luminance(Colour c) {
    return (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b) / 255.0f;
}

Image::Image(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

void Image::blend(int x, int y, Colour c, float coverage) {
    // Pixels outside the image are dropped here, so callers may pass shapes and images that hang
    // over the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
    uint8_t* p = at(x, y);
    float sa = (c.a / 255.0f) * std::min(coverage, 1.0f);
    float da = p[3] / 255.0f;
    float oa = sa + da * (1.0f - sa);
    if (oa <= 0.0f) return;
    // Stored colours are not multiplied by alpha, so the weighted sum has to be divided by the
    // resulting alpha. Half coverage of opaque red on an empty pixel keeps red at 255 and stores
    // alpha 128.
    auto mix = [&](uint8_t s, uint8_t d) {
        float v = (s * sa + d * da * (1.0f - sa)) / oa;
        return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<uint8_t>(std::clamp(std::lround(oa * 255.0f), 0L, 255L));
}

void Image::fillShape(const std::function<float(float, float)>& sdf, Colour c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float d = sdf(x + 0.5f, y + 0.5f);
            // A distance of -0.5 or less is full coverage, 0 is half, 0.5 or more is none. This
            // relies on distances in pixels; another unit would change the width of the soft edge.
            blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

void Image::blit(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height_; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < src.width_; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            std::copy_n(src.at(sx, sy), 4, at(dx, dy));
        }
    }
}

void Image::drawOver(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height_; ++sy)
        for (int sx = 0; sx < src.width_; ++sx) {
            const uint8_t* s = src.at(sx, sy);
            blend(x + sx, y + sy, {s[0], s[1], s[2], s[3]}, 1.0f);
        }
}

Image Image::trimmed() const {
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (at(x, y)[3] > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // x1 still has its start value when no visible pixel was found.
    if (x1 < 0) return {};
    Image out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y) std::copy_n(at(x0, y), out.width_ * 4, out.at(0, y - y0));
    return out;
}

// An output pixel averages the source rectangle it covers, with partly covered source pixels
// weighted by their overlap. Going from 5 columns to 2, output 0 spans 0 to 2.5 and takes columns
// 0 and 1 in full and half of column 2. Both new sizes must be positive, as they are divisors.
Image Image::scaled(int newWidth, int newHeight) const {
    Image out(newWidth, newHeight);
    double fx = static_cast<double>(width_) / newWidth, fy = static_cast<double>(height_) / newHeight;
    for (int oy = 0; oy < newHeight; ++oy) {
        double sy0 = oy * fy, sy1 = (oy + 1) * fy;
        for (int ox = 0; ox < newWidth; ++ox) {
            double sx0 = ox * fx, sx1 = (ox + 1) * fx;
            double acc[4] = {0, 0, 0, 0}, area = 0;
            for (int sy = static_cast<int>(sy0); sy < std::min(static_cast<int>(std::ceil(sy1)), height_); ++sy) {
                double wy = std::min<double>(sy + 1, sy1) - std::max<double>(sy, sy0);
                for (int sx = static_cast<int>(sx0); sx < std::min(static_cast<int>(std::ceil(sx1)), width_); ++sx) {
                    double w = wy * (std::min<double>(sx + 1, sx1) - std::max<double>(sx, sx0));
                    if (w <= 0) continue;
                    const uint8_t* p = at(sx, sy);
                    double a = p[3] / 255.0;
                    acc[0] += p[0] * a * w;
                    acc[1] += p[1] * a * w;
                    acc[2] += p[2] * a * w;
                    acc[3] += a * w;
                    area += w;
                }
            }
            uint8_t* q = out.at(ox, oy);
            // Colour was summed times alpha, so that transparent pixels do not tint the result,
            // and is divided by the summed alpha; alpha itself is divided by the area. With no
            // alpha at all the pixel stays transparent black.
            if (acc[3] > 0) {
                for (int k = 0; k < 3; ++k)
                    q[k] = static_cast<uint8_t>(std::clamp(std::lround(acc[k] / acc[3]), 0L, 255L));
                q[3] = static_cast<uint8_t>(std::clamp(std::lround(acc[3] / area * 255.0), 0L, 255L));
            }
        }
    }
    return out;
}

void Image::savePng(const std::string& path) const {
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4))
        throw std::runtime_error("cannot write " + path);
}

Image Image::loadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb_image deliver RGBA whatever the file holds, which is what
    // the copy below counts on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) throw std::runtime_error("cannot read " + path);
    Image img(w, h);
    std::copy_n(data, img.pixels_.size(), img.pixels_.data());
    stbi_image_free(data);
    return img;
}

float sdRoundedBox(float px, float py, float cx, float cy, float halfW, float halfH, float radius) {
    // The radius cannot exceed the smaller half size. With half sizes 10 and radius 4, the centre
    // gives -6 - 4 = -10 and the middle of a side gives 4 - 4 = 0. A negative half size gives a
    // positive distance everywhere.
    radius = std::min({radius, halfW, halfH});
    float qx = std::fabs(px - cx) - (halfW - radius);
    float qy = std::fabs(py - cy) - (halfH - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sdCircle(float px, float py, float cx, float cy, float radius) {
    return std::hypot(px - cx, py - cy) - radius;
}

float sdEllipse(float px, float py, float cx, float cy, float rx, float ry) {
    // Scaled-circle distance: exact on the axes, good enough for soft placeholder edges.
    float nx = (px - cx) / rx, ny = (py - cy) / ry;
    // k is below 1 inside, 1 on the outline and above 1 outside, so the sign is right even where
    // the length is approximate. Both radii must be nonzero.
    float k = std::sqrt(nx * nx + ny * ny);
    return (k - 1.0f) * std::min(rx, ry);
}

float sdSegment(float px, float py, float ax, float ay, float bx, float by, float thickness) {
    float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    float len2 = vx * vx + vy * vy;
    // Clamping t gives round ends. For a line from (0, 0) to (10, 0) with thickness 4, the point
    // (13, 0) has t = 1.3 cut to 1 and lies 3 - 2 = 1 outside. Equal end points give a disc.
    float t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(wx - vx * t, wy - vy * t) - thickness * 0.5f;
}

}  // namespace assets
