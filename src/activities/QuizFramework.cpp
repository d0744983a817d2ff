/*
 * Runs the common part of the quiz games on one layer: scenery, question drawing, score, clock and
 * the ways out. The building methods come first, because the run uses the menu, labels and buttons
 * they leave in member pointers. playOpening then resets the score, starts the clock and, after a
 * delay, asks for the first question through the game's callback. Time-out, Back and Info each set
 * closeTarget and meet in playClosing, which raises closing_ so that late ticks and steps do
 * nothing; afterClosing then acts on the target.
 */
#include "activities/QuizFramework.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "activities/SceneResult.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/util/Random.h"
#include "promotion/NativeAds.h"
#include "promotion/ZolebAds.h"
#include "screens/ScenePilihBermain.h"
#include "screens/ScreenSteps.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"

namespace {

constexpr const char* kClockKey = "cekWaktu";
constexpr const char* kFont = "fonts/Dimbo.ttf";
constexpr float kClockFontSize = 50;

int play(const std::string& sound) { return ZolebAudio::playEffect(sound, ZolebAudio::_effectVol, false, false); }

// Breathes between 0.99 and 1.01, each half taking step seconds, for ever.
engine::ActionPtr breathing(float step) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseSineInOut::create(engine::ScaleTo::create(step, 0.99f)),
                                 engine::EaseSineInOut::create(engine::ScaleTo::create(step, 1.01f))));
}

}  // namespace

// Each limit belongs to the higher step: 29 gives 1 star, 30 gives 2, 149 gives 4 and 150 gives 5.
int QuizFramework::starsFor(int score) {
    if (score <= 0) return 0;
    if (score < 30) return 1;
    if (score < 70) return 2;
    if (score < 120) return 3;
    if (score < 150) return 4;
    return 5;
}

// The first result is the asked index, the other two are wrong answers. Each is drawn again until
// it fits, so count must be above 0 and leave enough different indexes and meanings, or a loop
// never ends. With meanings given, count may not exceed the column's length.
std::array<int, 3> QuizFramework::drawThree(int count, int previous, const AsmaTable::Column* meanings,
                                            bool amongAll) {
    auto draw = [count] { return engine::random::systemRand() % count; };
    // Different names can share a meaning: numbers 8 and 15 both read "Yang Maha Perkasa", so
    // offering one against the other would show two right answers.
    auto twin = [meanings](int x, int y) {
        return meanings != nullptr &&
               std::strcmp((*meanings)[static_cast<size_t>(x)], (*meanings)[static_cast<size_t>(y)]) == 0;
    };
    // previous bars only a, so the name asked last may come back as a wrong answer. The two wrong
    // answers may share a meaning unless amongAll is set.
    int a = draw();
    int b = draw();
    int c = draw();
    while (a == previous) a = draw();
    while (b == a || twin(b, a)) b = draw();
    while (c == b || c == a || twin(c, a) || (amongAll && twin(c, b))) c = draw();
    return {a, b, c};
}

QuizFramework::Question QuizFramework::drawQuestion(int previous, const AsmaTable::Column* meanings) {
    const auto [a, b, c] = drawThree(kNameCount, previous, meanings);
    Question q;
    q.answerPos = engine::random::systemRand() % 3;
    // Each order puts a at answerPos: with a = 7, b = 3, c = 20 and answerPos 1 the slots are 20,
    // 7, 3.
    switch (q.answerPos) {
        case 0: q.slots = {a, b, c}; break;
        case 1: q.slots = {c, a, b}; break;
        default: q.slots = {b, c, a}; break;
    }
    return q;
}

// Stores the gap between finger and node, so that the node does not jump under the finger: a touch
// at (300, 200) on a node at (280, 190) keeps (20, 10).
void QuizFramework::Drag::start(const engine::Touch& touch, int index, engine::Vec2 nodeAt) {
    isDragging = true;
    dragIndex = index;
    touchId = touch.id;
    dragOffsetX = touch.getLocation().x - nodeAt.x;
    dragOffsetY = touch.getLocation().y - nodeAt.y;
}

// With (20, 10) kept, a touch at (350, 260) puts the node at (330, 250). Neither isDragging nor
// touchId is checked here; that is left to the caller.
engine::Vec2 QuizFramework::Drag::under(const engine::Touch& touch) const {
    return engine::Vec2(touch.getLocation().x - dragOffsetX, touch.getLocation().y - dragOffsetY);
}

QuizFramework::QuizFramework(engine::Layer& layer, const QuizGame& game) : layer_(layer), game_(game) {}

std::string QuizFramework::screenName() const { return std::string(AnalyticsEvent::SCENE_BERMAIN_) + game_.suffix; }

// --- building ---

void QuizFramework::logBuilt() const {
    ZolebAnalytics::logScreen(screenName());
    ZolebAnalytics::logGame(screenName(), AnalyticsEvent::FIRST_PLAY, true);
}

void QuizFramework::addBackground() {
    // The margin left of the 1024-unit-wide play area. Mascots, labels, panels and the Back button
    // add it to their positions, so this method has to run before theirs.
    relativeX = GlobalVar::relativeSize.width;
    engine::SpritePtr background = ZolebRes::createSprite("Background.png", false);
    background->setPosition(relativeX + 512, 384);
    layer_.addChild(background);
    CustomVar::addFGBase(&layer_, 0, false);
}

void QuizFramework::addMascots(engine::Vec2 boy, engine::Vec2 girl) {
    struct Mascot {
        const char* frame;
        engine::Vec2 at;
        bool isBoy;
        float breath;  // seconds per half breath
        engine::Sprite** member;
    };
    const Mascot mascots[] = {
        {"SpriteKarakterCowok1.png", boy, true, 1.25f, &characterBoy},
        {"SpriteKarakterCewek1.png", girl, false, 1.0f, &characterGirl},
    };
    for (const Mascot& m : mascots) {
        engine::SpritePtr sprite = ZolebRes::createSprite(m.frame, false);
        sprite->setPosition(relativeX + m.at.x, m.at.y);
        // Breathes from its feet up, where it stands.
        GlobalVar::setAnchor(sprite.get(), engine::Vec2(0.5f, 0.25f));
        sprite->runAction(engine::RepeatForever::create(CustomVar::getAnimation(m.isBoy)));
        sprite->runAction(breathing(m.breath));
        *m.member = sprite.get();
        layer_.addChild(sprite);
    }
}

// Reads the margin from GlobalVar itself, so it does not depend on addBackground. The bushes are
// centred 210 units outside either edge of the play area, 1234 being 1024 + 210.
void QuizFramework::addBushes() {
    const float rx = GlobalVar::relativeSize.width;
    engine::SpritePtr right = ZolebRes::createSprite("OrnamenSemak.png", false);
    right->setFlippedX(true);
    right->setPosition(rx + 1234, 100);
    layer_.addChild(right);
    engine::SpritePtr left = ZolebRes::createSprite("OrnamenSemak.png", false);
    left->setPosition(rx - 210, 100);
    layer_.addChild(left);
}

engine::Label* QuizFramework::addClockLabel(const std::string& text, engine::Vec2 at) {
    auto label = ZolebRes::createLabelTTF(text, kFont, kClockFontSize, engine::Size(0, 0),
                                          engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setPosition(relativeX + at.x, at.y);
    layer_.addChild(label);
    return label.get();
}

void QuizFramework::addScoreAndClock() {
    engine::SpritePtr score = ZolebRes::createSprite("PanelScore.png", false);
    score->setPosition(relativeX + 353, 715);
    panelScore = score.get();
    layer_.addChild(score);
    engine::SpritePtr time = ZolebRes::createSprite("PanelWaktu.png", false);
    time->setPosition(relativeX + 673, 715);
    panelWaktu = time.get();
    layer_.addChild(time);
    // Both labels sit 24 units right of their panel's middle (697 - 673, 377 - 353) and are added
    // after the panels to be drawn over them. The clock stays blank until the first tick.
    labelTimer = addClockLabel("", {697, 715});
    labelScore = addClockLabel("0", {377, 715});
}

// Only makes the button; the caller has to hand it to addMenu. buttonBack does not own it, yet
// back() runs its delay on it.
std::shared_ptr<engine::MenuItemSprite> QuizFramework::makeBackButton(engine::MenuItemCallback callback) {
    auto button = ZolebRes::createButton("ButtonBack.png", std::move(callback), ZolebRes::ANCHOR_CENTER, false);
    // 54 units left of the window's right edge.
    button->setPosition(2 * relativeX + 970, 714);
    buttonBack = button.get();
    return button;
}

std::shared_ptr<engine::MenuItemSprite> QuizFramework::makeInfoButton(engine::MenuItemCallback callback) {
    auto button = ZolebRes::createButton("ButtonInfo.png", std::move(callback), ZolebRes::ANCHOR_CENTER, false);
    button->setPosition(54, 714);
    buttonInfo = button.get();
    return button;
}

// All buttons share one menu, so switching it off stops them together. back(), info() and the Back
// key read that switch, and cekWaktu uses the menu unchecked, so this has to run before
// playOpening.
void QuizFramework::addMenu(std::vector<engine::MenuItemPtr> items) {
    auto created = engine::Menu::create(std::move(items));
    created->setPosition(0, 0);
    menu = created.get();
    layer_.addChild(created, 1);
}

QuizFramework::FramedLayout QuizFramework::addFramedLayout(engine::Vec2 frameAt, float frameScale, float shelfY,
                                                         engine::MenuItemCallback back, engine::MenuItemCallback info) {
    // The calls follow the drawing order from back to front, and addBackground sets the margin the
    // later ones need. frameAt is used as given, so its x has to include the margin already.
    FramedLayout made;
    addBackground();
    engine::SpritePtr frame = ZolebRes::createSprite("PanelDialog.png", false);
    frame->setPosition(frameAt);
    frame->setScale(frameScale);
    made.frame = frame.get();
    layer_.addChild(frame);
    addMascots(engine::Vec2(166, 401), engine::Vec2(859, 401));
    engine::SpritePtr shelf = ZolebRes::createSprite("PanelBermain1.png", false);
    shelf->setPosition(relativeX + 512, shelfY);
    made.shelf = shelf.get();
    layer_.addChild(shelf);
    addBushes();
    addScoreAndClock();
    addMenu({makeBackButton(std::move(back)), makeInfoButton(std::move(info))});
    return made;
}

void QuizFramework::listen(TouchHandler began, TouchHandler moved, TouchHandler ended, TouchHandler cancelled) {
    // A game claims every touch, whether or not it acts on its start.
    auto claim = [began = std::move(began)](const engine::Touch& touch) {
        if (began) began(touch);
        return true;
    };
    screen::listen(&layer_, screen::TouchSteps{std::move(claim), std::move(moved), std::move(ended), std::move(cancelled)},
                   [this](engine::KeyCode key) {
                       // The key does nothing before there is a menu or once a way out has
                       // switched it off. The handler captures this, so the object has to live as
                       // long as events can arrive.
                       if (key == engine::KeyCode::Back && menu != nullptr && menu->isEnabled()) back();
                   });
}

// --- the game's run ---

void QuizFramework::playOpening(std::function<void()> resetSoal) {
    resetSoal_ = std::move(resetSoal);
    if (game_.carriesRibbon) {
        NativeAds::createTextAds(&layer_, engine::Vec2(GlobalVar::relativeSize.width + 512, 50), kFont, 35,
                                 engine::Color3B(0, 0, 0), engine::Color3B(255, 255, 255), 10);
    }
    score = 0;
    timeLeft = kGameSeconds;
    prevIndexAsma = -1;
    if (buttonInfo != nullptr) buttonInfo->setVisible(false);
    isPlaying = true;
    isAnswerReady = false;
    layer_.schedule([this](float) { cekWaktu(); }, kTickSeconds, kClockKey);
    char title[64];
    std::snprintf(title, sizeof title, "sfx/voices_id/title_bermain%d", game_.number);
    play(title);
    // Goes through step(), so no question is dealt if the closing begins before the delay is over.
    layer_.runAction(engine::Sequence::create(engine::DelayTime::create(kFirstQuestionDelay),
                                              step([this] { resetSoal_(); })));
}

// Only the last asked name is remembered, so a name can return after one other question. The
// result refers to the member, which the next deal overwrites.
const QuizFramework::Question& QuizFramework::dealQuestion(const AsmaTable::Column* meanings) {
    question = drawQuestion(prevIndexAsma, meanings);
    prevIndexAsma = question.asked();
    return question;
}

// Changes the score at once but not the label, which follows when the points from addFeedback
// land.
void QuizFramework::answeredRight() {
    char voice[64];
    std::snprintf(voice, sizeof voice, "sfx/voices_id/true%d", GlobalVar::getRandom(1, 4));
    play(voice);
    score += kRightPoints;
}

void QuizFramework::answeredWrong() { score = std::max(score - kWrongPoints, 0); }

void QuizFramework::updateSkor() {
    if (labelScore != nullptr) labelScore->setString(std::to_string(score));
}

// Starts the flying points itself but only places the mark, still transparent, for the caller to
// give to runMark. The returned pointer does not own the mark and is good until the mark removes
// itself.
engine::Sprite* QuizFramework::addFeedback(bool right, engine::Vec2 at, float lead) {
    engine::SpritePtr mark = ZolebRes::createSprite(right ? "Benar.png" : "Salah.png", false);
    engine::SpritePtr points = ZolebRes::createSprite(right ? "PoinPlus10.png" : "PoinMinus2.png", false);
    for (const engine::SpritePtr& sprite : {mark, points}) {
        sprite->setPosition(at);
        sprite->setOpacity(0);
        layer_.addChild(sprite, kFeedbackZ);
    }
    const engine::Vec2 target = labelScore != nullptr ? labelScore->getPosition() : at;
    std::vector<engine::ActionPtr> flight;
    if (lead > 0) flight.push_back(engine::DelayTime::create(lead));
    flight.push_back(engine::FadeIn::create(0.1f));
    flight.push_back(engine::JumpTo::create(0.3f, target, 20, 1));
    // The label is written on landing, 0.4 seconds after the lead, so the score has to be changed
    // by then.
    flight.push_back(step([this] { updateSkor(); }));
    flight.push_back(engine::RemoveSelf::create());
    points->runAction(engine::Sequence::create(flight));
    return mark.get();
}

QuizFramework::MarkRun QuizFramework::markRun(float lead, std::function<void()> next) {
    MarkRun run;
    run.lead = lead;
    run.next = std::move(next);
    return run;
}

// Optional parts are left out of the sequence when empty or zero. With a lead of 0.5 the sound
// starts at 0.6 seconds and the mark is largest at 0.8. run is taken by value so that its
// callbacks can be moved into the steps.
void QuizFramework::runMark(engine::Sprite* mark, bool right, MarkRun run) {
    std::vector<engine::ActionPtr> steps;
    if (run.lead > 0) steps.push_back(engine::DelayTime::create(run.lead));
    steps.push_back(engine::FadeIn::create(0.1f));
    if (run.shown) steps.push_back(step(std::move(run.shown)));
    steps.push_back(step([this, right] { right ? sBenar() : sSalah(); }));
    steps.push_back(engine::ScaleTo::create(0.2f, 1.3f));
    steps.push_back(engine::ScaleTo::create(run.settleSeconds, run.settleScale));
    if (run.rest > 0) steps.push_back(engine::DelayTime::create(run.rest));
    if (run.next) steps.push_back(step(std::move(run.next)));
    steps.push_back(engine::RemoveSelf::create());
    mark->runAction(engine::Sequence::create(steps));
}

engine::ActionPtr QuizFramework::step(std::function<void()> callback) {
    // The check is made when the step is due, not when it is created. Marks and points run on
    // their own sprites, so stopping the layer's actions in playClosing does not end them; this
    // keeps their callbacks from running.
    return engine::CallFunc::create([this, callback = std::move(callback)] {
        if (!closing_) callback();
    });
}

int QuizFramework::sTouch() { return play("sfx/touch"); }
int QuizFramework::sLastTime() { return play("sfx/lastTime"); }
int QuizFramework::stimering() { return play("sfx/voices_id/timering"); }
int QuizFramework::sBenar() { return play("sfx/benar"); }
int QuizFramework::sSalah() { return play("sfx/voices_id/salah"); }

// --- the roads out ---

void QuizFramework::cekWaktu() {
    if (closing_) return;
    timeLeft = std::max(timeLeft - 1, 0);
    GlobalVar::setLabelTimer(labelTimer, timeLeft);
    if (timeLeft <= kLastSeconds) sLastTime();
    if (timeLeft > 0) return;
    // From here Back and Info are refused, so neither can replace the target set below.
    menu->setEnabled(false);
    isAnswerReady = false;
    isPlaying = false;
    if (game_.carriesRibbon) NativeAds::removeAds();
    layer_.unschedule(kClockKey);
    closeTarget = CLOSE_RESULT;
    playClosing();
}

void QuizFramework::back() {
    // The menu is off once either road has begun: a Back that still arrives (a touch begun earlier)
    // must not turn a time-out into a return to the choice screen.
    if (closing_ || !menu->isEnabled()) return;
    menu->setEnabled(false);
    sTouch();
    NativeAds::removeAds();
    closeTarget = CLOSE_CHOICE;
    // playClosing stops all effects, so without this wait the touch sound would be cut off at
    // once.
    buttonBack->runAction(engine::Sequence::create(engine::DelayTime::create(game_.backDelay),
                                                   engine::CallFunc::create([this] { playClosing(); })));
}

void QuizFramework::info() {
    if (closing_ || !menu->isEnabled()) return;
    menu->setEnabled(false);
    sTouch();
    NativeAds::removeAds();
    closeTarget = CLOSE_NOTHING;
    buttonInfo->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                   engine::CallFunc::create([this] { playClosing(); })));
}

void QuizFramework::playClosing() {
    // A time-out and a delayed button can both lead here; only the first gets through.
    if (closing_) return;
    closing_ = true;
    menu->setEnabled(false);
    // Has to come before the runAction below, which would otherwise be stopped with the rest.
    layer_.stopAllActions();
    // Back leaves the clock running for its delay; once closing, no tick may start a second closing.
    layer_.unschedule(kClockKey);
    ZolebAudio::stopAllEffects();
    ZolebAds::hideBanner();
    // A plain CallFunc, because step() would drop the callback now that closing_ is true.
    layer_.runAction(engine::Sequence::create(engine::DelayTime::create(kClosingDelay),
                                              engine::CallFunc::create([this] { afterClosing(); })));
}

void QuizFramework::afterClosing() {
    if (game_.carriesRibbon) {
        layer_.stopAllActions();
        ZolebAudio::stopAllEffects();
    }
    auto& director = engine::Director::instance();
    if (closeTarget == CLOSE_RESULT) {
        // Played after the effects above are stopped, or it would be cut off.
        stimering();
        ZolebAnalytics::logGame(screenName(), AnalyticsEvent::FIRST_DONE, true);
        // The stars of the game finished before this one: this game's are handed over below.
        ZolebAnalytics::addParameter(AnalyticsParam::XP_COUNT, GlobalVar::resultsStar);
        ZolebAnalytics::logScreen(std::string(AnalyticsEvent::SCENE_RESULT_) + game_.suffix);
        // Filled before SceneResult::scene() is called, so the values are in place while that
        // scene is made. A score of 70 is passed on with 3 stars.
        GlobalVar::resultsGame = game_.number;
        GlobalVar::resultsScore = score;
        GlobalVar::resultsStar = starsFor(score);
        CustomVar::updateReport(game_.number, score);
        director.replaceScene(engine::TransitionFade::create(kFadeSeconds, SceneResult::scene()));
    } else if (closeTarget == CLOSE_CHOICE) {
        director.replaceScene(engine::TransitionFade::create(kFadeSeconds, ScenePilihBermain::scene()));
    }
}
