/*
 * Runs the main menu: the mascot, the title, the store button and the ways to the other screens.
 * init builds the nodes and schedules a reminder, and playOpening starts the animations and opens
 * input at once. Taps on the title or the mascot play a reaction, with the node's tag marking it
 * armed or busy so that reactions do not overlap. Buttons set closeTarget through screen::press,
 * and afterClosing turns that into the next scene. isFrozen and ZolebGUI::CURR_DIALOG together
 * decide whether touches and the back key count.
 */
#include "screens/SceneMenu.h"

#include <array>

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/util/Random.h"
#include "promotion/FeedbackSystem.h"
#include "promotion/ZolebAds.h"
#include "promotion/ZolebCrossAdsDialog.h"
#include "promotion/ZolebCrossAdsSide.h"
#include "screens/SceneKhususOrangTua.h"
#include "screens/ScenePilihBelajar.h"
#include "screens/ScenePilihBermain.h"
#include "screens/SceneTokoZoleb.h"
#include "screens/ScreenSteps.h"
#include "screens/ZolebGUI.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

// Title and text of one notification; both point at string literals, so nothing has to be freed.
struct Reminder {
    const char* title;
    const char* text;
};
// Must have as many entries as the Indonesian table: scheduleReminder binds one reference to
// either, which needs the same array type.
constexpr std::array<Reminder, 4> kRemindersEnglish = {{
    {"It's time to memorize the Asmaul Husna!", "Let's memorize the Asmaul Husna together!!!"},
    {"What does this mean?", "Do you know the meaning of this one Asmaul Husna?"},
    {"Do you know what this Asmaul Husna means?", "What does this Asmaul Husna mean?"},
    {"How many Asmaul Husna have you memorized?", "It's time for us to memorize the Asmaul Husna!"},
}};
constexpr std::array<Reminder, 4> kRemindersIndonesian = {{
    {"Waktunya Menghafal Asmaul Husna!", "Ayo kita menghafal Asmaul Husna bersama!!!"},
    {"Arti dari Asmaul Husna ini apa ya?", "Apakah kamu tau arti dari Asmaul Husna yang satu ini?"},
    {"Tahukah kamu arti Asmaul Husna ini?", "Asmaul Husna ini artinya apa ya?"},
    {"Sudah hafal berapa Asmaul Husna kamu?", "Waktunya kita menghafal Asmaul Husna!"},
}};

// Animation names in the mascot's skeleton that get a blend to and from "Idle". Only "Auto" and
// "Klik" are played in this screen.
constexpr const char* kMascotReactions[] = {"Auto", "Klik", "Senang1", "Senang2"};
// Seconds of one full turn of an ornament.
constexpr float kOrnamentTurn = 12.f;

// The goods on the store button change between a book and a shirt each time they hide.
struct Goods {
    const char* book;
    const char* shirt;
};
constexpr Goods kGoods1 = {"internal/StoreButton/ItemBukuA.png", "internal/StoreButton/ItemBajuA.png"};
constexpr Goods kGoods2 = {"internal/StoreButton/ItemBukuB.png", "internal/StoreButton/ItemBajuB.png"};
constexpr int kShowingShirt = 1;
constexpr int kShowingBook = 2;

// The pair is captured by value, because the action runs again and again long after the call that
// made it.
engine::ActionPtr swapGoods(Goods goods) {
    return engine::CallFuncN::create([goods](engine::Node* node) {
        auto* sprite = static_cast<engine::Sprite*>(node);
        // Position, rotation and anchor are saved and put back around initSprite, so the sprite
        // stays in its place on the button whatever the new picture sets up.
        const engine::Vec2 at = sprite->getPosition();
        const float rotation = sprite->getRotation();
        const engine::Vec2 anchor = sprite->getAnchorPoint();
        // The tag records which picture shows now, and the swap goes to the other one: a shirt
        // becomes a book, a book becomes a shirt.
        const bool toBook = sprite->getTag() == kShowingShirt;
        ZolebRes::initSprite(sprite, toBook ? goods.book : goods.shirt, true);
        sprite->setTag(toBook ? kShowingBook : kShowingShirt);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(at);
        sprite->setRotation(rotation);
    });
}

// The turns cancel out, so the node ends at its starting angle after 1 s. With -5 it goes -5, 0,
// -5, 0 relative to the start.
engine::ActionPtr wobble(float first) {
    return engine::Sequence::create(engine::RotateBy::create(0.25f, first), engine::RotateBy::create(0.25f, -first),
                                    engine::RotateBy::create(0.25f, first), engine::RotateBy::create(0.25f, -first));
}

engine::ActionPtr grow() { return engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)); }
engine::ActionPtr shrink() { return engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0)); }

}  // namespace

engine::ScenePtr SceneMenu::scene() { return screen::sceneOf<SceneMenu>(); }

bool SceneMenu::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(AnalyticsEvent::SCENE_MENU);
    ZolebAds::hideBanner();
    ZolebAds::showInterstitial(false);
    screen::listen(
        this, [this](const engine::Touch& t) { return onTouchBegan(t); },
        [this](engine::KeyCode key) { onKeyReleased(key); });
    isFrozen = false;
    closeTarget = 0;
    // Has to be set before addMascot and addStoreButton, which place their nodes by it.
    relativeX = GlobalVar::relativeSize.width;
    const float rx = relativeX;

    auto backgroundSprite = ZolebRes::createSprite("Background.png", false);
    backgroundSprite->setPosition(rx + 512, 384);
    background = backgroundSprite.get();
    addChild(backgroundSprite);
    CustomVar::addFGBase(this, 0, true);
    addMascot();

    // One pair of ornaments sits behind each of the two big buttons, at the same x and y. The
    // order matters: playOpening gives each index its own turning direction.
    const struct {
        const char* name;
        float x;
    } ornamentPlaces[] = {{"SceneMenu/OrnamenPutar1.png", rx + 552},
                          {"SceneMenu/OrnamenPutar2.png", rx + 552},
                          {"SceneMenu/OrnamenPutar1.png", rx + 828},
                          {"SceneMenu/OrnamenPutar2.png", rx + 828}};
    for (int i = 0; i < 4; ++i) {
        auto ornament = ZolebRes::createSprite(ornamentPlaces[i].name, false);
        ornament->setPosition(ornamentPlaces[i].x, 246);
        ornaments[i] = ornament.get();
        addChild(ornament);
    }

    auto titleSprite = ZolebRes::createSprite("Title.png", false);
    titleSprite->setPosition(rx + 689, 505);
    titleSprite->setScale(0.75f);
    // The tag is the title's state: aniTitle runs only when it is kArmed.
    titleSprite->setTag(kArmed);
    title = titleSprite.get();
    addChild(titleSprite);

    auto buttons = engine::Menu::create();
    buttons->setPosition(0, 0);
    // Stored before the first button is made, because the helper below and addStoreButton add
    // their items through this pointer.
    menu = buttons.get();
    auto button = [this](const char* name, void (SceneMenu::*handler)(engine::MenuItem*), engine::Vec2 at) {
        auto item = ZolebRes::createButton(
            name, [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); }, ZolebRes::ANCHOR_CENTER,
            false);
        item->setPosition(at);
        menu->addChild(item);
        return item.get();
    };
    buttonBelajar = button("SceneMenu/ButtonBelajar.png", &SceneMenu::ButtonBelajarCallback, {rx + 552, 246});
    buttonBermain = button("SceneMenu/ButtonBermain.png", &SceneMenu::ButtonBermainCallback, {rx + 828, 246});
    buttonParent = button("SceneMenu/ButtonParent.png", &SceneMenu::ButtonParentCallback, {2 * rx + 962, 62});
    addChild(buttons, 1);
    ZolebCrossAdsSide::add(this, ZolebCrossAdsSide::LEFT, 0);
    // Must come before playOpening, which animates buttonToko without a null test.
    addStoreButton();
    scheduleReminder();
    playOpening();
    return true;
}

void SceneMenu::addMascot() {
    auto chara = ZolebRes::createSkeletonByDataName("Vund", 1.0f, ZolebRes::kSameAtlasAsJson);
    // Without the skeleton, mascot stays null and the menu works on without it; code that uses the
    // pointer has to allow for that.
    if (!chara) return;
    chara->setPosition(relativeX + 267, 362);
    chara->setAnimation(0, "Idle", true);
    chara->setTag(kArmed);
    chara->setScale(0.9f);
    // Blends of 0.2 s in both directions, so the figure does not jump when a reaction starts or
    // ends.
    for (const char* reaction : kMascotReactions) {
        chara->setMix("Idle", reaction, 0.2f);
        chara->setMix(reaction, "Idle", 0.2f);
    }
    // The sandals (part 4) are not worn in the menu.
    for (int part = CustomVar::OUTFIT_SKIN; part <= CustomVar::OUTFIT_SARUNG; ++part)
        CustomVar::setSpOutfit(chara.get(), part, CustomVar::getSavedOutfit(part));
    mascot = chara.get();
    addChild(chara);
}

void SceneMenu::addStoreButton() {
    auto store = ZolebRes::createButton(
        "internal/StoreButton/PanelToko.png",
        [this](engine::MenuItem*) {
            // Written only when not frozen, so a tap during the closing leaves PREV_SCENE alone.
            if (!isFrozen) ZolebGUI::PREV_SCENE = 0;
            screen::press(*this, TARGET_TOKO);
        },
        ZolebRes::ANCHOR_CENTER, true);
    store->setPosition(2 * relativeX + 965, 712);
    buttonToko = store.get();
    menu->addChild(store);

    // Each of the goods pops up, wobbles, hides and changes, forever; one cycle is 4.5 s.
    auto goods = [this](const char* picture, float rotation, engine::ActionPtr cycle) {
        auto sprite = ZolebRes::createSprite(picture, true);
        GlobalVar::addChildFromParent(sprite.get(), buttonToko, true);
        // Anchored at the bottom middle, so the picture rises from its lower edge as it grows.
        GlobalVar::setAnchor(sprite.get(), engine::Vec2(0.5f, 0));
        sprite->setRotation(rotation);
        sprite->setScale(0);
        sprite->setTag(kShowingShirt);
        sprite->runAction(engine::RepeatForever::create(std::move(cycle)));
    };
    // This sprite begins as shirt B. Its first swap, after 4.5 s, gives book A, and from then on
    // it alternates between book A and shirt A.
    goods("internal/StoreButton/ItemBajuB.png", -15,
          engine::Sequence::create(grow(), engine::DelayTime::create(1.0f), wobble(-5), engine::DelayTime::create(1.0f),
                                   shrink(), engine::DelayTime::create(0.5f), swapGoods(kGoods1)));
    // Starts half a second after the other one but has the same cycle length, so the two stay in
    // step. It begins as shirt A and goes on with book B and shirt B.
    goods("internal/StoreButton/ItemBajuA.png", 15,
          engine::Sequence::create(engine::DelayTime::create(0.5f), grow(), engine::DelayTime::create(0.5f), wobble(5),
                                   engine::DelayTime::create(1.5f), shrink(), swapGoods(kGoods2)));
    auto front = ZolebRes::createSprite(GlobalVar::language != 0 ? "internal/StoreButton/EN_PanelTokoDepan.png"
                                                                 : "internal/StoreButton/PanelTokoDepan.png",
                                        true);
    GlobalVar::addChildFromParent(front.get(), buttonToko, 0, -25);
    front->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.35f, 1.05f), engine::ScaleTo::create(0.35f, 1.0f))));
    // The engine's own sprite from the path, not through the resources root.
    if (auto badge = engine::Sprite::create("internal/AddColor.png")) {
        badge->setRotation(45);
        badge->setScale(0.8f);
        GlobalVar::addChildNodeToButton(badge.get(), buttonToko, false, 30, 30);
    }
}

void SceneMenu::scheduleReminder() {
    const auto& reminders = GlobalVar::getLanguage() != 0 ? kRemindersEnglish : kRemindersIndonesian;
    // Both bounds can be drawn, so the upper one is the last index: 0 to 3 for four entries.
    const Reminder& pick = reminders[static_cast<size_t>(engine::random::uniformInt(0, reminders.size() - 1))];
    GlobalVar::jniScheduleNotification(pick.title, pick.text, kReminderDelay);
}

void SceneMenu::playOpening() {
    isFrozen = true;
    // With feedback pending, a dialog opens over the menu. The theme is started here because
    // aniTitle's delayed start is skipped while a dialog is open.
    if (FeedbackSystem::getCurrentFeedbackType() != FeedbackSystem::FEEDBACK_NONE) {
        ZolebAudio::playMainTheme();
        ZolebGUI::PREV_SCENE = 0;
        ZolebGUI::showDialog(this, ZolebGUI::DIALOG_INFO_AWAL, true, false);
    }
    // Starts the chain of timers that lets the mascot react by itself; it renews itself from then
    // on.
    aniChara(mascot, 0);
    if (mascot) {
        mascot->setOpacity(0);
        // Moved 200 to the left first, so that sliding in by 200 ends exactly where addMascot
        // placed it.
        mascot->setPosition(mascot->getPosition() - engine::Vec2(200, 0));
        screen::slideIn(mascot, 0.15f, engine::Vec2(200, 0), 0.5f);
    }
    // The two ornaments of a pair turn against each other, and the second pair mirrors the first.
    const float turns[] = {360, -360, -360, 360};
    for (int i = 0; i < 4; ++i)
        ornaments[i]->runAction(engine::RepeatForever::create(engine::RotateBy::create(kOrnamentTurn, turns[i])));
    buttonToko->setScale(0);
    screen::popIn(buttonToko, 0.15f, 1.15f);

    title->setOpacity(0);
    // The title is built at y 505, lifted to 705 here and dropped by 220 to 485; after that it
    // floats between 540 and 500.
    title->setPosition(title->getPosition() + engine::Vec2(0, 200));
    title->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f),
        engine::Spawn::create(engine::FadeIn::create(0.25f),
                              engine::EaseSineOut::create(engine::MoveBy::create(0.75f, engine::Vec2(0, -220)))),
        engine::CallFunc::create([this] {
            aniTitle();
            // The float uses absolute targets, so it cannot drift over time; only x is taken from
            // where the title stands.
            const float x = title->getPositionX();
            title->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::EaseSineInOut::create(engine::MoveTo::create(2.5f, engine::Vec2(x, 540))),
                engine::EaseSineInOut::create(engine::MoveTo::create(2.5f, engine::Vec2(x, 500))))));
        })));
    // Called directly and not after a delay, so buttons and taps already work while the pieces are
    // still moving in.
    afterOpening();
}

void SceneMenu::afterOpening() { isFrozen = false; }

void SceneMenu::aniTitle() {
    // Taps during a running reaction are dropped. The title is armed again 2.6 + 2.7 = 5.3 s after
    // it started.
    if (title->getTag() != kArmed) return;
    title->setTag(kBusy);
    if (ZolebGUI::CURR_DIALOG == 0) playEffect("sfx/title", false, false);
    // The node's name remembers the last reaction, so the two alternate: the sway first, since no
    // name has been set yet, then the squash, then the sway again.
    if (title->getName() != "A") {
        title->setName("A");
        title->runAction(engine::Sequence::create(
            engine::RotateTo::create(0.15f, engine::Vec3(0, 20, 0)), engine::RotateTo::create(0.15f, engine::Vec3(0, -15, 0)),
            engine::RotateTo::create(0.15f, engine::Vec3(0, 10, 0)),
            engine::EaseElasticOut::create(engine::RotateTo::create(0.75f, engine::Vec3(0, 0, 0)), 0.3f)));
    } else {
        title->setName("B");
        // Stretches to and fro around the resting scale 0.75 that init sets, and must end on it.
        title->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.15f, 0.8f, 0.7f), engine::ScaleTo::create(0.15f, 0.7f, 0.8f),
            engine::ScaleTo::create(0.15f, 0.8f, 0.7f), engine::ScaleTo::create(0.15f, 0.7f, 0.8f),
            engine::ScaleTo::create(0.15f, 0.8f, 0.7f),
            engine::EaseElasticOut::create(engine::ScaleTo::create(0.75f, 0.75f), 0.3f)));
    }
    // Runs on the layer, apart from the title's own actions. The dialog is tested when the 2.6 s
    // are over, not at the tap; if one is open, the subtitle and the theme are left out, but the
    // title is still armed again.
    runAction(engine::Sequence::create(engine::DelayTime::create(2.6f), engine::CallFunc::create([] {
                                           if (ZolebGUI::CURR_DIALOG != 0) return;
                                           playEffect("sfx/subtitle", false, false);
                                           ZolebAudio::playMainTheme();
                                       }),
                                       engine::DelayTime::create(2.7f),
                                       engine::CallFunc::create([this] { title->setTag(kArmed); })));
    addStarBurst();
}

void SceneMenu::addStarBurst() {
    auto stars = engine::ParticleExplosion::create();
    if (!stars) return;
    ZolebRes::setParticleTexture(stars.get(), "particle/Star.png", true);
    stars->setPosition(title->getPosition());
    stars->setDuration(0.5f);
    stars->setBlendAdditive(true);
    stars->setStartSpin(360);
    stars->setTangentialAccel(100);
    stars->setSpeed(100);
    stars->setSpeedVar(150);
    const engine::Size box = title->getBoundingBox().size;
    // Half the title's box to each side of its centre, so the stars start all over the title and
    // not from one point.
    stars->setPosVar(engine::Vec2(box.width / 2, box.height / 2));
    stars->setLife(0.7f);
    stars->setLifeVar(0.8f);
    stars->setEmissionRate(250);
    // Each burst goes once its stars are gone, so taps do not pile up spent systems.
    stars->setAutoRemoveOnFinish(true);
    addChild(stars);
}

void SceneMenu::aniChara(skeleton::SkeletonNode* chara, int kind) {
    if (!chara) return;
    if (kind == 0) {
        // Somewhere between 3 and 10 s until the next try.
        const float wait = 3.f + 7.f * engine::random::uniformReal(0.f, 1.f);
        // The next try is scheduled before the tests below, so the chain goes on even when this
        // one plays nothing. It runs on the layer and ends with it.
        runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                           engine::CallFunc::create([this, chara] { aniChara(chara, 0); })));
        // Two of three draws play nothing, and neither does a try while another reaction is
        // running.
        if (engine::random::uniformInt(1, 3) != 3 || chara->getTag() != kArmed) return;
        playEffect("sfx/vund_auto", false, false);
        chara->setTag(kBusy);
        // Reactions go on track 1, over the "Idle" that loops on track 0. This one loops as well,
        // until returnToIdle replaces it.
        chara->setAnimation(1, "Auto", true);
    } else if (kind == 1) {
        if (chara->getTag() != kArmed) return;
        playEffect("sfx/vund_klik", false, false);
        chara->setTag(kBusy);
        chara->setAnimation(1, "Klik", true);
    } else {
        // Any other kind does nothing and must not reach returnToIdle, which would schedule a
        // change of animation for no reaction.
        return;
    }
    returnToIdle();
}

void SceneMenu::returnToIdle() {
    skeleton::SkeletonNode* chara = mascot;
    // The action belongs to the figure itself, so the captured pointer cannot outlive it. After
    // 1.5 s the figure is armed again and "Idle" takes the place of the reaction on track 1.
    // mascot must not be null here; aniChara has tested its figure before calling.
    chara->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f), engine::CallFunc::create([chara] {
                                                  chara->setTag(kArmed);
                                                  chara->setAnimation(1, "Idle", true);
                                              })));
}

bool SceneMenu::onTouchBegan(const engine::Touch& touch) {
    // Leaves the touch unclaimed, so that it can go to others such as an open dialog.
    if (isFrozen || ZolebGUI::CURR_DIALOG != 0) return false;
    const engine::Vec2 at = convertToNodeSpace(touch.getLocation());
    // The title is tested first, so it wins where its box overlaps the mascot's. A touch that hits
    // neither is still claimed.
    if (title->getBoundingBox().containsPoint(at))
        aniTitle();
    else if (mascot && mascot->getBoundingBox().containsPoint(at))
        aniChara(mascot, 1);
    return true;
}

void SceneMenu::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back || isFrozen || ZolebGUI::CURR_DIALOG != 0) return;
    ZolebAudio::playMainTheme();
    // The two exit dialogs take turns. With the flag set and an ad loaded, the ad dialog shows and
    // clears the flag; the next press shows the plain dialog and sets it again. If no ad is
    // loaded, the plain dialog shows and the flag stays set for the next press.
    if (ZolebCrossAdsDialog::shouldShowExitAds && ZolebCrossAdsDialog::isExitAdsLoaded()) {
        ZolebCrossAdsDialog::shouldShowExitAds = false;
        ZolebGUI::showDialog(this, ZolebGUI::DIALOG_EXIT_ADS, true, false);
    } else {
        ZolebCrossAdsDialog::shouldShowExitAds = true;
        ZolebGUI::showDialog(this, ZolebGUI::DIALOG_EXIT, true, false);
    }
}

void SceneMenu::ButtonBelajarCallback(engine::MenuItem* /*sender*/) { screen::press(*this, TARGET_BELAJAR); }
void SceneMenu::ButtonBermainCallback(engine::MenuItem* /*sender*/) { screen::press(*this, TARGET_BERMAIN); }
void SceneMenu::ButtonParentCallback(engine::MenuItem* /*sender*/) { screen::press(*this, TARGET_ORANG_TUA); }

void SceneMenu::playClosing() {
    // Ends the endless float along with any sway or squash still running on the title.
    title->stopAllActions();
    // No exit animation, and the menu stays enabled: isFrozen alone blocks further taps.
    screen::beginClosing(*this, nullptr, 0);
}

void SceneMenu::afterClosing() {
    // Stays empty for 0 or an unknown target. A new button needs both a target value and a case
    // here.
    screen::SceneFactory next;
    switch (closeTarget) {
        case TARGET_BELAJAR: next = &ScenePilihBelajar::scene; break;
        case TARGET_BERMAIN: next = &ScenePilihBermain::scene; break;
        case TARGET_ORANG_TUA: next = &SceneKhususOrangTua::scene; break;
        case TARGET_TOKO: next = &SceneTokoZoleb::scene; break;
        default: break;
    }
    // Built after the effects stop: the choice screens speak their title as they are built.
    screen::leave(this, next, 0.25f, true);
}
