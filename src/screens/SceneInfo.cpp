#include "screens/SceneInfo.h"

#include "promotion/ZolebAds.h"
#include "screens/SceneKhususOrangTua.h"
#include "screens/ScreenSteps.h"
#include "shell/ServerSettings.h"
#include "screens/WebPageSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"

engine::ScenePtr SceneInfo::scene() { return screen::sceneOf<SceneInfo>(engine::Node::kInvalidTag); }

bool SceneInfo::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(AnalyticsEvent::SCENE_INFO);
    ZolebAds::hideBanner();
    screen::listen(this, nullptr, [this](engine::KeyCode k) { onKeyReleased(k); });
    exitStarted = false;
    pageLoaded = 0;
    const engine::Size V = engine::Director::instance().getVisibleSize();
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), V.width, V.height));
    pageUrl = server::appsHost() + "/info?package=" + webpage::encoded(GlobalVar::jniGetPackageName()) +
              "&version=" + webpage::encoded(GlobalVar::jniGetVersion()) +
              "&lang=" + webpage::encoded(GlobalVar::getLanguageCode(-1)) + "&platform=android";
    const engine::Vec2 centre(V.width / 2, V.height / 2);
    loader = webpage::addLoader(this, engine::Color3B{255, 102, 0}, centre);
    webView = webpage::addWebView(this, centre, V, pageUrl);
    return true;
}

void SceneInfo::onKeyPressed(engine::KeyCode) {}

void SceneInfo::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back) exit();
}

bool SceneInfo::onWebViewShouldStartLoading(engine::WebView*, const std::string& url) {
    return webpage::shouldStartBrowsing(*this, url);
}

void SceneInfo::onWebViewDidFinishLoading(engine::WebView*, const std::string&) {
    webpage::showLoading(loader, webView, false);
    pageLoaded = 1;
}

void SceneInfo::onWebViewDidFailLoading(engine::WebView*, const std::string&) {
    webpage::showLoading(loader, webView, true);
    webpage::showConnectionFailed();
}

void SceneInfo::exit() { webpage::exitOnce(*this); }

void SceneInfo::finish() { screen::leave(this, SceneKhususOrangTua::scene(), 0.25f, false); }
