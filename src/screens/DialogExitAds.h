#pragma once
// The exit dialog that promotes one of the studio's apps (ZolebGUI::DIALOG_EXIT_ADS): a titled panel
// with the exit ad's cached picture in the middle. The picture and install open the ad's click address
// and keep the dialog open; exit stops the effects and the music and fades to the goodbye screen; close
// and the back key close the dialog. Built only by ZolebGUI::showDialog. Main thread only.

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class DialogExitAds : public engine::Layer {
public:
    // closeTarget values.
    enum { CLOSE_DIALOG = 0, LEAVE_APP = 1 };

    // The convention's factory (the dialog alone in a scene, tag 1); the app opens the dialog
    // through ZolebGUI::showDialog instead.
    static engine::ScenePtr scene();
    bool init() override;

    // On the ad picture and on install: opens the ad named by the sender's node name.
    void ButtonUnduhCallback(engine::MenuItem* sender);
    void ButtonExitCallback(engine::MenuItem* sender);
    void ButtonCloseCallback(engine::MenuItem* sender);
    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();
    void onfreeze() { isFrozen = true; }
    void unfreeze() { isFrozen = false; }

    // The back key, on release: the close action.
    void onKeyReleased(engine::KeyCode key);

    int closeTarget = CLOSE_DIALOG;
    bool isFrozen = false;
    // Owned by the scene graph; the dialog only points at them.
    engine::Menu* menu = nullptr;
    engine::Sprite* panelDialog = nullptr;
    engine::Sprite* title = nullptr;
    engine::MenuItemSprite* buttonInstall = nullptr;
    engine::MenuItemSprite* buttonExit = nullptr;
    engine::MenuItemSprite* buttonClose = nullptr;
    // The exit ad's picture as a button.
    engine::MenuItemSprite* buttonAd = nullptr;
};
