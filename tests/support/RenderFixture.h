#pragma once
// What the drawing tests share: a headless frame under a design resolution, drawn and read back; the
// pixel checks come from Pictures.h.

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Image.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/Pictures.h"

namespace engine::rendertest {

using testutil::kBlack;
using testutil::kBlue;
using testutil::kGreen;
using testutil::kRed;
using testutil::near;
using testutil::pixel;

class HeadlessFrameTest : public ::testing::Test {
protected:
    bool start(int frameWidth, int frameHeight, float designWidth, float designHeight,
               ResolutionPolicy policy = ResolutionPolicy::ShowAll) {
        context_ = HeadlessContext::create(frameWidth, frameHeight);
        if (!context_) return false;
        auto view = GLView::create("render test", {float(frameWidth), float(frameHeight)});
        view->setDesignResolutionSize(designWidth, designHeight, policy);
        Director::instance().setOpenGLView(view);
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

#define START_OR_SKIP(...) \
    if (!start(__VA_ARGS__)) GTEST_SKIP() << "no headless EGL / GL ES 2 context here"
