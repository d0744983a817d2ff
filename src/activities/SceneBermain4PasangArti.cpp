/*
 * Deals three name cards in fixed rows and their meaning cards in shuffled ones, lets a drag swap
 * two meanings, and judges the order on Check. init builds the lasting parts and hands resetSoal
 * to the opening; each deal ends by calling quiz.bJawabFinish, and Check closes the answering and
 * schedules the next deal. All of it turns on cardSlot, which holds the row of each meaning card:
 * drops permute it and judging compares it with the card's own index. Two flags gate a drag:
 * quiz.isAnswerReady for the round, isTouchReady for the single move.
 */
#include "activities/SceneBermain4PasangArti.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/util/Random.h"
#include "screens/ScreenSteps.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr int kGameNumber = 4;
constexpr const char* kFont = "fonts/Dimbo.ttf";
constexpr float kMeaningFontSize = 75;
// The card's centre in its own coordinates, where its picture, face and label sit.
const engine::Vec2 kCardCentre(352, 225);
constexpr float kGrowSeconds = 0.5f;
// Keep this shorter than kSwappedSeconds: after a swap, touches open again when the slower card
// arrives, and the dragged one must be at rest by then.
constexpr float kDraggedHomeSeconds = 0.2f;
constexpr float kSwappedSeconds = 0.3f;
// From Check to the next deal.
constexpr float kNextDealDelay = 3.1f;
// Tags the fade action rather than a node, so it may equal kFaceTag without a clash.
constexpr int kHintFadeTag = 1;

}  // namespace

engine::ScenePtr SceneBermain4PasangArti::scene() { return screen::sceneOf<SceneBermain4PasangArti>(); }

// The result of find is dereferenced at once, so QuizGames must hold an entry for game 4.
SceneBermain4PasangArti::SceneBermain4PasangArti() : quiz(*this, *QuizGames::find(kGameNumber)) {}
SceneBermain4PasangArti::~SceneBermain4PasangArti() = default;

bool SceneBermain4PasangArti::init() {
    if (!engine::Layer::init()) return false;
    quiz.logBuilt();
    quiz.listen([this](const engine::Touch& touch) { onTouchBegan(touch); },
                [this](const engine::Touch& touch) { onTouchMoved(touch); },
                [this](const engine::Touch& touch) { onTouchEnded(touch); },
                // A touch the system takes away swaps nothing.
                [this](const engine::Touch& touch) {
                    // Another finger being cancelled leaves the drag alone.
                    if (drag.heldBy(touch)) cancelDrag();
                });
    quiz.closeTarget = QuizFramework::CLOSE_CHOICE;
    isTouchReady = true;
    drag.isDragging = false;
    quiz.isAnswerReady = false;
    relativeX = GlobalVar::relativeSize.width;
    // Must come before playOpening, because resetSoal reads the columns filled here.
    initSrc();
    // Both columns use the same heights, 178 apart, so a meaning card in row r lies level with
    // name card r, 480 to its right.
    namePos = {engine::Vec2(relativeX + 272, 578), engine::Vec2(relativeX + 272, 400),
               engine::Vec2(relativeX + 272, 222)};
    slotPos = {engine::Vec2(relativeX + 752, 578), engine::Vec2(relativeX + 752, 400),
               engine::Vec2(relativeX + 752, 222)};

    // How to play, bobbing until the first swap.
    engine::SpritePtr hint =
        ZolebRes::createSprite(GlobalVar::byLanguage("SceneBermain4/EN_Info.png", "SceneBermain4/Info.png"), false);
    hint->setPosition(relativeX + 950, 400);
    addChild(hint, 2, kHintTag);
    // The moves add up to zero (+100, -200, +100), so the eight-second cycle repeats without
    // drifting.
    hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(2, engine::Vec2(0, 100)), engine::MoveBy::create(4, engine::Vec2(0, -200)),
        engine::MoveBy::create(2, engine::Vec2(0, 100)))));

    quiz.addBackground();
    for (size_t row = 0; row < panelPenghubung.size(); ++row) {
        engine::SpritePtr connector = ZolebRes::createSprite("SceneBermain4/PanelPenghubung.png", false);
        // 512 is halfway between the name column at 272 and the meaning column at 752.
        connector->setPosition(relativeX + 512, namePos[row].y);
        panelPenghubung[row] = connector.get();
        addChild(connector);
    }
    quiz.addScoreAndClock();
    auto check = ZolebRes::createButton(
        GlobalVar::byLanguage("SceneBermain4/EN_ButtonCek.png", "SceneBermain4/ButtonCek.png"),
        [this](engine::MenuItem* item) { ButtonCheckCallback(item); }, ZolebRes::ANCHOR_CENTER, false);
    check->setPosition(relativeX + 512, 170);
    buttonCheck = check.get();
    quiz.addMenu({quiz.makeInfoButton([this](engine::MenuItem* item) { ButtonInfoCallback(item); }),
                  quiz.makeBackButton([this](engine::MenuItem* item) { ButtonBackCallback(item); }), check});
    // Comes last, since the deal it leads to uses the row positions and connectors set up above.
    playOpening();
    return true;
}

void SceneBermain4PasangArti::initSrc() {
    asmaImage = AsmaTable::columnImage();
    asmaSound = AsmaTable::columnSound();
    asmaArti = AsmaTable::columnArti(AsmaTable::ARTI_CARD);
}

void SceneBermain4PasangArti::playOpening() {
    quiz.playOpening([this] { resetSoal(); });
}

void SceneBermain4PasangArti::resetSoal() {
    if (!quiz.isPlaying) return;
    // Three names whose meanings all read differently: each card has one row only that looks right.
    cardName = QuizFramework::drawThree(QuizFramework::kNameCount, -1, &asmaArti, true);
    // Here -1 marks a card without a row. Each row i draws cards until it hits a free one: draws
    // 2, then 2 and 0, then 1 give cardSlot {1, 2, 0}, so card 0 sits in row 1, card 1 in row 2
    // and card 2 in row 0. The order {0, 1, 2} can come up too, and the round then starts out
    // solved.
    cardSlot = {-1, -1, -1};
    for (int i = 0; i < 3; ++i) {
        int r = 0;
        do {
            r = engine::random::systemRand() % 3;
        } while (cardSlot[static_cast<size_t>(r)] != -1);
        cardSlot[static_cast<size_t>(r)] = i;
    }
    // The old cards go with any drag or move of theirs: the new ones are at rest.
    drag.isDragging = false;
    isTouchReady = true;

    for (int j = 0; j < 3; ++j) {
        const auto card = static_cast<size_t>(j);
        // On the first deal no child has tag j and there is nothing to clear. Later, the old pair
        // must go before the new one takes over its tags, and the connectors drop to zero opacity
        // so that the fade below starts from hidden.
        if (getChildByTag(j) != nullptr) {
            removeChildByTag(j);
            removeChildByTag(kMeaningTag + j);
            for (engine::Sprite* connector : panelPenghubung) connector->setOpacity(0);
        }
        engine::SpritePtr name = ZolebRes::createSprite("PanelDialog.png", false);
        engine::SpritePtr picture = ZolebRes::createSprite(asmaImage[static_cast<size_t>(cardName[card])], false);
        picture->setPosition(kCardCentre);
        name->addChild(picture);
        name->setPosition(namePos[card]);

        // Picture and meaning are both looked up through cardName[card], so meaning card j belongs
        // to name card j. Only its position comes from the shuffle.
        engine::SpritePtr meaning = ZolebRes::createSprite("PanelDialog.png", false);
        engine::SpritePtr face = ZolebRes::createSprite("SceneBermain4/PanelBermain4.png", false);
        face->setPosition(kCardCentre);
        meaning->addChild(face, 0, kFaceTag);
        auto label = ZolebRes::createLabelTTF(asmaArti[static_cast<size_t>(cardName[card])], kFont, kMeaningFontSize,
                                              engine::Size(0, 0), engine::TextHAlignment::Center,
                                              engine::TextVAlignment::Center);
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        label->setPosition(kCardCentre);
        meaning->addChild(label, 0, kLabelTag);
        meaning->setPosition(slotPos[static_cast<size_t>(cardSlot[card])]);

        for (const auto& [node, tag] : {std::pair{name, j}, std::pair{meaning, kMeaningTag + j}}) {
            node->setScale(0);
            addChild(node, 1, tag);
            node->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kGrowSeconds, kCardScale)));
        }
    }
    for (engine::Sprite* connector : panelPenghubung) connector->runAction(engine::FadeIn::create(kGrowSeconds));
    // One connector carries the callback so that it runs once per deal. The delay equals the
    // growing time, so the cards have reached full size by then.
    panelPenghubung[2]->runAction(engine::Sequence::create(engine::DelayTime::create(kGrowSeconds),
                                                           quiz.step([this] { quiz.bJawabFinish(); })));
}

void SceneBermain4PasangArti::onTouchBegan(const engine::Touch& touch) {
    if (!isTouchReady || !quiz.isAnswerReady) return;
    // The loop doesn't stop at a hit, but resting cards can't both match: a card is about 157 high
    // (twice 225, times 0.35) and the rows are 178 apart.
    for (int i = 0; i < 3; ++i) {
        engine::Node* card = meaningCard(i);
        if (card == nullptr || !card->getBoundingBox().containsPoint(touch.getLocation())) continue;
        isTouchReady = false;
        quiz.sTouch();
        drag.start(touch, i, card->getPosition());
    }
}

// cardSlot stays as it is while the card follows the finger, so the card still has a home row to
// return to.
void SceneBermain4PasangArti::onTouchMoved(const engine::Touch& touch) {
    if (!drag.heldBy(touch)) return;
    if (engine::Node* card = meaningCard(drag.dragIndex)) card->setPosition(drag.under(touch));
}

// Tests the point where the card was let go, not the finger itself, against the other two cards.
// With cardSlot {1, 2, 0}, dropping card 0 on card 2 swaps their entries to {0, 2, 1}: card 0
// glides to row 0 and card 2 to row 1. The entries change at once and the cards catch up, so a
// Check during the glide already judges the new order.
void SceneBermain4PasangArti::onTouchEnded(const engine::Touch& touch) {
    if (!drag.heldBy(touch)) return;
    drag.isDragging = false;
    const int dragged = drag.dragIndex;
    const engine::Vec2 dropAt = drag.under(touch);
    engine::Node* card = meaningCard(dragged);
    if (card == nullptr) return;
    bool swapped = false;
    for (int i = 0; i < 3; ++i) {
        engine::Node* other = meaningCard(i);
        if (i == dragged || other == nullptr || !other->getBoundingBox().containsPoint(dropAt)) continue;
        swapped = true;
        // The hint has done its work at the first swap.
        engine::Node* hint = getChildByTag(kHintTag);
        // The fade lasts a second, and a second swap may fall inside it; finding the tagged action
        // keeps a second fade from starting.
        if (hint != nullptr && hint->getActionByTag(kHintFadeTag) == nullptr) {
            auto fade = engine::Sequence::create(engine::FadeOut::create(1.0f), engine::RemoveSelf::create());
            fade->setTag(kHintFadeTag);
            hint->runAction(fade);
        }
        std::swap(cardSlot[static_cast<size_t>(dragged)], cardSlot[static_cast<size_t>(i)]);
        card->runAction(engine::MoveTo::create(kDraggedHomeSeconds, slotPos[static_cast<size_t>(cardSlot[static_cast<size_t>(dragged)])]));
        // The unlock hangs on this move because it is the longer of the two, 0.3 s against 0.2 s.
        other->runAction(engine::Sequence::create(
            engine::MoveTo::create(kSwappedSeconds, slotPos[static_cast<size_t>(cardSlot[static_cast<size_t>(i)])]),
            quiz.step([this] { bTouchFinish(); })));
    }
    if (!swapped) sendHome();
}

void SceneBermain4PasangArti::cancelDrag() {
    // Check calls this whether or not a card is held. dragIndex outlives its drag, so without this
    // test the card moved last would be sent home again.
    if (!drag.isDragging) return;
    drag.isDragging = false;
    sendHome();
}

void SceneBermain4PasangArti::sendHome() {
    engine::Node* card = meaningCard(drag.dragIndex);
    if (card == nullptr) return;
    card->runAction(engine::Sequence::create(
        engine::MoveTo::create(kDraggedHomeSeconds, slotPos[static_cast<size_t>(cardSlot[static_cast<size_t>(drag.dragIndex)])]),
        quiz.step([this] { bTouchFinish(); })));
}

void SceneBermain4PasangArti::ButtonCheckCallback(engine::MenuItem* /*item*/) {
    if (!quiz.isAnswerReady) return;
    // No drag and no second Check until the next deal; a card held now goes home, so the order judged
    // is the one shown.
    quiz.isAnswerReady = false;
    cancelDrag();
    quiz.sTouch();
    // The cards are judged after 0, 1 and 2 s, which leaves the last mark 1.1 s before the next
    // deal at 3.1 s.
    for (int i = 0; i < 3; ++i) {
        engine::Node* card = meaningCard(i);
        if (card == nullptr) continue;
        card->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(i)),
                                                 quiz.step([this, i] { bukaBackdrop(i); })));
    }
    // Runs on the layer, not on a card, because resetSoal removes the cards.
    runAction(engine::Sequence::create(engine::DelayTime::create(kNextDealDelay), quiz.step([this] { resetSoal(); })));
}

void SceneBermain4PasangArti::showPlain(engine::Node& card) {
    if (engine::Node* face = card.getChildByTag(kFaceTag)) face->setVisible(false);
    if (auto* label = dynamic_cast<engine::Label*>(card.getChildByTag(kLabelTag)))
        label->setTextColor(engine::Color4B(0, 0, 0, 255));
}

// Row i is right when meaning card i sits in it. With cardSlot {0, 2, 1}, row 0 is right; for i =
// 1 the mark goes to row 1, where card 2 lies, and no card is uncovered.
void SceneBermain4PasangArti::bukaBackdrop(int i) {
    const auto row = static_cast<size_t>(i);
    const bool right = cardSlot[row] == i;
    if (right) {
        if (engine::Node* card = meaningCard(i)) showPlain(*card);
        quiz.answeredRight();
    } else {
        quiz.answeredWrong();
    }
    // Marked in the row of name i, over whatever card sits there.
    // Shown at once, gone by shrinking away.
    QuizFramework::MarkRun run;
    run.lead = 0;
    run.settleScale = 0;
    run.settleSeconds = 0.3f;
    run.rest = 0;
    quiz.runMark(quiz.addFeedback(right, slotPos[row], 0), right, std::move(run));
}

void SceneBermain4PasangArti::bukaBackdrop2(int i) {
    // The range test has to stand first, since i indexes cardSlot in the same condition.
    if (i < 0 || i > 2 || cardSlot[static_cast<size_t>(i)] != i) return;
    if (engine::Node* card = meaningCard(i)) showPlain(*card);
    if (cardSlot == std::array<int, 3>{0, 1, 2})
        runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), quiz.step([this] { resetSoal(); })));
}

void SceneBermain4PasangArti::sAsma() {
    // Two lookups: the card's index gives its name index, and that gives the voice.
    ZolebAudio::playEffect(asmaSound[static_cast<size_t>(cardName[static_cast<size_t>(drag.dragIndex)])],
                           ZolebAudio::_effectVol, false, false);
}

void SceneBermain4PasangArti::ButtonBackCallback(engine::MenuItem* /*item*/) { quiz.back(); }
void SceneBermain4PasangArti::ButtonInfoCallback(engine::MenuItem* /*item*/) { quiz.info(); }
