#include "screens/ScenePilihBelajar.h"

#include "screens/ScreenSteps.h"

engine::ScenePtr ScenePilihBelajar::scene() { return screen::sceneOf<ScenePilihBelajar>(); }
