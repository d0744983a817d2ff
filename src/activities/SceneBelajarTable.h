#pragma once
// Placeholder of the table of names: a layer that shows its class name, so the roads that lead here
// work until the real screen lands. Main thread only.

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class SceneBelajarTable : public engine::Layer {
public:
    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene();
    bool init() override;
};
