#pragma once
// The studio's brand page of apps, from the apps host, shown in the web view; it returns to the main menu. It departs from the screen convention: a key listener only, no freeze flag, no opening or
// closing steps; it leaves through finish(). Main thread only.

#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/web/WebView.h"

class SceneMore : public engine::Layer {
public:
    // A new scene holding a new screen layer (untagged).
    static engine::ScenePtr scene();
    bool init() override;

    void onKeyPressed(engine::KeyCode key);
    // The back key leaves (exit).
    void onKeyReleased(engine::KeyCode key);

    // The close marker leaves; a link of a finished page goes to the system browser and the screen
    // starts over; anything before the page finished loads in place behind the loader.
    bool onWebViewShouldStartLoading(engine::WebView* view, const std::string& url);
    void onWebViewDidFinishLoading(engine::WebView* view, const std::string& url);
    void onWebViewDidFailLoading(engine::WebView* view, const std::string& url);

    // Leaves once: "sfx/touch", the web view removed, finish.
    void exit();
    void finish();

    engine::Sprite* loader = nullptr;
    // nullptr once removed.
    engine::WebView* webView = nullptr;
    bool exitStarted = false;
    std::string pageUrl;
    // 1 once a page finished loading.
    int pageLoaded = 0;
};
