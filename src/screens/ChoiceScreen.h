#pragma once
// What the learn-mode choice and the game choice share, kept once: their building steps up to the
// nodes (analytics name, banner, the interstitial request of each visit, listeners), their backdrop
// and Back button, the common part of their opening (ribbon, Back and title coming in, menu theme,
// title voice) and their road out: to an activity without the menu theme, or back to the main menu
// with it. The screens keep their members and steps (screen convention) and call these.
// Main thread only.

#include <initializer_list>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "promotion/NativeAds.h"
#include "screens/ScreenSteps.h"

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

// playClosing of a choice screen: the ribbon goes, then the convention's freeze, menu off and
// afterClosing at once.
template <class S>
void playClosing(S& s) {
    NativeAds::removeAds();
    screen::beginClosing(s, s.menu, 0);
}

// afterClosing's road: stops the layer's actions and the effects; closeTarget 0 goes back to the
// main menu with a 0.15 s fade and the theme playing on, any other stops the theme and opens what
// activity builds (built after the stops) with a fade of activityFade seconds.
void leave(engine::Layer* layer, int closeTarget, const screen::SceneFactory& activity, float activityFade);

}  // namespace choice
