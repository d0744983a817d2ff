/*
 * Shared steps for screens that offer a choice: announce the screen, lay down backdrop and title,
 * play the opening, pop the buttons in and leave again. The functions keep no state; they work on
 * the layer and nodes handed to them. The backdrop and the Back button must exist and stand at
 * their final places before the opening animates them.
 */
#include "screens/ChoiceScreen.h"

#include "engine/actions/Actions.h"
#include "promotion/ZolebAds.h"
#include "promotion/ZolebCrossAdsInterstitial.h"
#include "screens/SceneMenu.h"
#include "toolkit/CustomVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace choice {

namespace {
// How far Back starts off its place, up and right.
constexpr float kBackShift = 150;
constexpr float kTitleFadeSeconds = 0.5f;
constexpr float kMenuFadeSeconds = 0.15f;
}  // namespace

// Back moves twice as far as the backdrop's centre. If relativeX is half the width beyond 1024, it
// stays 54 from the right edge: width 1224 gives relativeX 100 and x = 1170.
engine::Vec2 backPosition(float relativeX) { return {2 * relativeX + 970, 714}; }

void beginBuild(engine::Layer* layer, const char* screenName, screen::KeyReleased keyReleased) {
    ZolebAnalytics::logScreen(screenName);
    ZolebAds::showBanner();
    // Not from the factory: a cross-promotion interstitial pushed now would land on the screen
    // this one replaces and be swapped out unseen.
    layer->setOnEnterTransitionDidFinishCallback([layer] {
        // Cleared first, so entering the layer again makes no second request. Nothing captured is
        // used after this, as clearing may destroy the lambda.
        layer->setOnEnterTransitionDidFinishCallback(nullptr);
        requestInterstitial();
    });
    screen::listen(layer, [](const engine::Touch&) { return true; }, std::move(keyReleased));
}

void requestInterstitial() {
    // The cached cross-promotion only fills in when no ad is ready; with neither, the ad call is
    // made all the same.
    if (ZolebAds::isInterstitialReady())
        ZolebAds::showInterstitial(false);
    else if (ZolebCrossAdsInterstitial::isLoaded())
        ZolebCrossAdsInterstitial::showInterstitial([](engine::Node*) {});
    else
        ZolebAds::showInterstitial(false);
}

// The layer owns both sprites; the caller gets plain pointers. Both have local z 0, so adding the
// title last draws it in front.
void addBackdrop(engine::Layer* layer, float relativeX, const char* titleFrame, engine::Sprite*& background,
                 engine::Sprite*& textTitle) {
    auto back = ZolebRes::createSprite("Background.png", false);
    back->setPosition(relativeX + 512, 384);
    background = back.get();
    layer->addChild(back, 0);
    CustomVar::addFGBase(layer, 0, false);
    auto title = ZolebRes::createSprite(titleFrame, false);
    title->setPosition(relativeX + 512, 631);
    textTitle = title.get();
    layer->addChild(title, 0);
}

void playOpening(engine::Layer* layer, float relativeX, engine::Node* buttonBack, engine::Node* textTitle,
                 float backSeconds, const char* titleVoice) {
    NativeAds::createTextAds(layer, engine::Vec2(relativeX + 512, 50), "fonts/Dimbo.ttf", 35, engine::colors::kBlack,
                             engine::colors::kWhite, 10);
    const engine::Vec2 shift(kBackShift, kBackShift);
    // Shifted out and moved back by the same amount, so Back ends where the caller put it: (970,
    // 714) starts at (1120, 864).
    buttonBack->setPosition(buttonBack->getPosition() + shift);
    buttonBack->runAction(engine::MoveBy::create(backSeconds, -shift));
    textTitle->setOpacity(0);
    textTitle->runAction(engine::FadeIn::create(kTitleFadeSeconds));
    ZolebAudio::playMainTheme();
    ZolebAudio::playEffect(titleVoice, ZolebAudio::_effectVol, false, false);
}

void popIn(std::initializer_list<Pop> pops) {
    for (const Pop& pop : pops) {
        pop.button->setScale(0);
        screen::popIn(pop.button, pop.delay);
    }
}

void leave(engine::Layer* layer, int closeTarget, const screen::SceneFactory& activity, float activityFade) {
    if (closeTarget == 0) {
        screen::leave(layer, &SceneMenu::scene, kMenuFadeSeconds, true);
        return;
    }
    screen::leave(
        layer,
        [&activity] {
            // Only the way to an activity stops the music here. An empty factory yields a null
            // scene, since calling it would throw.
            ZolebAudio::stopBackgroundMusic();
            return activity ? activity() : nullptr;
        },
        activityFade, true);
}

}  // namespace choice
