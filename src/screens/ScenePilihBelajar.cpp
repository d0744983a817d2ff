#include "screens/ScenePilihBelajar.h"

engine::ScenePtr ScenePilihBelajar::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<ScenePilihBelajar>(), 0, 1);
    return scene;
}
