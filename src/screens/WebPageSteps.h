#pragma once
// What the three web-page screens (information, more apps, store) share: the spinning loader, the web
// view with the screen's handlers, the link rules every page obeys, the failure message, and the
// information and brand pages' whole screen (SceneInfo and SceneMore differ only in their page and
// where they leave for). Main thread only.

#include <string>

#include "engine/base/Types.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/web/WebView.h"
#include "promotion/ZolebAds.h"
#include "screens/ScreenSteps.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"

namespace webpage {

// The close marker: a link whose address contains it closes the information or brand page.
inline constexpr const char* kCloseMarker = "plavio:exit";

// Adds "internal/Loader.png" tinted colour at position, scale 0.75, local z 10, turning by +30
// degrees every 0.075 s forever.
engine::Sprite* addLoader(engine::Node* layer, engine::Color3B colour, engine::Vec2 position);

// Adds a hidden web view at local z 0 that loads url, with the three handlers of screen S.
template <class S>
engine::WebView* addWebView(S* screen, engine::Vec2 position, engine::Size size, const std::string& url) {
    auto view = engine::WebView::create();
    view->setPosition(position);
    view->setContentSize(size);
    view->setScalesPageToFit(true);
    view->setVisible(false);
    view->setOnShouldStartLoading([screen](engine::WebView* v, const std::string& a) {
        return screen->onWebViewShouldStartLoading(v, a);
    });
    view->setOnDidFinishLoading([screen](engine::WebView* v, const std::string& a) { screen->onWebViewDidFinishLoading(v, a); });
    view->setOnDidFailLoading([screen](engine::WebView* v, const std::string& a) { screen->onWebViewDidFailLoading(v, a); });
    screen->addChild(view, 0);
    view->loadURL(url);
    return view.get();
}

// Links of these schemes are never loaded nor handed on: javascript:, file:, data:, content:, intent:.
bool isRefused(const std::string& address);
// The store page's own links: http or https on the studio's web domain or a sub-domain of it.
bool isStudioPage(const std::string& address);
// Percent-encoding of a query value (unreserved characters stay).
std::string encoded(const std::string& value);

// The system message box of a page that could not be loaded.
void showConnectionFailed();

// Loading: the loader shows and the view hides, or the other way round.
void showLoading(engine::Sprite* loader, engine::WebView* view, bool loading);

// --- the information and brand pages ---

// The information and brand pages, alike but for their page and where they leave for. S derives from
// BrowsingPage<S> and gives screenName() (its analytics name), address() (its page, asked for while
// building, after the rest, as it asks the host for what it carries) and finish() (the way out).
// A key listener only, no freeze flag, no opening or closing steps.
template <class S>
class BrowsingPage : public engine::Layer {
public:
    // A new scene holding a new screen layer (untagged).
    static engine::ScenePtr scene() { return screen::sceneOf<S>(engine::Node::kInvalidTag); }

    // The screen view, no banner, the key listener, then a white page under the orange loader and a
    // web view over the visible area, loading the page.
    bool init() override {
        if (!engine::Layer::init()) return false;
        ZolebAnalytics::logScreen(S::screenName());
        ZolebAds::hideBanner();
        screen::listen(this, nullptr, [this](engine::KeyCode k) { onKeyReleased(k); });
        exitStarted = false;
        pageLoaded = 0;
        const engine::Size V = engine::Director::instance().getVisibleSize();
        addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), V.width, V.height));
        pageUrl = S::address();
        const engine::Vec2 centre(V.width / 2, V.height / 2);
        loader = addLoader(this, engine::Color3B{255, 102, 0}, centre);
        webView = addWebView(this, centre, V, pageUrl);
        return true;
    }

    void onKeyPressed(engine::KeyCode) {}
    // The back key leaves (exit).
    void onKeyReleased(engine::KeyCode key) {
        if (key == engine::KeyCode::Back) exit();
    }

    // The close marker leaves; a link of a finished page goes to the system browser and the screen
    // starts over; anything before the page finished loads in place behind the loader.
    bool onWebViewShouldStartLoading(engine::WebView*, const std::string& address) {
        if (address.find(kCloseMarker) != std::string::npos) {
            exit();
            return false;
        }
        if (isRefused(address)) return false;
        if (pageLoaded == 1) {
            // A link of the finished page goes to the browser and the screen starts over; the view is
            // about to go, so it need not fetch the page too.
            GlobalVar::jniShowUrl(address.c_str());
            pageLoaded = 0;
            engine::Director::instance().replaceScene(scene());
            return false;
        }
        showLoading(loader, webView, true);
        return true;
    }
    void onWebViewDidFinishLoading(engine::WebView*, const std::string&) {
        showLoading(loader, webView, false);
        pageLoaded = 1;
    }
    void onWebViewDidFailLoading(engine::WebView*, const std::string&) {
        showLoading(loader, webView, true);
        showConnectionFailed();
    }

    // Leaves once: "sfx/touch", the web view removed, finish.
    void exit() {
        if (exitStarted) return;
        exitStarted = true;
        playEffect("sfx/touch", false, false);
        if (webView) webView->removeFromParent();
        webView = nullptr;
        static_cast<S*>(this)->finish();
    }

    engine::Sprite* loader = nullptr;
    // nullptr once removed.
    engine::WebView* webView = nullptr;
    bool exitStarted = false;
    std::string pageUrl;
    // 1 once a page finished loading.
    int pageLoaded = 0;
};

}  // namespace webpage
