#pragma once
// Placeholder of the game choice: an empty layer, so the screens that open it have somewhere to go until the
// real screen lands. Main thread only.

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class ScenePilihBermain : public engine::Layer {
public:
    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene();
};
