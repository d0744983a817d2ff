#pragma once
// Quiz game 4, match the meaning: three name cards stand in a column on the left, the three meaning
// cards, shuffled, on the right. The child swaps meaning cards by dragging one onto another until each
// sits beside its name, then presses Check: the cards are judged one per second from the top, and
// 3.1 s after Check three new names come. Clock, score, feedback and the roads out are the quiz
// framework's. Main thread only.

#include <array>

#include "activities/AsmaTable.h"
#include "activities/QuizFramework.h"
#include "engine/base/Types.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneBermain4PasangArti : public engine::Layer {
public:
    // Name card j has tag j, meaning card j tag kMeaningTag + j; inside a meaning card its face and
    // its label have kFaceTag and kLabelTag.
    static constexpr int kMeaningTag = 10;
    static constexpr int kFaceTag = 1;
    static constexpr int kLabelTag = 2;
    static constexpr int kHintTag = 15;
    static constexpr float kCardScale = 0.35f;

    // A new scene holding a newly built game with tag 1; building it starts the game.
    static engine::ScenePtr scene();
    SceneBermain4PasangArti();
    ~SceneBermain4PasangArti() override;
    bool init() override;

    void ButtonInfoCallback(engine::MenuItem* item);
    void ButtonBackCallback(engine::MenuItem* item);
    void ButtonCheckCallback(engine::MenuItem* item);

    void playOpening();
    // Three new names and their shuffled meanings; does nothing once the game has stopped playing.
    void resetSoal();
    void bTouchFinish() { isTouchReady = true; }
    // Judges meaning card i by the row it sits in now.
    void bukaBackdrop(int i);
    // Meaning card i takes its plain look, without sound, mark or score, when it sits in its name's row;
    // when all three do, three new names come 0.3 s later.
    void bukaBackdrop2(int i);
    // Speaks the name of the meaning card picked up last (card 0 before any); voices may overlap.
    void sAsma();
    // The pictures, voices and meanings (in the language of the moment) of the ninety-nine names.
    void initSrc();

    QuizFramework quiz;
    float relativeX = 0;
    // Non-owning: the scene graph owns the layer's children.
    std::array<engine::Sprite*, 3> panelPenghubung{};
    engine::MenuItemSprite* buttonCheck = nullptr;
    // Name cards and meaning-card slots, rows 0, 1, 2 from the top.
    std::array<engine::Vec2, 3> namePos{};
    std::array<engine::Vec2, 3> slotPos{};
    // Row of meaning card 0, 1, 2: a permutation of 0..2 (-1 while dealing).
    std::array<int, 3> cardSlot{-1, -1, -1};
    // Name index of name card 0, 1, 2.
    std::array<int, 3> cardName{};
    AsmaTable::Column asmaImage{};
    AsmaTable::Column asmaSound{};
    AsmaTable::Column asmaArti{};
    QuizFramework::Drag drag;
    // A new drag may start: false from the start of a drag until the moved cards come to rest.
    bool isTouchReady = true;

private:
    void onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    // A drag under way ends without a swap: its card goes home in 0.2 s.
    void cancelDrag();
    // The dragged card goes back to its row in 0.2 s; a new drag may start when it is there.
    void sendHome();
    engine::Node* meaningCard(int i) const { return getChildByTag(kMeaningTag + i); }
    // Meaning card i loses its face and its label turns black.
    void showPlain(engine::Node& card);
};
