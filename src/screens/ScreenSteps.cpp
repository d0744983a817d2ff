#include "screens/ScreenSteps.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"

namespace screens {

namespace {
// Seconds of a pop-in's growth.
constexpr float kPopInSeconds = 0.25f;
}  // namespace

engine::ActionPtr popIn(float delay, float scale) {
    return engine::Sequence::create(engine::DelayTime::create(delay),
                                    engine::EaseBackOut::create(engine::ScaleTo::create(kPopInSeconds, scale)));
}

void replaceWith(engine::ScenePtr screen, float fadeSeconds) {
    auto& director = engine::Director::instance();
    if (fadeSeconds > 0) director.replaceScene(engine::TransitionFade::create(fadeSeconds, std::move(screen)));
    else director.replaceScene(std::move(screen));
}

}  // namespace screens
