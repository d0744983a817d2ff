#pragma once
// The automatic slideshow: the ninety-nine names one after another with no input, on the display of
// the one-by-one lesson. Every 4.0 s the next name slides in and is spoken; after name 99 comes
// name 1 again, until Back returns to the learning-mode choice. Stores nothing.
//
// Only Back takes input, gated by the menu (disabled until 1.0 s after building and from the closing
// on); every other touch is swallowed and does nothing. isFrozen is kept clear and never read. The
// lesson's Next and Previous buttons have no place here: no input steps the names. Main thread only.

#include "activities/AsmaDisplay.h"
#include "activities/AsmaTable.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

class SceneBelajarOtomatis : public engine::Layer {
public:
    enum CLOSE_TARGET { CLOSE_PILIH_BELAJAR = 0 };

    // A new scene holding a newly built slideshow as its only child, tag 1.
    static engine::ScenePtr scene();
    ~SceneBelajarOtomatis() override;
    bool init() override;

    // Every touch is claimed and ignored: a tap on the picture does not say the name again.
    virtual bool onTouchBegan(const engine::Touch& touch);
    // The back key acts as a tap on Back while the menu is enabled.
    virtual void onKeyReleased(engine::KeyCode key);

    virtual void ButtonBackCallback(engine::MenuItem* item);

    // The screen's columns of the name table, meanings plain in the language in force now.
    void initSrc();
    // Shows the name at indexAsma; 0.5 s later it is spoken and its picture squashes, 3.0 s after that
    // Next.
    void resetAsma();
    void sAsma();
    void sTouch();
    // The next name (99 wraps to 1): the panels leave to the left and 0.5 s later resetAsma.
    void Next();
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
    AsmaTable::Column asmaLatin{};
    AsmaTable::Column asmaArti{};
    AsmaTable::Column asmaImage{};
    AsmaTable::Column asmaSound{};
    // The name shown, 0 to 98.
    int indexAsma = 0;
    // An AsmaDisplay::DIRECTION; the slideshow only goes forward.
    int direction = AsmaDisplay::FORWARD;
    bool isFrozen = false;
    int closeTarget = CLOSE_PILIH_BELAJAR;
};
