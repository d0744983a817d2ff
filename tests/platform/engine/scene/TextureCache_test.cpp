// The texture cache's asynchronous add: decoded off the main thread, cached and answered on it in the
// order of the calls; missing files answer nullptr with one log line; a texture cached meanwhile wins.
// A picture read elsewhere without the cache joins it without a second texture of one file.

#include "engine/scene/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/storage/FileUtils.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pictures.h"
#include "support/TempFolder.h"
#include "support/EngineReset.h"

namespace {

using engine::Texture2DPtr;
using engine::TextureCache;

// Gives each test a temporary asset folder and declares the running thread to be the main one,
// which the cache needs for handing over its asynchronous answers.
class TextureCacheTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Director::instance().setMainThread(std::this_thread::get_id());
        engine::FileUtils::instance().setAssetRoot(folder_.path());
    }
    // Joins without a separator, so it relies on the folder's path ending in a slash.
    std::string asset(const std::string& name) const { return folder_.path() + name; }
    static TextureCache& cache() { return TextureCache::instance(); }

    testutil::TempFolder folder_;
};

TEST_F(TextureCacheTest, AsyncAddsAnswerOnTheNextFrameInTheOrderOfTheCalls) {
    testutil::writePng(asset("wide.png"), 40, 10, {255, 0, 0, 255});
    testutil::writePng(asset("tall.png"), 10, 30, {0, 255, 0, 255});
    // Cached before the asynchronous calls, so its answer could be ready at once; it must still
    // wait its turn behind the two earlier names.
    auto known = cache().addImage("tall.png");
    ASSERT_NE(known, nullptr);
    testutil::LogCapture log;
    std::vector<std::string> answers;
    std::vector<Texture2DPtr> textures;
    for (const char* name : {"wide.png", "absent.png", "tall.png"}) {
        // The name is captured by value because the loop variable has moved on, and is gone, by
        // the time the callbacks run. The two lists are captured by reference and outlive the
        // frame that fills them.
        cache().addImageAsync(name, [&, name](Texture2DPtr texture) {
            answers.push_back(name);
            textures.push_back(std::move(texture));
        });
    }
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(cache().getTextureForKey("wide.png"), nullptr) << "not cached before its answer";
    // One frame is enough to deliver the three answers, and it is run on the thread named as main
    // in SetUp.
    testutil::frame(1.0 / 60);
    ASSERT_EQ(answers, (std::vector<std::string>{"wide.png", "absent.png", "tall.png"}));
    ASSERT_NE(textures[0], nullptr);
    EXPECT_EQ(textures[0]->getPixelsWide(), 40);
    EXPECT_EQ(textures[0]->getPixelsHigh(), 10);
    EXPECT_EQ(cache().getTextureForKey("wide.png"), textures[0]);
    EXPECT_EQ(textures[1], nullptr);
    EXPECT_EQ(cache().getTextureForKey("absent.png"), nullptr) << "nothing cached for a missing file";
    EXPECT_EQ(textures[2], known) << "the cached texture, not a second copy";
    // Of the three names just the missing one logs. The size is asserted first because the next
    // line reads element 0.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("absent.png"), std::string::npos) << log.lines()[0];
}

TEST_F(TextureCacheTest, ATextureCachedWhileTheAsyncAddDecodesIsTheOneHandedOver) {
    testutil::writePng(asset("sheet.png"), 16, 16, {0, 0, 255, 255});
    Texture2DPtr answered;
    cache().addImageAsync("sheet.png", [&](Texture2DPtr texture) { answered = std::move(texture); });
    // Puts the file in the cache between the asynchronous call and its answer, so the answer has
    // to look there again before storing its own decode.
    auto direct = cache().addImage("sheet.png");
    testutil::frame(1.0 / 60);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(answered, direct);
    EXPECT_EQ(cache().getTextureForKey("sheet.png"), direct);
}

TEST_F(TextureCacheTest, AReadOnAnotherThreadCachesNothingUntilAdoptedAndTheCachedOneWins) {
    testutil::writePng(asset("page.png"), 6, 2, {0, 0, 255, 255});
    testutil::writePng(asset("known.png"), 3, 3, {255, 0, 0, 255});
    auto known = cache().addImage("known.png");
    ASSERT_NE(known, nullptr);
    testutil::LogCapture log;
    Texture2DPtr page, again, absent;
    std::thread reader([&] {
        // Reads a texture of its own although the file is cached, so the reader thread has no need
        // to touch the cache.
        page = TextureCache::readImage("page.png");
        again = TextureCache::readImage("known.png");
        absent = TextureCache::readImage("absent.png");
    });
    // The cache stays the main thread's meanwhile.
    for (int i = 0; i < 20; ++i) {
        // Keeps changing the cache's entries while the reader runs, to bring out any sharing
        // between the two. Afterwards known is the texture of the last round.
        cache().removeTextureForKey("known.png");
        known = cache().addImage("known.png");
    }
    // The reader's three results may be looked at from here on; before the join they still belong
    // to that thread.
    reader.join();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPixelsWide(), 6);
    EXPECT_EQ(page->getPath(), asset("page.png")) << "the full path, the cache's key";
    EXPECT_EQ(cache().getTextureForKey("page.png"), nullptr);
    EXPECT_EQ(absent, nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("absent.png"), std::string::npos) << log.lines()[0];

    EXPECT_EQ(cache().adoptImage(page), page);
    EXPECT_EQ(cache().addImage("page.png"), page) << "adopted: no second decode";
    // Two separate decodes of one file, which makes the next check a real choice between them.
    ASSERT_NE(again, known);
    EXPECT_EQ(cache().adoptImage(again), known) << "the cached texture of the file, not a second copy";
    EXPECT_EQ(cache().adoptImage(nullptr), nullptr);
    // The page and the known picture: neither the missing file, the null nor the second copy added
    // an entry.
    EXPECT_EQ(cache().size(), 2u);
}

}  // namespace
