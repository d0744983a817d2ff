/*
 * Builds a row of four game buttons and Back, and carries the chosen game's number to its help
 * card. The same number finds the button's picture in QuizGames, travels through screen::press as
 * the target, and is written to CustomVar::GAME_ID just before the card is built. init must create
 * the buttons before playOpening, which passes their pointers to the shared entrance.
 */
#include "screens/ScenePilihBermain.h"

#include <string>

#include "activities/QuizGames.h"
#include "screens/SceneBantuan.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebRes.h"

namespace {
constexpr float kButtonsY = 384;
// Back's slide-in, seconds.
constexpr float kBackSeconds = 0.5f;
constexpr float kHelpCardFade = 0.25f;
}  // namespace

bool ScenePilihBermain::init() {
    if (!engine::Layer::init()) return false;
    buildBackdrop(AnalyticsEvent::SCENE_PILIH_BERMAIN, "ScenePilihBermain/TextPilihBermain_EN.png",
                  "ScenePilihBermain/TextPilihBermain_IN.png");
    const float rx = relativeX;

    auto back = ZolebRes::createButton(
        "ButtonBack.png", [this](engine::MenuItem* sender) { ButtonBackCallback(sender); }, ZolebRes::ANCHOR_CENTER,
        false);
    back->setPosition(choice::backPosition(rx));
    buttonBack = back.get();
    // A game's button is its picture (a file, by language) at its place from the left.
    auto gameButton = [this, rx](int number, void (ScenePilihBermain::*handler)(engine::MenuItem*), float x) {
        // The number must be one that QuizGames::find knows, since its result is dereferenced at
        // once. The file name is that game's badge followed by _EN.png or _IN.png.
        const std::string file = std::string(QuizGames::find(number)->badge) + GlobalVar::byLanguage("_EN.png", "_IN.png");
        auto item = ZolebRes::createButton(
            file, [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); }, ZolebRes::ANCHOR_CENTER, true);
        item->setPosition(rx + x, kButtonsY);
        return item;
    };
    // The targets serve as game numbers here, so the enum and the numbering in QuizGames must stay
    // in step. The x values run from left to right, about 252 apart and centred near 512.
    auto tebakNama = gameButton(TARGET_TEBAK_NAMA, &ScenePilihBermain::ButtonTebakNamaCallback, 135);
    auto pasangNama = gameButton(TARGET_PASANG_NAMA, &ScenePilihBermain::ButtonPasangNamaCallback, 385);
    auto tebakArti = gameButton(TARGET_TEBAK_ARTI, &ScenePilihBermain::ButtonTebakArtiCallback, 638);
    auto pasangArti = gameButton(TARGET_PASANG_ARTI, &ScenePilihBermain::ButtonPasangArtiCallback, 890);
    buttonTebakNama = tebakNama.get();
    buttonPasangNama = pasangNama.get();
    buttonTebakArti = tebakArti.get();
    buttonPasangArti = pasangArti.get();
    // The list order differs from the order on screen, which comes from the x values above.
    addMenu({back, pasangNama, tebakNama, tebakArti, pasangArti});

    playOpening();
    return true;
}

void ScenePilihBermain::ButtonBackCallback(engine::MenuItem* /*sender*/) { screen::press(*this, TARGET_MENU); }
void ScenePilihBermain::ButtonTebakNamaCallback(engine::MenuItem* /*sender*/) { screen::press(*this, TARGET_TEBAK_NAMA); }
void ScenePilihBermain::ButtonPasangNamaCallback(engine::MenuItem* /*sender*/) {
    screen::press(*this, TARGET_PASANG_NAMA);
}
void ScenePilihBermain::ButtonTebakArtiCallback(engine::MenuItem* /*sender*/) { screen::press(*this, TARGET_TEBAK_ARTI); }
void ScenePilihBermain::ButtonPasangArtiCallback(engine::MenuItem* /*sender*/) {
    screen::press(*this, TARGET_PASANG_ARTI);
}

void ScenePilihBermain::playOpening() {
    playSharedOpening(kBackSeconds, "sfx/voices_id/title_bermain",
                      {{buttonTebakNama, 0.15f}, {buttonPasangNama, 0.175f}, {buttonTebakArti, 0.2f}, {buttonPasangArti, 0.25f}});
}

void ScenePilihBermain::afterClosing() {
    // The lambda is the same for each target, so closeTarget is passed as well, to tell Back from
    // a game. The third button from the left gives closeTarget 3, so GAME_ID becomes 3 and then
    // the help card is created.
    choice::leave(
        this, closeTarget,
        [this] {
            // Before the card is built: it reads the game number as it is built.
            CustomVar::GAME_ID = closeTarget;
            return SceneBantuan::scene();
        },
        kHelpCardFade);
}
