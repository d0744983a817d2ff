#include "screens/SceneInfo.h"

#include "screens/SceneKhususOrangTua.h"
#include "screens/ScreenSteps.h"
#include "shell/ServerSettings.h"
#include "screens/WebPageSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"

engine::ScenePtr SceneInfo::scene() { return screen::sceneOf<SceneInfo>(engine::Node::kInvalidTag); }

bool SceneInfo::init() {
    if (!engine::Layer::init()) return false;
    webpage::buildBrowsingPage(*this, AnalyticsEvent::SCENE_INFO, [] {
        return server::appsHost() + "/info?package=" + webpage::encoded(GlobalVar::jniGetPackageName()) +
               "&version=" + webpage::encoded(GlobalVar::jniGetVersion()) +
               "&lang=" + webpage::encoded(GlobalVar::getLanguageCode(-1)) + "&platform=android";
    });
    return true;
}

void SceneInfo::onKeyPressed(engine::KeyCode) {}

void SceneInfo::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back) exit();
}

bool SceneInfo::onWebViewShouldStartLoading(engine::WebView*, const std::string& url) {
    return webpage::shouldStartBrowsing(*this, url);
}

void SceneInfo::onWebViewDidFinishLoading(engine::WebView*, const std::string&) { webpage::finishedBrowsing(*this); }

void SceneInfo::onWebViewDidFailLoading(engine::WebView*, const std::string&) { webpage::failedBrowsing(*this); }

void SceneInfo::exit() { webpage::exitOnce(*this); }

void SceneInfo::finish() { screen::leave(this, SceneKhususOrangTua::scene(), 0.25f, false); }
