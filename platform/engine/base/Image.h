#pragma once
// A decoded picture in CPU memory: 8-bit RGBA rows, top row first, as the file stores them.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    // Decodes PNG, JPEG and the other formats stb_image reads. False (and the image left empty) when
    // the bytes are not a picture; error() then says why.
    bool initWithMemory(const uint8_t* data, size_t size);
    // Straight (not premultiplied) RGBA bytes, width * height * 4 of them.
    bool initWithRawRGBA(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t> takePixels() { return std::move(pixels_); }
    const std::string& error() const { return error_; }

    // Multiplies colour by alpha in place, the form textures keep.
    void premultiplyAlpha();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string error_;
};

}  // namespace engine
