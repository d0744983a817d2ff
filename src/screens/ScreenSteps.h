#pragma once
// The steps every screen and dialog shares, kept in one place: the scene factory, the listeners,
// the timed entrances and exits (pop-in, slide-in, slide-out), and the road of a button
// (freeze test, closeTarget, playClosing, "sfx/touch") out through afterClosing to the next screen.
//
// Screens and dialogs are classes of their own with no common base, but for the screens and dialogs
// that come in look-alike pairs, whose pair shares a class template holding what they have alike
// (webpage::BrowsingPage, choice::ChoiceScreen, AsmaLesson, exitdialog::ExitDialog). Each keeps the
// members `isFrozen` and `closeTarget` and the steps `playOpening`, `afterOpening`, `playClosing` and
// `afterClosing`, and calls these helpers from them. A typical screen:
//
//   bool init()            { ...; screen::listen(this, began, released); isFrozen = false; closeTarget = 0;
//                            <nodes>; playOpening(); }
//   void playOpening()     { screen::beginOpening(*this); screen::popIn(node, 0.1f); ... }
//   void ButtonXCallback() { screen::press(*this, 1); }
//   void playClosing()     { screen::beginClosing(*this, menu, 0.5f); <exit animations> }
//   void afterClosing()    { screen::leave(this, &Next::scene, 0.25f, true); }
//
// Every timer is a timed action on the layer, so stopping the layer's actions cancels them.
// Main thread only.

#include <functional>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "toolkit/ZolebAudio.h"

namespace screen {

// Seconds of the convention: openings unfreeze after kOpeningSeconds; a pop-in lasts kPopSeconds.
inline constexpr float kOpeningSeconds = 0.5f;
inline constexpr float kPopSeconds = 0.25f;
// The tag of the screen layer inside its scene.
inline constexpr int kScreenTag = 1;

// A new scene holding a new T as its only child with the tag. When T's init fails the scene stays
// empty (logged): the caller still has a scene to run, showing nothing.
template <class T>
engine::ScenePtr sceneOf(int tag = kScreenTag) {
    auto scene = engine::Scene::create();
    if (auto layer = engine::makeNode<T>())
        scene->addChild(layer, 0, tag);
    else
        ENGINE_LOGE("screen", "a screen layer could not be built; its scene stays empty");
    return scene;
}

using TouchBegan = std::function<bool(const engine::Touch&)>;
using TouchFollowed = std::function<void(const engine::Touch&)>;
using KeyReleased = std::function<void(engine::KeyCode)>;

// What a screen does with the touches it claimed: moves, the lift, and a touch the system takes away.
struct TouchSteps {
    TouchBegan began;
    TouchFollowed moved;
    TouchFollowed ended;
    TouchFollowed cancelled;
};

// A one-by-one touch listener that swallows what touchBegan claims, and a key listener that acts on
// release only; both belong to the layer and go with its clean-up. An empty handler claims nothing
// or does nothing.
void listen(engine::Node* layer, TouchBegan touchBegan, KeyReleased keyReleased);
// The same for a screen that follows its touches after they began (drags, lifts).
void listen(engine::Node* layer, TouchSteps touches, KeyReleased keyReleased);
// The dialog form: its touch listener claims every touch (nothing under the dialog gets one while it
// exists), plus an acceleration listener that does nothing.
void listenAsDialog(engine::Node* layer, KeyReleased keyReleased);

// Runs fn on the node after seconds, as a timed action of the node.
void after(engine::Node* node, float seconds, std::function<void()> fn);

// Adds node to parent at `at`, transparent and at `scale`, ready for its entrance (a dialog's pop-in
// from 1.3, a title's drop); returns it, owned by parent.
template <class T>
T* addHidden(engine::Node* parent, std::shared_ptr<T> node, engine::Vec2 at, float scale) {
    node->setPosition(at);
    node->setOpacity(0);
    node->setScale(scale);
    parent->addChild(node);
    return node.get();
}

// --- entrances and exits: each runs on the node, starting after delay seconds ---
// The fades turn on the node's cascading opacity first, so a button's images (and a picture's
// decorations) fade with it.
// The pop: scale to `scale` over 0.25 s with a back-out ease, as an action to combine.
engine::ActionPtr popTo(float scale = 1.f);
// The pop alone; the node starts smaller (0 by the convention) or bigger.
engine::Action* popIn(engine::Node* node, float delay, float scale = 1.f);
// A fade-in over fadeSeconds together with `with` (a pop or a move).
engine::Action* fadeInWith(engine::Node* node, float delay, float fadeSeconds, engine::ActionPtr with);
// A fade-in while moving by `by`, both over seconds, the move with a back-out ease.
engine::Action* slideIn(engine::Node* node, float delay, engine::Vec2 by, float seconds);
// A fade-out while moving by `by`, both over seconds, the move with a sine-in ease.
engine::Action* slideOut(engine::Node* node, float delay, engine::Vec2 by, float seconds);

// A node that arrives by itself: put `by` off its place, it moves back over seconds without ease,
// then runs then (if any).
engine::Action* comeBack(engine::Node* node, engine::Vec2 by, float seconds, std::function<void()> then = {});
// After delay, a move by `by` over seconds without ease.
engine::Action* moveAway(engine::Node* node, float delay, engine::Vec2 by, float seconds);

// playOpening's frame: freezes s and calls s.afterOpening() after seconds. The entrances are the
// caller's.
template <class S>
void beginOpening(S& s, float seconds = kOpeningSeconds) {
    s.isFrozen = true;
    S* self = &s;
    after(self, seconds, [self] { self->afterOpening(); });
}

// A button or the back key of the convention: nothing while s.isFrozen; otherwise closeTarget :=
// target, s.playClosing(), then "sfx/touch" (after playClosing, so a screen that stops its effects on
// the way out does not cut it). True when it acted.
template <class S>
bool press(S& s, int target) {
    if (s.isFrozen) return false;
    s.closeTarget = target;
    s.playClosing();
    playEffect("sfx/touch", false, false);
    return true;
}

// playClosing's frame: freezes s, disables the menu (nullptr: a menu that stays enabled), and calls
// s.afterClosing() after seconds, or at once for 0. The exit animations are the caller's.
template <class S>
void beginClosing(S& s, engine::Menu* menu, float seconds) {
    s.isFrozen = true;
    if (menu) menu->setEnabled(false);
    S* self = &s;
    if (seconds > 0)
        after(self, seconds, [self] { self->afterClosing(); });
    else
        self->afterClosing();
}

// afterClosing's road: stops the layer's actions, with stopEffects every sound effect, then builds
// the next screen and replaces the running scene by it, through a fade of fadeSeconds (0: no
// transition). Built after the stops, so that the sounds its building starts (a title voice) are not
// cut. An empty factory or a null scene opens nothing: the screen stays, frozen.
using SceneFactory = std::function<engine::ScenePtr()>;
void leave(engine::Node* layer, const SceneFactory& next, float fadeSeconds, bool stopEffects);
// The same for a screen already built, with the sound effects left playing.
void leave(engine::Node* layer, engine::ScenePtr next, float fadeSeconds);

}  // namespace screen
