/*
 * Shows the help pictures of one quiz game and then opens that game. init builds the pictures and
 * the start button and ends by starting the opening animation, which uses the node pointers init
 * has just filled in. The button hands the current game number to the closing steps as their
 * target, and afterClosing looks that number up in QuizGames to get the scene to open.
 */
#include "screens/SceneBantuan.h"

#include <string>

#include "activities/QuizGames.h"
#include "promotion/ZolebAds.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebRes.h"

namespace {

// Game 2's help pictures have no English variant.
constexpr int kGameWithoutEnglishHelp = 2;
// Scale the two help pictures start from while still transparent, before the opening fades them
// in.
constexpr float kHelpPictureScale = 1.3f;

// "SceneBantuan/" + kind + the game number, "_EN" in English (but for game 2), ".png".
std::string helpPicture(const char* kind, int game) {
    // For example, "PanelBantuan" and game 3 give "SceneBantuan/PanelBantuan3_EN.png" in English
    // and "SceneBantuan/PanelBantuan3.png" otherwise; game 2 gives
    // "SceneBantuan/PanelBantuan2.png" in both.
    std::string name = std::string("SceneBantuan/") + kind + std::to_string(game);
    if (GlobalVar::language != 0 && game != kGameWithoutEnglishHelp) name += "_EN";
    return name + ".png";
}

}  // namespace

engine::ScenePtr SceneBantuan::scene() { return screen::sceneOf<SceneBantuan>(); }

bool SceneBantuan::init() {
    if (!engine::Layer::init()) return false;
    // The pictures are chosen from this reading, while the button reads GAME_ID again when
    // pressed, so the value must not change while the card shows.
    const int game = CustomVar::GAME_ID;
    // A number QuizGames does not know logs no screen view, but the card is still built.
    if (const QuizGame* played = QuizGames::find(game))
        ZolebAnalytics::logScreen(std::string(AnalyticsEvent::SCENE_BANTUAN_) + played->suffix);
    ZolebAds::hideBanner();
    screen::listen(this, [this](const engine::Touch& touch) { return onTouchBegan(touch); }, nullptr);
    isFrozen = false;
    closeTarget = 0;
    relativeX = GlobalVar::relativeSize.width;
    const float rx = relativeX;

    // Pictures share z order 0, so the order of these calls decides which lies on top. The raw
    // pointer stays good because the layer keeps the child.
    auto picture = [this](const std::string& name, engine::Vec2 at) {
        auto sprite = ZolebRes::createSprite(name, false);
        sprite->setPosition(at);
        addChild(sprite, 0);
        return sprite.get();
    };
    background = picture("Background.png", {rx + 512, 384});
    CustomVar::addFGBase(this, 0, true);
    picture("OrnamenSemakTengah.png", {rx + 536, 82});
    panelPilih = picture("SceneBantuan/PanelPilih.png", {rx + 512, 384});
    panelBantuan = picture(helpPicture("PanelBantuan", game), {rx + 366, 385});
    textBantuan = picture(helpPicture("TextBantuan", game), {rx + 857, 425});

    auto mulai = ZolebRes::createButton(
        GlobalVar::byLanguage("SceneBantuan/ButtonMulai_EN.png", "SceneBantuan/ButtonMulai.png"),
        [this](engine::MenuItem* sender) { ButtonMulaiCallback(sender); }, ZolebRes::ANCHOR_CENTER, false);
    mulai->setPosition(rx + 855, 288);
    buttonMulai = mulai.get();
    auto buttons = engine::Menu::create({mulai});
    // With the menu at the origin, the button's position reads as a layer position.
    buttons->setPosition(0, 0);
    menu = buttons.get();
    addChild(buttons, 1);

    playOpening();
    return true;
}

bool SceneBantuan::onTouchBegan(const engine::Touch& /*touch*/) { return true; }

void SceneBantuan::ButtonMulaiCallback(engine::MenuItem* /*sender*/) { screen::press(*this, CustomVar::GAME_ID); }

void SceneBantuan::playOpening() {
    screen::beginOpening(*this);
    buttonMulai->setScale(0);
    // Full width but no height, so the panel unfolds vertically.
    panelPilih->setScale(1, 0);
    screen::popIn(panelPilih, 0.15f);
    for (engine::Sprite* help : {panelBantuan, textBantuan}) {
        help->setScale(kHelpPictureScale);
        help->setOpacity(0);
    }
    screen::fadeInWith(panelBantuan, 0.175f, screen::kPopSeconds, screen::popTo());
    screen::fadeInWith(textBantuan, 0.2f, screen::kPopSeconds, screen::popTo());
    screen::popIn(buttonMulai, 0.25f);
}

void SceneBantuan::afterOpening() { isFrozen = false; }

void SceneBantuan::playClosing() { screen::beginClosing(*this, menu, 0); }

void SceneBantuan::afterClosing() {
    // A number without a game gives a null scene factory, which is the case of staying here.
    const QuizGame* game = QuizGames::find(closeTarget);
    // The effects play on: the start button's sound carries into the game.
    screen::leave(this, game ? game->scene : nullptr, 0, false);
}
