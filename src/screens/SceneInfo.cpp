#include "screens/SceneInfo.h"

engine::ScenePtr SceneInfo::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<SceneInfo>());
    return scene;
}
