#include "activities/SceneBelajarOtomatis.h"

#include "screens/Placeholder.h"

engine::ScenePtr SceneBelajarOtomatis::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<SceneBelajarOtomatis>(), 0, 1);
    return scene;
}

bool SceneBelajarOtomatis::init() {
    if (!engine::Layer::init()) return false;
    placeholder::showName(*this, "SceneBelajarOtomatis");
    return true;
}
