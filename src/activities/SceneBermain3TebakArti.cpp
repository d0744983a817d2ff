/*
 * Plays rounds in which the meaning of a pictured and spoken name is chosen from three panels.
 * init loads the table columns before the opening leads to resetSoal, which deals a question,
 * replaces the picture and panels and opens answers when they have come in. onTouchBegan sends a
 * touched panel to answer, while a touch on the picture only repeats the voice. answer closes the
 * question, and the mark's run then deals the next one or reopens the same one.
 */
#include "activities/SceneBermain3TebakArti.h"

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "screens/ScreenSteps.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr int kGameNumber = 3;
// Seconds from a tap to the mark and the points; of the picture and panels coming in.
constexpr float kFeedbackLead = 0.4f;
// Shared by the picture and the panels so that they finish together; the picture's sequence opens
// answers at that moment, when the panels have reached full size.
constexpr float kShowSeconds = 0.4f;
constexpr const char* kFont = "fonts/Dimbo.ttf";
constexpr float kMeaningFontSize = 100;

}  // namespace

engine::ScenePtr SceneBermain3TebakArti::scene() { return screen::sceneOf<SceneBermain3TebakArti>(); }

SceneBermain3TebakArti::SceneBermain3TebakArti() : quiz(*this, *QuizGames::find(kGameNumber)) {}
SceneBermain3TebakArti::~SceneBermain3TebakArti() = default;

bool SceneBermain3TebakArti::init() {
    if (!engine::Layer::init()) return false;
    quiz.logBuilt();
    relativeX = GlobalVar::relativeSize.width;
    initSrc();
    optionPos = {engine::Vec2(relativeX + 173, 181), engine::Vec2(relativeX + 512, 181),
                 engine::Vec2(relativeX + 851, 181)};

    // The centre (512, 480) and kPictureScale are used again for the picture in resetSoal, and 181
    // is the panels' height in optionPos; a change here must be made there too.
    const auto layout = quiz.addFramedLayout(
        engine::Vec2(relativeX + 512, 480), kPictureScale, 181,
        [this](engine::MenuItem* item) { ButtonBackCallback(item); },
        [this](engine::MenuItem* item) { ButtonInfoCallback(item); });
    panelDialog = layout.frame;
    panelBermain = layout.shelf;

    quiz.listen([this](const engine::Touch& touch) { onTouchBegan(touch.getLocation()); });
    quiz.closeTarget = QuizFramework::CLOSE_CHOICE;
    playOpening();
    return true;
}

void SceneBermain3TebakArti::initSrc() {
    // resetSoal gives this same column to dealQuestion and to the labels, so meanings are compared
    // in the very wording the child reads.
    asmaArti = AsmaTable::columnArti(AsmaTable::ARTI_CHOICE);
    asmaImage = AsmaTable::columnImage();
    asmaSound = AsmaTable::columnSound();
    // The list must have kPanelPictures entries: a shorter one would compile but leave null file
    // names at the end, which resetSoal could then draw.
    panelPilihImage = {"SceneBermain3/PanelPilih1.png", "SceneBermain3/PanelPilih2.png",
                       "SceneBermain3/PanelPilih3.png", "SceneBermain3/PanelPilih4.png",
                       "SceneBermain3/PanelPilih5.png"};
}

void SceneBermain3TebakArti::playOpening() {
    quiz.playOpening([this] { resetSoal(); });
}

void SceneBermain3TebakArti::resetSoal() {
    if (!quiz.isPlaying) return;
    // No wrong option shows the asked name's meaning: a child must never be judged wrong for a
    // choice that reads right.
    const QuizFramework::Question& question = quiz.dealQuestion(&asmaArti);
    // The looks are drawn apart from the question, so a panel's colour gives no hint of the
    // answer. Looks of 4, 0 and 2, for instance, give slots 0, 1 and 2 the pictures PanelPilih5,
    // PanelPilih1 and PanelPilih3.
    const std::array<int, 3> looks = QuizFramework::drawThree(kPanelPictures);

    removeChildByTag(kPictureTag);
    engine::SpritePtr picture = ZolebRes::createSprite(asmaImage[static_cast<size_t>(question.asked())], false);
    // Zero width but full height: as both sides go to 0.75, the width opens from 0 while the
    // height shrinks from 1.
    picture->setScale(0, 1);
    picture->setPosition(relativeX + 512, 480);
    addChild(picture, 0, kPictureTag);
    // It unfolds sideways while settling; the name is spoken at once.
    picture->runAction(engine::Sequence::create(quiz.step([this] { sAsma(); }),
                                                engine::EaseBackOut::create(engine::ScaleTo::create(kShowSeconds, kPictureScale)),
                                                quiz.step([this] { quiz.bJawabFinish(); })));

    for (int slot = 0; slot < 3; ++slot) {
        const auto i = static_cast<size_t>(slot);
        removeChildByTag(slot);
        engine::SpritePtr panel = ZolebRes::createSprite(panelPilihImage[static_cast<size_t>(looks[i])], false);
        auto meaning = ZolebRes::createLabelTTF(asmaArti[static_cast<size_t>(question.slots[i])], kFont,
                                                kMeaningFontSize, engine::Size(kMeaningWidth, kMeaningHeight),
                                                engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        // Makes the font size of 100 an upper limit: a meaning too long for the 252 by 75 box is
        // drawn smaller instead of spilling over the panel.
        meaning->setOverflow(engine::Label::Overflow::Shrink);
        meaning->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        meaning->setPosition(154, 65);
        panel->addChild(meaning);
        panel->setPosition(optionPos[i]);
        panel->setScale(0);
        addChild(panel, 0, slot);
        panel->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kShowSeconds, 1)));
    }
}

void SceneBermain3TebakArti::sAsma() {
    ZolebAudio::playEffect(asmaSound[static_cast<size_t>(quiz.question.asked())], ZolebAudio::_effectVol, false,
                           false);
}

void SceneBermain3TebakArti::onTouchBegan(engine::Vec2 location) {
    if (!quiz.isAnswerReady || !quiz.isPlaying) return;
    for (int slot = 0; slot < 3; ++slot) {
        engine::Node* panel = getChildByTag(slot);
        if (panel != nullptr && panel->getBoundingBox().containsPoint(location)) answer(slot, *panel);
    }
    // The check at the top holds here too, so the picture repeats the name only while answers are
    // open. Touching it is no answer and leaves them open.
    engine::Node* picture = getChildByTag(kPictureTag);
    if (picture != nullptr && picture->getBoundingBox().containsPoint(location)) {
        picture->runAction(engine::Sequence::create(quiz.step([this] { sAsma(); }), engine::FadeOut::create(0.2f),
                                                    engine::FadeIn::create(0.2f)));
    }
}

void SceneBermain3TebakArti::answer(int slot, engine::Node& panel) {
    quiz.isAnswerReady = false;
    quiz.sTouch();
    // Down to 0.7 and back in 0.2 + 0.2 = 0.4 s, so the panel is at rest when the mark comes after
    // kFeedbackLead.
    panel.runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.7f),
                                             engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 1))));
    const bool right = slot == quiz.question.answerPos;
    if (right) {
        quiz.answeredRight();
    } else {
        quiz.answeredWrong();
    }
    // Right: the next question 1.1 s after the tap; wrong: the same question, spoken again and
    // answerable again then.
    std::function<void()> next = right ? std::function<void()>([this] { resetSoal(); }) : std::function<void()>([this] {
        sAsma();
        // answer closed the question at the tap; without this step a wrong choice would leave it
        // closed for good.
        quiz.bJawabFinish();
    });
    quiz.runMark(quiz.addFeedback(right, panel.getPosition(), kFeedbackLead), right,
                 QuizFramework::markRun(kFeedbackLead, std::move(next)));
}

void SceneBermain3TebakArti::ButtonBackCallback(engine::MenuItem* /*item*/) { quiz.back(); }
void SceneBermain3TebakArti::ButtonInfoCallback(engine::MenuItem* /*item*/) { quiz.info(); }
