/*
 * Builds the three mode buttons and Back, and turns a press into the next scene. init lays out the
 * backdrop first, then the buttons, hands them to the shared menu and starts the entrance. Each
 * button handler just passes its target number to screen::press; afterClosing later reads
 * closeTarget and maps it to the scene function that choice::leave receives.
 */
#include "screens/ScenePilihBelajar.h"

#include "activities/SceneBelajarNextPrev.h"
#include "activities/SceneBelajarOtomatis.h"
#include "activities/SceneBelajarTable.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebRes.h"

namespace {
constexpr float kButtonsY = 323;
// Back's slide-in, seconds.
constexpr float kBackSeconds = 0.25f;
constexpr float kLearningFade = 0.15f;
}  // namespace

bool ScenePilihBelajar::init() {
    if (!engine::Layer::init()) return false;
    buildBackdrop(AnalyticsEvent::SCENE_PILIH_BELAJAR, "ScenePilihBelajar/TextPilihBelajar_EN.png",
                  "ScenePilihBelajar/TextPilihBelajar_IN.png");
    const float rx = relativeX;

    // Takes a member-function pointer so that one builder serves four handlers; as the handlers
    // are virtual, the call reaches a subclass's override. The callback holds a bare this, so it
    // must not outlive the layer.
    auto button = [this](const char* frame, void (ScenePilihBelajar::*handler)(engine::MenuItem*), int anchor,
                         engine::Vec2 at) {
        auto item = ZolebRes::createButton(
            frame, [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); }, anchor, false);
        item->setPosition(at);
        return item;
    };
    // The centres sit 257 units apart around 512: with rx at 100 they fall at 355, 612 and 869.
    auto oneByOne = button("ScenePilihBelajar/ButtonBelajarOnebyOne.png", &ScenePilihBelajar::ButtonOneByOneCallback,
                           ZolebRes::ANCHOR_CENTER, {rx + 255, kButtonsY});
    auto automatic = button("ScenePilihBelajar/ButtonBelajarAuto.png", &ScenePilihBelajar::ButtonAutoCallback,
                            ZolebRes::ANCHOR_CENTER, {rx + 512, kButtonsY});
    auto table = button(GlobalVar::byLanguage("ScenePilihBelajar/ButtonBelajarTabel_EN.png",
                                              "ScenePilihBelajar/ButtonBelajarTabel.png"),
                        &ScenePilihBelajar::ButtonTableCallback, ZolebRes::ANCHOR_CENTER, {rx + 769, kButtonsY});
    auto back = button("ButtonBack.png", &ScenePilihBelajar::ButtonBackCallback, ZolebRes::ANCHOR_TOP_RIGHT,
                       choice::backPosition(rx));
    // The local handles end with init, so these bare pointers rely on the menu keeping the items.
    buttonOneByOne = oneByOne.get();
    buttonAuto = automatic.get();
    buttonTable = table.get();
    buttonBack = back.get();
    addMenu({oneByOne, automatic, table, back});

    // Comes last because it passes on the button pointers set above.
    playOpening();
    return true;
}

void ScenePilihBelajar::ButtonOneByOneCallback(engine::MenuItem* /*sender*/) { screen::press(*this, TARGET_ONE_BY_ONE); }
void ScenePilihBelajar::ButtonAutoCallback(engine::MenuItem* /*sender*/) { screen::press(*this, TARGET_AUTO); }
void ScenePilihBelajar::ButtonTableCallback(engine::MenuItem* /*sender*/) { screen::press(*this, TARGET_TABLE); }
void ScenePilihBelajar::ButtonBackCallback(engine::MenuItem* /*sender*/) { screen::press(*this, TARGET_MENU); }

void ScenePilihBelajar::playOpening() {
    playSharedOpening(kBackSeconds, "sfx/voices_id/title_belajar",
                      {{buttonOneByOne, 0.15f}, {buttonAuto, 0.2f}, {buttonTable, 0.25f}});
}

void ScenePilihBelajar::afterClosing() {
    // Holds the address of a scene function, so no activity is built here: target 2 gives
    // SceneBelajarOtomatis::scene. TARGET_MENU falls to default and leaves it null.
    engine::ScenePtr (*activity)() = nullptr;
    switch (closeTarget) {
        case TARGET_ONE_BY_ONE: activity = &SceneBelajarNextPrev::scene; break;
        case TARGET_AUTO: activity = &SceneBelajarOtomatis::scene; break;
        case TARGET_TABLE: activity = &SceneBelajarTable::scene; break;
        default: break;
    }
    choice::leave(this, closeTarget, activity, kLearningFade);
}
