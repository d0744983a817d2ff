#pragma once
// The game choice: the four quiz games, or Back to the main menu. A game button stores its game number
// in CustomVar::GAME_ID and opens that game's help card. Each visit shows the banner and asks for an
// interstitial once it runs, carries the native text-ad ribbon, starts the menu theme when none plays
// and speaks its title. Opening a help card stops the theme; going back to the menu keeps it. The back
// key acts as Back. What it shares with the learn-mode choice is choice::ChoiceScreen's.
// Main thread only.

#include "engine/scene/Menu.h"
#include "screens/ChoiceScreen.h"

class ScenePilihBermain : public choice::ChoiceScreen<ScenePilihBermain> {
public:
    // closeTarget values beside TARGET_MENU: the game number whose help card afterClosing opens.
    enum { TARGET_TEBAK_NAMA = 1, TARGET_PASANG_NAMA = 2, TARGET_TEBAK_ARTI = 3, TARGET_PASANG_ARTI = 4 };

    bool init() override;

    virtual void ButtonBackCallback(engine::MenuItem* sender);
    virtual void ButtonPasangNamaCallback(engine::MenuItem* sender);
    virtual void ButtonTebakNamaCallback(engine::MenuItem* sender);
    virtual void ButtonTebakArtiCallback(engine::MenuItem* sender);
    virtual void ButtonPasangArtiCallback(engine::MenuItem* sender);

    void playOpening();
    void afterClosing();

    // Owned by the scene graph; the layer only points at them.
    engine::MenuItemSprite* buttonPasangNama = nullptr;
    engine::MenuItemSprite* buttonTebakNama = nullptr;
    engine::MenuItemSprite* buttonTebakArti = nullptr;
    engine::MenuItemSprite* buttonPasangArti = nullptr;
};
