#pragma once
// The exit dialog (ZolebGUI::DIALOG_EXIT): asks whether to leave the app. Exit stops the effects and
// the music and fades to the goodbye screen; review opens the app's rating page and stays; close and
// the back key close the dialog. Built only by ZolebGUI::showDialog. Main thread only.

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class DialogExit : public engine::Layer {
public:
    // closeTarget values.
    enum { CLOSE_DIALOG = 0, LEAVE_APP = 1 };

    // The convention's factory (the dialog alone in a scene, tag 1); the app opens the dialog
    // through ZolebGUI::showDialog instead.
    static engine::ScenePtr scene();
    bool init() override;

    void ButtonReviewCallback(engine::MenuItem* sender);
    void ButtonExitCallback(engine::MenuItem* sender);
    void ButtonCloseCallback(engine::MenuItem* sender);
    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();
    void onfreeze() { isFrozen = true; }
    void unfreeze() { isFrozen = false; }

    // The back key, on release: the close button, as a tap.
    void onKeyReleased(engine::KeyCode key);

    int closeTarget = CLOSE_DIALOG;
    bool isFrozen = false;
    // Owned by the scene graph; the dialog only points at them.
    engine::Menu* menu = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Sprite* text = nullptr;
    engine::Sprite* title = nullptr;
    engine::MenuItemSprite* buttonReview = nullptr;
    engine::MenuItemSprite* buttonExit = nullptr;
    engine::MenuItemSprite* buttonClose = nullptr;
};
