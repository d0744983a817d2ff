// The native ad on screen: the ribbon (and the icon panel nothing uses yet). Main thread only.

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "promotion/NativeAds.h"
#include "promotion/ZolebAds.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebRes.h"

namespace {

// Name of the menu put on the layer; finding it there is how a second call knows that the layer
// already has a ribbon.
constexpr const char* kRibbonMenu = "nativeadsribbon";
constexpr const char* kPanelMenu = "nativeadsicon";
constexpr const char* kRibbonPicture = "native_data/Ribbon0.png";
constexpr const char* kPanelPicture = "native_data/Panel.png";
// Set as the ribbon's tag, from which removeAds() later tells which way to slide it out.
constexpr int kTopRibbon = 1;
constexpr int kBottomRibbon = 2;
// How far a ribbon starts from its place (below for a bottom ribbon, above for a top one).
constexpr float kRibbonSlide = 120;
// Seconds before a ribbon or panel that could not be built is tried again.
constexpr float kRetrySeconds = 1;

std::shared_ptr<engine::Label> adLabel(const std::string& text, const std::string& fontFile, float size,
                                       engine::Color3B color) {
    // The fixed box with left alignment makes both lines begin at the same edge, however long
    // their texts are.
    auto label = ZolebRes::createLabelTTF(text, fontFile, size, engine::Size(800, 300), engine::TextHAlignment::Left,
                                          engine::TextVAlignment::Center);
    label->setColor(color);
    return label;
}

// Runs again on the layer after the retry delay, unless the layer has gone by then.
void retryOn(engine::Layer* layer, std::function<void(engine::Layer*)> attempt) {
    // The layer must already be owned by a shared pointer, or there is nothing to take a weak
    // reference from.
    std::weak_ptr<engine::Node> alive = layer->shared_from_this();
    layer->runAction(engine::Sequence::create(
        engine::DelayTime::create(kRetrySeconds), engine::CallFunc::create([alive, attempt = std::move(attempt)] {
            // The node is the layer that was passed in, so the downcast holds.
            if (auto node = alive.lock()) attempt(static_cast<engine::Layer*>(node.get()));
        })));
}

}  // namespace

engine::Color3B NativeAds::pressedColor(engine::Color3B c) {
    const auto shift = [](uint8_t channel, int by) { return static_cast<uint8_t>(std::clamp(channel + by, 0, 255)); };
    const bool dark = c.r < 40 || c.g < 40 || c.b < 40;
    const bool light = c.r > 215 || c.g > 215 || c.b > 215;
    // Dark wins when both apply: (30, 100, 230) becomes (70, 140, 255), the last channel capped
    // from 270. A colour that is only light, such as (220, 100, 100), becomes (180, 60, 60).
    const int by = !dark && light ? -40 : 40;
    return {shift(c.r, by), shift(c.g, by), shift(c.b, by)};
}

std::shared_ptr<engine::MenuItemSprite> NativeAds::createButton(engine::Color3B color,
                                                                std::shared_ptr<engine::Sprite> normal,
                                                                std::shared_ptr<engine::Sprite> selected) {
    // Each look needs a sprite of its own, since the two are tinted differently.
    normal->setColor(color);
    selected->setColor(pressedColor(color));
    return engine::MenuItemSprite::create(std::move(normal), std::move(selected),
                                          [](engine::MenuItem* item) { TextAdsClickCallback(item); });
}

void NativeAds::createTextAds(engine::Layer* layer, engine::Vec2 position, const std::string& fontFile, float fontSize,
                              engine::Color3B textColor, engine::Color3B buttonColor, int zOrder) {
    // Tested again on every retry, so waiting ends when a ribbon has been built meanwhile or when
    // the cycle failed and left the client offline.
    if (!layer || layer->getChildByName(kRibbonMenu) || isOfflineMode()) return;
    // The banner goes even if the ribbon itself is only built by a later retry.
    ZolebAds::hideBanner();
    // Goes on while the count is below the limit or an ad is ready. At count 61 with limit 61 and
    // nothing ready it asks and waits; asking again during a running cycle does nothing.
    if (!(_timer < _refreshTime || _adsReady)) {
        downloadAds();
        // Captures by copy, the font name included, because the caller's arguments are gone when
        // the retry runs.
        retryOn(layer, [=](engine::Layer* again) {
            createTextAds(again, position, fontFile, fontSize, textColor, buttonColor, zOrder);
        });
        return;
    }
    // The icon first: a cached icon that has gone puts the client offline, and then no line of the
    // online ad may join the house ad's icon (nor its impression go out).
    auto icon = getAdvertiserIcon();
    registerImpressionOnce();
    const bool bottom = position.y < 100;
    // A ribbon at y 60 counts as bottom, starts at -60 and rises 120; one at y 700 starts at 820
    // and comes down 120.
    const float offset = bottom ? -kRibbonSlide : kRibbonSlide;
    auto button = createButton(buttonColor, ZolebRes::createSprite(kRibbonPicture, true),
                               ZolebRes::createSprite(kRibbonPicture, true));
    button->setPosition(position.x, position.y + offset);
    // Works out to 0.85 at a window width of 1366 and shrinks in proportion, so 683 gives 0.425.
    button->setScale(GlobalVar::winSize.width / 1366.f * 100.f * 0.0085f);
    button->setName("ribbon");
    button->setTag(bottom ? kBottomRibbon : kTopRibbon);
    // The older ribbon may still hang on another layer. Its movement stops here, since removeAds()
    // will no longer reach it through ribbonPointer.
    if (auto older = ribbonPointer.lock()) older->stopAllActions();
    ribbonPointer = button;

    // The title last: the last getter decides what a click opens.
    auto advertiser = adLabel(getAdvertiserName(), fontFile, fontSize + 5, textColor);
    GlobalVar::addChildFromParent(advertiser.get(), button.get(), 55, 22);
    // Replaces the scale set by getAdvertiserIcon(); the icon grows from nothing once the ribbon
    // is in place.
    icon->setScale(0);
    GlobalVar::addChildFromParent(icon.get(), button.get(), -413, 0);
    auto title = adLabel(getTitle(), fontFile, fontSize, textColor);
    GlobalVar::addChildFromParent(title.get(), button.get(), 55, -16);

    auto menu = engine::Menu::create({button});
    menu->setPosition(0, 0);
    menu->setName(kRibbonMenu);
    layer->addChild(menu, zOrder);
    // Weak, so the waiting callback does not keep the label or icon alive after the ribbon is
    // gone.
    std::weak_ptr<engine::Node> titleRef = title;
    std::weak_ptr<engine::Node> iconRef = icon;
    button->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveBy::create(0.75f, engine::Vec2(0, -offset))),
        engine::CallFunc::create([titleRef, iconRef] {
            if (auto t = titleRef.lock()) {
                t->runAction(engine::FadeIn::create(0.5f));
                // A pulse of 1.3 seconds, up to 1.04 and back to 1, that begins together with the
                // fade and goes on until the title's actions are stopped.
                t->runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::ScaleTo::create(0.65f, 1.04f), engine::ScaleTo::create(0.65f, 1.f))));
            }
            if (auto i = iconRef.lock()) {
                // The downloaded icon and the house icon end at different sizes; the mode is read
                // when the slide has finished.
                const float endScale = _offlineMode ? 0.6f : 0.25f;
                i->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                      engine::EaseBackOut::create(engine::ScaleTo::create(0.25f, endScale))));
            }
        })));
}

// The menus keep their names on the layer, so createTextAds() and createIconAds() build nothing
// new on that same layer afterwards.
void NativeAds::removeAds() {
    if (auto ribbon = ribbonPointer.lock()) {
        // An entry slide that is still running would add its movement to the exit, so it is
        // stopped first.
        ribbon->stopAllActions();
        // A top ribbon leaves upward by the distance it came in; a bottom one goes down by 1120.
        const float dy = ribbon->getTag() == kTopRibbon ? kRibbonSlide : -1120.f;
        ribbon->runAction(engine::EaseSineIn::create(engine::MoveBy::create(0.25f, engine::Vec2(0, dy))));
    }
    // Forgetting the ribbon makes a second call leave it alone instead of sliding it further.
    ribbonPointer.reset();
    if (auto panel = panelPointer.lock()) {
        panel->stopAllActions();
        panel->runAction(engine::EaseSineIn::create(engine::ScaleTo::create(0.25f, 0.f)));
    }
    panelPointer.reset();
    // With counting off, timer() returns before the place where it clears this flag, so it is
    // cleared here.
    if (!_timerEnabled) _adsReady = false;
}

void NativeAds::createIconAds(engine::Layer* layer, engine::Vec2 position, int zOrder) {
    // There is no offline test, so the panel also appears with the house ad's icon.
    if (!layer || layer->getChildByName(kPanelMenu)) return;
    if (!(_timer < _refreshTime || _adsReady)) {
        downloadAds();
        retryOn(layer, [=](engine::Layer* again) { createIconAds(again, position, zOrder); });
        return;
    }
    registerImpressionOnce();
    auto button = createButton(engine::Color3B(255, 255, 255), ZolebRes::createSprite(kPanelPicture, true),
                               ZolebRes::createSprite(kPanelPicture, true));
    button->setPosition(position);
    button->setName("panel");
    // As with the ribbon, only the newest panel is tracked, so the older one is brought to rest
    // before it is forgotten.
    if (auto older = panelPointer.lock()) older->stopAllActions();
    panelPointer = button;
    auto icon = getAdvertiserIcon();
    icon->setPositionY(13);
    GlobalVar::addChildFromParent(icon.get(), button.get(), -1);
    auto menu = engine::Menu::create({button});
    menu->setPosition(0, 0);
    menu->setName(kPanelMenu);
    layer->addChild(menu, zOrder);
    // Hidden at scale 0 until the action below makes it grow at its final position.
    button->setScale(0);
    std::weak_ptr<engine::Node> buttonRef = button;
    // Growing and a hop of 40 share the same quarter second. The jump has no net offset, so the
    // panel lands where it was placed.
    button->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.25f, 1.f)),
                              engine::JumpBy::create(0.25f, engine::Vec2(0, 0), 40, 1)),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([buttonRef] {
            // The action runs on the button itself, so a strong reference in it would let the
            // button keep itself alive. The loop then squeezes the height to 0.85 and springs back
            // to 1.
            if (auto b = buttonRef.lock())
                b->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::ScaleTo::create(1.6f, 1.f, 0.85f), engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.f)))));
        })));
}
