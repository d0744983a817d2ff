#pragma once
// A small scene of the runner's own, shown until the app's start-up exists. Delete with DemoScene.cpp
// once the app puts up its first screen.

#include "engine/scene/Scene.h"

namespace desktop {

engine::ScenePtr createDemoScene();

}  // namespace desktop
