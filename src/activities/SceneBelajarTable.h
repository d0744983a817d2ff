#pragma once
// Placeholder of the table of names: an empty layer, so the one-by-one lesson's table button has
// somewhere to go until the real screen lands. Main thread only.

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class SceneBelajarTable : public engine::Layer {
public:
    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene();
};
