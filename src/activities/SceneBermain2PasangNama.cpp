/*
 * Plays rounds in which one of three pictures is dragged onto the black shape of the asked name.
 * resetSoal deals a question, lays out the shape and the pictures, and opens drags once the shape
 * has faded in. onTouchBegan picks a picture up, onTouchMoved carries it, and drop either judges
 * it or sends it home. The quiz member's flags decide whether touches count, while drag remembers
 * which touch holds which slot. Drags stay closed while a released picture is moving, and the step
 * that ends the movement or deals anew opens them.
 */
#include "activities/SceneBermain2PasangNama.h"

#include "engine/actions/Actions.h"
#include "promotion/ZolebAds.h"
#include "screens/ScreenSteps.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr int kGameNumber = 2;
// Seconds from a drop onto the silhouette to the mark and the points.
constexpr float kFeedbackLead = 0.2f;
constexpr float kHomeSeconds = 0.3f;
constexpr float kSnapSeconds = 0.2f;

}  // namespace

engine::ScenePtr SceneBermain2PasangNama::scene() { return screen::sceneOf<SceneBermain2PasangNama>(); }

SceneBermain2PasangNama::SceneBermain2PasangNama() : quiz(*this, *QuizGames::find(kGameNumber)) {}
SceneBermain2PasangNama::~SceneBermain2PasangNama() = default;

bool SceneBermain2PasangNama::init() {
    if (!engine::Layer::init()) return false;
    quiz.logBuilt();
    ZolebAds::showBanner();
    relativeX = GlobalVar::relativeSize.width;
    initSrc();
    // These are also the places dropped pictures return to. The height 206 is passed to
    // addFramedLayout as well, so the two must change together.
    optionPos = {engine::Vec2(relativeX + 204, 206), engine::Vec2(relativeX + 512, 206),
                 engine::Vec2(relativeX + 820, 206)};

    const auto layout = quiz.addFramedLayout(
        silhouettePos(), kSilhouetteScale, 206, [this](engine::MenuItem* item) { ButtonBackCallback(item); },
        [this](engine::MenuItem* item) { ButtonInfoCallback(item); });
    panelDialog = layout.frame;
    panelBermain = layout.shelf;

    quiz.listen([this](const engine::Touch& touch) { onTouchBegan(touch); },
                [this](const engine::Touch& touch) { onTouchMoved(touch); },
                [this](const engine::Touch& touch) { drop(touch, true); },
                // A touch the system takes away is no drop: the picture only goes home.
                [this](const engine::Touch& touch) { drop(touch, false); });
    quiz.closeTarget = QuizFramework::CLOSE_CHOICE;
    playOpening();
    return true;
}

engine::Vec2 SceneBermain2PasangNama::silhouettePos() const { return engine::Vec2(relativeX + 512, 501); }

void SceneBermain2PasangNama::initSrc() {
    asmaImage = AsmaTable::columnImage();
    asmaSound = AsmaTable::columnSound();
}

void SceneBermain2PasangNama::playOpening() {
    quiz.playOpening([this] { resetSoal(); });
}

void SceneBermain2PasangNama::resetSoal() {
    if (!quiz.isPlaying) return;
    const QuizFramework::Question& question = quiz.dealQuestion();
    removeChildByTag(kSilhouetteTag);
    engine::SpritePtr silhouette =
        ZolebRes::createSprite(asmaImage[static_cast<size_t>(question.asked())], false);
    silhouette->setPosition(silhouettePos());
    // A black tint blackens the picture's pixels but keeps its transparency, so the name's own
    // image serves as its silhouette. Opacity starts at 0 for the FadeIn below.
    silhouette->setColor(engine::Color3B(0, 0, 0));
    silhouette->setOpacity(0);
    silhouette->setScale(kSilhouetteScale);
    addChild(silhouette, 0, kSilhouetteTag);
    for (int slot = 0; slot < 3; ++slot) {
        removeChildByTag(slot);
        engine::SpritePtr picture =
            ZolebRes::createSprite(asmaImage[static_cast<size_t>(question.slots[static_cast<size_t>(slot)])], false);
        picture->setPosition(optionPos[static_cast<size_t>(slot)]);
        picture->setScale(0);
        // Layer order 1 keeps the pictures above the silhouette, which is at 0, so a dragged one
        // passes in front of it.
        addChild(picture, 1, slot);
        // Takes 0.5 s like the silhouette's fade, so the pictures are at full size and at rest
        // when drags open.
        picture->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, kPictureScale)));
    }
    // The name is spoken, and drags are taken, once the silhouette has come.
    silhouette->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), quiz.step([this] { sAsma(); }),
                                                   quiz.step([this] { quiz.bJawabFinish(); })));
}

void SceneBermain2PasangNama::sAsma() {
    ZolebAudio::playEffect(asmaSound[static_cast<size_t>(quiz.question.asked())], ZolebAudio::_effectVol, false,
                           false);
}

void SceneBermain2PasangNama::onTouchBegan(const engine::Touch& touch) {
    if (!quiz.isPlaying || !quiz.isAnswerReady) return;
    const engine::Vec2 location = touch.getLocation();
    // A second finger picks up nothing while a picture is held.
    if (!drag.isDragging) {
        for (int slot = 0; slot < 3; ++slot) {
            engine::Node* picture = getChildByTag(slot);
            if (picture != nullptr && picture->getBoundingBox().containsPoint(location))
                drag.start(touch, slot, picture->getPosition());
        }
    }
    // Stands outside the isDragging check, so a second finger can have the name repeated while the
    // first still holds a picture.
    engine::Node* silhouette = getChildByTag(kSilhouetteTag);
    if (silhouette != nullptr && silhouette->getBoundingBox().containsPoint(location)) {
        silhouette->runAction(engine::Sequence::create(quiz.step([this] { sAsma(); }), engine::FadeOut::create(0.2f),
                                                       engine::FadeIn::create(0.2f)));
    }
}

void SceneBermain2PasangNama::onTouchMoved(const engine::Touch& touch) {
    if (!quiz.isAnswerReady || !quiz.isPlaying || !drag.heldBy(touch)) return;
    if (engine::Node* picture = getChildByTag(drag.dragIndex)) picture->setPosition(drag.under(touch));
}

void SceneBermain2PasangNama::drop(const engine::Touch& touch, bool judged) {
    if (!quiz.isPlaying || !quiz.isAnswerReady || !drag.heldBy(touch)) return;
    // Only the flag is cleared; dragIndex still names the dropped picture for the rest of this
    // method and for sendHome.
    drag.isDragging = false;
    // Keeps a picture from being picked up while it moves. sendHome, the wrong branch's shown step
    // and the fade-in of resetSoal each open drags again.
    quiz.isAnswerReady = false;
    engine::Node* picture = getChildByTag(drag.dragIndex);
    engine::Node* silhouette = getChildByTag(kSilhouetteTag);
    if (picture == nullptr) return;
    // Overlap of the two boxes is enough; the picture need not be centred. For an image 400 units
    // square, the half sides are 100 at scale 0.5 and 140 at 0.7, so the centres may be nearly 240
    // apart on both axes and the drop is still judged.
    if (!judged || silhouette == nullptr ||
        !picture->getBoundingBox().intersectsRect(silhouette->getBoundingBox())) {
        sendHome(*picture);
        return;
    }
    const bool right = drag.dragIndex == quiz.question.answerPos;
    QuizFramework::MarkRun run;
    run.lead = kFeedbackLead;
    run.rest = 0;
    if (right) {
        quiz.answeredRight();
        // Snaps onto the silhouette, covering it.
        picture->runAction(engine::MoveTo::create(kSnapSeconds, silhouettePos()));
        // Runs together with the move: the picture grows from 0.5 to 0.7, the silhouette's scale,
        // and being the same image it covers it exactly. Both take 0.2 s, as long as
        // kFeedbackLead, so the mark comes as it lands.
        picture->runAction(engine::ScaleTo::create(kSnapSeconds, kSilhouetteScale));
        run.next = [this] { resetSoal(); };
    } else {
        picture->runAction(engine::MoveTo::create(kHomeSeconds, optionPos[static_cast<size_t>(drag.dragIndex)]));
        quiz.answeredWrong();
        // Drags are taken again when the picture is home; the name comes again after the mark.
        run.shown = [this] { quiz.bJawabFinish(); };
        run.next = [this] { sAsma(); };
    }
    // The picture is moving by now, so the mark gets a fixed spot, 60 below the silhouette's
    // centre (501 - 441).
    quiz.runMark(quiz.addFeedback(right, engine::Vec2(relativeX + 512, 441), kFeedbackLead), right, std::move(run));
}

void SceneBermain2PasangNama::sendHome(engine::Node& picture) {
    // Drags open as the last step of the sequence, since a picture grabbed earlier would be pulled
    // by both the finger and the unfinished move.
    picture.runAction(engine::Sequence::create(
        engine::MoveTo::create(kHomeSeconds, optionPos[static_cast<size_t>(drag.dragIndex)]),
        quiz.step([this] { quiz.bJawabFinish(); })));
}

void SceneBermain2PasangNama::ButtonBackCallback(engine::MenuItem* /*item*/) { quiz.back(); }
void SceneBermain2PasangNama::ButtonInfoCallback(engine::MenuItem* /*item*/) { quiz.info(); }
