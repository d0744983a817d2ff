#pragma once
// The opening and closing steps the screens share: the pop-in of a picture or button, and leaving for
// the next screen with or without a fade. Main thread only.

#include "engine/actions/Action.h"
#include "engine/scene/Scene.h"

namespace screens {

// Waits delay seconds, then grows to scale over 0.25 s with a back-out ease.
engine::ActionPtr popIn(float delay, float scale);

// Replaces the running scene by the screen: with a fade of fadeSeconds, or at once for 0.
void replaceWith(engine::ScenePtr screen, float fadeSeconds);

}  // namespace screens
