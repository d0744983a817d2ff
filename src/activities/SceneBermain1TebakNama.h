#pragma once
// Quiz game 1, guess the name: a name's voice is spoken, three panels show the pictures of three
// different names, and the child taps the picture of the spoken name. Right answers score and bring the
// next question; a wrong one costs points and the child tries again. A button speaks the name again.
// Clock, score, feedback and the roads out are the quiz framework's. Main thread only.

#include <array>

#include "activities/AsmaTable.h"
#include "activities/QuizFramework.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneBermain1TebakNama : public engine::Layer {
public:
    // Panels grow to this scale when shown.
    static constexpr float kPanelScale = 0.4f;

    // A new scene holding a newly built game with tag 1; building it starts the game.
    static engine::ScenePtr scene();
    SceneBermain1TebakNama();
    ~SceneBermain1TebakNama() override;
    bool init() override;

    void ButtonBackCallback(engine::MenuItem* item);
    void ButtonInfoCallback(engine::MenuItem* item);
    void ButtonPlaybackCallback(engine::MenuItem* item);

    void playOpening();
    // Three new panels; does nothing once the game has stopped playing.
    void resetSoal();
    // Stops the name voice held in CustomVar::S_VOICE and speaks the asked name, keeping its id there.
    void sAsma();
    // The pictures and voices of the ninety-nine names.
    void initSrc();

    QuizFramework quiz;
    float relativeX = 0;
    // Non-owning: the scene graph owns the layer's children.
    engine::Sprite* ornament = nullptr;
    engine::MenuItemSprite* buttonPlayback = nullptr;
    // Where the panels of slots 0, 1 and 2 stand (their tags are the slot numbers).
    std::array<engine::Vec2, 3> optionPos{};
    AsmaTable::Column asmaImage{};
    AsmaTable::Column asmaSound{};

private:
    void onTouchBegan(engine::Vec2 location);
    void answer(int slot, engine::Node& panel);
};
