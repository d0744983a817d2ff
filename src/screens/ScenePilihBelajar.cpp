#include "screens/ScenePilihBelajar.h"

#include "screens/Placeholder.h"
#include "screens/ScreenSteps.h"

engine::ScenePtr ScenePilihBelajar::scene() { return screen::sceneOf<ScenePilihBelajar>(); }

bool ScenePilihBelajar::init() {
    if (!engine::Layer::init()) return false;
    placeholder::showName(*this, "ScenePilihBelajar");
    return true;
}
