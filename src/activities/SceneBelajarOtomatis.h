#pragma once
// The automatic slideshow: the ninety-nine names one after another with no input, on the display of
// the one-by-one lesson. Every 4.0 s the next name slides in and is spoken; after name 99 comes
// name 1 again, until Back returns to the learning-mode choice. Stores nothing.
//
// Only Back takes input, gated by the menu (disabled until 1.0 s after building and from the closing
// on); every other touch is swallowed and does nothing. isFrozen is kept clear and never read. The
// lesson's Next and Previous buttons have no place here: no input steps the names. What it shares
// with the lesson is AsmaLesson's. Main thread only.

#include "activities/AsmaDisplay.h"
#include "engine/events/EventDispatcher.h"

class SceneBelajarOtomatis : public AsmaLesson<SceneBelajarOtomatis> {
public:
    ~SceneBelajarOtomatis() override;
    bool init() override;

    // Every touch is claimed and ignored: a tap on the picture does not say the name again.
    bool onTouchBegan(const engine::Touch& touch) override;

    // Shows the name at indexAsma; 0.5 s later it is spoken and its picture squashes, 3.0 s after that
    // Next.
    void resetAsma();
    // The next name (99 wraps to 1): "sfx/touch", the panels leave to the left and 0.5 s later resetAsma.
    void Next();
    void playOpening();
    void playClosing();
    void afterClosing();
};
