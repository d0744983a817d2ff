#include "screens/ScenePilihBermain.h"

#include "screens/Placeholder.h"

engine::ScenePtr ScenePilihBermain::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<ScenePilihBermain>(), 0, 1);
    return scene;
}

bool ScenePilihBermain::init() {
    if (!engine::Layer::init()) return false;
    placeholder::showName(*this, "ScenePilihBermain");
    return true;
}
