#pragma once
// What the exit dialog (DialogExit) and the exit-ad dialog (DialogExitAds) share, kept once: their
// class (ExitDialog: the members, handlers and steps alike in both), their first building steps, the
// buttons of their menu, the "new" badge on one of them, and the road out: close the dialog, or leave
// the app for the goodbye screen. Each dialog builds its own nodes and plays its own opening.
// Main thread only.

#include <memory>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/ScreenSteps.h"

namespace exitdialog {

// Building's first steps: logs the screen name and registers the dialog listeners (every touch
// claimed; a key's release goes to keyReleased).
void beginBuild(engine::Layer* dialog, const char* screenName, screen::KeyReleased keyReleased);
// A button of a dialog's menu (ANCHOR_CENTER): a texture-pack frame or, direct, a file.
std::shared_ptr<engine::MenuItemSprite> button(const char* name, engine::MenuItemCallback callback, bool direct);
// The "new" badge ("internal/AddColor.png", a file, at scale 0.8) on the top-right corner of a button,
// off it by (dx, dy) measured on the button's bounding box as it is now; the button then passes its
// colour and opacity on to it.
void addBadge(engine::MenuItemSprite* button, float dx, float dy);
// afterClosing's road: stops the dialog's actions, then either closes it through the dialog manager
// (the screen under it stays) or leaves the app: effects and music stop and the goodbye screen fades
// in over 0.25 s (the dialog goes with the screen it covers).
void closeOrLeaveApp(engine::Layer* dialog, bool leaveApp);

// S derives from ExitDialog<S> and gives its own nodes, playOpening and ButtonExitCallback. Close and
// the back key close the dialog; exit leaves the app; both are pressed by the convention
// (screen::press: not while frozen, then "sfx/touch" after playClosing).
template <class S>
class ExitDialog : public engine::Layer {
public:
    // closeTarget values.
    enum { CLOSE_DIALOG = 0, LEAVE_APP = 1 };

    // The convention's factory (the dialog alone in a scene, tag 1); the app opens the dialog
    // through ZolebGUI::showDialog instead.
    static engine::ScenePtr scene() { return screen::sceneOf<S>(); }

    void ButtonCloseCallback(engine::MenuItem* /*sender*/) { screen::press(self(), CLOSE_DIALOG); }
    void afterOpening() { isFrozen = false; }
    // No exit animation: the freeze, then afterClosing at once.
    void playClosing() { screen::beginClosing(self(), nullptr, 0); }
    void afterClosing() { closeOrLeaveApp(this, closeTarget == LEAVE_APP); }
    void onfreeze() { isFrozen = true; }
    void unfreeze() { isFrozen = false; }
    // The back key, on release and while not frozen: the close button, as a tap.
    void onKeyReleased(engine::KeyCode key) {
        if (key == engine::KeyCode::Back && !isFrozen) buttonClose->activate();
    }

    int closeTarget = CLOSE_DIALOG;
    bool isFrozen = false;
    // Owned by the scene graph; the dialog only points at them.
    engine::Menu* menu = nullptr;
    engine::Sprite* title = nullptr;
    engine::MenuItemSprite* buttonExit = nullptr;
    engine::MenuItemSprite* buttonClose = nullptr;

protected:
    // Building's first steps (beginBuild), the freeze cleared and closeTarget 0.
    void beginBuild(const char* screenName) {
        exitdialog::beginBuild(this, screenName, [this](engine::KeyCode key) { onKeyReleased(key); });
        isFrozen = false;
        closeTarget = CLOSE_DIALOG;
    }
    // The menu, empty, at the origin and added to the dialog now (above the nodes added before it).
    void addMenu() {
        auto buttons = engine::Menu::create();
        buttons->setPosition(0, 0);
        menu = buttons.get();
        addChild(buttons);
    }
    // A button of the menu calling the dialog's handler.
    std::shared_ptr<engine::MenuItemSprite> button(const char* name, void (S::*handler)(engine::MenuItem*), bool direct) {
        S* dialog = &self();
        return exitdialog::button(name, [dialog, handler](engine::MenuItem* sender) { (dialog->*handler)(sender); }, direct);
    }

private:
    S& self() { return static_cast<S&>(*this); }
};

}  // namespace exitdialog
