/*
 * Shows a web page inside a scene and decides which links it may follow. init() builds the address
 * once and hands it to the web view last; from then on the page callbacks switch the loader on and
 * off, while links are sorted between the view and the system browser. Both buttons and the back
 * key can end in leave(), which drops the web view before finish() replaces the scene.
 */
#include "screens/SceneTokoZoleb.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "promotion/ZolebAds.h"
#include "screens/SceneKhususOrangTua.h"
#include "screens/SceneMenu.h"
#include "screens/ScreenSteps.h"
#include "shell/ServerSettings.h"
#include "screens/WebPageSteps.h"
#include "screens/ZolebGUI.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebRes.h"

engine::ScenePtr SceneTokoZoleb::scene() { return screen::sceneOf<SceneTokoZoleb>(engine::Node::kInvalidTag); }

bool SceneTokoZoleb::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(AnalyticsEvent::SCENE_TOKO_ZOLEB);
    ZolebAds::hideBanner();
    // With no touch handler the listener claims nothing, so touches go on to the menu and the
    // page.
    screen::listen(this, nullptr, [this](engine::KeyCode k) { onKeyReleased(k); });
    const engine::Size V = engine::Director::instance().getVisibleSize();
    const float rx = GlobalVar::relativeSize.width;
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), V.width, V.height));
    pageUrl = server::storeHost() + "/" + webpage::encoded(GlobalVar::jniGetPackageName()) + "/android";

    engine::SpritePtr header = ZolebRes::createSprite(
        GlobalVar::getLanguage() != 0 ? "internal/ZolebStore/EN_HeaderStore.png" : "internal/ZolebStore/HeaderStore.png",
        true);
    header->setPosition(rx + 512, 698);
    addChild(header, 4);
    loader = webpage::addLoader(this, engine::Color3B{121, 38, 0}, {rx + 512, 324});

    auto close = ZolebRes::createButton("internal/ButtonClose.png", [this](engine::MenuItem* s) { buttonCloseCb(s); },
                                        ZolebRes::ANCHOR_CENTER, true);
    close->setPosition(44, 726);
    auto reload = ZolebRes::createButton("internal/ButtonReload.png", [this](engine::MenuItem* s) { buttonReloadCb(s); },
                                         ZolebRes::ANCHOR_CENTER, true);
    reload->setPosition(2 * rx + 980, 726);
    // One pulse lasts two seconds: one second to full size, one second down to 0.8.
    for (auto& button : {close, reload})
        button->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(1.f, 1.f), engine::ScaleTo::create(1.f, 0.8f))));
    buttonClose = close.get();
    buttonReload = reload.get();
    auto items = engine::Menu::create({close, reload});
    items->setPosition(0, 0);
    menu = items.get();
    addChild(items, 5);

    // 321.5 is half of 643, so a view placed by its centre covers heights 0 to 643 and leaves the
    // strip above to the header at 698 and the buttons at 726.
    webView = webpage::addWebView(this, {rx + 512, 321.5f}, engine::Size(V.width, 643), pageUrl);
    return true;
}

void SceneTokoZoleb::onKeyPressed(engine::KeyCode) {}

void SceneTokoZoleb::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    if (webView && webView->canGoBack()) webView->goBack();
    else buttonCloseCb(nullptr);
}

bool SceneTokoZoleb::onWebViewShouldStartLoading(engine::WebView*, const std::string& url) {
    // Tested first, so a refused address reaches neither the view nor the system browser;
    // returning false cancels the load.
    if (webpage::isRefused(url)) return false;
    if (webpage::isStudioPage(url)) {
        webpage::showLoading(loader, webView, true);
        return true;
    }
    GlobalVar::jniShowUrl(url.c_str());
    return false;
}

void SceneTokoZoleb::onWebViewDidFinishLoading(engine::WebView*, const std::string&) {
    webpage::showLoading(loader, webView, false);
}

void SceneTokoZoleb::onWebViewDidFailLoading(engine::WebView*, const std::string&) {
    webpage::showLoading(loader, webView, true);
    webpage::showConnectionFailed();
}

void SceneTokoZoleb::buttonCloseCb(engine::MenuItem*) {
    if (!menu->isEnabled()) return;
    menu->setEnabled(false);
    leave();
}

void SceneTokoZoleb::buttonReloadCb(engine::MenuItem*) { leave(); }

void SceneTokoZoleb::leave() {
    // The reload button leaves the menu enabled, so this flag, not the menu, stops a second tap or
    // a back key during the fade from replacing the scene twice.
    if (leaving_) return;
    leaving_ = true;
    playEffect("sfx/touch", false, false);
    if (webView) webView->removeFromParent();
    webView = nullptr;
    finish();
}

void SceneTokoZoleb::finish() {
    // This form of screen::leave keeps the sound effects playing, so the touch sound started in
    // leave() is not cut by the change of scene.
    if (ZolebGUI::PREV_SCENE != 0) screen::leave(this, SceneKhususOrangTua::scene(), 0.25f);
    else screen::leave(this, SceneMenu::scene(), 0.15f);
}
