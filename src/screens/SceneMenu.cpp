#include "screens/SceneMenu.h"

engine::ScenePtr SceneMenu::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<SceneMenu>(), 0, 1);
    return scene;
}
