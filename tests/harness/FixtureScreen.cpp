/*
 * Builds two small screens for testing the harness without the app's own screens. HomeLayer
 * records what its touch and key listeners receive, and its button counts the press and then
 * replaces the scene with a fade to SecondLayer, which counts touches only. The listeners are tied
 * to their layers through scene graph priority and write into the layers' public counters, which
 * tests read by way of homeLayerOf() and secondLayerOf().
 */
#include "FixtureScreen.h"

#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"

namespace fixture {

namespace {

// A sprite of a button-sized frame, registered in the frame cache as a texture pack would.
engine::NodePtr image(const char* frameName) {
    auto& frames = engine::SpriteFrameCache::instance();
    // Registers the frame on first use only; later screens find it in the cache by name and share
    // its texture.
    if (!frames.findSpriteFrame(frameName)) {
        int w = static_cast<int>(kButtonRect.size.width), h = static_cast<int>(kButtonRect.size.height);
        // Four bytes a pixel: 200 x 100 x 4 = 80,000 bytes, each 200, which gives a plain light
        // grey that is partly transparent.
        auto texture = engine::Texture2D::createWithRGBA(w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 200));
        frames.addSpriteFrame(engine::SpriteFrame::create(texture, frameName), frameName);
    }
    return engine::Sprite::createWithSpriteFrameName(frameName);
}

// Looks at direct children only and returns the first of the wanted type, or null when there is no
// scene or no match. The result is borrowed from the scene.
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
    scene->addChild(create(), 0, kScreenTag);
    return scene;
}

bool HomeLayer::init() {
    if (!Layer::init()) return false;
    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Returning true claims the touch, so that its moves and its end or cancel are reported to
    // this listener as well.
    touches->onTouchBegan = [this](const engine::Touch&) {
        ++layerTouchesBegan;
        return true;
    };
    touches->onTouchMoved = [this](const engine::Touch& t) { layerMoves.push_back(t); };
    touches->onTouchEnded = [this](const engine::Touch& t) {
        ++layerTouchesEnded;
        layerEndedIds.push_back(t.id);
    };
    touches->onTouchCancelled = [this](const engine::Touch& t) { layerCancelledIds.push_back(t.id); };
    engine::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode key) {
        ++keysPressed;
        keyEvents.push_back(static_cast<int>(key));
    };
    keys->onKeyReleased = [this](engine::KeyCode key) {
        // The sign tells a release from a press: a key with code 6 pressed and let go adds 6, then
        // -6. Back counts as an action only here, on release, so a press alone leaves backActions
        // unchanged.
        keyEvents.push_back(-static_cast<int>(key));
        if (key == engine::KeyCode::Back) ++backActions;
    };
    engine::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    // The null stands in the place of a third image, after the normal and pressed ones. The
    // callback captures this, so it relies on the layer being alive when the button fires.
    button_ = engine::MenuItemSprite::create(image(kButtonFrame), image(kButtonPressedFrame), nullptr,
                                             [this](engine::MenuItem*) {
                                                 ++buttonActivations;
                                                 engine::Director::instance().replaceScene(
                                                     engine::TransitionFade::create(kFadeSeconds,
                                                                                    SecondLayer::createScene()));
                                             });
    button_->setPosition(kButtonRect.midX(), kButtonRect.midY());
    auto caption = engine::Label::create();
    caption->setString(kButtonText);
    button_->addChild(caption);
    menu_ = engine::Menu::create({button_});
    addChild(menu_, 1);
    return true;
}

engine::ScenePtr SecondLayer::createScene() {
    auto scene = engine::Scene::create();
    scene->addChild(create(), 0, kScreenTag);
    return scene;
}

bool SecondLayer::init() {
    if (!Layer::init()) return false;
    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](const engine::Touch&) {
        ++touchesBegan;
        return true;
    };
    // Unlike HomeLayer, this layer does not ask for touches to be swallowed.
    engine::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

HomeLayer* homeLayerOf(engine::Scene* scene) { return layerOf<HomeLayer>(scene); }
SecondLayer* secondLayerOf(engine::Scene* scene) { return layerOf<SecondLayer>(scene); }

}  // namespace fixture
