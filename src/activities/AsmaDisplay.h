#pragma once
// The name display the learning screens share: background, foreground decoration, ornament and the four
// "YESIAM" panels (picture, meaning, Latin name, number) with their moves: hidden before the first name,
// a name sliding in, the name leaving for the next one, and the panels shrinking away when the screen
// closes. It also speaks a name, one name voice at a time. AsmaLesson is the class the one-by-one
// lesson and the slideshow share around it. Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "activities/AsmaTable.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "promotion/NativeAds.h"
#include "promotion/ZolebAds.h"
#include "screens/ScreenSteps.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

class AsmaDisplay {
public:
    // The node name of the four panels; panel moves act on every child of the layer so named.
    static constexpr const char* kPanelName = "YESIAM";
    // Tag of a panel's content (the picture or the label).
    static constexpr int kContentTag = 1;
    // Which way the names move: forward names come in from the right, back ones from the left.
    enum DIRECTION { FORWARD = 1, BACK = 2 };

    // Adds, in this order: background, the shared foreground decoration (not animated), ornament and the
    // panels of the picture, the meaning, the Latin name and the number. relativeX is the play area's
    // offset the screen took when it was built.
    void build(engine::Layer& layer, float relativeX);
    // Transparent (children too) and out to the right, before the first name comes in.
    void hidePanels();
    // Replaces the panels' contents by the name's, then slides the panels in from the side the
    // direction gives (0.45 s, faded in over 0.25 s). number is the name's number (index + 1).
    void showName(int number, const char* latin, const char* arti, const char* image, int direction);
    // The panels leave for the next name: left going forward, right going back (0.45 s, faded out from
    // 0.25 s on), and wait there out of view.
    void leave(int direction);
    // The panels shrink to nothing, the picture's last (0.25 s).
    void shrinkPanels();
    // The picture now shown in its panel, or nullptr before the first name.
    engine::Node* picture() const;
    // The picture squashes and springs back (0.55 s): flattened in 0.15 s, then midway runs (if any),
    // stretched in 0.15 s, back to its size in 0.25 s, then done runs (if any). Nothing before the
    // first name.
    void squashPicture(std::function<void()> midway = {}, std::function<void()> done = {});

    // Stops the name voice held in CustomVar::S_VOICE and starts this one, keeping its id there.
    static void sayName(const char* sound);
    // A label wider than room is scaled down to it: the demo font is wider than the one the panels and
    // rows were drawn for, and a text must not run into its neighbours. room <= 0 leaves it alone.
    static void fitLabel(engine::Node& label, float room);

    // Owned by the layer.
    engine::Sprite* background = nullptr;
    engine::Sprite* ornament = nullptr;
    engine::Sprite* panelArab = nullptr;
    engine::Sprite* panelArti = nullptr;
    engine::Sprite* panelLatin = nullptr;
    engine::Sprite* panelNomor = nullptr;

private:
    // The layer's children named kPanelName, in the order they were added.
    std::vector<engine::Node*> panels() const;

    engine::Layer* layer_ = nullptr;
    float relativeX_ = 0;
};

// The class of the one-by-one lesson and the slideshow: the display with the screen's columns of the
// name table, Back in the top-right corner in a menu that gates the input (disabled until Back has
// come in, 1.0 s after building, and from the closing on), and the steps both take around them.
// S derives from AsmaLesson<S> and gives onTouchBegan, resetAsma (which calls showName), playClosing
// (which calls closeDisplay) and afterClosing (which calls leaveFor). Every visit starts at name 1.
template <class S>
class AsmaLesson : public engine::Layer {
public:
    // closeTarget 0: the learning-mode choice.
    enum { CLOSE_PILIH_BELAJAR = 0 };

    // A new scene holding a newly built screen as its only child, tag 1.
    static engine::ScenePtr scene() { return screen::sceneOf<S>(); }

    // Every touch is claimed; what a touch on the picture does is the screen's.
    virtual bool onTouchBegan(const engine::Touch& touch) = 0;
    // The back key acts as a tap on Back while the menu is enabled.
    virtual void onKeyReleased(engine::KeyCode key) {
        if (key == engine::KeyCode::Back && menu->isEnabled()) buttonBack->activate();
    }
    // Back: closeTarget 0, playClosing, then "sfx/touch". The menu keeps it from running twice.
    virtual void ButtonBackCallback(engine::MenuItem* /*item*/) {
        closeTarget = CLOSE_PILIH_BELAJAR;
        self().playClosing();
        sTouch();
    }

    // The screen's columns of the name table, meanings plain in the language in force now.
    void initSrc() {
        asmaLatin = AsmaTable::columnLatin();
        asmaArti = AsmaTable::columnArti(AsmaTable::ARTI_PLAIN);
        asmaImage = AsmaTable::columnImage();
        asmaSound = AsmaTable::columnSound();
    }
    // The voice of the name shown, the one name voice playing.
    void sAsma() { AsmaDisplay::sayName(asmaSound[static_cast<size_t>(indexAsma)]); }
    void sTouch() { ZolebAudio::playEffect("sfx/touch", ZolebAudio::_effectVol, false, false); }
    void afterOpening() { menu->setEnabled(true); }

    float relativeX = 0;
    // Owned by the layer.
    engine::Menu* menu = nullptr;
    // Background, ornament and the four panels.
    AsmaDisplay display;
    engine::MenuItemSprite* buttonBack = nullptr;
    AsmaTable::Column asmaLatin{};
    AsmaTable::Column asmaArti{};
    AsmaTable::Column asmaImage{};
    AsmaTable::Column asmaSound{};
    // The name shown, 0 to 98.
    int indexAsma = 0;
    // An AsmaDisplay::DIRECTION: the side the next panels come in from.
    int direction = AsmaDisplay::FORWARD;
    // Cleared when built and never read: the menu and the screen's own flags gate the input.
    bool isFrozen = false;
    int closeTarget = CLOSE_PILIH_BELAJAR;

protected:
    // Seconds from building to the first name, and from a name's arrival (or a change's start) to
    // the next stage.
    static constexpr float kFirstName = 1.5f;
    static constexpr float kStage = 0.5f;
    // Seconds the buttons take to come in, and how far Back stands off its corner meanwhile.
    static constexpr float kOpening = 1.0f;
    static constexpr float kCornerShift = 150;

    // Building up to the buttons: the screen view, the banner, the listeners, the flags, the play
    // area's offset, the columns and the display.
    void buildDisplay(const std::string& screenName) {
        ZolebAnalytics::logScreen(screenName);
        ZolebAds::showBanner();
        screen::listen(
            this, [this](const engine::Touch& touch) { return onTouchBegan(touch); },
            [this](engine::KeyCode key) { onKeyReleased(key); });
        isFrozen = false;
        closeTarget = CLOSE_PILIH_BELAJAR;
        relativeX = GlobalVar::relativeSize.width;
        initSrc();
        display.build(*this, relativeX);
    }
    // A button of the screen (ANCHOR_CENTER, a texture-pack frame) at its place, calling handler.
    std::shared_ptr<engine::MenuItemSprite> button(const char* frame, void (S::*handler)(engine::MenuItem*),
                                                   engine::Vec2 at) {
        S* screen = &self();
        auto item = ZolebRes::createButton(
            frame, [screen, handler](engine::MenuItem* sender) { (screen->*handler)(sender); }, ZolebRes::ANCHOR_CENTER,
            false);
        item->setPosition(at);
        return item;
    }
    // Back, 54 from the window's right edge and 54 below its top.
    std::shared_ptr<engine::MenuItemSprite> makeBack() {
        auto back = button("ButtonBack.png", &S::ButtonBackCallback, {2 * relativeX + 970, 714});
        buttonBack = back.get();
        return back;
    }
    // The menu of items, in order, at the origin and local z 1.
    void addMenu(std::vector<engine::MenuItemPtr> items) {
        auto buttons = engine::Menu::create(std::move(items));
        buttons->setPosition(0, 0);
        menu = buttons.get();
        addChild(buttons, 1);
    }

    // playOpening's first steps: the ribbon, the menu off, Back coming in from its corner over 1.0 s,
    // then afterOpening.
    void openDisplay() {
        NativeAds::createTextAds(this, engine::Vec2(relativeX + 512, 50), "fonts/Dimbo.ttf", 35,
                                 engine::colors::kBlack, engine::colors::kWhite, 10);
        menu->setEnabled(false);
        screen::comeBack(buttonBack, engine::Vec2(kCornerShift, kCornerShift), kOpening, [this] { afterOpening(); });
    }
    // playOpening's last steps: name 1 going forward, the title voice, the panels hidden, and the first
    // name 1.5 s after building.
    void startNames(const char* titleVoice) {
        direction = AsmaDisplay::FORWARD;
        indexAsma = 0;
        ZolebAudio::playEffect(titleVoice, ZolebAudio::_effectVol, false, false);
        display.hidePanels();
        screen::after(this, kFirstName, [this] { self().resetAsma(); });
    }
    // resetAsma's first step: the name at indexAsma slides in from the side of direction.
    void showName() {
        const size_t i = static_cast<size_t>(indexAsma);
        display.showName(AsmaTable::number(indexAsma), asmaLatin[i], asmaArti[i], asmaImage[i], direction);
    }
    // A change of name by +1 (forward) or -1 (back), 99 and 1 wrapping: the panels leave, and 0.5 s
    // later resetAsma.
    void changeName(int by) {
        direction = by > 0 ? AsmaDisplay::FORWARD : AsmaDisplay::BACK;
        indexAsma = (indexAsma + by + AsmaTable::COUNT) % AsmaTable::COUNT;
        display.leave(direction);
        screen::after(this, kStage, [this] { self().resetAsma(); });
    }

    // playClosing's first steps: the menu off and the ribbon down.
    void beginClosing() {
        menu->setEnabled(false);
        NativeAds::removeAds();
    }
    // playClosing's last steps: Back leaves for its corner after 0.15 s, the panels shrink, and
    // afterClosing 0.5 s later.
    void closeDisplay() {
        screen::moveAway(buttonBack, 0.15f, engine::Vec2(kCornerShift, kCornerShift), 0.25f);
        display.shrinkPanels();
        screen::after(this, kStage, [this] { self().afterClosing(); });
    }
    // afterClosing: the ribbon down once more, then the stops and the fade of 0.15 s to next, built
    // after the effects stop (the screen it opens speaks its title as it is built).
    void leaveFor(engine::ScenePtr (*next)()) {
        NativeAds::removeAds();
        screen::leave(this, next, 0.15f, true);
    }

private:
    S& self() { return static_cast<S&>(*this); }
};
