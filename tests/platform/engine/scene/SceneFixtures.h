#pragma once
// The scene tests' fixture: a fresh engine with its asset root at a fresh folder per test.

#include <gtest/gtest.h>

#include <string>

#include "engine/storage/FileUtils.h"
#include "support/EngineReset.h"
#include "support/TempFolder.h"

namespace scenetest {

class SceneTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = folder_.path();
        engine::FileUtils::instance().setAssetRoot(root_);
    }
    std::string asset(const std::string& name) const { return root_ + name; }

    testutil::TempFolder folder_;
    std::string root_;
};

}  // namespace scenetest
