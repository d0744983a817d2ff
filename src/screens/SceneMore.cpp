#include "screens/SceneMore.h"

#include "screens/SceneMenu.h"
#include "screens/ScreenSteps.h"
#include "shell/ServerSettings.h"
#include "screens/WebPageSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"

engine::ScenePtr SceneMore::scene() { return screen::sceneOf<SceneMore>(engine::Node::kInvalidTag); }

bool SceneMore::init() {
    if (!engine::Layer::init()) return false;
    webpage::buildBrowsingPage(*this, AnalyticsEvent::SCENE_MORE, [] {
        return server::appsHost() + "/brand/gelvari?lang=" + webpage::encoded(GlobalVar::getLanguageCode(-1));
    });
    return true;
}

void SceneMore::onKeyPressed(engine::KeyCode) {}

void SceneMore::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back) exit();
}

bool SceneMore::onWebViewShouldStartLoading(engine::WebView*, const std::string& url) {
    return webpage::shouldStartBrowsing(*this, url);
}

void SceneMore::onWebViewDidFinishLoading(engine::WebView*, const std::string&) { webpage::finishedBrowsing(*this); }

void SceneMore::onWebViewDidFailLoading(engine::WebView*, const std::string&) { webpage::failedBrowsing(*this); }

void SceneMore::exit() { webpage::exitOnce(*this); }

void SceneMore::finish() { screen::leave(this, SceneMenu::scene(), 0.25f, false); }
