#pragma once
// The one-by-one lesson: one of the ninety-nine names at a time (picture, number, Latin name, meaning)
// with its recited voice. Next and Previous step through the names, wrapping between 99 and 1; a tap on
// the picture says the name again; the table button leaves for the table of names and Back for the
// learning-mode choice. Every visit starts at name 1 and stores nothing.
//
// Input is gated by the menu (disabled until 1.0 s after building and from the closing on) and by
// isReady (set when a name's voice starts); isFrozen is kept clear and never read. What it shares with
// the slideshow is AsmaLesson's. Main thread only.

#include "activities/AsmaDisplay.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Menu.h"

class SceneBelajarNextPrev : public AsmaLesson<SceneBelajarNextPrev> {
public:
    // closeTarget values beside CLOSE_PILIH_BELAJAR.
    enum { CLOSE_TABLE = 1 };

    ~SceneBelajarNextPrev() override;
    bool init() override;

    // Every touch is claimed; a touch that begins on the picture panel while ready says the name again.
    // Moves, ends and key presses do nothing.
    bool onTouchBegan(const engine::Touch& touch) override;

    virtual void ButtonNextCallback(engine::MenuItem* item);
    virtual void ButtonPrevCallback(engine::MenuItem* item);
    virtual void ButtonTabelCallback(engine::MenuItem* item);

    // Shows the name at indexAsma; its voice starts, and input is accepted, 0.5 s later.
    void resetAsma();
    void bTouchFinish();
    void playOpening();
    void playClosing();
    void afterClosing();

    engine::MenuItemSprite* buttonTabel = nullptr;
    engine::MenuItemSprite* buttonNext = nullptr;
    engine::MenuItemSprite* buttonPrev = nullptr;
    // A picture tap, Next or Previous is accepted.
    bool isReady = false;

private:
    // Next (+1) or Previous (-1).
    void step(int by);
};
