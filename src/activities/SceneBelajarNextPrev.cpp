/*
 * Runs a lesson the player steps by hand, one name per cycle. resetAsma shows a name and, after
 * kStage, speaks it and sets isReady; a step or a picture tap clears the flag, so input that comes
 * during a change or a squash is dropped, not queued. On the way out, afterClosing picks the next
 * screen from closeTarget.
 */
#include "activities/SceneBelajarNextPrev.h"

#include <string>

#include "activities/SceneBelajarTable.h"
#include "engine/actions/Actions.h"
#include "screens/ScenePilihBelajar.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"

namespace {

// How far Next and Previous stand below their places while the screen opens.
constexpr float kArrowShift = 512;

}  // namespace

SceneBelajarNextPrev::~SceneBelajarNextPrev() = default;

bool SceneBelajarNextPrev::init() {
    if (!engine::Layer::init()) return false;
    buildDisplay(std::string(AnalyticsEvent::SCENE_BELAJAR_) + AnalyticsEvent::_BELAJAR_1_SATU_PERSATU);

    const float rx = relativeX;
    auto back = makeBack();
    auto tabel = button("SceneBelajar/ButtonTabel.png", &SceneBelajarNextPrev::ButtonTabelCallback, {54, 714});
    auto next = button("SceneBelajar/ButtonNext.png", &SceneBelajarNextPrev::ButtonNextCallback, {2 * rx + 930, 393});
    auto prev = button("SceneBelajar/ButtonPrevious.png", &SceneBelajarNextPrev::ButtonPrevCallback, {95, 393});
    buttonTabel = tabel.get();
    buttonNext = next.get();
    buttonPrev = prev.get();
    addMenu({back, next, prev, tabel});

    // Comes after the button pointers are set, because the opening moves the buttons through them.
    playOpening();
    return true;
}

void SceneBelajarNextPrev::playOpening() {
    openDisplay();
    const engine::Vec2 arrowShift(0, -kArrowShift);
    // The arrows drop from their resting y of 393 to 393 - 512 = -119, and the MoveBy below brings
    // them back by the same amount.
    buttonNext->setPosition(buttonNext->getPosition() + arrowShift);
    buttonPrev->setPosition(buttonPrev->getPosition() + arrowShift);
    screen::comeBack(buttonTabel, engine::Vec2(-kCornerShift, kCornerShift), kOpening);
    for (engine::MenuItemSprite* arrow : {buttonNext, buttonPrev})
        arrow->runAction(engine::EaseBackOut::create(engine::MoveBy::create(kOpening, -arrowShift)));

    // Picture taps arrive through onTouchBegan, which does not look at the menu, so this flag is
    // what holds them off until the first name is spoken.
    isReady = false;
    startNames("sfx/voices_id/title_belajar1");
}

void SceneBelajarNextPrev::resetAsma() {
    showName();
    screen::after(this, kStage, [this] {
        sAsma();
        bTouchFinish();
    });
}

void SceneBelajarNextPrev::bTouchFinish() { isReady = true; }

void SceneBelajarNextPrev::ButtonNextCallback(engine::MenuItem* /*item*/) { step(+1); }

void SceneBelajarNextPrev::ButtonPrevCallback(engine::MenuItem* /*item*/) { step(-1); }

void SceneBelajarNextPrev::step(int by) {
    if (!isReady) return;
    sTouch();
    // Cleared before the change starts, so a quick second press returns at the check above and
    // cannot move two names on.
    isReady = false;
    changeName(by);
}

bool SceneBelajarNextPrev::onTouchBegan(const engine::Touch& touch) {
    if (!isReady) return true;
    if (display.picture() == nullptr || !display.panelArab->getBoundingBox().containsPoint(touch.getLocation()))
        return true;
    isReady = false;
    sTouch();
    // The voice and the unlocking are handed over as callbacks; isReady stays false until the
    // second one runs, so taps cannot stack squashes.
    display.squashPicture([this] { sAsma(); }, [this] { bTouchFinish(); });
    return true;
}

void SceneBelajarNextPrev::ButtonTabelCallback(engine::MenuItem* /*item*/) {
    // Set before playClosing, since afterClosing reads it to choose the screen.
    closeTarget = CLOSE_TABLE;
    playClosing();
    sTouch();
}

void SceneBelajarNextPrev::playClosing() {
    beginClosing();
    screen::moveAway(buttonTabel, 0, engine::Vec2(-kCornerShift, kCornerShift), 0.25f);
    for (engine::MenuItemSprite* arrow : {buttonNext, buttonPrev})
        arrow->runAction(engine::EaseBackIn::create(engine::MoveBy::create(0.45f, engine::Vec2(0, -kArrowShift))));
    closeDisplay();
}

void SceneBelajarNextPrev::afterClosing() {
    leaveFor(closeTarget == CLOSE_TABLE ? &SceneBelajarTable::scene : &ScenePilihBelajar::scene);
}
