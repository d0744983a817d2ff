#pragma once
// The screen that ends every quiz game: it reads the result the game handed over, stores the score as
// the game's best when it beats it, shows score and best, reveals the earned stars one per second with
// applause, a star sound and a sparkle burst each, then offers Menu (the game choice screen) and Replay
// (the same game, without its help card). The back key replays at once, even during the reveal.
// Main thread only.

#include <array>

#include "engine/base/Types.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneResult : public engine::Layer {
public:
    static constexpr int kStarCount = 5;
    // The fade to the next screen.
    static constexpr float kFadeSeconds = 0.25f;

    // A new scene holding a new result layer with tag 1; building it reads the hand-over.
    static engine::ScenePtr scene();
    bool init() override;

    void ButtonMenuCallback(engine::MenuItem* sender);
    void ButtonReplayCallback(engine::MenuItem* sender);

    void playOpening();
    void showButtons();
    // A sparkle burst at a point of the layer, at local z 10; it stays in the layer when it has ended.
    void addParticle(engine::Vec2 position);
    void playClosing();
    void afterClosing();

    float relativeX = 0;
    // Non-owning: the scene graph owns the layer's children.
    engine::Menu* menu = nullptr;
    // The picture of the game just played; nullptr when the hand-over names no game.
    engine::Sprite* badge = nullptr;
    std::array<engine::Sprite*, kStarCount> stars{};
    engine::MenuItemSprite* buttonMenu = nullptr;
    engine::MenuItemSprite* buttonReplay = nullptr;
    engine::Label* labelScore = nullptr;
    engine::Label* labelBest = nullptr;
    // 0: the game choice screen; 1 to 4: that game again.
    int closeTarget = 0;

private:
    engine::Sprite* addPicture(const char* name, engine::Vec2 at);
    engine::Label* addScoreLabel(engine::Vec2 at, int value);
};
