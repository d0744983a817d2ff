#pragma once
// The table of names: all ninety-nine names in one vertical list of rows (number, picture, Latin
// name, meaning), clipped to the strip under the header. The list scrolls by dragging it or the
// scroll thumb at the right and springs back past either end; a tap on a row says its name and blinks
// the row. The one-by-one button opens the lesson and Back the learning-mode choice, at once, with no
// exit animation. No banner, no ribbon, stores nothing.
//
// The list is usable from the moment it is built; the buttons from 1.0 s on (the menu gates them).
// isFrozen is kept clear and never read. Main thread only.

#include <vector>

#include "activities/AsmaTable.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneBelajarTable : public engine::Layer {
public:
    enum CLOSE_TARGET { CLOSE_PILIH_BELAJAR = 0, CLOSE_NEXT_PREV = 1 };

    // A new scene holding a newly built table, scrolled to its top, as its only child, tag 1.
    static engine::ScenePtr scene();
    ~SceneBelajarTable() override;
    bool init() override;

    // Every touch is claimed. One that begins on the thumb drags the thumb, one inside the row strip
    // drags the list; either may still turn out a tap on a row when it lifts.
    virtual bool onTouchBegan(const engine::Touch& touch);
    virtual void onTouchMoved(const engine::Touch& touch);
    virtual void onTouchEnded(const engine::Touch& touch);
    // A touch the system takes away ends its drag and is no tap.
    virtual void onTouchCancelled(const engine::Touch& touch);
    // The back key acts as Back while the menu is enabled.
    virtual void onKeyReleased(engine::KeyCode key);

    virtual void ButtonOneByOneCallback(engine::MenuItem* item);
    virtual void ButtonBackCallback(engine::MenuItem* item);

    // The screen's columns of the name table, meanings in their table layout, in the language in force now.
    void initSrc();
    // Stops the name voice still playing and says the name at selectedAsma.
    void sAsma();
    void sTouch();
    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();

    float relativeX = 0;
    // Owned by the layer.
    engine::Menu* menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* scrollTrack = nullptr;
    engine::Sprite* tableHeader = nullptr;
    engine::Sprite* scrollThumb = nullptr;
    engine::MenuItemSprite* buttonOneByOne = nullptr;
    engine::MenuItemSprite* buttonBack = nullptr;
    AsmaTable::Column asmaLatin{};
    AsmaTable::Column asmaArti{};
    AsmaTable::Column asmaImage{};
    AsmaTable::Column asmaSound{};
    // Holds the 99 rows; row i (0 to 98) has tag i.
    engine::ClippingNode* rowsClip = nullptr;
    bool isFrozen = false;
    int closeTarget = CLOSE_PILIH_BELAJAR;
    // The list offset (row 1's y above its rest) runs from 0 at the top to maxScroll at the end.
    float maxScroll = 0;
    bool isListDrag = false;
    bool isThumbDrag = false;
    // y of the drag's previous touch event.
    float lastTouchY = 0;
    // Rest y of row 1.
    float rowTopY = 0;
    // List units per thumb unit.
    float scrollRatio = 1;
    // The row whose voice sAsma says, 0 to 98.
    int selectedAsma = 0;
    // The touch may still count as a tap on a row.
    bool isTapCandidate = false;

private:
    void buildRow(int index);
    // A drag step: the list to the offset, the thumb to thumbY. Past either end the drag is over and
    // the list springs to that end.
    void scrollTo(float offset, float thumbY);
    // The list and the thumb move to the offset, in 0.2 s without ease.
    void snapTo(float offset);

    // The rows in index order, kept so a drag step need not look each one up.
    std::vector<engine::Sprite*> rows_;
};
