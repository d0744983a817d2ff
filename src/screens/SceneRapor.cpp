/*
 * Shows four columns of two stored numbers on a sheet that slides over a fixed background. init
 * sets relativeX, builds the nodes and starts the slide; the menu stays disabled until
 * afterOpening, which the slide's sequence calls at its end. The close button leads through
 * screen::press to the slide back out, and afterClosing then opens the parents' area. The scores
 * are read once, while the labels are built, so they do not change while the report is open.
 */
#include "screens/SceneRapor.h"

#include <string>

#include "engine/actions/Actions.h"
#include "promotion/NativeAds.h"
#include "promotion/ZolebAds.h"
#include "screens/SceneKhususOrangTua.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr const char* kFont = "fonts/Dimbo.ttf";
// The sheet rests this far below where it is built, design units.
constexpr float kSlide = 768.f;
// Shared by the slide in, the slide out and the closing step, so a change here keeps them matched.
constexpr float kSlideSeconds = 0.5f;
// Columns of games 1 to 4, and the rows of the best score and the average.
constexpr float kColumnX[4] = {310, 444, 576, 715};
// Larger y is higher up, so the averages stand above the best scores.
constexpr float kBestY = 276;
constexpr float kAverageY = 334;

}  // namespace

engine::ScenePtr SceneRapor::scene() { return screen::sceneOf<SceneRapor>(); }

bool SceneRapor::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(AnalyticsEvent::SCENE_REPORT);
    ZolebAds::showBanner();

    screen::listen(this, [](const engine::Touch&) { return true; }, [this](engine::KeyCode k) { onKeyReleased(k); });

    isFrozen = false;
    closeTarget = 0;
    // Needed before addNodes, which offsets the pictures, the close button and the scores by it.
    relativeX = GlobalVar::relativeSize.width;
    addNodes();
    playOpening();
    return true;
}

void SceneRapor::addNodes() {
    const bool english = GlobalVar::language != 0;
    engine::SpritePtr back = ZolebRes::createSprite("Background.png", false);
    back->setPosition(relativeX + 512, 384);
    background = back.get();
    addChild(back, 0);
    CustomVar::addFGBase(this, 0, false);

    // Built 768 units up, while its children take the coordinates they will have once the sheet is
    // at y 0: the title, placed at 598, starts at 1366 on the layer.
    auto sheet = engine::Layer::create();
    sheet->setPosition(0, kSlide);
    reportSheet = sheet.get();
    addChild(sheet, 0);

    // Adds to reportSheet, so that must be set first; the sheet then keeps the node once the local
    // handle is gone.
    auto sprite = [this](const std::string& name, engine::Vec2 at) {
        engine::SpritePtr node = ZolebRes::createSprite(name, false);
        node->setPosition(at);
        reportSheet->addChild(node, 0);
        return node.get();
    };
    panelDialog = sprite("PanelDialog.png", {relativeX + 512, 384});
    panelRapor = sprite(english ? "SceneLaporan/PanelRapor_EN.png" : "SceneLaporan/PanelRapor.png", {relativeX + 512, 384});
    textRapor = sprite(english ? "SceneLaporan/TextRapor_EN.png" : "SceneLaporan/TextRapor_IN.png", {relativeX + 512, 598});

    auto close = ZolebRes::createButton("ButtonClose.png", [this](engine::MenuItem* s) { ButtonCloseCallback(s); },
                                        ZolebRes::ANCHOR_CENTER, false);
    close->setPosition(relativeX + 835, 578);
    buttonClose = close.get();
    auto items = engine::Menu::create({close});
    items->setPosition(0, 0);
    menu = items.get();
    reportSheet->addChild(items, 1);
    addScoreLabels();
}

void SceneRapor::addScoreLabels() {
    // Pointers to the eight label members let the loop below fill them by index.
    engine::Label** best[4] = {&labelBest1, &labelBest2, &labelBest3, &labelBest4};
    engine::Label** average[4] = {&labelAvg1, &labelAvg2, &labelAvg3, &labelAvg4};
    auto label = [this](int value, engine::Vec2 at) {
        auto node = ZolebRes::createLabelTTF(std::to_string(value), kFont, 50, engine::Size(0, 0),
                                             engine::TextHAlignment::Left, engine::TextVAlignment::Top);
        node->setTextColor(engine::Color4B(0, 0, 0, 255));
        node->setPosition(at);
        reportSheet->addChild(node, 0);
        return node.get();
    };
    for (int game = 1; game <= 4; ++game) {
        // Games count from 1 and the arrays from 0: game 3 uses index 2, so x is relativeX + 576
        // and the labels go to labelBest3 and labelAvg3.
        const float x = relativeX + kColumnX[game - 1];
        *best[game - 1] = label(CustomVar::getHighscore(game), {x, kBestY});
        *average[game - 1] = label(CustomVar::getAvgBermain(game), {x, kAverageY});
    }
}

void SceneRapor::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back) buttonClose->activate();
}

void SceneRapor::playOpening() {
    isFrozen = true;
    NativeAds::createTextAds(this, engine::Vec2(relativeX + 512, 50), kFont, 35, engine::Color3B{0, 0, 0},
                             engine::Color3B{255, 255, 255}, 10);
    menu->setEnabled(false);
    // The sequence calls afterOpening once the move is over, which gives the menu back; the easing
    // overshoots a little before the sheet settles at y 0.
    reportSheet->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveBy::create(kSlideSeconds, engine::Vec2(0, -kSlide))),
        engine::CallFunc::create([this] { afterOpening(); })));
}

void SceneRapor::afterOpening() {
    isFrozen = false;
    menu->setEnabled(true);
}

void SceneRapor::ButtonCloseCallback(engine::MenuItem*) { screen::press(*this, 0); }

void SceneRapor::playClosing() {
    // The ribbon was created on the layer, not on the sheet, so it would not slide away with it.
    NativeAds::removeAds();
    screen::beginClosing(*this, menu, kSlideSeconds);
    // Moves up by the same 768 units as the opening moved down, so the sheet ends where it was
    // built.
    reportSheet->runAction(engine::EaseBackIn::create(engine::MoveBy::create(kSlideSeconds, engine::Vec2(0, kSlide))));
}

void SceneRapor::afterClosing() {
    // closeTarget is not read, as there is one destination. The fade time is 0: the sheet's slide
    // is the transition.
    screen::leave(this, &SceneKhususOrangTua::scene, 0, true);
}
