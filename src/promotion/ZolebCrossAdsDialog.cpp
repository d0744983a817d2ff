/*
 * Builds the exit-ad overlay on a layer and slides it away again. showExitAds names the overlay,
 * its menu and its close button, and hideExitAds finds them by those names, so the two must change
 * together. The picture comes from ZolebCrossAds under a name that depends on the language, and
 * building its button reports one view. The entrance and the exit share one slide time and one
 * distance, 768 units.
 */
#include "promotion/ZolebCrossAdsDialog.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "promotion/ZolebCrossAds.h"
#include "screens/SceneBye.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

// Cleared once an overlay is built. showExitAds does not read it, so testing it is up to the
// caller.
bool ZolebCrossAdsDialog::shouldShowExitAds = true;

namespace {

constexpr const char* kOverlayName = "ZOLEB_EXIT_ADS";
// The name an overlay gets while it slides out, so that a search for kOverlayName no longer finds
// it.
constexpr const char* kUsedName = "LAYER_USED";
constexpr int kBackdropTag = 5;
constexpr float kSlideSeconds = 0.35f;
constexpr float kPanelWidth = 595;
constexpr float kPanelHeight = 336;
// The pop ends this much below the fit.
constexpr float kPopUndershoot = 0.05f;

// The exit ad's tap on the overlay: logged, heard, opened.
void openExitAd(const std::string& name) {
    // The parameters are added before logEvent so that they are in place when the event is logged.
    ZolebAnalytics::addParameter(AnalyticsParam::ACTION_TRIGGER, AnalyticsEvent::DIALOG_EXIT_ADS);
    ZolebAnalytics::addParameter(AnalyticsParam::ITEM_NAME, name);
    ZolebAnalytics::logEvent(AnalyticsEvent::CLICKED_EXIT_AD);
    playEffect("sfx/touch", false, false);
    ZolebCrossAds::open(name);
}

// A new sprite of the picture's frame (an empty one for a picture without a frame).
engine::SpritePtr copyOf(const engine::Sprite& picture) {
    engine::SpritePtr copy;
    if (picture.getSpriteFrame()) copy = engine::Sprite::createWithSpriteFrame(picture.getSpriteFrame());
    return copy ? copy : engine::Sprite::create();
}

void popInLater(engine::Node* node, float scale) {
    // The node stays invisible for 0.25 s and then grows for 0.25 s, passing its target size
    // slightly before settling. Growth starts 0.1 s before the 0.35 s slide of the frame ends.
    node->setScale(0);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f),
                                             engine::EaseBackOut::create(engine::ScaleTo::create(0.25f, scale))));
}

}  // namespace

std::string ZolebCrossAdsDialog::exitAdsName() { return GlobalVar::language == 0 ? "exit_ads_id" : "exit_ads_en"; }

bool ZolebCrossAdsDialog::isExitAdsLoaded() { return ZolebCrossAds::isLoaded(exitAdsName()); }

float ZolebCrossAdsDialog::fitFactor(engine::Size picture) {
    const float w = picture.width;
    const float h = picture.height;
    // A picture without a size, such as an empty sprite, keeps the factor 1.
    if (w <= 0 || h <= 0) return 1;
    float k = 1;
    if (w > kPanelWidth && h > kPanelHeight)
        k = (w - kPanelWidth) > (h - kPanelHeight) ? kPanelWidth / w : kPanelHeight / h;
    else if (w > kPanelWidth)
        k = kPanelWidth / w;
    else if (h > kPanelHeight)
        k = kPanelHeight / h;
    // Comparing excess points lets a wide and tall picture overflow the other side.
    const float shown = k - kPopUndershoot;
    // A 1000 x 700 picture exceeds the panel by 405 and 364, so the width decides and k is 0.595.
    // At 0.545 its height would be 381.5, more than 336, so k becomes the smaller ratio, 0.48. An
    // 800 x 600 picture gets 0.56 from its height and passes at 0.51 with 408 x 306.
    if (w * shown > kPanelWidth || h * shown > kPanelHeight) k = std::min({kPanelWidth / w, kPanelHeight / h, 1.f});
    return k;
}

std::shared_ptr<engine::MenuItemSprite> ZolebCrossAdsDialog::createExitAdButton(const std::string& name,
                                                                                engine::MenuItemCallback callback) {
    // getSprite is called once because each call reports a view; the pressed image and the shadow
    // are copies made from the same frame.
    auto picture = ZolebCrossAds::getSprite(name);
    auto pressed = copyOf(*picture);
    pressed->setColor(engine::colors::kGray);
    pressed->setScale(0.99f);
    const engine::Size shrunk = pressed->getBoundingBox().size;
    // Shifts the smaller image by about half of the lost 1% so that it stays centred: a picture
    // 600 wide shrinks to 594 and moves 2.97.
    pressed->setPosition(0.005f * shrunk.width, 0.005f * shrunk.height);
    auto button = engine::MenuItemSprite::create(picture, pressed, std::move(callback));
    button->setName(name);
    auto shadow = copyOf(*picture);
    shadow->setColor(engine::Color3B(0, 0, 0));
    shadow->setScale(1.025f, 1.05f);
    shadow->setOpacity(155);
    // The order -1 puts the shadow behind the button's images, where its larger scale leaves a
    // dark rim showing.
    GlobalVar::addChildFromParent(shadow.get(), button.get(), -1);
    return button;
}

void ZolebCrossAdsDialog::showExitAds(engine::Layer* layer, engine::Sprite* frame, engine::MenuItemSprite* closeButton,
                                      engine::MenuItemCallback closeCallback, int zOrder) {
    // Returns before shouldShowExitAds is cleared, so a call with a missing part leaves the flag
    // as it was.
    if (!layer || !frame || !closeButton) return;
    shouldShowExitAds = false;
    const engine::Size win = GlobalVar::winSize;
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    const std::string name = exitAdsName();

    auto overlay = engine::Layer::create();
    overlay->setName(kOverlayName);
    // Cancels the layer's own horizontal offset, so that the positions below can be worked out
    // from the window: a layer at -480 gets an overlay at 480.
    overlay->setPositionX(-layer->getPositionX());
    layer->addChild(overlay, zOrder);

    auto backdrop = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), win.width, win.height);
    overlay->addChild(backdrop, 0, kBackdropTag);
    backdrop->runAction(engine::FadeTo::create(kSlideSeconds, 125));

    const engine::Size frameSize = frame->getContentSize();
    if (frameSize.width > 0 && frameSize.height > 0) {
        // Stretches any frame image to 723 x 547, which the close button's corner position below
        // relies on. The size test avoids a division by zero.
        frame->setScaleX(723 / frameSize.width);
        frame->setScaleY(547 / frameSize.height);
    }
    frame->setPosition(centre.x, centre.y + 768);
    // shared_from_this needs an object already held by a shared_ptr, so the caller must own frame
    // and closeButton that way. From here on the overlay shares ownership.
    overlay->addChild(frame->shared_from_this());
    frame->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, centre)));

    auto menu = engine::Menu::create();
    menu->setName("MENU");
    menu->setPosition(0, 0);
    overlay->addChild(menu);

    // The ad, fitted like the exit-ad dialog's.
    auto ad = createExitAdButton(name, [name](engine::MenuItem*) { openExitAd(name); });
    ad->setPosition(centre.x, centre.y + 20);
    menu->addChild(ad);
    popInLater(ad.get(), fitFactor(ad->getContentSize()));

    // hideExitAds looks up this name inside "MENU" to run the close callback.
    closeButton->setName("CLOSE");
    closeButton->setCallback(std::move(closeCallback));
    closeButton->setPosition(centre.x + 723 / 2.f, centre.y + 547 / 2.f);
    menu->addChild(closeButton->shared_from_this());
    popInLater(closeButton, 1);

    // The callback holds a plain pointer to the overlay. The overlay owns the menu, which owns
    // this button and its callback, so a shared pointer here would form a cycle that keeps them
    // all alive.
    auto exit = ZolebRes::createButton(
        "internal/ExitDialog/ButtonExit.png",
        [overlay = overlay.get()](engine::MenuItem*) {
            // Also cancels the delayed removal if the button is tapped while hideExitAds is
            // sliding the overlay out.
            overlay->stopAllActions();
            ZolebAudio::stopAllEffects();
            ZolebAudio::stopBackgroundMusic();
            playEffect("sfx/touch", false, false);
            engine::Director::instance().replaceScene(engine::TransitionFade::create(0.2f, SceneBye::scene()));
        },
        ZolebRes::ANCHOR_CENTER, true);
    exit->setPosition(centre.x - 180, centre.y - 200);
    menu->addChild(exit);
    popInLater(exit.get(), 1);

    auto install = ZolebRes::createButton(
        "internal/ExitDialog/ButtonInstall.png", [name](engine::MenuItem*) { openExitAd(name); },
        ZolebRes::ANCHOR_CENTER, true);
    install->setPosition(centre.x + 180, centre.y - 200);
    auto badge = ZolebRes::createSprite("internal/AddColor.png", true);
    const engine::Size b = install->getContentSize();
    GlobalVar::addChildNodeToButton(badge.get(), install.get(), false, b.width / 2, b.height / 2);
    // Passes the button's opacity on to the badge, so both fade together.
    install->setCascadeOpacityEnabled(true);
    menu->addChild(install);
    popInLater(install.get(), 1);
}

void ZolebCrossAdsDialog::showExitAds(engine::Layer* layer, const std::string& frameName, const std::string& closeName,
                                      engine::MenuItemCallback closeCallback, int zOrder) {
    auto frame = ZolebRes::createSprite(frameName, false);
    // Made without a callback because the other overload installs closeCallback. The two local
    // pointers keep the frame and the button alive until the overlay shares ownership.
    auto close = ZolebRes::createButton(closeName, nullptr, ZolebRes::ANCHOR_CENTER, false);
    showExitAds(layer, frame.get(), close.get(), std::move(closeCallback), zOrder);
}

void ZolebCrossAdsDialog::hideExitAds(engine::Layer* layer) {
    engine::Node* overlay = layer ? layer->getChildByName(kOverlayName) : nullptr;
    if (!overlay) return;
    // Renamed before the close callback runs: if that callback calls hideExitAds again, the search
    // finds no overlay and the call returns instead of recursing without end.
    overlay->setName(kUsedName);
    if (engine::Node* menu = overlay->getChildByName("MENU"))
        if (auto* close = dynamic_cast<engine::MenuItem*>(menu->getChildByName("CLOSE"))) close->activate();
    for (const auto& child : overlay->getChildren()) {
        // Stops an entrance still under way, which would otherwise work against the exit movement.
        child->stopAllActions();
        if (child->getTag() == kBackdropTag)
            child->runAction(engine::FadeOut::create(kSlideSeconds));
        else
            child->runAction(engine::MoveBy::create(kSlideSeconds, engine::Vec2(0, 768)));
    }
    // The wait equals the children's slide and fade, so the overlay is removed only once they have
    // finished.
    overlay->runAction(engine::Sequence::create(engine::DelayTime::create(kSlideSeconds), engine::RemoveSelf::create()));
}
