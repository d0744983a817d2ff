#pragma once
// What the three web-page screens (information, more apps, store) share: the spinning loader, the web
// view with the screen's handlers, the link rules every page obeys, the failure message, and the
// information and brand pages' whole navigation rule (SceneInfo and SceneMore differ only in their
// page and where they leave for). Main thread only.

#include <string>

#include "engine/base/Types.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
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

// --- the information and brand pages (S has loader, webView, pageUrl, exitStarted, pageLoaded,
// onKeyReleased, exit()) ---

// Their building: the screen view, no banner, the key listener, then a white page under the orange
// loader and a web view over the visible area, loading address() (built after the rest, as it asks
// the host for what it carries).
template <class S, class Address>
void buildBrowsingPage(S& s, const std::string& screenName, Address address) {
    ZolebAnalytics::logScreen(screenName);
    ZolebAds::hideBanner();
    S* self = &s;
    screen::listen(self, nullptr, [self](engine::KeyCode k) { self->onKeyReleased(k); });
    s.exitStarted = false;
    s.pageLoaded = 0;
    const engine::Size V = engine::Director::instance().getVisibleSize();
    s.addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), V.width, V.height));
    s.pageUrl = address();
    const engine::Vec2 centre(V.width / 2, V.height / 2);
    s.loader = addLoader(self, engine::Color3B{255, 102, 0}, centre);
    s.webView = addWebView(self, centre, V, s.pageUrl);
}

template <class S>
void finishedBrowsing(S& s) {
    showLoading(s.loader, s.webView, false);
    s.pageLoaded = 1;
}

template <class S>
void failedBrowsing(S& s) {
    showLoading(s.loader, s.webView, true);
    showConnectionFailed();
}

template <class S>
bool shouldStartBrowsing(S& s, const std::string& address) {
    if (address.find(kCloseMarker) != std::string::npos) {
        s.exit();
        return false;
    }
    if (isRefused(address)) return false;
    if (s.pageLoaded == 1) {
        // A link of the finished page goes to the browser and the screen starts over; the view is
        // about to go, so it need not fetch the page too.
        GlobalVar::jniShowUrl(address.c_str());
        s.pageLoaded = 0;
        engine::Director::instance().replaceScene(S::scene());
        return false;
    }
    showLoading(s.loader, s.webView, true);
    return true;
}

template <class S>
void exitOnce(S& s) {
    if (s.exitStarted) return;
    s.exitStarted = true;
    playEffect("sfx/touch", false, false);
    if (s.webView) s.webView->removeFromParent();
    s.webView = nullptr;
    s.finish();
}

}  // namespace webpage
