#pragma once
// The exit dialog (ZolebGUI::DIALOG_EXIT): asks whether to leave the app. Exit stops the effects and
// the music and fades to the goodbye screen; review opens the app's rating page and stays; close and
// the back key close the dialog. Built only by ZolebGUI::showDialog. What it shares with the exit-ad
// dialog is exitdialog::ExitDialog's. Main thread only.

#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/ExitDialog.h"

class DialogExit : public exitdialog::ExitDialog<DialogExit> {
public:
    bool init() override;

    void ButtonReviewCallback(engine::MenuItem* sender);
    void ButtonExitCallback(engine::MenuItem* sender);
    void playOpening();

    // Owned by the scene graph; the dialog only points at them.
    engine::Sprite* panel = nullptr;
    engine::Sprite* text = nullptr;
    engine::MenuItemSprite* buttonReview = nullptr;
};
