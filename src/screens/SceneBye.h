#pragma once
// The goodbye screen: a waving figure on white and "sfx/bye"; 2.0 s after it was built it ends the
// app (GlobalVar::jniExitApp). Nothing reacts to touches or keys meanwhile. Opened by the exit
// dialogs. Main thread only.

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "skeleton/SkeletonNode.h"

class SceneBye : public engine::Layer {
public:
    // Seconds from building to the end of the app.
    static constexpr float kExitAfter = 2.0f;

    // A new scene holding a new layer as its only child, tag 1.
    static engine::ScenePtr scene();
    bool init() override;

    void playOpening();
    // Clears isFrozen and ends the app.
    void afterOpening();
    // Claims a touch only while not frozen, which is never before the app ends.
    bool onTouchBegan(const engine::Touch& touch);

    // Owned by the scene graph; null when the skeleton's files cannot be read.
    skeleton::SkeletonNode* bye = nullptr;
    bool isFrozen = false;
};
