/*
 * Turns the result left in GlobalVar into the closing screen of a game. init draws the pictures,
 * settles the best score and builds the menu, then playOpening hides stars and buttons and times
 * the reveal, whose last star calls showButtons. Both buttons and the back key set closeTarget and
 * run playClosing, which disables the menu and goes straight on to afterClosing to replace the
 * scene. The enabled state of the menu is thus the one guard against leaving twice.
 */
#include "activities/SceneResult.h"

#include <cstdio>
#include <string>

#include "activities/QuizGames.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TextureCache.h"
#include "promotion/NativeAds.h"
#include "promotion/ZolebAds.h"
#include "screens/ScenePilihBermain.h"
#include "screens/ScreenSteps.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr const char* kFont = "fonts/Dimbo.ttf";
constexpr int kTopZ = 10;
constexpr float kBadgeScale = 0.75f;
// Play-area positions of stars 1 to 5.
constexpr engine::Vec2 kStarAt[SceneResult::kStarCount] = {{239, 464}, {284, 502}, {342, 522}, {400, 502}, {445, 463}};

std::string starHit(int k) { return "sfx/starhit" + std::to_string(k); }

int play(const std::string& sound) { return ZolebAudio::playEffect(sound, ZolebAudio::_effectVol, false, false); }

}  // namespace

engine::ScenePtr SceneResult::scene() { return screen::sceneOf<SceneResult>(); }

// Takes play-area coordinates and shifts only x by relativeX. The returned pointer stays valid
// because the layer now owns the sprite.
engine::Sprite* SceneResult::addPicture(const char* name, engine::Vec2 at) {
    engine::SpritePtr sprite = ZolebRes::createSprite(name, false);
    sprite->setPosition(relativeX + at.x, at.y);
    addChild(sprite);
    return sprite.get();
}

engine::Label* SceneResult::addScoreLabel(engine::Vec2 at, int value) {
    auto label = ZolebRes::createLabelTTF("0", kFont, 50, engine::Size(292, 76), engine::TextHAlignment::Center,
                                          engine::TextVAlignment::Top);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setPosition(relativeX + at.x, at.y);
    GlobalVar::setLabelWithValue(label.get(), value, 1);
    addChild(label);
    return label.get();
}

bool SceneResult::init() {
    if (!engine::Layer::init()) return false;
    ZolebAds::showBanner();
    relativeX = GlobalVar::relativeSize.width;
    const int game = GlobalVar::resultsGame;
    const int score = GlobalVar::resultsScore;

    // The pictures share one z order, so the order of these calls is the order of drawing: a later
    // one covers an earlier one.
    addPicture("Background.png", {512, 384});
    engine::SpritePtr ground = ZolebRes::createSprite("Forground.png", false);
    ground->setAnchorPoint(engine::Vec2(0.5f, 0));
    // Starts 200 below its place; with the anchor on the bottom edge, the move up by 200 ends with
    // that edge at y 0.
    ground->setPosition(relativeX + 512, -200);
    addChild(ground);
    ground->runAction(engine::EaseSineOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 200))));
    addPicture("PanelDialog.png", {512, 384});
    // Only the picture of the game just played: the four share one spot.
    if (const QuizGame* played = QuizGames::find(game)) {
        const std::string file = std::string(played->badge) + GlobalVar::byLanguage("_EN.png", "_IN.png");
        if (engine::SpritePtr picture = engine::Sprite::create(file)) {
            picture->setPosition(relativeX + 344, 371);
            picture->setScale(kBadgeScale);
            badge = picture.get();
            addChild(picture);
        }
    }
    addPicture(GlobalVar::byLanguage("SceneResult/PanelScore_EN.png", "SceneResult/PanelScore_IN.png"), {630, 385});
    addPicture("SceneResult/PanelStar.png", {342, 492});
    for (int k = 1; k <= kStarCount; ++k) {
        char frame[48];
        std::snprintf(frame, sizeof frame, "SceneResult/Star%d.png", k);
        stars[static_cast<size_t>(k - 1)] = addPicture(frame, kStarAt[k - 1]);
    }
    addPicture(GlobalVar::byLanguage("SceneResult/TextHasilBermain_EN.png", "SceneResult/TextHasilBermain_IN.png"),
               {512, 601});

    // The old best is read before the new score is offered. With 120 stored, a score of 90 leaves
    // 120 on the label, while 150 is stored and shown.
    int best = CustomVar::getHighscore(game);
    if (CustomVar::setHighscore(game, score)) best = score;
    labelScore = addScoreLabel({700, 424}, score);
    labelBest = addScoreLabel({700, 326}, best);

    auto menuButton = ZolebRes::createButton(
        "SceneResult/ButtonMenu.png", [this](engine::MenuItem* item) { ButtonMenuCallback(item); },
        ZolebRes::ANCHOR_CENTER, false);
    menuButton->setPosition(relativeX + 588, 178);
    buttonMenu = menuButton.get();
    auto replayButton = ZolebRes::createButton(
        "SceneResult/ButtonReplay.png", [this](engine::MenuItem* item) { ButtonReplayCallback(item); },
        ZolebRes::ANCHOR_CENTER, false);
    replayButton->setPosition(relativeX + 436, 178);
    buttonReplay = replayButton.get();
    auto created = engine::Menu::create({menuButton, replayButton});
    created->setPosition(0, 0);
    menu = created.get();
    addChild(created, 1);

    auto& dispatcher = engine::Director::instance().eventDispatcher();
    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Claims every touch that reaches the layer, so nothing behind it reacts. The buttons still
    // work because the menu lies in front and is asked first.
    touches->onTouchBegan = [](const engine::Touch&) { return true; };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key) {
        // Tests the menu, not the visibility of the button, so the key already works while the
        // stars are being revealed.
        if (key == engine::KeyCode::Back && menu->isEnabled()) ButtonReplayCallback(buttonReplay);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);

    closeTarget = 0;
    playOpening();
    return true;
}

void SceneResult::playOpening() {
    NativeAds::createTextAds(this, engine::Vec2(relativeX + 512, 50), kFont, 35, engine::Color3B(0, 0, 0),
                             engine::Color3B(255, 255, 255), kTopZ);
    for (int k = 1; k <= kStarCount; ++k) ZolebAudio::preloadEffect(starHit(k), false);
    // Scaled to nothing rather than hidden: the reveal only has to scale a star up, and stars that
    // weren't earned stay unseen.
    for (engine::Sprite* star : stars) star->setScale(0);
    buttonMenu->setVisible(false);
    buttonReplay->setVisible(false);

    const int earned = GlobalVar::resultsStar;
    // Without stars there is no reveal to bring up the buttons, so they come at once and no
    // applause plays.
    if (earned <= 0) {
        showButtons();
        return;
    }
    play("sfx/applause");
    // Star k waits k seconds. With 3 earned, the stars pop at 1, 2 and 3 s, and the buttons follow
    // at 3.5 s, when the last has grown. More than five earned still shows five, and the test for
    // kStarCount then makes star 5 bring the buttons.
    for (int k = 1; k <= earned && k <= kStarCount; ++k) {
        const engine::Vec2 at = stars[static_cast<size_t>(k - 1)]->getPosition();
        std::vector<engine::ActionPtr> steps = {
            engine::DelayTime::create(static_cast<float>(k)),
            engine::CallFunc::create([k] { play(starHit(k)); }),
            engine::CallFunc::create([this, at] { addParticle(at); }),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)),
        };
        if (k == earned || k == kStarCount) steps.push_back(engine::CallFunc::create([this] { showButtons(); }));
        stars[static_cast<size_t>(k - 1)]->runAction(engine::Sequence::create(steps));
    }
}

void SceneResult::showButtons() {
    for (engine::MenuItemSprite* button : {buttonMenu, buttonReplay}) {
        // Scaled to zero before being made visible, so that no button flashes up at full size.
        button->setScale(0);
        button->setVisible(true);
    }
    buttonMenu->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)));
    buttonReplay->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f),
                                                     engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1))));
}

void SceneResult::addParticle(engine::Vec2 position) {
    auto burst = engine::ParticleSystem::createWithTotalParticles(250);
    burst->setDuration(1.0f);
    // At 62.5 a second for one second, a burst emits about 63 particles, well under its limit of
    // 250.
    burst->setEmissionRate(62.5f);
    burst->setLife(1.0f);
    // Lifetimes spread from 0 to 2 s, so the last sparks are gone about 3 s after the burst began.
    burst->setLifeVar(1.0f);
    burst->setSpeed(160);
    burst->setSpeedVar(20);
    burst->setAngle(90);
    burst->setAngleVar(360);
    burst->setGravity(engine::Vec2(0, 0));
    // The negative value pulls the sparks back towards the centre and slows their flight outwards.
    burst->setRadialAccel(-60);
    burst->setRadialAccelVar(0);
    burst->setTangentialAccel(15);
    burst->setTangentialAccelVar(0);
    burst->setPosVar(engine::Vec2(0, 0));
    burst->setStartSize(30);
    burst->setStartSizeVar(10);
    burst->setEndSize(engine::ParticleSystem::kStartSizeEqualToEndSize);
    burst->setStartColor(engine::Color4F{0.5f, 0.5f, 0.5f, 1.0f});
    burst->setStartColorVar(engine::Color4F{0.5f, 0.5f, 0.5f, 0.5f});
    // Under additive blending black adds no light, so the sparks fade out by darkening although
    // their alpha ends at 1.
    burst->setEndColor(engine::Color4F{0, 0, 0, 1.0f});
    burst->setEndColorVar(engine::Color4F{0, 0, 0, 0});
    burst->setStartSpin(90);
    burst->setStartSpinVar(10);
    burst->setEndSpin(0);
    burst->setBlendAdditive(true);
    burst->setTexture(engine::TextureCache::instance().addImage("particle/Star.png"));
    burst->setPosition(position);
    addChild(burst, kTopZ);
}

void SceneResult::ButtonMenuCallback(engine::MenuItem* /*sender*/) {
    if (!menu->isEnabled()) return;
    closeTarget = 0;
    playClosing();
    // Has to follow playClosing, which stops all effects and would cut this sound off.
    play("sfx/touch");
}

void SceneResult::ButtonReplayCallback(engine::MenuItem* /*sender*/) {
    if (!menu->isEnabled()) return;
    closeTarget = GlobalVar::resultsGame;
    playClosing();
    play("sfx/touch");
}

void SceneResult::playClosing() {
    // Comes first, so that another tap or the back key during the fade finds the menu disabled and
    // can't start a second scene change.
    menu->setEnabled(false);
    stopAllActions();
    // The star reveals run on the stars: they end here, so no star sound or burst follows the closing.
    for (engine::Sprite* star : stars) star->stopAllActions();
    ZolebAudio::stopAllEffects();
    NativeAds::removeAds();
    afterClosing();
}

void SceneResult::afterClosing() {
    // Releases the star sounds that playOpening preloaded.
    for (int k = 1; k <= kStarCount; ++k) ZolebAudio::unloadEffect(starHit(k), false);
    // Target 0 matches no game and leads to the choice screen, as would any other number without
    // an entry.
    const QuizGame* game = QuizGames::find(closeTarget);
    engine::ScenePtr next = game != nullptr ? game->scene() : ScenePilihBermain::scene();
    engine::Director::instance().replaceScene(engine::TransitionFade::create(kFadeSeconds, next));
}
