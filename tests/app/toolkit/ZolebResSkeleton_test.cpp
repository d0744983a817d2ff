// The skeleton pool of ZolebRes over the demo pack's skeletons "Vund" and "bye", preloaded on the main
// thread or through the background queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "support/AppReset.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "toolkit/ZolebRes.h"

namespace {

// Checks how skeleton data gets into the static ZolebRes::preloadPool, how it is found there by
// name, and what happens when it is absent. Names are normalised to a key such as "spine/Vund"
// first, so several spellings lead to one entry. A main-thread preload adds its entry itself,
// while an asynchronous read hands an entry to a callback on a later frame and leaves the pooling
// to the caller. Creating or initialising a node then uses the pooled data or falls back to
// reading the files. The tests share that pool and count its entries, so each one relies on
// starting with it empty.
class ZolebResSkeletonTest : public testutil::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::instance().setAssetRoot(AH_ASSET_ROOT);
    }
    // The whole log line is compared, and it holds the resolved path of "bye", so it can only
    // count misses of that skeleton.
    static constexpr const char* kWithoutPreload =
        "Info : ZolebRes::createSkeletonByDataName : spine/bye.json created without preload";
};

TEST_F(ZolebResSkeletonTest, NameHelpers) {
    // Only a leading "spine/" with its slash counts as the folder: "spine" alone becomes
    // "spine/spine", and "xspine/Vund" still gets the prefix.
    const std::vector<std::pair<std::string, std::string>> dirs = {
        {"Vund", "spine/Vund"}, {"spine/Vund", "spine/Vund"}, {"spine", "spine/spine"}, {"xspine/Vund", "spine/xspine/Vund"}};
    for (const auto& [in, out] : dirs) EXPECT_EQ(ZolebRes::_setSpineDirIfNotExist(in), out) << in;
    // The results fit removing ".json" first and ".atlas" second, once each: "a.atlas.json" loses
    // both and gives "a", but "a.json.atlas" loses only its last part and gives "a.json". A name
    // that is nothing but an extension stays as it is.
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
    // Matching is case-sensitive and needs the whole name, so "vund" and "Vund2" both miss.
    for (const std::string name : {"vund", "bye", "spine/vund.json", "Vund2"})
        EXPECT_EQ(ZolebRes::getPreloadedSkeletonDataByName(name), nullptr) << name;
}

TEST_F(ZolebResSkeletonTest, TheFirstOfDuplicatesWins) {
    auto first = ZolebRes::preloadSkeletonData("Vund", 1.f);
    // Both spellings give the key "spine/Vund", yet the second preload is appended as its own
    // entry with its own data instead of replacing or reusing the first.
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
    // Comparing addresses proves that the node uses the pooled object itself and not an equal
    // copy. That is why the requested scale of 3 has no effect and the data stays at 1.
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
    // A miss does not fill the pool, so the next create reads the files again, logs again and ends
    // up with separate data.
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
    // The capture starts after the node is created, because creating "bye" without a preload logs
    // the very line counted below.
    testutil::LogCapture log;
    ZolebRes::initSkeletonByDataName(node.get(), "Vund", 1.f, ZolebRes::kSameAtlasAsJson);
    EXPECT_EQ(&node->getData(), data.get());
    // "bye" is not pooled, so this init takes the file-reading path too, but without the message
    // that creating a node gives.
    ZolebRes::initSkeletonByDataName(node.get(), "bye", 1.f, ZolebRes::kSameAtlasAsJson);
    EXPECT_NE(&node->getData(), data.get());
    EXPECT_EQ(log.countExactly(kWithoutPreload), 0u);
}

TEST_F(ZolebResSkeletonTest, MissingFilesPreloadNothing) {
    EXPECT_EQ(ZolebRes::preloadSkeletonData("Nobody", 1.f), nullptr);
    EXPECT_TRUE(ZolebRes::preloadPool.empty());
}

// One spelling of the names and a scale; every case must end up under the key "spine/Vund".
struct AsyncCase {
    const char* name;
    const char* atlasName;
    float scale;
};

TEST_F(ZolebResSkeletonTest, AnAsyncReadGivesWhatTheMainThreadPreloadPoolsOnTheNextFrame) {
    const std::vector<AsyncCase> cases = {{"Vund", "Vund", 1.f}, {"spine/Vund.json", "Vund.atlas", 2.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZolebRes::unloadAllSkeletonData();
        // The texture cache is emptied as well as the pool, so the second case has to load its
        // page anew instead of finding the one left by the first.
        engine::TextureCache::instance().removeAll();
        std::vector<ZolebRes::preloadedSkeletonData> answers;
        ZolebRes::readSkeletonDataAsync(c.name, c.atlasName, c.scale, [&](ZolebRes::preloadedSkeletonData entry) {
            answers.push_back(std::move(entry));
        });
        // The callback must not run inside the call itself; the answer arrives while the next
        // frame is processed.
        EXPECT_TRUE(answers.empty());
        testutil::frame(1.0 / 60);
        ASSERT_EQ(answers.size(), 1u);
        ZolebRes::preloadedSkeletonData& entry = answers[0];
        ASSERT_NE(entry.data, nullptr);
        EXPECT_EQ(entry.key, "spine/Vund");
        ASSERT_NE(entry.loader, nullptr);
        EXPECT_EQ(entry.loader->atlas(), entry.atlas);
        EXPECT_FLOAT_EQ(entry.data->scale(), c.scale);
        EXPECT_TRUE(ZolebRes::preloadPool.empty()) << "the caller pools it";
        // Its page is in the texture cache already, so a main-thread read shares it.
        ASSERT_EQ(entry.atlas->pages().size(), 1u);
        const engine::Texture2DPtr page = entry.atlas->pages()[0].texture;
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getPixelsWide(), 512);
        EXPECT_EQ(page->getPixelsHigh(), 276);
        auto sync = ZolebRes::preloadSkeletonData(c.name, c.atlasName, c.scale);
        ASSERT_NE(sync, nullptr);
        EXPECT_EQ(ZolebRes::preloadPool[0].atlas->pages()[0].texture, page);
        EXPECT_EQ(sync->bones().size(), entry.data->bones().size());
        EXPECT_EQ(sync->slots().size(), entry.data->slots().size());
        // A bone position is compared besides the counts, as equal counts alone would not show
        // that both reads produced the same values.
        EXPECT_EQ(sync->bones().back().y, entry.data->bones().back().y);

        // Pooled after the main thread's entry, as a second preload would be.
        const skeleton::SkeletonDataPtr data = entry.data;
        // The entry is moved into the pool, so its data pointer was copied beforehand for the
        // comparisons that follow.
        EXPECT_EQ(ZolebRes::addPreloadedSkeletonData(std::move(entry)), data);
        ASSERT_EQ(ZolebRes::preloadPool.size(), 2u);
        EXPECT_EQ(ZolebRes::preloadPool[1].key, "spine/Vund");
        EXPECT_EQ(ZolebRes::preloadPool[1].data, data);
        EXPECT_EQ(ZolebRes::getPreloadedSkeletonDataByName("Vund"), sync);
        // Lookup returns the first match, so the main thread's entry has to go before the create
        // below can reach the asynchronous one.
        ZolebRes::unloadSkeletonData(sync.get());
        testutil::LogCapture log;
        auto node = ZolebRes::createSkeletonByDataName("Vund", 1.f, ZolebRes::kSameAtlasAsJson);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(&node->getData(), data.get());
        EXPECT_TRUE(log.lines().empty()) << "a pool hit, not a read without preload";
    }
}

TEST_F(ZolebResSkeletonTest, AsyncReadsAnswerInTheOrderOfTheCallsAndAMissPoolsNothing) {
    std::vector<std::string> order;
    std::vector<ZolebRes::preloadedSkeletonData> answers;
    testutil::LogCapture log;
    for (const char* name : {"bye", "Nobody", "Vund"}) {
        // The name is captured by value because the loop variable is gone when the callback runs
        // during the frame; the two vectors outlive it and are captured by reference.
        ZolebRes::readSkeletonDataAsync(name, name, 1.f, [&, name](ZolebRes::preloadedSkeletonData entry) {
            order.push_back(name);
            answers.push_back(std::move(entry));
        });
    }
    testutil::frame(1.0 / 60);
    // This must stop the test on failure, since the indexes below rely on three answers in call
    // order: 0 is "bye", 1 is "Nobody", 2 is "Vund".
    ASSERT_EQ(order, (std::vector<std::string>{"bye", "Nobody", "Vund"}));
    EXPECT_NE(answers[0].data, nullptr);
    EXPECT_EQ(answers[1].data, nullptr);
    EXPECT_NE(answers[2].data, nullptr);
    // The miss logs what the main thread's preload logs: the atlas not found.
    ASSERT_EQ(log.taggedLines().size(), 1u);
    EXPECT_NE(log.taggedLines()[0].find("spine/Nobody.atlas"), std::string::npos) << log.taggedLines()[0];
    // A failed read still answers, with null data, and adding such an entry returns null and
    // leaves the pool unchanged. The two good answers were never added, so the pool is still
    // empty.
    EXPECT_EQ(ZolebRes::addPreloadedSkeletonData(std::move(answers[1])), nullptr);
    EXPECT_TRUE(ZolebRes::preloadPool.empty());
}

}  // namespace
