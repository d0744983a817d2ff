#pragma once
// Placeholder of the information page until the web view lands. Main thread only.

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class SceneInfo : public engine::Layer {
public:
    static engine::ScenePtr scene();
};
