#include "FixtureScreen.h"

#include "engine/director/Director.h"

namespace fixture {

namespace {

engine::NodePtr image(const char* frameName) {
    auto node = engine::Node::create();
    node->setName(frameName);
    node->setContentSize({kButtonRect.size.width, kButtonRect.size.height});
    return node;
}

template <class T>
T* layerOf(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (auto& child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    return nullptr;
}

}  // namespace

engine::ScenePtr HomeLayer::createScene() {
    auto scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

bool HomeLayer::init() {
    if (!Layer::init()) return false;
    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](const engine::Touch&) {
        ++layerTouchesBegan;
        return true;
    };
    touches->onTouchMoved = [this](const engine::Touch& t) { layerMoves.push_back(t); };
    touches->onTouchEnded = [this](const engine::Touch& t) {
        ++layerTouchesEnded;
        layerEndedIds.push_back(t.id);
    };
    engine::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode) { ++keysPressed; };
    keys->onKeyReleased = [this](engine::KeyCode key) {
        if (key == engine::KeyCode::Back) ++backActions;
    };
    engine::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    button_ = engine::MenuItemSprite::create(image(kButtonFrame), image(kButtonPressedFrame), nullptr,
                                             [this](engine::MenuItem*) {
                                                 ++buttonActivations;
                                                 engine::Director::instance().replaceScene(
                                                     engine::TransitionFade::create(kFadeSeconds,
                                                                                    SecondLayer::createScene()));
                                             });
    button_->setPosition(kButtonRect.midX(), kButtonRect.midY());
    menu_ = engine::Menu::create({button_});
    addChild(menu_, 1);
    return true;
}

engine::ScenePtr SecondLayer::createScene() {
    auto scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

bool SecondLayer::init() {
    if (!Layer::init()) return false;
    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](const engine::Touch&) {
        ++touchesBegan;
        return true;
    };
    engine::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

HomeLayer* homeLayerOf(engine::Scene* scene) { return layerOf<HomeLayer>(scene); }
SecondLayer* secondLayerOf(engine::Scene* scene) { return layerOf<SecondLayer>(scene); }

}  // namespace fixture
