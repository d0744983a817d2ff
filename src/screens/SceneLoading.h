#pragma once
// Placeholder of the title card: an empty layer, so the splash has somewhere to go until the
// real screen lands. Main thread only.

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class SceneLoading : public engine::Layer {
public:
    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene();
};
