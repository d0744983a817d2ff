#include "activities/SceneBelajarNextPrev.h"

#include "activities/SceneBelajarTable.h"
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

// Seconds from building to the first name, and from a name's arrival (or a step's start) to the next stage.
constexpr float kFirstName = 1.5f;
constexpr float kStage = 0.5f;
constexpr float kOpening = 1.0f;
// How far the buttons stand off their places while the screen opens.
constexpr float kCornerShift = 150;
constexpr float kArrowShift = 512;

}  // namespace

engine::ScenePtr SceneBelajarNextPrev::scene() { return screen::sceneOf<SceneBelajarNextPrev>(); }

SceneBelajarNextPrev::~SceneBelajarNextPrev() = default;

bool SceneBelajarNextPrev::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(std::string(AnalyticsEvent::SCENE_BELAJAR_) + AnalyticsEvent::_BELAJAR_1_SATU_PERSATU);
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

    auto button = [this](const char* frame, void (SceneBelajarNextPrev::*handler)(engine::MenuItem*),
                         engine::Vec2 at) {
        auto item = ZolebRes::createButton(
            frame, [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); }, ZolebRes::ANCHOR_CENTER,
            false);
        item->setPosition(at);
        return item;
    };
    auto back = button("ButtonBack.png", &SceneBelajarNextPrev::ButtonBackCallback, {2 * rx + 970, 714});
    auto tabel = button("SceneBelajar/ButtonTabel.png", &SceneBelajarNextPrev::ButtonTabelCallback, {54, 714});
    auto next = button("SceneBelajar/ButtonNext.png", &SceneBelajarNextPrev::ButtonNextCallback, {2 * rx + 930, 393});
    auto prev = button("SceneBelajar/ButtonPrevious.png", &SceneBelajarNextPrev::ButtonPrevCallback, {95, 393});
    buttonBack = back.get();
    buttonTabel = tabel.get();
    buttonNext = next.get();
    buttonPrev = prev.get();
    auto buttons = engine::Menu::create({back, next, prev, tabel});
    buttons->setPosition(0, 0);
    menu = buttons.get();
    addChild(buttons, 1);

    playOpening();
    return true;
}

void SceneBelajarNextPrev::initSrc() {
    asmaLatin = AsmaTable::columnLatin();
    asmaArti = AsmaTable::columnArti(AsmaTable::ARTI_PLAIN);
    asmaImage = AsmaTable::columnImage();
    asmaSound = AsmaTable::columnSound();
}

void SceneBelajarNextPrev::playOpening() {
    NativeAds::createTextAds(this, engine::Vec2(relativeX + 512, 50), "fonts/Dimbo.ttf", 35, engine::colors::kBlack,
                             engine::colors::kWhite, 10);
    menu->setEnabled(false);

    const engine::Vec2 backShift(kCornerShift, kCornerShift), tabelShift(-kCornerShift, kCornerShift),
        arrowShift(0, -kArrowShift);
    buttonNext->setPosition(buttonNext->getPosition() + arrowShift);
    buttonPrev->setPosition(buttonPrev->getPosition() + arrowShift);
    screen::comeBack(buttonTabel, tabelShift, kOpening);
    screen::comeBack(buttonBack, backShift, kOpening, [this] { afterOpening(); });
    for (engine::MenuItemSprite* arrow : {buttonNext, buttonPrev})
        arrow->runAction(engine::EaseBackOut::create(engine::MoveBy::create(kOpening, -arrowShift)));

    isReady = false;
    direction = AsmaDisplay::FORWARD;
    indexAsma = 0;
    ZolebAudio::playEffect("sfx/voices_id/title_belajar1", ZolebAudio::_effectVol, false, false);
    display.hidePanels();
    screen::after(this, kFirstName, [this] { resetAsma(); });
}

void SceneBelajarNextPrev::afterOpening() { menu->setEnabled(true); }

void SceneBelajarNextPrev::resetAsma() {
    const size_t i = static_cast<size_t>(indexAsma);
    display.showName(AsmaTable::number(indexAsma), asmaLatin[i], asmaArti[i], asmaImage[i], direction);
    screen::after(this, kStage, [this] {
        sAsma();
        bTouchFinish();
    });
}

void SceneBelajarNextPrev::sAsma() { AsmaDisplay::sayName(asmaSound[static_cast<size_t>(indexAsma)]); }

void SceneBelajarNextPrev::sTouch() {
    ZolebAudio::playEffect("sfx/touch", ZolebAudio::_effectVol, false, false);
}

void SceneBelajarNextPrev::bTouchFinish() { isReady = true; }

void SceneBelajarNextPrev::ButtonNextCallback(engine::MenuItem* /*item*/) { step(+1); }

void SceneBelajarNextPrev::ButtonPrevCallback(engine::MenuItem* /*item*/) { step(-1); }

void SceneBelajarNextPrev::step(int by) {
    if (!isReady) return;
    sTouch();
    isReady = false;
    direction = by > 0 ? AsmaDisplay::FORWARD : AsmaDisplay::BACK;
    indexAsma = (indexAsma + by + AsmaTable::COUNT) % AsmaTable::COUNT;
    display.leave(direction);
    screen::after(this, kStage, [this] { resetAsma(); });
}

bool SceneBelajarNextPrev::onTouchBegan(const engine::Touch& touch) {
    if (!isReady) return true;
    if (display.picture() == nullptr || !display.panelArab->getBoundingBox().containsPoint(touch.getLocation()))
        return true;
    isReady = false;
    sTouch();
    display.squashPicture([this] { sAsma(); }, [this] { bTouchFinish(); });
    return true;
}

void SceneBelajarNextPrev::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back && menu->isEnabled()) buttonBack->activate();
}

void SceneBelajarNextPrev::ButtonBackCallback(engine::MenuItem* /*item*/) {
    closeTarget = CLOSE_PILIH_BELAJAR;
    playClosing();
    sTouch();
}

void SceneBelajarNextPrev::ButtonTabelCallback(engine::MenuItem* /*item*/) {
    closeTarget = CLOSE_TABLE;
    playClosing();
    sTouch();
}

void SceneBelajarNextPrev::playClosing() {
    menu->setEnabled(false);
    NativeAds::removeAds();
    screen::moveAway(buttonTabel, 0, engine::Vec2(-kCornerShift, kCornerShift), 0.25f);
    for (engine::MenuItemSprite* arrow : {buttonNext, buttonPrev})
        arrow->runAction(engine::EaseBackIn::create(engine::MoveBy::create(0.45f, engine::Vec2(0, -kArrowShift))));
    screen::moveAway(buttonBack, 0.15f, engine::Vec2(kCornerShift, kCornerShift), 0.25f);
    display.shrinkPanels();
    screen::after(this, kStage, [this] { afterClosing(); });
}

void SceneBelajarNextPrev::afterClosing() {
    NativeAds::removeAds();
    // Built after the effects stop: the learn-mode choice speaks its title as it is built.
    screen::leave(this, closeTarget == CLOSE_TABLE ? &SceneBelajarTable::scene : &ScenePilihBelajar::scene, 0.15f,
                  true);
}
