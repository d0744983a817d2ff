#pragma once
// The game choice: the four quiz games, or Back to the main menu. A game button stores its game number
// in CustomVar::GAME_ID and opens that game's help card. Each visit shows the banner and asks for an
// interstitial once it runs, carries the native text-ad ribbon, starts the menu theme when none plays
// and speaks its title. Opening a help card stops the theme; going back to the menu keeps it. The back
// key acts as Back. Main thread only.

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class ScenePilihBermain : public engine::Layer {
public:
    // closeTarget values: 0 the main menu, else the game number whose help card afterClosing opens.
    enum { TARGET_MENU = 0, TARGET_TEBAK_NAMA = 1, TARGET_PASANG_NAMA = 2, TARGET_TEBAK_ARTI = 3, TARGET_PASANG_ARTI = 4 };

    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene();
    bool init() override;

    // Claims every touch and does nothing with it.
    virtual bool onTouchBegan(const engine::Touch& touch);
    // The back key (on release) acts as a tap on Back.
    virtual void onKeyReleased(engine::KeyCode key);

    virtual void ButtonBackCallback(engine::MenuItem* sender);
    virtual void ButtonPasangNamaCallback(engine::MenuItem* sender);
    virtual void ButtonTebakNamaCallback(engine::MenuItem* sender);
    virtual void ButtonTebakArtiCallback(engine::MenuItem* sender);
    virtual void ButtonPasangArtiCallback(engine::MenuItem* sender);

    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();

    float relativeX = 0;
    // Owned by the scene graph; the layer only points at them.
    engine::Menu* menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* textTitle = nullptr;
    engine::MenuItemSprite* buttonBack = nullptr;
    engine::MenuItemSprite* buttonPasangNama = nullptr;
    engine::MenuItemSprite* buttonTebakNama = nullptr;
    engine::MenuItemSprite* buttonTebakArti = nullptr;
    engine::MenuItemSprite* buttonPasangArti = nullptr;
    bool isFrozen = false;
    int closeTarget = TARGET_MENU;
};
