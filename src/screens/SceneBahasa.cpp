#include "screens/SceneBahasa.h"

engine::ScenePtr SceneBahasa::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<SceneBahasa>(), 0, 1);
    return scene;
}
