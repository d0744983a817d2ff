#pragma once
// The exit dialog that promotes one of the studio's apps (ZolebGUI::DIALOG_EXIT_ADS): a titled panel
// with the exit ad's cached picture in the middle. The picture and install open the ad's click address
// and keep the dialog open; exit stops the effects and the music and fades to the goodbye screen; close
// and the back key close the dialog. Built only by ZolebGUI::showDialog. What it shares with the exit
// dialog is exitdialog::ExitDialog's. Main thread only.

#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/ExitDialog.h"

class DialogExitAds : public exitdialog::ExitDialog<DialogExitAds> {
public:
    bool init() override;

    // On the ad picture and on install: opens the ad named by the sender's node name.
    void ButtonUnduhCallback(engine::MenuItem* sender);
    void ButtonExitCallback(engine::MenuItem* sender);
    void playOpening();

    // Owned by the scene graph; the dialog only points at them.
    engine::Sprite* panelDialog = nullptr;
    engine::MenuItemSprite* buttonInstall = nullptr;
    // The exit ad's picture as a button.
    engine::MenuItemSprite* buttonAd = nullptr;
};
