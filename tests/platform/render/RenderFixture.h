/*
 * start() brings up the context, view, renderer and an empty scene in that order; a test then
 * fills the scene, and draw() renders it and returns the pixels. start() must have succeeded
 * before draw(), which dereferences the renderer and the scene.
 */
#pragma once
// What the drawing tests share: a headless frame under a design resolution, drawn and read back, and
// pixel checks on it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Image.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine::rendertest {

inline constexpr Color4B kBlack{0, 0, 0, 255};
inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};

// Each channel, alpha included, may differ by up to the tolerance: with 2, a red of 253 passes for
// 255 and 252 does not.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 2) {
    auto off = [&](uint8_t a, uint8_t e) { return std::abs(int(a) - int(e)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a)
               << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
               << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

// x from the left, y from the bottom, in pixels of the frame.
inline Color4B pixel(const Image& image, int x, int y) {
    // Rows are stored from the top, so y is flipped: in a frame 100 high, y = 0 reads row 99. x
    // and y must lie inside the image.
    size_t row = static_cast<size_t>(image.height() - 1 - y);
    size_t i = (row * static_cast<size_t>(image.width()) + static_cast<size_t>(x)) * 4;
    const auto& p = image.pixels();
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

class HeadlessFrameTest : public ::testing::Test {
protected:
    bool start(int frameWidth, int frameHeight, float designWidth, float designHeight,
               ResolutionPolicy policy = ResolutionPolicy::ShowAll) {
        context_ = HeadlessContext::create(frameWidth, frameHeight);
        if (!context_) return false;
        auto view = GLView::create("render test", {float(frameWidth), float(frameHeight)});
        view->setDesignResolutionSize(designWidth, designHeight, policy);
        Director::instance().setOpenGLView(view);
        // The renderer is created only once a context exists. If it is not valid, start() returns
        // before making a scene, so the test must not go on to draw.
        renderer_ = std::make_unique<Renderer>();
        if (!renderer_->valid()) return false;
        renderer_->setTarget(context_->framebuffer(), frameWidth, frameHeight);
        scene_ = Scene::create();
        return true;
    }
    Image draw() {
        renderer_->renderFrame(*scene_);
        return renderer_->readPixels();
    }

    // Destroyed in reverse: the renderer goes while its context is still current.
    std::unique_ptr<HeadlessContext> context_;
    std::unique_ptr<Renderer> renderer_;
    ScenePtr scene_;
};

}  // namespace engine::rendertest

// GTEST_SKIP returns from the function it stands in, so use this directly in a test body; inside a
// helper, only the helper would return.
#define START_OR_SKIP(...) \
    if (!start(__VA_ARGS__)) GTEST_SKIP() << "no headless EGL / GL ES 2 context here"
