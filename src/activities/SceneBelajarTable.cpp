#include "activities/SceneBelajarTable.h"

#include "screens/Placeholder.h"
#include "screens/ScreenSteps.h"

engine::ScenePtr SceneBelajarTable::scene() { return screen::sceneOf<SceneBelajarTable>(); }

bool SceneBelajarTable::init() {
    if (!engine::Layer::init()) return false;
    placeholder::showName(*this, "SceneBelajarTable");
    return true;
}
