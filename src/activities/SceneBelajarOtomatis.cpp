#include "activities/SceneBelajarOtomatis.h"

#include "engine/actions/Actions.h"
#include "promotion/NativeAds.h"
#include "promotion/ZolebAds.h"
#include "screens/ScenePilihBelajar.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

// Seconds of the cycle: building to the first name; a name's arrival to its voice (also a change's
// start to the next arrival); the voice to the change. One name every 0.5 + 3.0 + 0.5 = 4.0 s.
constexpr float kFirstName = 1.5f;
constexpr float kStage = 0.5f;
constexpr float kShowing = 3.0f;
constexpr float kOpening = 1.0f;
// How far Back stands off its corner while the screen opens and after it closes.
constexpr float kCornerShift = 150;

}  // namespace

engine::ScenePtr SceneBelajarOtomatis::scene() { return screen::sceneOf<SceneBelajarOtomatis>(); }

SceneBelajarOtomatis::~SceneBelajarOtomatis() = default;

bool SceneBelajarOtomatis::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(std::string(AnalyticsEvent::SCENE_BELAJAR_) + AnalyticsEvent::_BELAJAR_2_MODE_OTOMATIS);
    ZolebAds::showBanner();

    screen::listen(
        this, [this](const engine::Touch& touch) { return onTouchBegan(touch); },
        [this](engine::KeyCode key) { onKeyReleased(key); });

    isFrozen = false;
    closeTarget = CLOSE_PILIH_BELAJAR;
    relativeX = GlobalVar::relativeSize.width;
    initSrc();

    const float rx = relativeX;
    display.build(*this, rx);

    auto back = ZolebRes::createButton(
        "ButtonBack.png", [this](engine::MenuItem* sender) { ButtonBackCallback(sender); }, ZolebRes::ANCHOR_CENTER,
        false);
    back->setPosition(2 * rx + 970, 714);
    buttonBack = back.get();
    auto buttons = engine::Menu::create({back});
    buttons->setPosition(0, 0);
    menu = buttons.get();
    addChild(buttons, 1);

    playOpening();
    return true;
}

void SceneBelajarOtomatis::initSrc() {
    asmaLatin = AsmaTable::columnLatin();
    asmaArti = AsmaTable::columnArti(AsmaTable::ARTI_PLAIN);
    asmaImage = AsmaTable::columnImage();
    asmaSound = AsmaTable::columnSound();
}

void SceneBelajarOtomatis::playOpening() {
    NativeAds::createTextAds(this, engine::Vec2(relativeX + 512, 50), "fonts/Dimbo.ttf", 35, engine::colors::kBlack,
                             engine::colors::kWhite, 10);
    menu->setEnabled(false);
    screen::comeBack(buttonBack, engine::Vec2(kCornerShift, kCornerShift), kOpening, [this] { afterOpening(); });

    direction = AsmaDisplay::FORWARD;
    indexAsma = 0;
    ZolebAudio::playEffect("sfx/voices_id/title_belajar2", ZolebAudio::_effectVol, false, false);
    display.hidePanels();
    screen::after(this, kFirstName, [this] { resetAsma(); });
}

void SceneBelajarOtomatis::afterOpening() { menu->setEnabled(true); }

void SceneBelajarOtomatis::resetAsma() {
    const size_t i = static_cast<size_t>(indexAsma);
    display.showName(AsmaTable::number(indexAsma), asmaLatin[i], asmaArti[i], asmaImage[i], direction);
    // One sequence on the layer, so stopping the layer's actions ends the cycle.
    runAction(engine::Sequence::create(engine::DelayTime::create(kStage), engine::CallFunc::create([this] {
                                           sAsma();
                                           display.squashPicture();
                                       }),
                                       engine::DelayTime::create(kShowing),
                                       engine::CallFunc::create([this] { Next(); })));
}

void SceneBelajarOtomatis::Next() {
    sTouch();
    direction = AsmaDisplay::FORWARD;
    indexAsma = (indexAsma + 1) % AsmaTable::COUNT;
    display.leave(direction);
    screen::after(this, kStage, [this] { resetAsma(); });
}

void SceneBelajarOtomatis::sAsma() { AsmaDisplay::sayName(asmaSound[static_cast<size_t>(indexAsma)]); }

void SceneBelajarOtomatis::sTouch() {
    ZolebAudio::playEffect("sfx/touch", ZolebAudio::_effectVol, false, false);
}

bool SceneBelajarOtomatis::onTouchBegan(const engine::Touch& /*touch*/) { return true; }

void SceneBelajarOtomatis::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back && menu->isEnabled()) buttonBack->activate();
}

void SceneBelajarOtomatis::ButtonBackCallback(engine::MenuItem* /*item*/) {
    closeTarget = CLOSE_PILIH_BELAJAR;
    playClosing();
    sTouch();
}

void SceneBelajarOtomatis::playClosing() {
    menu->setEnabled(false);
    NativeAds::removeAds();
    screen::moveAway(buttonBack, 0.15f, engine::Vec2(kCornerShift, kCornerShift), 0.25f);
    display.shrinkPanels();
    screen::after(this, kStage, [this] { afterClosing(); });
}

void SceneBelajarOtomatis::afterClosing() {
    NativeAds::removeAds();
    // Built after the effects stop: the learn-mode choice speaks its title as it is built.
    screen::leave(this, &ScenePilihBelajar::scene, 0.15f, true);
}
