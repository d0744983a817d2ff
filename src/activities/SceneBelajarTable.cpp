#include "activities/SceneBelajarTable.h"

engine::ScenePtr SceneBelajarTable::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<SceneBelajarTable>(), 0, 1);
    return scene;
}
