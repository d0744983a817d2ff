#pragma once
// The help card of the game CustomVar::GAME_ID: a help panel and a help text for that game and a
// start button that opens the game with no transition. No banner, no ad; the back key does nothing.
// The game choice opens it. Main thread only.

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneBantuan : public engine::Layer {
public:
    // A new scene holding a new layer as its only child, tag 1; reads CustomVar::GAME_ID.
    static engine::ScenePtr scene();
    bool init() override;

    // Claims every touch and does nothing with it.
    virtual bool onTouchBegan(const engine::Touch& touch);

    // The start button: opens the game CustomVar::GAME_ID.
    void ButtonMulaiCallback(engine::MenuItem* sender);
    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();

    float relativeX = 0;
    bool isFrozen = false;
    // The game number afterClosing opens; 0 stays.
    int closeTarget = 0;
    // Owned by the scene graph; the layer only points at them.
    engine::Menu* menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* panelPilih = nullptr;
    engine::Sprite* panelBantuan = nullptr;
    engine::Sprite* textBantuan = nullptr;
    engine::MenuItemSprite* buttonMulai = nullptr;
};
