/*
 * Says goodbye and ends the app on a timer, not on input. init silences the music and builds a
 * white layer with the figure on it; playOpening then sets two timers counted from the same
 * moment, the sound at 0.3 s and the exit at kExitAfter.
 */
#include "screens/SceneBye.h"

#include "promotion/ZolebAds.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

engine::ScenePtr SceneBye::scene() { return screen::sceneOf<SceneBye>(); }

bool SceneBye::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(AnalyticsEvent::SCENE_BYE);
    ZolebAds::hideBanner();
    ZolebAudio::stopBackgroundMusic();
    screen::listen(this, [this](const engine::Touch& t) { return onTouchBegan(t); }, nullptr);
    isFrozen = false;

    auto white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), GlobalVar::winSize.width,
                                            GlobalVar::winSize.height);
    white->setPosition(0, 0);
    addChild(white);
    // Without the skeleton the screen stays plain white; the timers do not use the figure, so the
    // sound and the exit still come.
    if (auto figure = ZolebRes::createSkeletonByDataName("bye", 1.0f, ZolebRes::kSameAtlasAsJson)) {
        figure->setAnimation(0, "Bye", true);
        figure->setPosition(GlobalVar::relativeSize.width + 512, 256);
        bye = figure.get();
        addChild(figure);
    }
    playOpening();
    return true;
}

void SceneBye::playOpening() {
    isFrozen = true;
    // Stops the music once more, so that none started since init plays under the effect.
    screen::after(this, 0.3f, [] {
        ZolebAudio::stopBackgroundMusic();
        playEffect("sfx/bye", false, false);
    });
    screen::after(this, kExitAfter, [this] { afterOpening(); });
}

void SceneBye::afterOpening() {
    isFrozen = false;
    GlobalVar::jniExitApp();
}

bool SceneBye::onTouchBegan(const engine::Touch& /*touch*/) { return !isFrozen; }
