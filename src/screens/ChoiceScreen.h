#pragma once
// What the learn-mode choice and the game choice share, kept once: their class (ChoiceScreen: the
// members, handlers and steps alike in both), their building steps up to the nodes (analytics name,
// banner, the interstitial request of each visit, listeners), their backdrop and Back button, the
// common part of their opening (ribbon, Back and title coming in, menu theme, title voice) and their
// road out: to an activity without the menu theme, or back to the main menu with it.
// Main thread only.

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "promotion/NativeAds.h"
#include "screens/ScreenSteps.h"
#include "toolkit/GlobalVar.h"

namespace choice {

// Where Back stands: 54 from the window's right edge and 54 below its top.
engine::Vec2 backPosition(float relativeX);

// Building steps 1 to 4: logs the screen name, shows the banner, sets the interstitial request to
// run once the layer's scene has become the running one (after the fade that brings it; once per
// build, not again when a scene pushed over it pops), and registers the listeners: every touch is
// claimed and does nothing; a key's release goes to keyReleased.
void beginBuild(engine::Layer* layer, const char* screenName, screen::KeyReleased keyReleased);

// The interstitial request of each visit: the network interstitial when one is ready, else the
// cross-promotion interstitial when its picture is cached, else the network request all the same.
void requestInterstitial();

// The background, the shared decoration (still) and the title picture, in that order at local z 0;
// the out-parameters get the layer's non-owning pointers.
void addBackdrop(engine::Layer* layer, float relativeX, const char* titleFrame, engine::Sprite*& background,
                 engine::Sprite*& textTitle);

// The opening's shared steps (the freeze and the buttons' pop-ins are the screen's): the ribbon,
// Back moving in from 150 up and right over backSeconds, the title fading in over 0.5 s, the menu
// theme (when none plays and music is on) and the title voice.
void playOpening(engine::Layer* layer, float relativeX, engine::Node* buttonBack, engine::Node* textTitle,
                 float backSeconds, const char* titleVoice);

// The choice buttons: each at scale 0, then popping in after its delay.
struct Pop {
    engine::Node* button;
    float delay;
};
void popIn(std::initializer_list<Pop> pops);

// afterClosing's road: stops the layer's actions and the effects; closeTarget 0 goes back to the
// main menu with a 0.15 s fade and the theme playing on, any other stops the theme and opens what
// activity builds (built after the stops) with a fade of activityFade seconds.
void leave(engine::Layer* layer, int closeTarget, const screen::SceneFactory& activity, float activityFade);

// A choice screen's class: S derives from ChoiceScreen<S> and adds its own buttons, their handlers
// (ButtonBackCallback among them, which the back key calls), playOpening and afterClosing; each
// handler calls screen::press with its closeTarget code (TARGET_MENU for Back).
template <class S>
class ChoiceScreen : public engine::Layer {
public:
    // closeTarget 0: back to the main menu; the screen's own codes follow from 1.
    enum { TARGET_MENU = 0 };

    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene() { return screen::sceneOf<S>(); }

    // Claims every touch and does nothing with it.
    virtual bool onTouchBegan(const engine::Touch& /*touch*/) { return true; }
    // The back key (on release) acts as a tap on Back.
    virtual void onKeyReleased(engine::KeyCode key) {
        if (key == engine::KeyCode::Back) self().ButtonBackCallback(buttonBack);
    }

    void afterOpening() { isFrozen = false; }
    // The ribbon goes, then the convention's freeze, menu off and afterClosing at once.
    void playClosing() {
        NativeAds::removeAds();
        screen::beginClosing(self(), menu, 0);
    }

    float relativeX = 0;
    // Owned by the scene graph; the layer only points at them.
    engine::Menu* menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* textTitle = nullptr;
    engine::MenuItemSprite* buttonBack = nullptr;
    bool isFrozen = false;
    int closeTarget = TARGET_MENU;

protected:
    // Building up to the buttons: steps 1 to 4 (beginBuild), the freeze cleared, closeTarget 0, the
    // play area's offset taken, then the backdrop with the title picture of the language (English,
    // Indonesian).
    void buildBackdrop(const char* screenName, const char* titleEnglish, const char* titleIndonesian) {
        choice::beginBuild(this, screenName, [this](engine::KeyCode key) { onKeyReleased(key); });
        isFrozen = false;
        closeTarget = TARGET_MENU;
        relativeX = GlobalVar::relativeSize.width;
        choice::addBackdrop(this, relativeX, GlobalVar::byLanguage(titleEnglish, titleIndonesian), background, textTitle);
    }
    // The menu of items, in order, at the origin and local z 1.
    void addMenu(std::vector<engine::MenuItemPtr> items) {
        auto buttons = engine::Menu::create(std::move(items));
        buttons->setPosition(0, 0);
        menu = buttons.get();
        addChild(buttons, 1);
    }
    // playOpening's steps: the freeze, the shared opening with Back's seconds and the title voice,
    // then the screen's buttons popping in.
    void playSharedOpening(float backSeconds, const char* titleVoice, std::initializer_list<Pop> pops) {
        screen::beginOpening(self());
        choice::playOpening(this, relativeX, buttonBack, textTitle, backSeconds, titleVoice);
        choice::popIn(pops);
    }

private:
    S& self() { return static_cast<S&>(*this); }
};

}  // namespace choice
