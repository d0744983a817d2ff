#include "activities/SceneBermain4PasangArti.h"

#include "screens/Placeholder.h"

engine::ScenePtr SceneBermain4PasangArti::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<SceneBermain4PasangArti>(), 0, 1);
    return scene;
}

bool SceneBermain4PasangArti::init() {
    if (!engine::Layer::init()) return false;
    placeholder::showName(*this, "SceneBermain4PasangArti");
    return true;
}
