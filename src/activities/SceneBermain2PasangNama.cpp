#include "activities/SceneBermain2PasangNama.h"

#include "screens/Placeholder.h"

engine::ScenePtr SceneBermain2PasangNama::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<SceneBermain2PasangNama>(), 0, 1);
    return scene;
}

bool SceneBermain2PasangNama::init() {
    if (!engine::Layer::init()) return false;
    placeholder::showName(*this, "SceneBermain2PasangNama");
    return true;
}
