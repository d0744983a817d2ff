#include "screens/DialogExitAds.h"

#include "engine/actions/Actions.h"
#include "promotion/ZolebCrossAds.h"
#include "promotion/ZolebCrossAdsDialog.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebRes.h"

namespace {
// Seconds of every node's fade-in and move.
constexpr float kFade = 0.25f;

}  // namespace

engine::ScenePtr DialogExitAds::scene() { return screen::sceneOf<DialogExitAds>(); }

bool DialogExitAds::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(AnalyticsEvent::DIALOG_EXIT_ADS);
    screen::listenAsDialog(this, [this](engine::KeyCode key) { onKeyReleased(key); });
    isFrozen = false;
    closeTarget = CLOSE_DIALOG;

    const float rx = GlobalVar::relativeSize.width;
    panelDialog = screen::addHidden(this, ZolebRes::createSprite("PanelDialog.png", false), {rx + 512, 384}, 1.3f);
    const char* titleName =
        GlobalVar::getLanguage() != 0 ? "DialogExitAds/EN_TitleExitAds.png" : "DialogExitAds/TitleExitAds.png";
    title = screen::addHidden(this, ZolebRes::createSprite(titleName, false), {rx + 506, 697}, 1.f);

    auto buttons = engine::Menu::create();
    buttons->setPosition(0, 0);
    menu = buttons.get();
    auto button = [this](const char* name, void (DialogExitAds::*handler)(engine::MenuItem*), bool direct) {
        return ZolebRes::createButton(
            name, [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); }, ZolebRes::ANCHOR_CENTER,
            direct);
    };
    buttonInstall = screen::addHidden(menu, button("internal/ExitDialog/ButtonInstall.png", &DialogExitAds::ButtonUnduhCallback, true),
                                {rx + 836, 146}, 1.f);
    buttonExit = screen::addHidden(menu, button("internal/ExitDialog/ButtonExit.png", &DialogExitAds::ButtonExitCallback, true),
                             {rx + 196, 146}, 1.f);
    buttonClose = screen::addHidden(menu, button("ButtonClose.png", &DialogExitAds::ButtonCloseCallback, false),
                              {rx + 1068, 805}, 1.f);
    addChild(buttons);

    // The badge overhangs the install button's top-right corner by 10 to the right and 5 upwards.
    auto badge = ZolebRes::createSprite("internal/AddColor.png", true);
    badge->setScale(0.8f);
    const engine::Size b = buttonInstall->getBoundingBox().size;
    const engine::Size s = badge->getBoundingBox().size;
    GlobalVar::addChildNodeToButton(badge.get(), buttonInstall, false, b.width / 2 - s.width / 2 + 10,
                                    b.height / 2 - s.height / 2 + 5);
    buttonInstall->setCascadeColorEnabled(true);
    buttonInstall->setCascadeOpacityEnabled(true);

    const std::string name = ZolebCrossAdsDialog::exitAdsName();
    buttonInstall->setName(name);

    auto ad = ZolebCrossAdsDialog::createExitAdButton(
        name, [this](engine::MenuItem* sender) { ButtonUnduhCallback(sender); });
    const float k = ZolebCrossAdsDialog::fitFactor(ad->getContentSize());
    buttonAd = screen::addHidden(menu, ad, {rx + 512, 385}, k / 3.5f + k);
    buttonAd->setCascadeOpacityEnabled(true);
    screen::fadeInWith(buttonAd, 0.22f, kFade, screen::popTo(k - 0.05f));

    playOpening();
    return true;
}

void DialogExitAds::playOpening() {
    screen::beginOpening(*this);
    screen::slideIn(buttonClose, 0.22f, {-200, -200}, kFade);
    screen::slideIn(buttonExit, 0.25f, {200, 0}, kFade);
    screen::slideIn(buttonInstall, 0.23f, {-200, 0}, kFade);
    screen::fadeInWith(panelDialog, 0.15f, kFade, screen::popTo(1.2f));
    screen::fadeInWith(title, 0.19f, kFade,
                       engine::EaseBounceOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0, -100))));
}

void DialogExitAds::afterOpening() { isFrozen = false; }

void DialogExitAds::ButtonUnduhCallback(engine::MenuItem* sender) {
    if (isFrozen || !sender) return;
    playEffect("sfx/touch", false, false);
    const std::string name = sender->getName();
    ZolebCrossAds::open(name);
    ZolebAnalytics::addParameter(AnalyticsParam::APP_PACKAGE, name);
    ZolebAnalytics::logEvent(AnalyticsEvent::CLICKED_EXIT_AD);
}

void DialogExitAds::ButtonExitCallback(engine::MenuItem* /*sender*/) { screen::press(*this, LEAVE_APP); }

void DialogExitAds::ButtonCloseCallback(engine::MenuItem* /*sender*/) { screen::press(*this, CLOSE_DIALOG); }

void DialogExitAds::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back && !isFrozen) ButtonCloseCallback(buttonClose);
}

void DialogExitAds::playClosing() { screen::beginClosing(*this, nullptr, 0); }

void DialogExitAds::afterClosing() { screen::closeDialogOrLeaveApp(this, closeTarget == LEAVE_APP); }
