#pragma once
// A GL ES 2 context without a window: EGL on Mesa's surfaceless platform, drawing into a framebuffer
// object (RGBA8 colour texture, stencil-8 renderbuffer: the renderer clips with the stencil and never
// tests depth, so a depth buffer would only take memory). Used by --headless, the render tests and the
// benchmarks. Main thread only; the context is current from create() until destruction.

#include <cstdint>
#include <memory>

namespace engine {

class HeadlessContext {
public:
    // nullptr (and a log line saying why) when EGL, the context or the framebuffer cannot be made.
    static std::unique_ptr<HeadlessContext> create(int widthPixels, int heightPixels);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    uint32_t framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // New buffers of the given size; the old picture is lost.
    bool resize(int widthPixels, int heightPixels);
    bool makeCurrent();

private:
    HeadlessContext() = default;
    bool createBuffers();
    void destroyBuffers();

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    uint32_t framebuffer_ = 0;
    uint32_t colorTexture_ = 0;
    uint32_t stencil_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
