#pragma once
// The first-run language choice: an Indonesian and an English button slide in over a panel; the
// choice is stored ("USER_LANG", "SET_LANG", "bLang" false) and the title card follows with no
// transition. The splash opens it while "bLang" is still true. The back key is ignored.
// Main thread only.

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneBahasa : public engine::Layer {
public:
    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene();
    bool init() override;

    // Both language buttons; any other sender does nothing.
    void ButtonBahasaCb(engine::MenuItem* sender);
    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();

    // Claims a touch only while the buttons take input; does nothing with it.
    bool onTouchBegan(const engine::Touch& touch);

    // Owned by the scene graph; the layer only points at them.
    engine::Menu* menu = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Sprite* text = nullptr;
    engine::MenuItemSprite* buttonIndonesian = nullptr;
    engine::MenuItemSprite* buttonEnglish = nullptr;
    bool isFrozen = false;
};
