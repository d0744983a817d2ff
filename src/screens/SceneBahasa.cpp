/*
 * Lets the player pick Indonesian or English, stores the choice and moves on to the loading scene.
 * Nodes are built transparent and 300 to the right, slide left into place, and after a choice
 * slide on to the left. The freeze brackets both movements: a tap counts only between afterOpening
 * and playClosing, and afterClosing then frees the textures and changes scene.
 */
#include "screens/SceneBahasa.h"

#include "engine/storage/UserDefault.h"
#include "promotion/ZolebAds.h"
#include "screens/SceneLoading.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebRes.h"

namespace {
// Every node starts this far right of where it rests.
constexpr float kSlide = 300.f;
}  // namespace

engine::ScenePtr SceneBahasa::scene() { return screen::sceneOf<SceneBahasa>(); }

bool SceneBahasa::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(AnalyticsEvent::SCENE_BAHASA);
    ZolebAds::hideBanner();
    // No key handler is passed, so this screen does not react to the back key.
    screen::listen(this, [this](const engine::Touch& t) { return onTouchBegan(t); }, nullptr);
    isFrozen = false;

    const float rx = GlobalVar::relativeSize.width;
    // Added first, so it lies behind everything, and sized to the whole window rather than the
    // play area, so no edge stays uncovered.
    addChild(engine::LayerColor::create(engine::Color4B(119, 163, 231, 255), GlobalVar::winSize.width,
                                        GlobalVar::winSize.height));

    auto panelSprite = ZolebRes::createSprite("SceneBahasa/PanelBahasa.png", false);
    // The x of 812 is the resting 512 plus kSlide; the text and both buttons are placed the same
    // way, and a change to kSlide must be matched in all four.
    panelSprite->setPosition(rx + 812, 384);
    panelSprite->setOpacity(0);
    auto textSprite = ZolebRes::createSprite("SceneBahasa/TextPilihBahasa.png", false);
    textSprite->setPosition(rx + 812, 481);
    textSprite->setOpacity(0);
    panel = panelSprite.get();
    text = textSprite.get();
    addChild(panelSprite);
    addChild(textSprite);

    auto buttons = engine::Menu::create();
    buttons->setPosition(0, 0);
    auto callback = [this](engine::MenuItem* sender) { ButtonBahasaCb(sender); };
    auto indonesian = ZolebRes::createButton("SceneBahasa/ButtonBahasa.png", callback, ZolebRes::ANCHOR_CENTER, false);
    indonesian->setPosition(rx + 812, 342);
    indonesian->setOpacity(0);
    auto english = ZolebRes::createButton("SceneBahasa/ButtonEnglish.png", callback, ZolebRes::ANCHOR_CENTER, false);
    english->setPosition(rx + 812, 266);
    english->setOpacity(0);
    buttonIndonesian = indonesian.get();
    buttonEnglish = english.get();
    menu = buttons.get();
    buttons->addChild(indonesian);
    buttons->addChild(english);
    addChild(buttons, 1);

    playOpening();
    return true;
}

// The starts are staggered, and the English button arrives last, at 0.65 + 0.5 = 1.15 s. The sound
// has the panel's own delay, so the two begin together.
void SceneBahasa::playOpening() {
    screen::beginOpening(*this);
    const engine::Vec2 left(-kSlide, 0);
    screen::after(panel, 0.25f, [] { playEffect("sfx/cring2", false, false); });
    screen::slideIn(panel, 0.25f, left, 0.5f);
    screen::slideIn(text, 0.35f, left, 0.5f);
    screen::slideIn(buttonIndonesian, 0.5f, left, 0.5f);
    screen::slideIn(buttonEnglish, 0.65f, left, 0.5f);
}

void SceneBahasa::afterOpening() { isFrozen = false; }

// Both buttons share this handler. An unknown sender returns before anything is stored, so
// language is set whenever the code below is reached.
void SceneBahasa::ButtonBahasaCb(engine::MenuItem* sender) {
    if (isFrozen) return;
    GlobalVar::LANG_ID language;
    if (sender == buttonIndonesian)
        language = GlobalVar::INDONESIAN;
    else if (sender == buttonEnglish)
        language = GlobalVar::ENGLISH;
    else
        return;
    engine::UserDefault::instance().setBoolForKey("bLang", false);
    GlobalVar::setLanguage(language);
    ZolebAnalytics::addParameter(AnalyticsParam::ACTION_TRIGGER, AnalyticsEvent::SCENE_BAHASA);
    ZolebAnalytics::addParameter("language", GlobalVar::getLanguageCode(-1));
    ZolebAnalytics::logEvent(AnalyticsEvent::SET_LANGUAGE);
    playClosing();
    playEffect("sfx/touch", false, false);
}

void SceneBahasa::playClosing() {
    // The 0.5 s before afterClosing must outlast the slides below: the text, which leaves last, is
    // done at 0.15 + 0.25 = 0.4 s. A longer slide needs a longer wait, or the scene would change
    // in the middle of it.
    screen::beginClosing(*this, menu, 0.5f);
    const engine::Vec2 left(-kSlide, 0);
    screen::slideOut(panel, 0, left, 0.25f);
    screen::slideOut(buttonIndonesian, 0.1f, left, 0.25f);
    screen::slideOut(buttonEnglish, 0.12f, left, 0.25f);
    screen::slideOut(text, 0.15f, left, 0.25f);
}

// Runs once the slides are over, so the pack is unloaded when its pictures have left; the loading
// scene then replaces this one without a fade.
void SceneBahasa::afterClosing() {
    ZolebRes::unloadTexturePack("SceneBahasa");
    screen::leave(this, SceneLoading::scene(), 0);
}

bool SceneBahasa::onTouchBegan(const engine::Touch& /*touch*/) { return !isFrozen; }
