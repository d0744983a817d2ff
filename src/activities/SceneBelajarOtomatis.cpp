/*
 * Runs a slideshow that drives itself: resetAsma shows a name and queues its voice, its squash and
 * a wait, then Next changes the name and the cycle starts over. No ready flag is needed, because
 * touches are swallowed and only the closing breaks the loop.
 */
#include "activities/SceneBelajarOtomatis.h"

#include <string>

#include "engine/actions/Actions.h"
#include "screens/ScenePilihBelajar.h"
#include "toolkit/AnalyticsConstants.h"

namespace {

// Seconds a name shows between its voice and the change. One name every 0.5 + 3.0 + 0.5 = 4.0 s.
constexpr float kShowing = 3.0f;

}  // namespace

SceneBelajarOtomatis::~SceneBelajarOtomatis() = default;

bool SceneBelajarOtomatis::init() {
    if (!engine::Layer::init()) return false;
    buildDisplay(std::string(AnalyticsEvent::SCENE_BELAJAR_) + AnalyticsEvent::_BELAJAR_2_MODE_OTOMATIS);
    addMenu({makeBack()});
    playOpening();
    return true;
}

void SceneBelajarOtomatis::playOpening() {
    openDisplay();
    startNames("sfx/voices_id/title_belajar2");
}

// Call it once per name: each call queues its own sequence ending in Next, so a second call during
// a run would set two cycles going.
void SceneBelajarOtomatis::resetAsma() {
    showName();
    // One sequence on the layer, so stopping the layer's actions ends the cycle.
    runAction(engine::Sequence::create(engine::DelayTime::create(kStage), engine::CallFunc::create([this] {
                                           // The voice and the squash start together and nothing
                                           // waits for either; kShowing counts from this moment.
                                           sAsma();
                                           display.squashPicture();
                                       }),
                                       engine::DelayTime::create(kShowing),
                                       engine::CallFunc::create([this] { Next(); })));
}

void SceneBelajarOtomatis::Next() {
    sTouch();
    changeName(+1);
}

bool SceneBelajarOtomatis::onTouchBegan(const engine::Touch& /*touch*/) { return true; }

void SceneBelajarOtomatis::playClosing() {
    beginClosing();
    closeDisplay();
}

void SceneBelajarOtomatis::afterClosing() { leaveFor(&ScenePilihBelajar::scene); }
