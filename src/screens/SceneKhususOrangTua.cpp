/*
 * Builds the parents' area and turns its buttons into a change of setting or a change of screen.
 * init creates the nodes first, since the toggle state, the endless animations and the opening all
 * use the pointers addNodes stores. A button that leaves the screen sets closeTarget and freezes
 * input; playClosing then runs the exit animation that target calls for, and afterClosing maps the
 * target to the next scene. The music switch stands apart from this path: it changes the sound and
 * the pictures in place.
 */
#include "screens/SceneKhususOrangTua.h"

#include "engine/actions/Actions.h"
#include "promotion/ZolebAds.h"
#include "screens/SceneInfo.h"
#include "screens/SceneMenu.h"
#include "screens/SceneRapor.h"
#include "screens/ScreenSteps.h"
#include "screens/ZolebGUI.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr const char* kFont = "fonts/Dimbo.ttf";
constexpr const char* kTouch = "sfx/touch";
// Seconds of the fade to the next screen.
constexpr float kFade = 0.25f;

// A quick press: to pressed over first seconds, back to rest over 0.15 s or 0.25 s with a back-out ease.
engine::ActionPtr bounce(float first, float pressed, float second, float rest) {
    // The node ends at rest, so callers must pass its normal scale: 1 for the captions, 0.8 for
    // the panels. The back-out ease swings a little past that value before settling.
    return engine::Sequence::create(engine::ScaleTo::create(first, pressed),
                                    engine::EaseBackOut::create(engine::ScaleTo::create(second, rest)));
}

}  // namespace

engine::ScenePtr SceneKhususOrangTua::scene() { return screen::sceneOf<SceneKhususOrangTua>(); }

bool SceneKhususOrangTua::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(AnalyticsEvent::SCENE_KHUSUS_ORTU);
    ZolebAds::hideBanner();

    // onTouchEnded only follows a touch that onTouchBegan has claimed, so the freeze flag is
    // tested at the start of a touch and not at its end.
    screen::listen(this,
                   screen::TouchSteps{[this](const engine::Touch& t) { return onTouchBegan(t); }, {},
                                      [this](const engine::Touch& t) { onTouchEnded(t); }, {}},
                   [this](engine::KeyCode k) { onKeyReleased(k); });

    isFrozen = false;
    closeTarget = CLOSE_MENU;
    addNodes();
    // The toggle starts on its "on" picture, so only music that is switched off needs a
    // correction.
    if (!ZolebAudio::isMusicEnabled()) toggleMusik->setSelectedIndex(1);
    startEndlessAnimations();
    addVersionLabel();
    playOpening();
    return true;
}

void SceneKhususOrangTua::addNodes() {
    const float rx = GlobalVar::relativeSize.width;
    const float width = GlobalVar::winSize.width;
    // The language is read once, while building. Existing pictures do not follow a later change,
    // which is why the language button rebuilds the whole screen.
    const bool english = GlobalVar::getLanguage() != 0;
    auto sprite = [this](const std::string& name, engine::Vec2 at) {
        engine::SpritePtr node = ZolebRes::createSprite(name, false);
        node->setPosition(at);
        addChild(node, 0);
        return node.get();
    };

    background = sprite("Background.png", {rx + 512, 384});
    CustomVar::addFGBase(this, 0, false);
    panelMusik = sprite("PanelButton.png", {rx + 357, 384});
    panelMusik->setScale(0);
    panelInfo = sprite("PanelButton.png", {rx + 668, 384});
    panelInfo->setScale(0);
    textMusik = sprite(english ? "SceneKhususOrangTua/EN_TextMusik.png" : "SceneKhususOrangTua/TextMusik.png",
                       {rx + 356, 226});
    textInfo = sprite("SceneKhususOrangTua/TextInfo.png", {rx + 667, 226});
    // The captions start enlarged and transparent; the opening shrinks them to 1 as they fade in.
    for (engine::Sprite* caption : {textMusik, textInfo}) {
        caption->setScale(1.3f);
        caption->setOpacity(0);
    }
    textTitle = sprite(english ? "EN_TitleHaloAyahBunda.png" : "TitleHaloAyahBunda.png", {rx + 512, 880});
    textTitle->setOpacity(0);

    // Buttons are made at scale 0 and stay invisible until an animation grows them, so a button
    // added here also needs such an animation.
    auto button = [](const std::string& name, engine::MenuItemCallback callback, engine::Vec2 at) {
        auto item = ZolebRes::createButton(name, std::move(callback), ZolebRes::ANCHOR_CENTER, false);
        item->setPosition(at);
        item->setScale(0);
        return item;
    };
    // Home and the language button mirror each other about the centre rx + 512: 58 from the left
    // on one side, 2 * rx + 1024 - 58 = 2 * rx + 966 on the other.
    auto home = button("SceneKhususOrangTua/ButtonHome.png", [this](engine::MenuItem* s) { ButtonHomeCallback(s); },
                       {58, 713});
    auto language = button(english ? "SceneKhususOrangTua/ButtonLanguage_EN.png" : "SceneKhususOrangTua/ButtonLanguage.png",
                           [this](engine::MenuItem* s) { ButtonLanguageCb(s); }, {2 * rx + 966, 713});
    // The two inner buttons only supply pictures and have no callback of their own; the toggle
    // carries it. Their order fixes the indexes used with setSelectedIndex.
    auto toggle = engine::MenuItemToggle::createWithCallback(
        [this](engine::MenuItem* s) { ButtonMusikCallback(s); },
        {ZolebRes::createButton("SceneKhususOrangTua/IconMusikOn.png", ZolebRes::ANCHOR_CENTER, false),
         ZolebRes::createButton("SceneKhususOrangTua/IconMusikOff.png", ZolebRes::ANCHOR_CENTER, false)});
    toggle->setPosition(rx + 357, 394);
    toggle->setScale(0);
    auto info = button("SceneKhususOrangTua/IconInfo.png", [this](engine::MenuItem* s) { ButtonInfoCb(s); },
                       {rx + 666, 384});
    auto report = button(english ? "SceneKhususOrangTua/ButtonUsageReport_EN.png" : "SceneKhususOrangTua/ButtonUsageReport.png",
                         [this](engine::MenuItem* s) { ButtonReportCb(s); }, {width / 2, 90});
    buttonHome = home.get();
    buttonLanguage = language.get();
    toggleMusik = toggle.get();
    buttonInfoPage = info.get();
    buttonReport = report.get();
    auto items = engine::Menu::create({home, language, toggle, info, report});
    items->setPosition(0, 0);
    menu = items.get();
    addChild(items, 1);
}

void SceneKhususOrangTua::addVersionLabel() {
    auto label = ZolebRes::createLabelTTF("v " + GlobalVar::jniGetVersion(), kFont, 20, engine::Size(0, 0),
                                          engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 3);
    const engine::Size size = label->getContentSize();
    // The label is placed by its centre, so half its size is added to the margins. A label 60 wide
    // in a window 1124 wide gets x = 1124 - 30 - 30 = 1064, which leaves 30 free at its right; 25
    // stay free below it.
    label->setPosition(GlobalVar::winSize.width - size.width / 2 - 30, size.height / 2 + 25);
    addChild(label, 0);
}

void SceneKhususOrangTua::startEndlessAnimations() {
    // Ten degrees a second, so a full turn takes 36 s.
    for (engine::Sprite* panel : {panelMusik, panelInfo})
        panel->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 10.f)));
    // Down 20 and up 20 cancel out, so the toggle returns to its place every 2 s and does not
    // drift.
    toggleMusik->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveBy::create(1.f, engine::Vec2(0, -20))),
        engine::EaseSineInOut::create(engine::MoveBy::create(1.f, engine::Vec2(0, 20))))));
    // Also what makes the information button appear from scale 0.
    buttonInfoPage->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseSineInOut::create(engine::ScaleTo::create(1.f, 0.9f)),
                                 engine::EaseSineInOut::create(engine::ScaleTo::create(1.f, 1.f)))));
}

bool SceneKhususOrangTua::onTouchBegan(const engine::Touch&) { return !isFrozen; }

void SceneKhususOrangTua::onTouchEnded(const engine::Touch& touch) {
    // The bounding box is in the layer's coordinates, so the touch is converted to them first.
    // Only the end point counts: a touch may begin elsewhere and slide onto the panel. The
    // callback ignores its sender, so null will do.
    if (panelMusik->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) ButtonMusikCallback(nullptr);
}

void SceneKhususOrangTua::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back && !isFrozen && ZolebGUI::CURR_DIALOG == 0) ButtonHomeCallback(nullptr);
}

void SceneKhususOrangTua::playOpening() {
    screen::beginOpening(*this);
    buttonHome->setScale(0);
    screen::popIn(buttonHome, 0.15f, 1.25f);
    buttonLanguage->setScale(0);
    screen::popIn(buttonLanguage, 0.35f, 1.25f);
    buttonReport->setScale(0);
    screen::popIn(buttonReport, 0.65f, 1.f);
    // The title was placed at y 880 and drops by 200 to its resting place at 680. The fade takes
    // 0.15 s and the bouncing fall 0.5 s, so it is fully visible well before it settles.
    screen::fadeInWith(textTitle, 0.25f, 0.15f,
                       engine::EaseBounceOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0, -200))));
    // The panels rest at 0.8, not 1; the press animations return them to the same value.
    panelMusik->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                   engine::EaseSineOut::create(engine::ScaleTo::create(0.25f, 0.8f))));
    panelInfo->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f),
                                                  engine::EaseSineOut::create(engine::ScaleTo::create(0.25f, 0.8f))));
    screen::popIn(toggleMusik, 0.4f, 1.f);
    for (auto [caption, delay] : {std::pair{textMusik, 0.6f}, std::pair{textInfo, 0.35f}})
        screen::fadeInWith(caption, delay, 0.5f, engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.f)));
}

void SceneKhususOrangTua::afterOpening() { unfreeze(); }

void SceneKhususOrangTua::unfreeze() { isFrozen = false; }

void SceneKhususOrangTua::ButtonMusikCallback(engine::MenuItem*) {
    ZolebAudio::playEffect(kTouch, ZolebAudio::_effectVol, false, false);
    if (ZolebAudio::isMusicEnabled()) {
        ZolebAnalytics::addParameter("state", "off");
        ZolebAudio::setMusicEnabled(false);
        ZolebAudio::stopBackgroundMusic();
        // The index is set outright and not flipped, so the picture agrees with the music whether
        // the toggle itself or a tap on the panel led here.
        toggleMusik->setSelectedIndex(1);
    } else {
        ZolebAnalytics::addParameter("state", "on");
        ZolebAudio::setMusicEnabled(true);
        ZolebAudio::playMainTheme();
        toggleMusik->setSelectedIndex(0);
    }
    ZolebAnalytics::logEvent(AnalyticsEvent::SET_MUSIC);
    // Caption and panel move against each other: the caption dips from 1 to 0.8 while the panel
    // swells from 0.8 to 1, then both return to rest.
    textMusik->runAction(bounce(0.1f, 0.8f, 0.15f, 1.f));
    panelMusik->runAction(bounce(0.1f, 1.f, 0.15f, 0.8f));
}

void SceneKhususOrangTua::ButtonHomeCallback(engine::MenuItem*) { screen::press(*this, CLOSE_MENU); }

void SceneKhususOrangTua::ButtonLanguageCb(engine::MenuItem*) {
    // Tested here because the language is changed before screen::press is reached; a tap during
    // the closing must not switch it again.
    if (isFrozen) return;
    // Comes before the logging, so that the event reports the new language, and before the
    // rebuild, so that the new screen picks its pictures by it.
    GlobalVar::setLanguage(GlobalVar::language == 0 ? GlobalVar::ENGLISH : GlobalVar::INDONESIAN);
    ZolebAnalytics::addParameter(AnalyticsParam::ACTION_TRIGGER, AnalyticsEvent::SCENE_KHUSUS_ORTU);
    ZolebAnalytics::addParameter("language", GlobalVar::getLanguageCode(-1));
    ZolebAnalytics::logEvent(AnalyticsEvent::SET_LANGUAGE);
    screen::press(*this, CLOSE_REBUILD);
}

void SceneKhususOrangTua::ButtonReportCb(engine::MenuItem*) { screen::press(*this, CLOSE_REPORT); }

// Does its own freezing and target setting, since the closing has to wait for the press animation:
// 0.15 s down and 0.25 s back, then playClosing 0.4 s after the tap.
void SceneKhususOrangTua::ButtonInfoCb(engine::MenuItem*) {
    if (isFrozen) return;
    isFrozen = true;
    closeTarget = CLOSE_INFO;
    buttonInfoPage->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::TintTo::create(0.15f, 128, 128, 128), engine::ScaleTo::create(0.15f, 0.8f)),
        engine::Spawn::create(engine::TintTo::create(0.25f, 255, 255, 255),
                              engine::EaseBackOut::create(engine::ScaleTo::create(0.25f, 1.f))),
        engine::CallFunc::create([this] { playClosing(); })));
    textInfo->runAction(bounce(0.15f, 0.8f, 0.25f, 1.f));
    panelInfo->runAction(bounce(0.15f, 1.f, 0.25f, 0.8f));
    ZolebAudio::playEffect(kTouch, ZolebAudio::_effectVol, false, false);
}

void SceneKhususOrangTua::playClosing() {
    // The menu stays enabled: the freeze flag alone blocks the buttons. Home leaves with no exit step.
    if (closeTarget == CLOSE_MENU) {
        screen::beginClosing(*this, nullptr, 0);
        return;
    }
    // Old actions are stopped before the exit ones start. The information button's endless pulse
    // would otherwise keep pulling its scale back from 0. The toggle's endless motion changes only
    // its position, so it may run on while the toggle shrinks.
    for (engine::Node* node : std::initializer_list<engine::Node*>{buttonHome, textMusik, textInfo, buttonInfoPage, buttonReport})
        node->stopAllActions();
    for (engine::Node* node : std::initializer_list<engine::Node*>{toggleMusik, buttonInfoPage, buttonLanguage, buttonReport})
        node->runAction(engine::ScaleTo::create(0.15f, 0.f));
    buttonHome->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(0.15f, 0.f)));
    for (engine::Node* node : std::initializer_list<engine::Node*>{textTitle, textInfo, textMusik, panelInfo, panelMusik})
        node->runAction(engine::FadeOut::create(0.15f));
    // The 0.2 s leave room for the exit animations, which last 0.15 s. Lengthening those means
    // raising this value too.
    screen::beginClosing(*this, nullptr, 0.2f);
}

void SceneKhususOrangTua::afterClosing() {
    screen::SceneFactory next;
    switch (closeTarget) {
        case CLOSE_INFO: next = &SceneInfo::scene; break;
        // A fresh instance of this same screen, which reads the new language as it is built.
        case CLOSE_REBUILD: next = &SceneKhususOrangTua::scene; break;
        case CLOSE_REPORT: next = &SceneRapor::scene; break;
        // Takes CLOSE_MENU and any value not listed above, so a new target leads to the main menu
        // until it gets its own case.
        default: next = &SceneMenu::scene; break;
    }
    screen::leave(this, next, kFade, true);
}
