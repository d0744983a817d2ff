/*
 * Maps a frame in pixels onto a scene laid out in design units. Changing the frame size, design
 * size or policy recomputes window size, scales and viewport together, and point conversion reads
 * those cached results. The context attributes are one value shared by all views.
 */
#include "engine/director/GLView.h"

#include <algorithm>

namespace engine {

namespace {
GLContextAttrs gContextAttrs;
}

std::shared_ptr<GLView> GLView::create(const std::string& title, Size frameSizeInPixels) {
    auto view = std::make_shared<GLView>();
    view->title_ = title;
    view->frameSize_ = frameSizeInPixels;
    view->designSize_ = frameSizeInPixels;
    view->updateDesignResolution();
    return view;
}

void GLView::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = {width, height};
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // Returns before any result is written, so the previous scales stay and framePointToDesign
    // keeps non-zero divisors.
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0) return;
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            winSize_ = {frameSize_.width / sy, designSize_.height};
            break;
        case ResolutionPolicy::ShowAll:
            // A 1000x500 frame with a 400x400 design gives 2.5 and 1.25; taking 1.25 yields a
            // 500x500 viewport at x 250.
            sx = sy = std::min(sx, sy);
            winSize_ = designSize_;
            break;
        case ResolutionPolicy::ExactFit:
            winSize_ = designSize_;
            break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    float vw = winSize_.width * sx;
    float vh = winSize_.height * sy;
    viewPort_ = {(frameSize_.width - vw) * 0.5f, (frameSize_.height - vh) * 0.5f, vw, vh};
}

Vec2 GLView::framePointToDesign(Vec2 pixels) const {
    // Flips y because the viewport origin counts from the bottom; points in the bars land outside
    // the window size.
    float fromBottom = frameSize_.height - pixels.y;
    return {(pixels.x - viewPort_.origin.x) / scaleX_, (fromBottom - viewPort_.origin.y) / scaleY_};
}

void GLView::setGLContextAttrs(GLContextAttrs attrs) { gContextAttrs = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return gContextAttrs; }

}  // namespace engine
