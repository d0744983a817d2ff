/*
 * Plays rounds in which a spoken name must be matched to one of three pictures. init builds the
 * screen and hands resetSoal to the opening; resetSoal deals a question, replaces the panels and
 * times the voice and the opening of answers. A touch goes through onTouchBegan to answer, which
 * closes answers, scores and leaves the mark's run to deal again or reopen the same question.
 * These steps share the quiz member's isPlaying, isAnswerReady and question, and child tags 0 to 2
 * tie panels to the question's slots.
 */
#include "activities/SceneBermain1TebakNama.h"

#include <functional>

#include "engine/actions/Actions.h"
#include "promotion/ZolebAds.h"
#include "screens/ScreenSteps.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr int kGameNumber = 1;
// Seconds from a tap to the mark and the points; from the panels' start to the voice and to answers.
constexpr float kFeedbackLead = 0.4f;
constexpr float kVoiceDelay = 0.2f;
// Counted from the voice, not from the panels' start: answers open at 0.2 + 0.3 = 0.5 s, just as
// the panels' 0.5 s growth ends.
constexpr float kAnswerDelay = 0.3f;

}  // namespace

engine::ScenePtr SceneBermain1TebakNama::scene() { return screen::sceneOf<SceneBermain1TebakNama>(); }

SceneBermain1TebakNama::SceneBermain1TebakNama() : quiz(*this, *QuizGames::find(kGameNumber)) {}
SceneBermain1TebakNama::~SceneBermain1TebakNama() = default;

bool SceneBermain1TebakNama::init() {
    if (!engine::Layer::init()) return false;
    quiz.logBuilt();
    ZolebAds::showBanner();
    relativeX = GlobalVar::relativeSize.width;
    initSrc();
    optionPos = {engine::Vec2(relativeX + 176, 405), engine::Vec2(relativeX + 512, 405),
                 engine::Vec2(relativeX + 848, 405)};

    quiz.addBackground();
    engine::SpritePtr bush = ZolebRes::createSprite("OrnamenSemakTengah.png", false);
    bush->setPosition(relativeX + 536, 82);
    // The local pointer ends with init; the sprite lives on because the layer holds it as a child.
    ornament = bush.get();
    addChild(bush);
    quiz.addMascots(engine::Vec2(66, 171), engine::Vec2(959, 171));
    quiz.addBushes();
    quiz.addScoreAndClock();

    auto back = quiz.makeBackButton([this](engine::MenuItem* item) { ButtonBackCallback(item); });
    auto info = quiz.makeInfoButton([this](engine::MenuItem* item) { ButtonInfoCallback(item); });
    auto playback = ZolebRes::createButton(
        GlobalVar::byLanguage("SceneBermain1/EN_ButtonUlangiSuara.png", "SceneBermain1/ButtonUlangiSuara.png"),
        [this](engine::MenuItem* item) { ButtonPlaybackCallback(item); }, ZolebRes::ANCHOR_CENTER, false);
    playback->setPosition(relativeX + 512, 183);
    buttonPlayback = playback.get();
    quiz.addMenu({back, info, playback});

    // Only the start of a touch is listened for, so a panel is answered on touching down, not on
    // lifting.
    quiz.listen([this](const engine::Touch& touch) { onTouchBegan(touch.getLocation()); });
    quiz.closeTarget = QuizFramework::CLOSE_CHOICE;
    playOpening();
    return true;
}

void SceneBermain1TebakNama::initSrc() {
    asmaImage = AsmaTable::columnImage();
    asmaSound = AsmaTable::columnSound();
}

void SceneBermain1TebakNama::playOpening() {
    quiz.playOpening([this] { resetSoal(); });
}

void SceneBermain1TebakNama::resetSoal() {
    if (!quiz.isPlaying) return;
    const QuizFramework::Question& question = quiz.dealQuestion();
    for (int slot = 0; slot < 3; ++slot) {
        // The old panel must go before the new one takes its tag, or getChildByTag could hand
        // onTouchBegan the previous question's panel.
        removeChildByTag(slot);
        engine::SpritePtr panel = ZolebRes::createSprite("PanelArab.png", false);
        engine::SpritePtr picture =
            ZolebRes::createSprite(asmaImage[static_cast<size_t>(question.slots[static_cast<size_t>(slot)])], false);
        // In the panel's own coordinates, so the picture grows and pulses with its panel.
        picture->setPosition(361, 361);
        panel->addChild(picture);
        panel->setPosition(optionPos[static_cast<size_t>(slot)]);
        panel->setScale(0);
        addChild(panel, 0, slot);
        panel->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, kPanelScale)));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kVoiceDelay), quiz.step([this] { sAsma(); }),
                                       engine::DelayTime::create(kAnswerDelay),
                                       quiz.step([this] { quiz.bJawabFinish(); })));
}

void SceneBermain1TebakNama::sAsma() {
    ZolebAudio::stop(CustomVar::S_VOICE);
    CustomVar::S_VOICE = ZolebAudio::playEffect(asmaSound[static_cast<size_t>(quiz.question.asked())],
                                                ZolebAudio::_effectVol, false, false);
}

void SceneBermain1TebakNama::onTouchBegan(engine::Vec2 location) {
    if (!quiz.isAnswerReady || !quiz.isPlaying) return;
    for (int slot = 0; slot < 3; ++slot) {
        engine::Node* panel = getChildByTag(slot);
        // The loop does not stop at a hit, so the panels must stand far enough apart that one
        // touch lies in a single box; otherwise answer would run twice.
        if (panel != nullptr && panel->getBoundingBox().containsPoint(location)) answer(slot, *panel);
    }
}

void SceneBermain1TebakNama::answer(int slot, engine::Node& panel) {
    // Closed before anything else, so further taps are ignored while the mark runs.
    quiz.isAnswerReady = false;
    quiz.sTouch();
    // From 0.4 down to 0.25 and back takes 0.2 + 0.2 = 0.4 s, equal to kFeedbackLead, so the panel
    // is at rest when the mark comes.
    panel.runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.25f),
                                             engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, kPanelScale))));
    // Both sides are slot numbers from 0 to 2, not indexes into the name table.
    const bool right = slot == quiz.question.answerPos;
    if (right) {
        quiz.answeredRight();
        quiz.updateSkor();
    } else {
        quiz.answeredWrong();
    }
    // Right: the next question 1.1 s after the tap; wrong: the same question, answerable again then.
    std::function<void()> next = right ? std::function<void()>([this] { resetSoal(); })
                                       : std::function<void()>([this] { quiz.bJawabFinish(); });
    // Either outcome opens answers again: a wrong one directly through bJawabFinish, a right one
    // through the sequence that resetSoal starts.
    quiz.runMark(quiz.addFeedback(right, panel.getPosition(), kFeedbackLead), right,
                 QuizFramework::markRun(kFeedbackLead, std::move(next)));
}

void SceneBermain1TebakNama::ButtonBackCallback(engine::MenuItem* /*item*/) { quiz.back(); }
void SceneBermain1TebakNama::ButtonInfoCallback(engine::MenuItem* /*item*/) { quiz.info(); }
void SceneBermain1TebakNama::ButtonPlaybackCallback(engine::MenuItem* /*item*/) { sAsma(); }
