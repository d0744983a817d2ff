#pragma once
// The parents' area: the music switch (a toggle, or a tap on the panel behind it), the language
// switch that rebuilds the screen in the other language, the information page, the usage report,
// Home (and the back key) to the main menu, and the app's version. No banner, no ad.
//
// Main thread only. Node pointers are non-owning: the scene graph owns the children.

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneKhususOrangTua : public engine::Layer {
public:
    // Where the closing leads.
    enum CloseTarget { CLOSE_MENU = 0, CLOSE_INFO = 2, CLOSE_REBUILD = 3, CLOSE_REPORT = 4 };

    // A new scene holding a new parents' area as its only child, tag 1.
    static engine::ScenePtr scene();
    bool init() override;

    // Claims every touch while not frozen; one that ends on the music panel switches the music.
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    // The back key leads Home, unless frozen or a dialog is open.
    void onKeyReleased(engine::KeyCode key);

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    // The toggle's callback, also run by a tap on the panel behind it; works while frozen.
    void ButtonMusikCallback(engine::MenuItem* sender);
    void ButtonHomeCallback(engine::MenuItem* sender);
    void ButtonLanguageCb(engine::MenuItem* sender);
    void ButtonReportCb(engine::MenuItem* sender);
    void ButtonInfoCb(engine::MenuItem* sender);

    engine::Menu* menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* panelMusik = nullptr;
    engine::Sprite* panelInfo = nullptr;
    engine::Sprite* textMusik = nullptr;
    engine::Sprite* textInfo = nullptr;
    engine::Sprite* textTitle = nullptr;
    engine::MenuItemSprite* buttonHome = nullptr;
    engine::MenuItemSprite* buttonLanguage = nullptr;
    // Index 0 shows the "on" picture, index 1 the "off" picture.
    engine::MenuItemToggle* toggleMusik = nullptr;
    engine::MenuItemSprite* buttonInfoPage = nullptr;
    engine::MenuItemSprite* buttonReport = nullptr;
    bool isFrozen = false;
    int closeTarget = CLOSE_MENU;

private:
    void addNodes();
    void addVersionLabel();
    void startEndlessAnimations();
};
