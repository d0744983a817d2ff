#pragma once
// The one-by-one lesson: one of the ninety-nine names at a time (picture, number, Latin name, meaning)
// with its recited voice. Next and Previous step through the names, wrapping between 99 and 1; a tap on
// the picture says the name again; the table button leaves for the table of names and Back for the
// learning-mode choice. Every visit starts at name 1 and stores nothing.
//
// Input is gated by the menu (disabled until 1.0 s after building and from the closing on) and by
// isReady (set when a name's voice starts); isFrozen is kept clear and never read. Main thread only.

#include "activities/AsmaDisplay.h"
#include "activities/AsmaTable.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

class SceneBelajarNextPrev : public engine::Layer {
public:
    enum CLOSE_TARGET { CLOSE_PILIH_BELAJAR = 0, CLOSE_TABLE = 1 };

    // A new scene holding a newly built lesson as its only child, tag 1.
    static engine::ScenePtr scene();
    ~SceneBelajarNextPrev() override;
    bool init() override;

    // Every touch is claimed; a touch that begins on the picture panel while ready says the name again.
    // Moves, ends and key presses do nothing.
    virtual bool onTouchBegan(const engine::Touch& touch);
    // The back key acts as a tap on Back while the menu is enabled.
    virtual void onKeyReleased(engine::KeyCode key);

    virtual void ButtonBackCallback(engine::MenuItem* item);
    virtual void ButtonNextCallback(engine::MenuItem* item);
    virtual void ButtonPrevCallback(engine::MenuItem* item);
    virtual void ButtonTabelCallback(engine::MenuItem* item);

    // The screen's columns of the name table, meanings plain in the language in force now.
    void initSrc();
    // Shows the name at indexAsma; its voice starts, and input is accepted, 0.5 s later.
    void resetAsma();
    void sAsma();
    void sTouch();
    void bTouchFinish();
    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();

    float relativeX = 0;
    // Owned by the layer.
    engine::Menu* menu = nullptr;
    // Background, ornament and the four panels.
    AsmaDisplay display;
    engine::MenuItemSprite* buttonBack = nullptr;
    engine::MenuItemSprite* buttonTabel = nullptr;
    engine::MenuItemSprite* buttonNext = nullptr;
    engine::MenuItemSprite* buttonPrev = nullptr;
    AsmaTable::Column asmaLatin{};
    AsmaTable::Column asmaArti{};
    AsmaTable::Column asmaImage{};
    AsmaTable::Column asmaSound{};
    // The name shown, 0 to 98.
    int indexAsma = 0;
    // An AsmaDisplay::DIRECTION: the side the next panels come in from.
    int direction = AsmaDisplay::FORWARD;
    bool isFrozen = false;
    int closeTarget = CLOSE_PILIH_BELAJAR;
    // A picture tap, Next or Previous is accepted.
    bool isReady = false;

private:
    // Next (+1) or Previous (-1).
    void step(int by);
};
