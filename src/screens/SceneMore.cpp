#include "screens/SceneMore.h"

#include "promotion/ZolebAds.h"
#include "screens/SceneMenu.h"
#include "screens/ScreenSteps.h"
#include "shell/ServerSettings.h"
#include "screens/WebPageSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"

engine::ScenePtr SceneMore::scene() { return screen::sceneOf<SceneMore>(engine::Node::kInvalidTag); }

bool SceneMore::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(AnalyticsEvent::SCENE_MORE);
    ZolebAds::hideBanner();
    screen::listen(this, nullptr, [this](engine::KeyCode k) { onKeyReleased(k); });
    exitStarted = false;
    pageLoaded = 0;
    const engine::Size V = engine::Director::instance().getVisibleSize();
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), V.width, V.height));
    pageUrl = server::appsHost() + "/brand/gelvari?lang=" + webpage::encoded(GlobalVar::getLanguageCode(-1));
    const engine::Vec2 centre(V.width / 2, V.height / 2);
    loader = webpage::addLoader(this, engine::Color3B{255, 102, 0}, centre);
    webView = webpage::addWebView(this, centre, V, pageUrl);
    return true;
}

void SceneMore::onKeyPressed(engine::KeyCode) {}

void SceneMore::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back) exit();
}

bool SceneMore::onWebViewShouldStartLoading(engine::WebView*, const std::string& url) {
    return webpage::shouldStartBrowsing(*this, url);
}

void SceneMore::onWebViewDidFinishLoading(engine::WebView*, const std::string&) {
    webpage::showLoading(loader, webView, false);
    pageLoaded = 1;
}

void SceneMore::onWebViewDidFailLoading(engine::WebView*, const std::string&) {
    webpage::showLoading(loader, webView, true);
    webpage::showConnectionFailed();
}

void SceneMore::exit() { webpage::exitOnce(*this); }

void SceneMore::finish() { screen::leave(this, SceneMenu::scene(), 0.25f, false); }
