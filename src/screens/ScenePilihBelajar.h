#pragma once
// The learn-mode choice: one by one, the automatic slideshow or the table of names, or Back to the
// main menu. Each visit shows the banner and asks for an interstitial once it runs, carries the
// native text-ad ribbon, starts the menu theme when none plays and speaks its title. Opening an
// activity stops the theme; going back to the menu keeps it. The back key acts as Back. What it
// shares with the game choice is choice::ChoiceScreen's. Main thread only.

#include "engine/scene/Menu.h"
#include "screens/ChoiceScreen.h"

class ScenePilihBelajar : public choice::ChoiceScreen<ScenePilihBelajar> {
public:
    // closeTarget values beside TARGET_MENU: the activity afterClosing opens.
    enum { TARGET_ONE_BY_ONE = 1, TARGET_AUTO = 2, TARGET_TABLE = 3 };

    bool init() override;

    virtual void ButtonOneByOneCallback(engine::MenuItem* sender);
    virtual void ButtonAutoCallback(engine::MenuItem* sender);
    virtual void ButtonTableCallback(engine::MenuItem* sender);
    virtual void ButtonBackCallback(engine::MenuItem* sender);

    void playOpening();
    void afterClosing();

    // Owned by the scene graph; the layer only points at them.
    engine::MenuItemSprite* buttonOneByOne = nullptr;
    engine::MenuItemSprite* buttonAuto = nullptr;
    engine::MenuItemSprite* buttonTable = nullptr;
};
