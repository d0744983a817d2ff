#pragma once
// The learn-mode choice: one by one, the automatic slideshow or the table of names, or Back to the
// main menu. Each visit shows the banner and asks for an interstitial once it runs, carries the
// native text-ad ribbon, starts the menu theme when none plays and speaks its title. Opening an
// activity stops the theme; going back to the menu keeps it. The back key acts as Back.
// Main thread only.

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class ScenePilihBelajar : public engine::Layer {
public:
    // closeTarget values: the screen afterClosing opens.
    enum { TARGET_MENU = 0, TARGET_ONE_BY_ONE = 1, TARGET_AUTO = 2, TARGET_TABLE = 3 };

    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene();
    bool init() override;

    // Claims every touch and does nothing with it.
    virtual bool onTouchBegan(const engine::Touch& touch);
    // The back key (on release) acts as a tap on Back.
    virtual void onKeyReleased(engine::KeyCode key);

    virtual void ButtonOneByOneCallback(engine::MenuItem* sender);
    virtual void ButtonAutoCallback(engine::MenuItem* sender);
    virtual void ButtonTableCallback(engine::MenuItem* sender);
    virtual void ButtonBackCallback(engine::MenuItem* sender);

    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();

    float relativeX = 0;
    // Owned by the scene graph; the layer only points at them.
    engine::Menu* menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* textTitle = nullptr;
    engine::MenuItemSprite* buttonOneByOne = nullptr;
    engine::MenuItemSprite* buttonAuto = nullptr;
    engine::MenuItemSprite* buttonTable = nullptr;
    engine::MenuItemSprite* buttonBack = nullptr;
    bool isFrozen = false;
    int closeTarget = TARGET_MENU;
};
