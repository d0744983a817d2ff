/*
 * Shows the title card while the jingle plays, then hands over to the main menu. One action
 * sequence on the title drives it all: pop in, rest, call afterClosing. Input has no part in the
 * timing.
 */
#include "screens/SceneLoading.h"

#include "engine/actions/Actions.h"
#include "promotion/ZolebAds.h"
#include "screens/SceneMenu.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {
// How long the title rests after its pop before the menu is opened, seconds.
constexpr float kTitleRest = 3.5f;
}  // namespace

engine::ScenePtr SceneLoading::scene() { return screen::sceneOf<SceneLoading>(); }

bool SceneLoading::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(AnalyticsEvent::SCENE_OPENING);
    ZolebAds::hideBanner();
    relativeX = GlobalVar::relativeSize.width;
    GlobalVar::getLanguage();

    const float rx = relativeX;
    auto backgroundSprite = ZolebRes::createSprite("Background.png", false);
    backgroundSprite->setPosition(rx + 512, 384);
    auto cloudsSprite = ZolebRes::createSprite("OrnamenAwan.png", false);
    cloudsSprite->setPosition(rx + 530, 501);
    auto titleSprite = ZolebRes::createSprite("Title.png", false);
    titleSprite->setPosition(rx + 512, 384);
    auto ground = ZolebRes::createSprite("Forground.png", false);
    // Anchored at its bottom middle, so y 0 puts the ground's lower edge on the bottom of the
    // screen whatever the picture's height.
    ground->setAnchorPoint(engine::Vec2(0.5f, 0));
    ground->setPosition(rx + 512, 0);
    background = backgroundSprite.get();
    clouds = cloudsSprite.get();
    title = titleSprite.get();
    // These four share one z order, so they are drawn in the order added: the title must come last
    // to lie above the clouds and the ground.
    addChild(backgroundSprite);
    addChild(ground);
    addChild(cloudsSprite);
    addChild(titleSprite);

    auto emptyMenu = engine::Menu::create();
    emptyMenu->setPosition(0, 0);
    menu = emptyMenu.get();
    addChild(emptyMenu, 1);

    // Input is taken and dropped: nothing under the card reacts while it shows.
    screen::listen(this, [](const engine::Touch&) { return true; }, nullptr);
    playOpening();
    return true;
}

void SceneLoading::playOpening() {
    // Loads the touch sound ahead of the screens that play it on a button press.
    ZolebAudio::preloadEffect("sfx/touch", false);
    playEffect("sfx/yomkap", false, false);
    title->setScale(0);
    // The sequence runs on the title, a child of this layer, so the captured layer is still there
    // when the call comes.
    title->runAction(engine::Sequence::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)),
                                              engine::DelayTime::create(kTitleRest),
                                              engine::CallFunc::create([this] { afterClosing(); })));
}

// The menu scene is built right here, before leave is entered, not handed over as a factory.
void SceneLoading::afterClosing() { screen::leave(this, SceneMenu::scene(), 0.15f); }
