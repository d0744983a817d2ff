#include "activities/SceneBelajarNextPrev.h"

#include "screens/Placeholder.h"

engine::ScenePtr SceneBelajarNextPrev::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<SceneBelajarNextPrev>(), 0, 1);
    return scene;
}

bool SceneBelajarNextPrev::init() {
    if (!engine::Layer::init()) return false;
    placeholder::showName(*this, "SceneBelajarNextPrev");
    return true;
}
