#include "screens/SceneTokoZoleb.h"

#include "screens/ScreenSteps.h"

engine::ScenePtr SceneTokoZoleb::scene() { return screen::sceneOf<SceneTokoZoleb>(); }
