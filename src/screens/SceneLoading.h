#pragma once
// The title card, shown on every start: the jingle plays, the title pops in over the sky and after
// 3.5 s more the main menu fades in (built 4.0 s after the card). It takes no input: touches are
// claimed and dropped, keys do nothing, and it has no freeze flag or closing animation.
// Main thread only.

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class SceneLoading : public engine::Layer {
public:
    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene();
    bool init() override;

    void playOpening();
    // Replaces the running scene by the main menu with a 0.15 s fade.
    void afterClosing();

    // Copy of GlobalVar::relativeSize x, taken when built.
    float relativeX = 0;
    // Owned by the scene graph; the layer only points at them. The menu stays empty.
    engine::Menu* menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* clouds = nullptr;
    engine::Sprite* title = nullptr;
};
