#pragma once
// Placeholder of the learning-mode choice: an empty layer, so the learning screens have somewhere to
// return to until the real screen lands. Main thread only.

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class ScenePilihBelajar : public engine::Layer {
public:
    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene();
};
