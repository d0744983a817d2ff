// The skeleton pool of ZolebRes over the demo pack's skeletons "Vund" and "bye".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "support/AppReset.h"
#include "support/LogCapture.h"
#include "toolkit/ZolebRes.h"

namespace {

class ZolebResSkeletonTest : public testutil::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::instance().setAssetRoot(AH_ASSET_ROOT);
    }
    static constexpr const char* kWithoutPreload =
        "Info : ZolebRes::createSkeletonByDataName : spine/bye.json created without preload";
};

TEST_F(ZolebResSkeletonTest, NameHelpers) {
    const std::vector<std::pair<std::string, std::string>> dirs = {
        {"Vund", "spine/Vund"}, {"spine/Vund", "spine/Vund"}, {"spine", "spine/spine"}, {"xspine/Vund", "spine/xspine/Vund"}};
    for (const auto& [in, out] : dirs) EXPECT_EQ(ZolebRes::_setSpineDirIfNotExist(in), out) << in;
    const std::vector<std::pair<std::string, std::string>> extensions = {
        {"Vund.json", "Vund"},   {"Vund.atlas", "Vund"}, {".json", ".json"},          {".atlas", ".atlas"},
        {"a.json", "a"},         {"a.atlas", "a"},       {"a.atlas.json", "a"},       {"a.json.atlas", "a.json"},
        {"Vund", "Vund"},        {"Vund.png", "Vund.png"}};
    for (const auto& [in, out] : extensions) EXPECT_EQ(ZolebRes::_removeSpExtensionIfExist(in), out) << in;
}

TEST_F(ZolebResSkeletonTest, APreloadedSkeletonIsFoundByItsNames) {
    auto data = ZolebRes::preloadSkeletonData("Vund", "Vund", 1.f);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(ZolebRes::preloadPool.size(), 1u);
    EXPECT_EQ(ZolebRes::preloadPool[0].key, "spine/Vund");
    for (const std::string name : {"Vund", "spine/Vund", "Vund.json", "spine/Vund.json"})
        EXPECT_EQ(ZolebRes::getPreloadedSkeletonDataByName(name), data) << name;
    for (const std::string name : {"vund", "bye", "spine/vund.json", "Vund2"})
        EXPECT_EQ(ZolebRes::getPreloadedSkeletonDataByName(name), nullptr) << name;
}

TEST_F(ZolebResSkeletonTest, TheFirstOfDuplicatesWins) {
    auto first = ZolebRes::preloadSkeletonData("Vund", 1.f);
    auto second = ZolebRes::preloadSkeletonData("spine/Vund.json", "Vund.atlas", 2.f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(ZolebRes::preloadPool.size(), 2u);
    EXPECT_EQ(ZolebRes::getPreloadedSkeletonDataByName("Vund"), first);
    // Unloading the first entry's data uncovers the second.
    ZolebRes::unloadSkeletonData(first.get());
    EXPECT_EQ(ZolebRes::getPreloadedSkeletonDataByName("Vund"), second);
    ZolebRes::unloadSkeletonDataByName("Vund");
    EXPECT_TRUE(ZolebRes::preloadPool.empty());
}

TEST_F(ZolebResSkeletonTest, AHitSharesThePoolsDataAndIgnoresTheScale) {
    auto data = ZolebRes::preloadSkeletonData("Vund", 1.f);
    ASSERT_NE(data, nullptr);
    testutil::LogCapture log;
    auto node = ZolebRes::createSkeletonByDataName("Vund", 3.f, ZolebRes::kSameAtlasAsJson);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(&node->getData(), data.get());
    EXPECT_FLOAT_EQ(node->getData().scale(), 1.f);
    EXPECT_TRUE(log.lines().empty());

    // The node keeps its data when the pool lets go of it.
    ZolebRes::unloadAllSkeletonData();
    EXPECT_FLOAT_EQ(node->getData().scale(), 1.f);
}

TEST_F(ZolebResSkeletonTest, AMissReadsTheFilesAndLogsOncePerCall) {
    testutil::LogCapture log;
    auto node = ZolebRes::createSkeletonByDataName("bye", 2.f, ZolebRes::kSameAtlasAsJson);
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->getData().scale(), 2.f);
    EXPECT_EQ(log.countExactly(kWithoutPreload), 1u);
    EXPECT_TRUE(ZolebRes::preloadPool.empty());
    auto again = ZolebRes::createSkeletonByDataName("spine/bye.json", 1.f, "bye");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(log.countExactly(kWithoutPreload), 2u);
    EXPECT_NE(&again->getData(), &node->getData());
}

TEST_F(ZolebResSkeletonTest, InitOnAnExistingNodeLogsNothing) {
    auto data = ZolebRes::preloadSkeletonData("Vund", 1.f);
    auto node = ZolebRes::createSkeletonByDataName("bye", 1.f, ZolebRes::kSameAtlasAsJson);
    ASSERT_NE(node, nullptr);
    testutil::LogCapture log;
    ZolebRes::initSkeletonByDataName(node.get(), "Vund", 1.f, ZolebRes::kSameAtlasAsJson);
    EXPECT_EQ(&node->getData(), data.get());
    ZolebRes::initSkeletonByDataName(node.get(), "bye", 1.f, ZolebRes::kSameAtlasAsJson);
    EXPECT_NE(&node->getData(), data.get());
    EXPECT_EQ(log.countExactly(kWithoutPreload), 0u);
}

TEST_F(ZolebResSkeletonTest, MissingFilesPreloadNothing) {
    EXPECT_EQ(ZolebRes::preloadSkeletonData("Nobody", 1.f), nullptr);
    EXPECT_TRUE(ZolebRes::preloadPool.empty());
}

}  // namespace
