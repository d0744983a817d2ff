/*
 * Builds a GL ES 2 context that needs no window and gives it one framebuffer to draw into.
 * create() goes from the EGL display through config and context to the buffers, and each failure
 * ends it with nullptr, after which the half-built object cleans up through the destructor.
 * createBuffers() and destroyBuffers() work as a pair on the three GL names and the stored size;
 * resize() runs them one after the other. The GL calls act on whichever context is current, so
 * makeCurrent() has to succeed before the buffers are touched.
 */
#include "engine/render/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr const char* kTag = "HeadlessContext";

// Looks for name as a whole word in a space-separated list; a null list, which eglQueryString
// returns on failure, counts as empty. A hit inside a longer word is passed over: searching
// "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image" rejects the first hit because '_' follows
// it, and the loop goes on to the second.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}
}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) return nullptr;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        ENGINE_LOGW(kTag, "EGL has no surfaceless platform; no headless drawing");
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        ENGINE_LOGW(kTag, "eglGetPlatformDisplayEXT missing; no headless drawing");
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        ENGINE_LOGW(kTag, "EGL does not start (error 0x%x)", eglGetError());
        return nullptr;
    }
    // From here on an early return runs the destructor. It skips the GL and EGL teardown while
    // context_ is still null, so the returns before the context exists are harmless.
    std::unique_ptr<HeadlessContext> self(new HeadlessContext());
    self->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        ENGINE_LOGW(kTag, "EGL has no GL ES");
        return nullptr;
    }
    // The surface type must be spelled out as 0: EGL's default asks for window support, which
    // configs of a surfaceless display need not offer.
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttrs, &config, 1, &count) || count < 1) {
        ENGINE_LOGW(kTag, "no EGL config for GL ES 2");
        return nullptr;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT) {
        ENGINE_LOGW(kTag, "no GL ES 2 context (error 0x%x)", eglGetError());
        return nullptr;
    }
    self->context_ = context;
    if (!self->makeCurrent()) return nullptr;
    // createBuffers() reads the size from these fields, so they are set before it runs.
    self->width_ = widthPixels;
    self->height_ = heightPixels;
    if (!self->createBuffers()) return nullptr;
    ENGINE_LOGD(kTag, "EGL %d.%d, %s, %d x %d", major, minor,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), widthPixels, heightPixels);
    return self;
}

HeadlessContext::~HeadlessContext() {
    auto display = static_cast<EGLDisplay>(display_);
    if (context_) {
        // GL deletes names in the current context, and another one may have become current since;
        // without this the buffers of that other context could be deleted.
        makeCurrent();
        destroyBuffers();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(context_));
    }
    // The display is not terminated: that would unload Mesa's driver, and what the driver keeps by
    // design would then show as leaks no one can name. A later create() gets the same display again.
}

bool HeadlessContext::makeCurrent() {
    // Needs EGL_KHR_surfaceless_context: the context draws only into framebuffer objects.
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_))) {
        ENGINE_LOGW(kTag, "cannot make the context current (error 0x%x)", eglGetError());
        return false;
    }
    return true;
}

bool HeadlessContext::resize(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) return false;
    // The same size keeps the buffers and the picture in them. With a new size framebuffer() may
    // return a different name, so callers must ask for it again.
    if (widthPixels == width_ && heightPixels == height_) return true;
    destroyBuffers();
    width_ = widthPixels;
    height_ = heightPixels;
    return createBuffers();
}

bool HeadlessContext::createBuffers() {
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has a single level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    // One byte a pixel instead of four for a depth-stencil buffer nothing tests depth against.
    glGenRenderbuffers(1, &stencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENGINE_LOGW(kTag, "framebuffer incomplete (0x%x)", status);
        return false;
    }
    // On success the framebuffer stays bound with a viewport covering all of it, ready for
    // drawing.
    glViewport(0, 0, width_, height_);
    return true;
}

void HeadlessContext::destroyBuffers() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (stencil_) glDeleteRenderbuffers(1, &stencil_);
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    // Zeroed names make a second call harmless and let createBuffers() start afresh.
    framebuffer_ = stencil_ = colorTexture_ = 0;
}

}  // namespace engine
