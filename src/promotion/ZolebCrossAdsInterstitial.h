#pragma once
// The cross-promotion interstitial: a full-window scene pushed over the running one, showing the exit
// ad's picture with a pulsing install button and a close button. Install opens the ad's click address
// and closes; close, or the back key as soon as it is pressed, pops the scene and then runs the close
// callback. The back key's matching release is swallowed, so the screen below never also acts on it.
// Main thread only.

#include <functional>
#include <memory>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

class ZolebCrossAdsInterstitial : public engine::Scene {
public:
    using CloseCallback = std::function<void(engine::Node* runningScene)>;

    // What runs after the interstitial closes, or instead of it when it cannot show; the last one given.
    static CloseCallback _closeAdsCallback;

    // The exit ad's picture is cached.
    static bool isLoaded();
    // Keeps the callback; when the picture is cached builds an interstitial (one view report) and
    // pushes it over the scene that runs once no transition plays (so a screen may call this while it
    // is being built); otherwise runs the callback at once with the running scene.
    static void showInterstitial(CloseCallback callback);
    // A new interstitial; null when building fails.
    static std::shared_ptr<ZolebCrossAdsInterstitial> scene();

    bool init() override;

    void ButtonInstallCallback(engine::MenuItem* sender);
    // Pops the interstitial and runs the close callback; a second activation while it closes does
    // nothing.
    void ButtonCloseCallback(engine::MenuItem* sender);
    void onKeyPressed(engine::KeyCode key);
    void onKeyReleased(engine::KeyCode key);

    // Owned by the scene graph.
    engine::MenuItemSprite* buttonInstall = nullptr;
    engine::MenuItemSprite* buttonClose = nullptr;

private:
    // Pushes this scene once the running scene is no transition and a frame has passed since the call.
    void pushWhenSettled();

    bool closing_ = false;
    // The scene this one was pushed over, where the back key's release is swallowed after the pop.
    std::weak_ptr<engine::Node> below_;
    // The swallower of that release while it waits; it removes itself.
    std::weak_ptr<engine::Node> releaseGuard_;
};
