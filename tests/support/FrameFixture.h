#pragma once
// A fresh engine with a running scene, driven by the virtual clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"
#include "support/Frames.h"

namespace testutil {

class FrameFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        director().runWithScene(scene_);
        frame(0);  // applies the scene change
    }

    static engine::Director& director() { return engine::Director::instance(); }
    // One frame of dt seconds.
    static void frame(double dt) { testutil::frame(dt); }
    // `count` frames adding up to `seconds`.
    static void frames(double seconds, int count) { testutil::frames(seconds, count); }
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
