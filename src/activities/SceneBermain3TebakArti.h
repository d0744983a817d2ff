#pragma once
// Quiz game 3, guess the meaning: a name's picture unfolds in a frame and its voice is spoken; three
// coloured panels below carry three meanings, and the child taps the one of the shown name. A right tap
// scores and brings the next question; a wrong one costs points and the name is spoken again. Tapping
// the picture speaks the name again. Clock, score, feedback and the roads out are the quiz
// framework's. Main thread only.

#include <array>

#include "activities/AsmaTable.h"
#include "activities/QuizFramework.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneBermain3TebakArti : public engine::Layer {
public:
    // The picture's tag; the panels' tags are their slot numbers.
    static constexpr int kPictureTag = 9;
    static constexpr float kPictureScale = 0.75f;
    static constexpr int kPanelPictures = 5;
    // The box a meaning is fitted into, in its panel's coordinates.
    static constexpr float kMeaningWidth = 252;
    static constexpr float kMeaningHeight = 75;

    // A new scene holding a newly built game with tag 1; building it starts the game.
    static engine::ScenePtr scene();
    SceneBermain3TebakArti();
    ~SceneBermain3TebakArti() override;
    bool init() override;

    void ButtonBackCallback(engine::MenuItem* item);
    void ButtonInfoCallback(engine::MenuItem* item);

    void playOpening();
    // A new picture and three new panels; does nothing once the game has stopped playing.
    void resetSoal();
    // Speaks the asked name; voices may overlap.
    void sAsma();
    // The meanings (in the language of the moment), pictures and voices of the ninety-nine names and
    // the five panel pictures.
    void initSrc();

    QuizFramework quiz;
    float relativeX = 0;
    // Non-owning: the scene graph owns the layer's children.
    engine::Sprite* panelDialog = nullptr;
    engine::Sprite* panelBermain = nullptr;
    // Where the panels of slots 0, 1 and 2 stand.
    std::array<engine::Vec2, 3> optionPos{};
    AsmaTable::Column asmaArti{};
    AsmaTable::Column asmaImage{};
    AsmaTable::Column asmaSound{};
    std::array<const char*, kPanelPictures> panelPilihImage{};

private:
    void onTouchBegan(engine::Vec2 location);
    void answer(int slot, engine::Node& panel);
};
