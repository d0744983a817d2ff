#pragma once
// A small screen of the harness's own: a layer with a menu holding one button, a swallowing touch
// listener behind the menu and a key listener acting on release. The button opens the second screen
// through a 0.25 s fade. Each screen is its scene's tag-1 child, as the app's screens are. Counters let
// tests see what each listener received.

#include <memory>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

namespace fixture {

// The frames of the button's sprites.
inline constexpr const char* kButtonFrame = "fixture/ButtonPlay.png";
inline constexpr const char* kButtonPressedFrame = "fixture/ButtonPlayPressed.png";
inline constexpr const char* kButtonText = "Bermain";
inline constexpr float kFadeSeconds = 0.25f;
// The tag of a scene's screen layer.
inline constexpr int kScreenTag = 1;
// The button: 200 x 100 design units, centred at (683, 384).
inline constexpr engine::Rect kButtonRect{583, 334, 200, 100};

class HomeLayer : public engine::Layer {
public:
    static std::shared_ptr<HomeLayer> create() { return engine::makeNode<HomeLayer>(); }
    static engine::ScenePtr createScene();
    bool init() override;

    engine::Menu* menu() const { return menu_.get(); }
    engine::MenuItemSprite* button() const { return button_.get(); }

    int buttonActivations = 0;
    // The layer's own listener: touches the menu did not claim.
    int layerTouchesBegan = 0;
    int layerTouchesEnded = 0;
    std::vector<engine::Touch> layerMoves;
    std::vector<int> layerEndedIds;
    std::vector<int> layerCancelledIds;
    int keysPressed = 0;
    // Every key code in arrival order: pressed as +code, released as -code.
    std::vector<int> keyEvents;
    int backActions = 0;

private:
    std::shared_ptr<engine::Menu> menu_;
    std::shared_ptr<engine::MenuItemSprite> button_;
};

class SecondLayer : public engine::Layer {
public:
    static std::shared_ptr<SecondLayer> create() { return engine::makeNode<SecondLayer>(); }
    static engine::ScenePtr createScene();
    bool init() override;
    int touchesBegan = 0;
};

// The layer of a scene, when it is one of these.
HomeLayer* homeLayerOf(engine::Scene* scene);
SecondLayer* secondLayerOf(engine::Scene* scene);

}  // namespace fixture
