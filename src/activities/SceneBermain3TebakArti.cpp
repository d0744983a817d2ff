#include "activities/SceneBermain3TebakArti.h"

#include "screens/Placeholder.h"

engine::ScenePtr SceneBermain3TebakArti::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<SceneBermain3TebakArti>(), 0, 1);
    return scene;
}

bool SceneBermain3TebakArti::init() {
    if (!engine::Layer::init()) return false;
    placeholder::showName(*this, "SceneBermain3TebakArti");
    return true;
}
