#pragma once
// A picture ready for drawing. Pixels are decoded on the CPU when the texture is made, so its size is
// known without a GL context; the renderer uploads them lazily on first draw.
//
// A texture read from a file gives up its CPU copy once the renderer has uploaded it: GL's copy is the
// one drawn, and keeping both would double the memory of every sheet. Whatever asks for its pixels
// again (a new context, a read-back) has them decoded again from the file. Pixels made up in memory
// (labels, generated pictures) have no file to come back from and are kept.
//
// Pixels are kept as RGBA8 with PREMULTIPLIED alpha (colour already multiplied by alpha), top row
// first. The renderer therefore blends textures with BlendFunc::kAlphaPremultiplied (ONE,
// ONE_MINUS_SRC_ALPHA) and multiplies a node's colour by its opacity before tinting.
//
// Ownership: held by std::shared_ptr (the cache and every sprite or frame that shows it).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Image.h"
#include "engine/base/Types.h"

namespace engine {

// GL blend factors, by their GL enum values so the renderer passes them straight on.
struct BlendFunc {
    uint32_t src = 1;        // GL_ONE
    uint32_t dst = 0x0303;   // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;

    static const BlendFunc kAlphaPremultiplied;     // textures, this engine's default
    static const BlendFunc kAlphaNonPremultiplied;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA: plain colours
    static const BlendFunc kAdditive;               // SRC_ALPHA, ONE
    static const BlendFunc kDisable;                // ONE, ZERO
};
inline constexpr BlendFunc BlendFunc::kAlphaPremultiplied{1, 0x0303};
inline constexpr BlendFunc BlendFunc::kAlphaNonPremultiplied{0x0302, 0x0303};
inline constexpr BlendFunc BlendFunc::kAdditive{0x0302, 1};
inline constexpr BlendFunc BlendFunc::kDisable{1, 0};

class Texture2D;
using Texture2DPtr = std::shared_ptr<Texture2D>;

class Texture2D {
public:
    // key: the full path it was read from (the cache's key), or empty for made-up pixels.
    // Takes the image's pixels (straight alpha) and premultiplies them. nullptr for an empty image.
    static Texture2DPtr createWithImage(Image&& image, const std::string& key = "");
    // Straight-alpha RGBA, width * height * 4 bytes; nullptr when the sizes do not match.
    static Texture2DPtr createWithRGBA(int width, int height, std::vector<uint8_t> rgba, const std::string& key = "");

    Texture2D() = default;
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // One design unit per pixel.
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::string& getPath() const { return path_; }
    bool hasPremultipliedAlpha() const { return true; }
    // Premultiplied RGBA8, top row first, getPixelsWide() * getPixelsHigh() * 4 bytes. Released pixels
    // are decoded again from the file first (main thread); empty when the file no longer gives them.
    const std::vector<uint8_t>& getPixels() const;
    // Premultiplied RGBA of one pixel; (0, 0) is the top-left. Transparent outside the picture.
    Color4B pixelAt(int x, int y) const;
    // Drops the CPU copy of a texture read from a file (the size stays); keeps made-up pixels. True when
    // it dropped them or had none. Main thread, like getPixels().
    bool releasePixels();
    // Whether the CPU copy is in memory now.
    bool hasPixels() const { return !pixels_.empty(); }
    // Replaces the picture (labels redraw their text this way); straight alpha in, marks for upload.
    bool updateWithRGBA(int width, int height, std::vector<uint8_t> rgba);

    // Linear filtering (the default) or nearest; a change is applied at the next upload.
    void setAntiAliasTexParameters() { setAntiAlias(true); }
    void setAliasTexParameters() { setAntiAlias(false); }
    bool isAntiAlias() const { return antiAlias_; }

    // --- GL side, owned by the renderer (main thread) ---
    // 0 until uploaded.
    uint32_t getGLName() const { return glName_; }
    void setGLName(uint32_t name) { glName_ = name; }
    // True when the pixels or parameters changed since the last upload (and before the first one).
    bool needsUpload() const { return pixelsDirty_ || parametersDirty_; }
    // True when the pixels themselves must go up again, not only the filtering.
    bool needsPixelUpload() const { return pixelsDirty_; }
    void markUploaded() { pixelsDirty_ = parametersDirty_ = false; }
    // Called with the GL name of every texture destroyed after upload, so the renderer can delete it
    // (or ignore it once its context is gone). Main thread.
    static void setGLReleaseHook(std::function<void(uint32_t)> hook);

private:
    void setAntiAlias(bool on);
    bool assign(int width, int height, std::vector<uint8_t> rgba);
    void readPixelsAgain() const;

    int width_ = 0;
    int height_ = 0;
    // Empty while released; filled again on demand, hence mutable.
    mutable std::vector<uint8_t> pixels_;
    std::string path_;
    // The pixels are the file's: true from a file until updateWithRGBA draws others.
    bool fileHoldsPixels_ = false;
    bool antiAlias_ = true;
    uint32_t glName_ = 0;
    bool pixelsDirty_ = true;
    bool parametersDirty_ = true;
};

}  // namespace engine
