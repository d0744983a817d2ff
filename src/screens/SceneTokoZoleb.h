#pragma once
// The studio's store page for this app, from the store host, in the web view under a header, with a
// close and a reload button. Links on the studio's web domain load in place; any other goes to the
// system browser and the page stays. The back key goes back a page, or closes without history.
// It departs from the screen convention: a key listener only, no freeze flag, no opening or closing
// steps; it leaves through finish(). Main thread only.

#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/web/WebView.h"

class SceneTokoZoleb : public engine::Layer {
public:
    // A new scene holding a new screen layer (untagged).
    static engine::ScenePtr scene();
    bool init() override;

    void onKeyPressed(engine::KeyCode key);
    void onKeyReleased(engine::KeyCode key);

    bool onWebViewShouldStartLoading(engine::WebView* view, const std::string& url);
    void onWebViewDidFinishLoading(engine::WebView* view, const std::string& url);
    void onWebViewDidFailLoading(engine::WebView* view, const std::string& url);

    // Only while the menu is enabled: disables it and leaves.
    void buttonCloseCb(engine::MenuItem* sender);
    // Leaves as finish does (it does not load the page again).
    void buttonReloadCb(engine::MenuItem* sender);
    // Back to the parents' area when ZolebGUI::PREV_SCENE is set (0.25 s fade), else the menu (0.15 s).
    void finish();

    engine::Menu* menu = nullptr;
    engine::MenuItemSprite* buttonClose = nullptr;
    engine::MenuItemSprite* buttonReload = nullptr;
    engine::Sprite* loader = nullptr;
    std::string pageUrl;
    // nullptr once removed.
    engine::WebView* webView = nullptr;

private:
    // "sfx/touch", the web view removed, finish: once, whichever button or key asks first.
    void leave();
    bool leaving_ = false;
};
