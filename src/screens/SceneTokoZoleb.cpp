#include "screens/SceneTokoZoleb.h"

#include "screens/Placeholder.h"
#include "screens/ScreenSteps.h"

engine::ScenePtr SceneTokoZoleb::scene() { return screen::sceneOf<SceneTokoZoleb>(); }

bool SceneTokoZoleb::init() {
    if (!engine::Layer::init()) return false;
    placeholder::showName(*this, "SceneTokoZoleb");
    return true;
}
