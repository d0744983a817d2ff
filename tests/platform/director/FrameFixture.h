#pragma once
// A fresh director with a running scene, driven by the virtual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace testutil {

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        director().resetForTests();
        scene_ = engine::Scene::create();
        director().runWithScene(scene_);
        frame(0);  // applies the scene change
    }
    void TearDown() override { director().resetForTests(); }

    static engine::Director& director() { return engine::Director::instance(); }
    // One frame of dt seconds.
    static void frame(double dt) { director().mainLoop(dt, true); }
    // `frames` frames adding up to `seconds`.
    static void frames(double seconds, int frames) {
        for (int i = 0; i < frames; ++i) frame(seconds / frames);
    }
    // A plain node, added to the running scene.
    engine::NodePtr addNode() {
        auto n = engine::Node::create();
        scene_->addChild(n);
        return n;
    }

    engine::ScenePtr scene_;
    std::vector<std::string> log_;
};

}  // namespace testutil
