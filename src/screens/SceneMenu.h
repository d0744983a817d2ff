#pragma once
// The main menu, the hub of the app: learn, play, the parents' area and the store page, each opened
// with a 0.25 s fade. Around the buttons: a title that swings or squashes with a sound and a star burst
// (on landing and on a tap), a dressed mascot that idles, reacts to taps and now and then plays by
// itself, turning ornaments, and a store button whose goods keep popping up and changing. Each visit
// hides the banner, asks for an interstitial, adds the cross-promotion side panel and schedules the
// daily reminder; the back key opens the exit dialog (or the exit-ad dialog, alternately, while an
// exit ad is loaded). Unlike other screens it takes input during its entrance.
// Main thread only.

#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "skeleton/SkeletonNode.h"

class SceneMenu : public engine::Layer {
public:
    // closeTarget values: the screen afterClosing opens.
    enum { TARGET_BELAJAR = 1, TARGET_BERMAIN = 2, TARGET_ORANG_TUA = 3, TARGET_TOKO = 100 };
    // Tags of the title and the mascot: ready for a new animation, or busy with one.
    static constexpr int kArmed = 1;
    static constexpr int kBusy = 99;
    // Seconds of the daily reminder's delay.
    static constexpr int kReminderDelay = 86400;

    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene();
    bool init() override;

    void ButtonBelajarCallback(engine::MenuItem* sender);
    void ButtonBermainCallback(engine::MenuItem* sender);
    void ButtonParentCallback(engine::MenuItem* sender);
    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();

    // The title's tap animation: swing and squash alternately, the sounds, the star burst; nothing
    // while the title is busy.
    void aniTitle();
    // kind 0: the idle check (reschedules itself, sometimes plays "Auto"); kind 1: the tap reaction.
    void aniChara(skeleton::SkeletonNode* chara, int kind);

    bool onTouchBegan(const engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);

    float relativeX = 0;
    bool isFrozen = false;
    int closeTarget = 0;
    // Owned by the scene graph; the layer only points at them. mascot is null when the skeleton's
    // files cannot be read.
    engine::Sprite* background = nullptr;
    engine::Sprite* ornaments[4] = {};
    engine::Sprite* title = nullptr;
    skeleton::SkeletonNode* mascot = nullptr;
    engine::MenuItemSprite* buttonBelajar = nullptr;
    engine::MenuItemSprite* buttonBermain = nullptr;
    engine::MenuItemSprite* buttonParent = nullptr;
    engine::MenuItemSprite* buttonToko = nullptr;
    engine::Menu* menu = nullptr;

private:
    void addMascot();
    void addStoreButton();
    void scheduleReminder();
    // Back to idle 1.5 s after a reaction started.
    void returnToIdle();
    void addStarBurst();
};
