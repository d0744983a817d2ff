#pragma once
// The rating or sharing prompt (ZolebGUI::DIALOG_INFO_AWAL), opened by the main menu when
// FeedbackSystem says one is due. Building it marks the prompt as shown for this run, whatever the
// parent answers. Yes opens the host's rating page (or shares the app) and stores "review" (or "share")
// so the next prompt moves on; no and the back key close it and store nothing. Built only by
// ZolebGUI::showDialog, and only while a prompt is due (otherwise building fails and nothing shows).
// Main thread only.

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class DialogInfoAwal : public engine::Layer {
public:
    // The convention's factory (the dialog alone in a scene, tag 1); the app opens the dialog through
    // ZolebGUI::showDialog instead.
    static engine::ScenePtr scene();
    bool init() override;

    // Both buttons and the back key (sender: the dialog itself, acting as no).
    void DefaultCb(engine::Node* sender);
    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();
    void onfreeze() { isFrozen = true; }
    void unfreeze() { isFrozen = false; }

    void onKeyReleased(engine::KeyCode key);

    // FeedbackSystem::FEEDBACK_REVIEW or FEEDBACK_SHARE, read when built.
    int feedbackType = 0;
    bool isFrozen = false;
    // Owned by the scene graph; the dialog only points at them.
    engine::Menu* menu = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Sprite* text = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* title = nullptr;
    engine::MenuItemSprite* buttonNo = nullptr;
    engine::MenuItemSprite* buttonYes = nullptr;
};
