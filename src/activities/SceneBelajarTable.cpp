#include "activities/SceneBelajarTable.h"

#include <algorithm>
#include <string>

#include "activities/AsmaDisplay.h"
#include "activities/SceneBelajarNextPrev.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "promotion/ZolebAds.h"
#include "screens/ScenePilihBelajar.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr const char* kFont = "fonts/Dimbo.ttf";
// The rows: centred in the play area, row 1 resting at y 590, each next one 166 lower.
constexpr float kRowX = 512;
constexpr float kRowTopY = 590;
constexpr float kRowPitch = 166;
// The largest list offset: row 99 then rests at 590 - 166 * 98 + 15874 = 196.
constexpr float kMaxScroll = 15874;
// The thumb's travel, from the list's top to its end: 540 units, so 15874 / 540 list units per thumb unit.
constexpr float kThumbX = 986;
constexpr float kThumbTopY = 612;
constexpr float kThumbEndY = 72;
constexpr float kScrollRatio = 29.396296f;
// Rows show, and can be tapped, below the header only.
constexpr float kStripHeight = 676;
// A list step of more than this many units in one move event is a drag, not a tap.
constexpr float kTapSlack = 5;
constexpr float kSnapSeconds = 0.2f;
constexpr float kBlinkSeconds = 0.3f;
constexpr float kOpening = 1.0f;
constexpr float kCornerShift = 150;
// Row 85's Latin name goes on two lines.
constexpr int kTwoLineName = 84;

// Room kept free between a label scaled down to fit its column and the column's neighbours.
constexpr float kLabelMargin = 6;

engine::Label* addLabel(engine::Node* row, const std::string& text, float size, engine::Vec2 at) {
    auto label = ZolebRes::createLabelTTF(text, kFont, size, engine::Size(0, 0), engine::TextHAlignment::Left,
                                          engine::TextVAlignment::Top);
    label->setTextColor(engine::Color4B(engine::colors::kBlack));
    label->setPosition(at);
    row->addChild(label);
    return label.get();
}

// Fits a label centred at its x between the left and right edges of its column.
void fitBetween(engine::Node& label, float left, float right) {
    const float x = label.getPositionX();
    AsmaDisplay::fitLabel(label, 2 * (std::min(x - left, right - x) - kLabelMargin));
}

}  // namespace

engine::ScenePtr SceneBelajarTable::scene() { return screen::sceneOf<SceneBelajarTable>(); }

SceneBelajarTable::~SceneBelajarTable() = default;

bool SceneBelajarTable::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(std::string(AnalyticsEvent::SCENE_BELAJAR_) + AnalyticsEvent::_BELAJAR_3_MODE_TABEL);
    ZolebAds::hideBanner();

    screen::listen(this,
                   screen::TouchSteps{[this](const engine::Touch& t) { return onTouchBegan(t); },
                                      [this](const engine::Touch& t) { onTouchMoved(t); },
                                      [this](const engine::Touch& t) { onTouchEnded(t); },
                                      [this](const engine::Touch& t) { onTouchCancelled(t); }},
                   [this](engine::KeyCode key) { onKeyReleased(key); });

    isFrozen = false;
    closeTarget = CLOSE_PILIH_BELAJAR;
    relativeX = GlobalVar::relativeSize.width;
    initSrc();
    isListDrag = false;
    isThumbDrag = false;

    const float rx = relativeX;
    auto sprite = [](const char* frame, engine::Vec2 at) {
        engine::SpritePtr made = ZolebRes::createSprite(frame, false);
        made->setPosition(at);
        return made;
    };
    auto back = sprite("Background.png", {rx + 512, 384});
    auto track = sprite("SceneBelajar/PanelScollBar.png", {rx + kThumbX, 342});
    auto header = sprite(GlobalVar::language != GlobalVar::INDONESIAN ? "SceneBelajar/EN_PanelTabel.png"
                                                                       : "SceneBelajar/PanelTabel.png",
                         {rx + 511, 720});
    auto thumb = sprite("SceneBelajar/ScollBar.png", {rx + kThumbX, kThumbTopY});
    auto ground = sprite("Forground.png", {rx + 512, 0});
    ground->setAnchorPoint({0.5f, 0});
    background = back.get();
    scrollTrack = track.get();
    tableHeader = header.get();
    scrollThumb = thumb.get();
    addChild(back);
    addChild(ground);
    addChild(track);
    addChild(header, 1);
    addChild(thumb);

    // The strip the rows show in: the whole window's width, from the bottom up to the header. The
    // colour layer is only the clip's shape, so it is the stencil alone and never drawn.
    auto strip = engine::LayerColor::create(engine::Color4B(255, 255, 255, 0), GlobalVar::winSize.width, kStripHeight);
    strip->setPosition(0, 0);
    auto clip = engine::ClippingNode::create(strip);
    clip->setContentSize(strip->getContentSize());
    clip->setPosition(0, 0);
    rowsClip = clip.get();
    addChild(clip);

    auto button = [this](const char* frame, void (SceneBelajarTable::*handler)(engine::MenuItem*), engine::Vec2 at) {
        auto item = ZolebRes::createButton(
            frame, [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); }, ZolebRes::ANCHOR_CENTER,
            false);
        item->setPosition(at);
        return item;
    };
    auto oneByOne = button("SceneBelajar/ButtonOnebyOne.png", &SceneBelajarTable::ButtonOneByOneCallback, {54, 714});
    auto close = button("ButtonBack.png", &SceneBelajarTable::ButtonBackCallback, {2 * rx + 970, 714});
    buttonOneByOne = oneByOne.get();
    buttonBack = close.get();
    auto buttons = engine::Menu::create({oneByOne, close});
    buttons->setPosition(0, 0);
    menu = buttons.get();
    addChild(buttons, 1);

    rows_.reserve(AsmaTable::COUNT);
    for (int i = 0; i < AsmaTable::COUNT; ++i) buildRow(i);

    maxScroll = kMaxScroll;
    rowTopY = kRowTopY;
    scrollRatio = kScrollRatio;
    playOpening();
    return true;
}

void SceneBelajarTable::buildRow(int index) {
    const size_t i = static_cast<size_t>(index);
    engine::SpritePtr row =
        ZolebRes::createSprite(index % 2 == 0 ? "SceneBelajar/PanelTabel1.png" : "SceneBelajar/PanelTabel2.png", false);
    std::vector<engine::Label*> latin;
    if (index == kTwoLineName) {
        latin.push_back(addLabel(row.get(), "Dzul Jalaali", 30, {152, 100}));
        latin.push_back(addLabel(row.get(), "Wal Ikraam", 30, {152, 66}));
    } else {
        latin.push_back(addLabel(row.get(), asmaLatin[i], 30, {152, 83}));
    }
    engine::Label* arti = addLabel(row.get(), asmaArti[i], 27, {632, 83});
    engine::Label* number = addLabel(row.get(), std::to_string(AsmaTable::number(index)), 40, {31, 83});
    engine::SpritePtr picture = ZolebRes::createSprite(asmaImage[i], false);
    picture->setScale(0.5f);
    picture->setPosition(345, 83);
    row->addChild(picture);

    // Columns: number, Latin name, picture, meaning up to the row's right edge.
    const engine::Rect shown = picture->getBoundingBox();
    const float pictureLeft = std::min(shown.minX(), picture->getPositionX());
    const float pictureRight = std::max(shown.maxX(), picture->getPositionX());
    for (engine::Label* line : latin) fitBetween(*line, number->getBoundingBox().maxX(), pictureLeft);
    fitBetween(*arti, pictureRight, row->getContentSize().width);

    row->setPosition(relativeX + kRowX, kRowTopY - kRowPitch * static_cast<float>(index));
    rows_.push_back(row.get());
    rowsClip->addChild(row, 0, index);
}

void SceneBelajarTable::initSrc() {
    asmaLatin = AsmaTable::columnLatin();
    asmaArti = AsmaTable::columnArti(AsmaTable::ARTI_TABLE);
    asmaImage = AsmaTable::columnImage();
    asmaSound = AsmaTable::columnSound();
}

void SceneBelajarTable::playOpening() {
    menu->setEnabled(false);
    screen::comeBack(buttonOneByOne, engine::Vec2(-kCornerShift, kCornerShift), kOpening);
    screen::comeBack(buttonBack, engine::Vec2(kCornerShift, kCornerShift), kOpening, [this] { afterOpening(); });
    ZolebAudio::playEffect("sfx/voices_id/title_belajar3", ZolebAudio::_effectVol, false, false);
}

void SceneBelajarTable::afterOpening() { menu->setEnabled(true); }

void SceneBelajarTable::sAsma() { AsmaDisplay::sayName(asmaSound[static_cast<size_t>(selectedAsma)]); }

void SceneBelajarTable::sTouch() { ZolebAudio::playEffect("sfx/touch", ZolebAudio::_effectVol, false, false); }

bool SceneBelajarTable::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 at = touch.getLocation();
    if (scrollThumb->getBoundingBox().containsPoint(at) && maxScroll > 0) {
        isThumbDrag = true;
        lastTouchY = at.y;
    } else if (rowsClip->getBoundingBox().containsPoint(at) && maxScroll > 0) {
        isListDrag = true;
        lastTouchY = at.y;
    }
    isTapCandidate = true;
    return true;
}

void SceneBelajarTable::onTouchMoved(const engine::Touch& touch) {
    const float y = touch.getLocation().y;
    const float dy = y - lastTouchY;
    // The list and the thumb move together; each step sets one from the other (offset = (612 - thumb y)
    // * scrollRatio), so rounding never drifts them apart and a thumb at its end is exactly the end.
    if (isListDrag) {
        if (dy < -kTapSlack || dy > kTapSlack) isTapCandidate = false;
        lastTouchY = y;
        const float offset = rows_.front()->getPositionY() - rowTopY + dy;
        scrollTo(offset, kThumbTopY - offset / scrollRatio);
    } else if (isThumbDrag) {
        isTapCandidate = false;
        lastTouchY = y;
        // Dragging the thumb down scrolls the list towards its end.
        const float thumbY = scrollThumb->getPositionY() + dy;
        scrollTo((kThumbTopY - thumbY) * scrollRatio, thumbY);
    }
}

void SceneBelajarTable::scrollTo(float offset, float thumbY) {
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setPositionY(rowTopY - kRowPitch * static_cast<float>(i) + offset);
    scrollThumb->setPositionY(thumbY);
    if (offset >= 0 && offset <= maxScroll) return;
    // The drag is over: further moves of this touch do nothing until a new one begins.
    isListDrag = false;
    isThumbDrag = false;
    snapTo(offset < 0 ? 0 : maxScroll);
}

void SceneBelajarTable::snapTo(float offset) {
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->runAction(engine::MoveTo::create(
            kSnapSeconds,
            engine::Vec2(relativeX + kRowX, kRowTopY - kRowPitch * static_cast<float>(i) + offset)));
    scrollThumb->runAction(engine::MoveTo::create(
        kSnapSeconds, engine::Vec2(relativeX + kThumbX, offset > 0 ? kThumbEndY : kThumbTopY)));
}

void SceneBelajarTable::onTouchEnded(const engine::Touch& touch) {
    const engine::Vec2 at = touch.getLocation();
    if (isTapCandidate && at.y < kStripHeight) {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (!rows_[i]->getBoundingBox().containsPoint(at)) continue;
            selectedAsma = static_cast<int>(i);
            rows_[i]->runAction(engine::Sequence::create(engine::CallFunc::create([this] { sAsma(); }),
                                                         engine::FadeOut::create(kBlinkSeconds),
                                                         engine::FadeIn::create(kBlinkSeconds)));
            break;
        }
    }
    isThumbDrag = false;
    isListDrag = false;
}

void SceneBelajarTable::onTouchCancelled(const engine::Touch& /*touch*/) {
    isTapCandidate = false;
    isThumbDrag = false;
    isListDrag = false;
}

void SceneBelajarTable::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back && menu->isEnabled()) ButtonBackCallback(buttonBack);
}

void SceneBelajarTable::ButtonOneByOneCallback(engine::MenuItem* /*item*/) {
    closeTarget = CLOSE_NEXT_PREV;
    playClosing();
    sTouch();
}

void SceneBelajarTable::ButtonBackCallback(engine::MenuItem* /*item*/) {
    closeTarget = CLOSE_PILIH_BELAJAR;
    playClosing();
    sTouch();
}

void SceneBelajarTable::playClosing() {
    menu->setEnabled(false);
    afterClosing();
}

void SceneBelajarTable::afterClosing() {
    // Built after the effects stop: the lesson and the choice screen speak their title as they are built.
    screen::leave(this, closeTarget == CLOSE_NEXT_PREV ? &SceneBelajarNextPrev::scene : &ScenePilihBelajar::scene,
                  0.15f, true);
}
