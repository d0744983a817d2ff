#include "screens/ScenePilihBermain.h"

#include "screens/ScreenSteps.h"

engine::ScenePtr ScenePilihBermain::scene() { return screen::sceneOf<ScenePilihBermain>(); }
