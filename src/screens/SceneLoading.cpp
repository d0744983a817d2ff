#include "screens/SceneLoading.h"

engine::ScenePtr SceneLoading::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<SceneLoading>(), 0, 1);
    return scene;
}
