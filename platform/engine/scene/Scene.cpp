/*
 * Sizes a scene to the window and runs timed transitions between two scenes. On entering, a
 * transition disables event dispatch, enters the incoming scene and schedules a tick that adds up
 * time, passes progress() to onProgress() and finally reports to the director. If it is cut short,
 * onExit() and cleanup() shut down the scenes it still holds. Drawing switches from the outgoing
 * to the incoming scene at half time, and TransitionFade covers that switch with a coloured
 * overlay.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"

namespace engine {

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

bool TransitionScene::initWithDuration(float seconds, ScenePtr incoming) {
    if (!Scene::init() || !incoming) return false;
    duration_ = std::max(0.f, seconds);
    in_ = std::move(incoming);
    return true;
}

float TransitionScene::progress() const {
    // A zero duration counts as complete, which also avoids dividing by zero.
    if (duration_ <= 0) return 1.f;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::instance().eventDispatcher().setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    // The incoming scene starts its actions and schedules as the transition begins.
    in_->onEnter();
    onProgress(0.f);
    schedule(
        [this](float dt) {
            elapsed_ += dt;
            onProgress(progress());
            if (!finished_ && elapsed_ + 1e-6 >= duration_) {
                // Set before the call, so the director is told only once even if the tick runs
                // again.
                finished_ = true;
                Director::instance().finishTransition(this);
            }
        },
        "transition");
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::instance().eventDispatcher().setEnabled(true);
    // Cut short by another scene change: neither scene may keep running off screen. A finished
    // transition has handed both over to the director already.
    if (out_ && out_->isRunning()) out_->onExit();
    if (in_ && in_->isRunning()) {
        // The outgoing scene got this call in onEnter(); the incoming one has not, so it gets it
        // here before onExit().
        in_->onExitTransitionDidStart();
        in_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Only when cut short: a finished transition no longer holds the scenes, the director does.
    if (out_ && !outgoingStaysOnStack_) out_->cleanup();
    if (in_) in_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    if (progress() < 0.5f) {
        if (out_) out_->visit(renderer, parentTransform, parentOpacity);
    } else {
        in_->visit(renderer, parentTransform, parentOpacity);
    }
}

std::shared_ptr<TransitionFade> TransitionFade::create(float seconds, ScenePtr incoming, Color3B color) {
    return makeNode<TransitionFade>(seconds, std::move(incoming), color);
}

bool TransitionFade::init(float seconds, ScenePtr incoming, Color3B color) {
    if (!initWithDuration(seconds, std::move(incoming))) return false;
    overlay_ = LayerColor::create(Color4B(color, 0));
    return overlay_ != nullptr;
}

void TransitionFade::onProgress(float t) {
    // Rises to 1 at half time and falls back: t = 0.25 gives 0.5, stored as opacity 128. The peak
    // of 255 falls where visit() swaps the scenes.
    float alpha = t < 0.5f ? t * 2.f : (1.f - t) * 2.f;
    overlay_->setOpacity(static_cast<uint8_t>(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f));
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    TransitionScene::visit(renderer, parentTransform, parentOpacity);
    overlay_->visit(renderer, parentTransform, parentOpacity);
}

}  // namespace engine
