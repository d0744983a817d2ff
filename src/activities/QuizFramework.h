#pragma once
// The quiz framework, held once by each game screen: the 150-second clock with its one-second tick, the
// score (+10 right, -2 wrong, never below 0) with its feedback marks and points, the question generator
// of games 1 to 3, the star rule, the nodes every game shares (score and clock panels, Back and Info,
// mascots, bushes) and the two roads out: time-out hands the result over and opens the result screen,
// Back opens the game choice screen.
//
// A game closes exactly once: whichever road reaches playClosing first wins, and from then on the clock
// is stopped, Back is ignored and every step made with step() does nothing, so no question is dealt,
// no score changes and no feedback sound starts on a closing screen. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/AsmaTable.h"
#include "activities/QuizGames.h"
#include "engine/actions/Action.h"
#include "engine/base/Types.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

class QuizFramework {
public:
    static constexpr int kGameSeconds = 150;
    static constexpr float kTickSeconds = 1.0f;
    // Ticks that leave this many seconds or fewer play "sfx/lastTime".
    static constexpr int kLastSeconds = 9;
    static constexpr float kFirstQuestionDelay = 1.0f;
    static constexpr int kRightPoints = 10;
    static constexpr int kWrongPoints = 2;
    static constexpr float kClosingDelay = 0.1f;
    // The fade to the result screen and to the choice screen alike.
    static constexpr float kFadeSeconds = 0.15f;
    static constexpr int kFeedbackZ = 2;
    static constexpr int kNameCount = AsmaTable::COUNT;

    // What afterClosing opens.
    enum CloseTarget { CLOSE_CHOICE = 0, CLOSE_RESULT = 1, CLOSE_NOTHING = 2 };

    // Stars of a final score: 0 for 0 (and below), 1 up to 29, 2 up to 69, 3 up to 119, 4 up to 149,
    // 5 from 150.
    static int starsFor(int score);

    // Three different values of rand() % count, drawn a, b, c in this order; then a is drawn again while
    // it equals previous (-1 for none), b while it clashes with a, c while it clashes with a or b. With
    // a column of meanings, names whose texts in it are equal clash too: against a only, or also between
    // b and c when amongAll.
    static std::array<int, 3> drawThree(int count, int previous = -1, const AsmaTable::Column* meanings = nullptr,
                                        bool amongAll = false);

    // A question of games 1 to 3: the name index (0 to 98) in each of the three slots; the asked name
    // sits in slot answerPos.
    struct Question {
        std::array<int, 3> slots{};
        int answerPos = 0;
        int asked() const { return slots[static_cast<size_t>(answerPos)]; }
    };
    // Three names by drawThree, the asked one never previous and, with meanings, no other option showing
    // the asked name's meaning; then the asked name's slot; the other two keep their cyclic order
    // around the asked one.
    static Question drawQuestion(int previous, const AsmaTable::Column* meanings = nullptr);

    // A picture or card moved by one finger: the touch that picked it up owns it, so a second finger
    // neither picks up another nor drops this one.
    struct Drag {
        bool isDragging = false;
        int dragIndex = 0;
        // Touch point minus the node's position when the drag started.
        float dragOffsetX = 0;
        float dragOffsetY = 0;
        int touchId = 0;
        void start(const engine::Touch& touch, int index, engine::Vec2 nodeAt);
        bool heldBy(const engine::Touch& touch) const { return isDragging && touch.id == touchId; }
        // Where the node goes under the finger: the touch point minus the offset.
        engine::Vec2 under(const engine::Touch& touch) const;
    };

    // What the touch listener hands on; locations in the layer's space, which is the scene's.
    using TouchHandler = std::function<void(const engine::Touch&)>;

    // How a feedback mark runs: wait lead, fade in 0.1 s, shown, its sound, scale to 1.3 over 0.2 s,
    // scale to settleScale over settleSeconds, wait rest, next, go. The defaults are games 1 and 3's.
    struct MarkRun {
        float lead = 0.4f;
        float settleScale = 0.73f;
        float settleSeconds = 0.2f;
        float rest = 0.2f;
        std::function<void()> shown;
        std::function<void()> next;
    };

    QuizFramework(engine::Layer& layer, const QuizGame& game);
    QuizFramework(const QuizFramework&) = delete;
    QuizFramework& operator=(const QuizFramework&) = delete;

    const QuizGame& game() const { return game_; }
    // "scene_bermain_" + the game's suffix.
    std::string screenName() const;

    // --- building, in the order a game's layout uses them ---
    // The screen view and the first-play milestone.
    void logBuilt() const;
    // "Background.png" at the play area's centre, then the shared foreground decoration, both at z 0.
    void addBackground();
    // The boy and the girl at (relativeX + x, y), breathing and playing their frame animations.
    void addMascots(engine::Vec2 boy, engine::Vec2 girl);
    // The two bushes of the decoration once more, above the mascots.
    void addBushes();
    // The score and time panels with their labels.
    void addScoreAndClock();
    // Back (the game's own handler, which calls back()) and Info (hidden for the whole game).
    std::shared_ptr<engine::MenuItemSprite> makeBackButton(engine::MenuItemCallback callback);
    std::shared_ptr<engine::MenuItemSprite> makeInfoButton(engine::MenuItemCallback callback);
    // The game's menu, items in the game's order, at the origin and local z 1.
    void addMenu(std::vector<engine::MenuItemPtr> items);
    // The framed layout of games 2 and 3, from the background to the menu: the frame
    // ("PanelDialog.png") at frameAt and frameScale, the mascots, the shelf ("PanelBermain1.png") at the
    // play area's centre and shelfY, the bushes, the counters, and a menu of Back and Info calling the
    // game's handlers.
    struct FramedLayout {
        // Non-owning, as the members below.
        engine::Sprite* frame = nullptr;
        engine::Sprite* shelf = nullptr;
    };
    FramedLayout addFramedLayout(engine::Vec2 frameAt, float frameScale, float shelfY, engine::MenuItemCallback back,
                                 engine::MenuItemCallback info);
    // The swallowing touch listener (touch-began always claims) and the key listener whose back-key
    // release is Back while the menu is enabled.
    void listen(TouchHandler began, TouchHandler moved = {}, TouchHandler ended = {}, TouchHandler cancelled = {});

    // --- the game's run ---
    // Ribbon, counters, the clock, the title voice and resetSoal after 1 s.
    void playOpening(std::function<void()> resetSoal);
    // The generator for the next question; remembers the asked name as the previous one.
    const Question& dealQuestion(const AsmaTable::Column* meanings = nullptr);
    void bJawabFinish() { isAnswerReady = true; }
    // Right: one of the four right-answer voices and +10. Wrong: -2, floored at 0.
    void answeredRight();
    void answeredWrong();
    void updateSkor();
    // The mark ("Benar.png" or "Salah.png") and the points picture at a point, local z 2, transparent.
    // The points run at once: wait lead, fade in 0.1 s, jump to the score in 0.3 s, updateSkor, go.
    // The mark is the game's to run.
    engine::Sprite* addFeedback(bool right, engine::Vec2 at, float lead);
    void runMark(engine::Sprite* mark, bool right, MarkRun run);
    // The run of games 1 and 3.
    static MarkRun markRun(float lead, std::function<void()> next);
    // An instant step that runs only while the screen has not begun to close.
    engine::ActionPtr step(std::function<void()> callback);

    int sTouch();
    int sLastTime();
    int stimering();
    int sBenar();
    int sSalah();

    // --- the roads out ---
    // The one-second tick; at 0 s the time-out closes the screen towards the result.
    void cekWaktu();
    // The menu off, the touch sound, the ribbon down, then after the game's delay the closing.
    void back();
    // As Back towards nothing, after 0.5 s (the button is hidden, so this never runs in play).
    void info();
    // Only the first call acts.
    void playClosing();
    void afterClosing();
    bool isClosing() const { return closing_; }

    float relativeX = 0;
    // Non-owning: the scene graph owns the layer's children.
    engine::Menu* menu = nullptr;
    engine::Sprite* characterBoy = nullptr;
    engine::Sprite* characterGirl = nullptr;
    engine::Sprite* panelScore = nullptr;
    engine::Sprite* panelWaktu = nullptr;
    engine::MenuItemSprite* buttonBack = nullptr;
    engine::MenuItemSprite* buttonInfo = nullptr;
    engine::Label* labelTimer = nullptr;
    engine::Label* labelScore = nullptr;

    int timeLeft = kGameSeconds;
    int score = 0;
    bool isAnswerReady = false;
    bool isPlaying = false;
    int closeTarget = CLOSE_CHOICE;
    // Name index of the question asked last; -1 before the first.
    int prevIndexAsma = -1;
    Question question;

private:
    engine::Label* addClockLabel(const std::string& text, engine::Vec2 at);

    engine::Layer& layer_;
    const QuizGame& game_;
    std::function<void()> resetSoal_;
    bool closing_ = false;
};
