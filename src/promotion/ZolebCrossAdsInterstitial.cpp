#include "promotion/ZolebCrossAdsInterstitial.h"

#include <climits>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Sprite.h"
#include "promotion/ZolebCrossAds.h"
#include "promotion/ZolebCrossAdsDialog.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebRes.h"

ZolebCrossAdsInterstitial::CloseCallback ZolebCrossAdsInterstitial::_closeAdsCallback;

namespace {

constexpr const char* kPushKey = "push interstitial";

engine::Director& director() { return engine::Director::instance(); }

// Swallows the next release of the back key in the scene it is added to, then removes itself. A new
// press of the back key first means that release was lost: it lets the press through and goes.
class BackReleaseGuard : public engine::Node {
public:
    bool init() override {
        if (!engine::Node::init()) return false;
        auto keys = engine::EventListenerKeyboard::create();
        engine::EventListenerKeyboard* listener = keys.get();  // alive while it dispatches
        keys->onKeyPressed = [this, listener](engine::KeyCode key) {
            listener->setSwallowKeys(false);
            if (key == engine::KeyCode::Back) removeFromParent();  // this may be gone now
        };
        keys->onKeyReleased = [this, listener](engine::KeyCode key) {
            listener->setSwallowKeys(key == engine::KeyCode::Back);
            if (key == engine::KeyCode::Back) removeFromParent();
        };
        director().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }
};

}  // namespace

bool ZolebCrossAdsInterstitial::isLoaded() { return ZolebCrossAdsDialog::isExitAdsLoaded(); }

void ZolebCrossAdsInterstitial::showInterstitial(CloseCallback callback) {
    _closeAdsCallback = std::move(callback);
    if (isLoaded()) {
        if (auto interstitial = scene()) interstitial->pushWhenSettled();
        return;
    }
    if (_closeAdsCallback) _closeAdsCallback(director().getRunningScene());
}

void ZolebCrossAdsInterstitial::pushWhenSettled() {
    // A screen calls this while it is built, before its own scene is asked to replace the running one:
    // pushed at once it would be replaced with the old scene, and over a transition it would stop the
    // transition from ending.
    auto self = std::static_pointer_cast<ZolebCrossAdsInterstitial>(shared_from_this());
    const double calledAt = director().scheduler().now();
    director().scheduler().schedule(
        [self, calledAt](float) {
            engine::Scheduler& scheduler = director().scheduler();
            engine::Scene* running = director().getRunningScene();
            if (scheduler.now() <= calledAt || dynamic_cast<engine::TransitionScene*>(running)) return;
            if (running) self->below_ = running->shared_from_this();
            director().pushScene(self);
            scheduler.unschedule(kPushKey, self.get());  // drops this callback and its hold on self
        },
        this, 0, false, kPushKey);
}

std::shared_ptr<ZolebCrossAdsInterstitial> ZolebCrossAdsInterstitial::scene() {
    return engine::makeNode<ZolebCrossAdsInterstitial>();
}

bool ZolebCrossAdsInterstitial::init() {
    if (!engine::Scene::init()) return false;
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode key) { onKeyPressed(key); };
    keys->onKeyReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    director().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    const engine::Size win = GlobalVar::winSize;
    auto install = ZolebRes::createButton(
        "internal/ExitDialog/ButtonInstall.png", [this](engine::MenuItem* sender) { ButtonInstallCallback(sender); },
        ZolebRes::ANCHOR_CENTER, true);
    install->setScale(1.225f);
    install->setPosition(win.width / 2, 55);
    install->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 1.38425f, 1.06575f), engine::ScaleTo::create(0.5f, 1.225f, 1.274f))));
    buttonInstall = install.get();

    auto close = ZolebRes::createButton(
        "internal/ButtonClose.png", [this](engine::MenuItem* sender) { ButtonCloseCallback(sender); },
        ZolebRes::ANCHOR_CENTER, true);
    close->setPosition(win.width - 60, win.height - 40);
    close->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(1.f, 1.f), engine::ScaleTo::create(1.f, 0.8f))));
    buttonClose = close.get();

    auto picture = ZolebCrossAds::getSprite(ZolebCrossAdsDialog::exitAdsName());
    picture->setPosition(win.width / 2, win.height / 2);
    const engine::Size size = picture->getContentSize();
    const engine::GLView* view = director().getOpenGLView();
    const bool exactFit = view && view->getResolutionPolicy() == engine::ResolutionPolicy::ExactFit;
    if (size.width > 0 && size.height > 0)
        picture->setScale(GlobalVar::jniIsTablet() || exactFit ? win.width / size.width : win.height / size.height);
    addChild(picture);

    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(install);
    menu->addChild(close);
    addChild(menu);
    return true;
}

void ZolebCrossAdsInterstitial::ButtonInstallCallback(engine::MenuItem* sender) {
    if (closing_) return;
    ZolebCrossAds::open(ZolebCrossAdsDialog::exitAdsName());
    ButtonCloseCallback(sender);
}

void ZolebCrossAdsInterstitial::ButtonCloseCallback(engine::MenuItem* /*sender*/) {
    if (closing_) return;
    closing_ = true;
    director().popScene();
    if (_closeAdsCallback) _closeAdsCallback(director().getRunningScene());
}

void ZolebCrossAdsInterstitial::onKeyPressed(engine::KeyCode key) {
    if (key != engine::KeyCode::Back || closing_) return;
    if (auto below = below_.lock()) {
        auto guard = engine::makeNode<BackReleaseGuard>();
        releaseGuard_ = guard;
        // In front of every listener of the scene below.
        below->addChild(guard, INT_MAX);
    }
    ButtonCloseCallback(buttonClose);
}

void ZolebCrossAdsInterstitial::onKeyReleased(engine::KeyCode key) {
    // The release came before the pop took effect: nothing is left to swallow below.
    if (key != engine::KeyCode::Back || !closing_) return;
    if (auto guard = releaseGuard_.lock()) guard->removeFromParent();
}
