/*
 * Builds the promotion panel in one pass and later finds it again by its node name, so nothing has
 * to be remembered between calls. The more-apps button is made first; if a promoted picture is
 * missing the build ends there, otherwise the icons are laid out from the measured sizes of the
 * button and the icon frame. The panel then slides in and the icons grow one after another. Taps
 * come back through button callbacks, which either leave for the more-apps page or open the ad
 * named by the tapped node.
 */
#include "promotion/ZolebCrossAdsSide.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "promotion/ZolebCrossAds.h"
#include "screens/SceneMore.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr const char* kPanelName = "SIDE_ADS";
constexpr const char* kMoreButtonA = "internal/MoreButton/PanelMoreGamesA.png";
constexpr const char* kMoreButtonB = "internal/MoreButton/PanelMoreGamesB.png";
constexpr const char* kIconFrame = "internal/MoreButton/PanelIconAds.png";
constexpr const char* kBadge = "internal/AddColor.png";
constexpr const char* kBottomPicture = "internal/PanelGameAd.png";
constexpr const char* kMoreIcons[] = {"internal/MoreButton/IconMore1.png", "internal/MoreButton/IconMore2.png",
                                      "internal/MoreButton/IconMore3.png"};
constexpr int kIconCount = 4;
constexpr float kStripWidth = 130;
// How far the panel starts off screen before it slides in.
constexpr float kSlide = 130;

std::string iconName(int i) { return "icon_ads" + std::to_string(i + 1); }

bool allIconsCached() {
    bool all = true;
    // Every name is asked, even after one is missing.
    for (int i = 0; i < kIconCount; ++i) all = ZolebCrossAds::isLoaded(iconName(i)) && all;
    return all;
}

// The panel's menu takes no second tap once it is leaving for the more-apps page.
void openMorePage(engine::Layer* layer, engine::Menu* menu) {
    if (!menu->isEnabled()) return;
    menu->setEnabled(false);
    // Stopping comes first: the other way round, the touch sound would be cut off together with
    // the older effects.
    ZolebAudio::stopAllEffects();
    playEffect("sfx/touch", false, false);
    GlobalVar::layerCleanup(layer);
    screen::leave(layer, SceneMore::scene(), 0.25f);
}

// The node name is the only link between a button and its ad. add() sets it, and the same string
// goes to ZolebCrossAds::open and to the analytics item name.
void openIcon(engine::MenuItem* icon) {
    playEffect("sfx/touch", false, false);
    const std::string name = icon->getName();
    ZolebCrossAds::open(name);
    ZolebAnalytics::addParameter(AnalyticsParam::ACTION_TRIGGER, AnalyticsEvent::DIALOG_EXIT_ADS);
    ZolebAnalytics::addParameter(AnalyticsParam::ITEM_NAME, name);
    ZolebAnalytics::logEvent(AnalyticsEvent::CLICKED_SIDE_AD);
}

// The move is relative, so the caller must first shift the panel by the opposite amount. It ends
// after 0.25 + 0.15 = 0.4 s, the moment the first icon starts to grow.
engine::ActionPtr slideBy(engine::Vec2 by) {
    return engine::Sequence::create(engine::DelayTime::create(0.25f),
                                    engine::EaseSineOut::create(engine::MoveBy::create(0.15f, by)));
}

// The more icon turns through its three pictures, one a second, forever.
void animateMoreIcon(engine::Sprite* icon) {
    auto show = [icon](const char* picture) {
        return engine::CallFunc::create([icon, picture] { ZolebRes::initSprite(icon, picture, true); });
    };
    // The sprite already shows picture 0, so the round starts with 1 and ends on 0, which lets the
    // repeat join without a jump. The raw icon pointer is enough because the sprite itself runs
    // the action.
    icon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.f), show(kMoreIcons[1]), engine::DelayTime::create(1.f), show(kMoreIcons[2]),
        engine::DelayTime::create(1.f), show(kMoreIcons[0]))));
}

engine::Node* panelOf(engine::Layer* layer) { return layer ? layer->getChildByName(kPanelName) : nullptr; }

}  // namespace

void ZolebCrossAdsSide::add(engine::Layer* layer, Position position, int z) {
    if (!layer) return;
    // Asked once and kept, so that the strip's tint, the first badge and the early return agree
    // within one build.
    const bool all = allIconsCached();
    const bool horizontal = position == TOP || position == BOTTOM;
    // 0.7 only for a horizontal panel on a tablet. It multiplies the layout distances and is also
    // the scale the icons grow to.
    const float c = horizontal && GlobalVar::jniIsTablet() ? 0.7f : 1.f;
    const float H = GlobalVar::winSize.height;

    auto panelLayer = engine::Layer::create();
    engine::Layer* panel = panelLayer.get();
    panel->setName(kPanelName);
    // The panel starts at the window's left edge even on a layer shifted sideways.
    panel->setPositionX(-layer->getPositionX());
    layer->addChild(panelLayer, z);

    auto stripLayer = engine::LayerGradient::create({0, 0, 0, 255}, {102, 51, 51, 255}, {1, 0});
    engine::LayerGradient* strip = stripLayer.get();
    strip->setContentSize({kStripWidth, H});
    strip->setOpacity(0);
    // With a picture missing the strip stays at opacity 0. That is why a horizontal panel can then
    // keep the vertical size given above: it is never seen.
    strip->runAction(engine::Sequence::create(engine::DelayTime::create(0.15f),
                                              engine::FadeTo::create(0.26f, all ? 155 : 0)));
    panel->addChild(stripLayer);

    auto menuLayer = engine::Menu::create();
    engine::Menu* menu = menuLayer.get();
    menu->setPosition(0, 0);
    panel->addChild(menuLayer);

    // The menu owns the button that holds this callback, so a shared pointer to the menu here
    // would form a cycle and keep both alive.
    auto moreAction = [layer, menu](engine::MenuItem*) { openMorePage(layer, menu); };
    // The bottom edge's own picture from the start, so the first badge goes on the images it keeps.
    auto moreButton = position == BOTTOM
                          ? ZolebRes::createButton(kMoreButtonB, moreAction, ZolebRes::ANCHOR_BOTTOM_LEFT, true)
                          : ZolebRes::createButton(kMoreButtonA, moreAction, ZolebRes::ANCHOR_TOP_LEFT, true);
    engine::MenuItemSprite* more = moreButton.get();
    auto firstBadge = ZolebRes::createSprite(kBadge, true);
    firstBadge->setLocalZOrder(100);
    firstBadge->setScale(0.65f);
    firstBadge->setVisible(!all);
    GlobalVar::addChildNodeToButton(firstBadge.get(), more, false, -45, 70);

    more->setCascadeColorEnabled(true);
    more->setCascadeOpacityEnabled(true);
    const engine::Size moreSize = more->getContentSize();
    const float w = moreSize.width;
    const float h = moreSize.height;
    // With c = 1 the button's corner is the window's top-left (bottom-left) corner.
    more->setPosition(0.5f * w * c, position == BOTTOM ? 0.5f * h * c : H - 0.5f * h * c);
    menu->addChild(moreButton);

    auto moreIcon = ZolebRes::createSprite(kMoreIcons[0], true);
    const float iconWidth = moreIcon->getContentSize().width;
    // Fits the picture to a width of 100, so one 200 wide gets scale 0.5. A width of zero is left
    // alone to avoid dividing by it.
    if (iconWidth > 0) moreIcon->setScale(100 / iconWidth);
    GlobalVar::addChildNodeToButton(moreIcon.get(), more, false, -2, 23);
    animateMoreIcon(moreIcon.get());

    auto secondBadge = ZolebRes::createSprite(kBadge, true);
    secondBadge->setScale(0.65f);
    GlobalVar::addChildNodeToButton(secondBadge.get(), more, false, 22 - 0.5f * w, 0.5f * h - 20);

    // Leaving before the slide is set up means that a panel without icons simply stands in place.
    if (!all) return;

    // The sprite is made only to be measured and is dropped at once; the size is copied out.
    const engine::Size iconSize = ZolebRes::createSprite(kIconFrame, true)->getContentSize();
    const float iw = iconSize.width;
    const float ih = iconSize.height;
    // The gap that spreads a vertical strip evenly: one above each of the four icons and one below
    // the last, over a reserve of (130 - 120) / 2 + 38 = 43. With H = 768, h = 150 and ih = 110 it
    // is (768 - 43 - 150 - 440) / 5 = 27. It turns negative, and the icons overlap, when they are
    // too tall for the window.
    float g = (strip->getContentSize().height - ((strip->getContentSize().width - 120) / 2 + 38) - h * c -
               4 * ih * c) /
              5;
    // A horizontal strip is sized from its contents and drops the gap worked out above. The resize
    // must come after that formula, which reads the old size, and before stripSize is taken.
    if (horizontal) {
        strip->setContentSize({(w + 4 * (iw + 20)) * c, 130 * c});
        g = 20;
    }
    const engine::Vec2 moreAt = more->getPosition();
    const engine::Size stripSize = strip->getContentSize();
    for (int i = 0; i < kIconCount; ++i) {
        const std::string name = iconName(i);
        auto iconButton = ZolebRes::createButton(
            kIconFrame, [](engine::MenuItem* sender) { openIcon(sender); }, ZolebRes::ANCHOR_CENTER, true);
        engine::MenuItemSprite* icon = iconButton.get();
        if (horizontal) {
            // With w = 130, iw = 110 and c = 1 the icons' centres are at 205, 335, 465 and 595, so
            // the last one ends at 650, exactly the strip's width.
            icon->setPosition(moreAt.x + (w / 2 + iw / 2 + 20) * c + i * (iw + 20) * c,
                              position == TOP ? H - stripSize.height / 2 : stripSize.height / 2);
        } else {
            icon->setPosition(stripSize.width / 2, moreAt.y - h / 2 - ih / 2 - g - i * (g + ih));
        }
        icon->setScale(0);
        // The icon's name is the ad it opens.
        icon->setName(name);
        menu->addChild(iconButton);
        // Starts are 0.05 s apart, from 0.4 to 0.55 s, so the last icon is at full size after 1.05
        // s.
        icon->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f + 0.05f * i),
                                                 engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, c))));
        auto picture = ZolebCrossAds::getSprite(name);
        GlobalVar::addChildNodeToButton(picture.get(), icon, false, 0, 0);
    }

    if (position == LEFT) {
        panel->setPositionX(panel->getPositionX() - kSlide);
        panel->runAction(slideBy({kSlide, 0}));
        auto bottom = ZolebRes::createSprite(kBottomPicture, true);
        const engine::Size b = bottom->getContentSize();
        // The space below the picture equals the space at its sides. At 120 by 38 it would stand 5
        // above the bottom and reach 43, the reserve in the gap formula.
        bottom->setPosition(stripSize.width / 2, (stripSize.width - b.width) / 2 + b.height / 2);
        panel->addChild(bottom);
        return;
    }

    // Continues the strip past its right end in the same colour and at the 155 the strip fades to,
    // then thins out to nothing. As the strip's child it follows the move to the top edge below.
    auto tail = engine::LayerGradient::create({102, 51, 51, 155}, {102, 51, 51, 0}, {1, 0});
    tail->setContentSize({2 * g * c, stripSize.height});
    tail->setPosition(stripSize.width, 0);
    strip->addChild(tail);
    if (position == TOP) {
        strip->setPositionY(H - stripSize.height);
        panel->setPositionY(panel->getPositionY() + kSlide);
        panel->runAction(slideBy({0, -kSlide}));
    } else {
        panel->setPositionY(panel->getPositionY() - kSlide);
        panel->runAction(slideBy({0, kSlide}));
    }
}

void ZolebCrossAdsSide::setZOrder(engine::Layer* layer, int z) {
    if (engine::Node* panel = panelOf(layer)) panel->setLocalZOrder(z);
}

void ZolebCrossAdsSide::setVisible(engine::Layer* layer, bool visible) {
    if (engine::Node* panel = panelOf(layer)) panel->setVisible(visible);
}

int ZolebCrossAdsSide::getZOrder(engine::Layer* layer) {
    const engine::Node* panel = panelOf(layer);
    return panel ? panel->getLocalZOrder() : 0;
}

// False can also mean a hidden panel, so this does not tell whether one exists.
bool ZolebCrossAdsSide::isVisible(engine::Layer* layer) {
    const engine::Node* panel = panelOf(layer);
    return panel && panel->isVisible();
}
