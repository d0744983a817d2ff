/*
 * Checks textures and their cache through PNG files written into the test's asset folder, with no
 * GL context involved. A picture is decoded into premultiplied RGBA bytes on the CPU, marked as
 * wanting upload, and may drop those bytes when its file can supply them again. The renderer's
 * part is played by hand: a test sets a GL name, calls markUploaded and looks at which flags come
 * back. The cache is one shared instance, so the tests that count its entries need it to be empty
 * when they start.
 */
#include "engine/scene/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "SceneFixtures.h"
#include "engine/scene/TextureCache.h"
#include "support/LogCapture.h"
#include "support/Pictures.h"
#include "support/TempFolder.h"

namespace {

using engine::Color4B;
using engine::Texture2D;
using engine::TextureCache;
using testutil::LogCapture;
using testutil::writePng;
using testutil::writeFileRaw;

// Adds nothing to the scene fixture; the separate class gives these tests a suite name of their
// own.
class TextureTest : public scenetest::SceneTest {};

// ---- decoding ----

TEST_F(TextureTest, SizeIsKnownFromTheFileWithoutGL) {
    writePng(asset("pics/wide.png"), 37, 12, {10, 20, 30, 255});
    auto tex = TextureCache::instance().addImage("pics/wide.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->getPixelsWide(), 37);
    EXPECT_EQ(tex->getPixelsHigh(), 12);
    EXPECT_EQ(tex->getContentSize(), (engine::Size{37, 12}));
    // Four bytes a pixel with no row padding: 37 * 12 * 4 = 1776.
    EXPECT_EQ(tex->getPixels().size(), 37u * 12u * 4u);
    // Name 0 means no GL texture has been made yet, which is why the upload is still wanted.
    EXPECT_EQ(tex->getGLName(), 0u);
    EXPECT_TRUE(tex->needsUpload());
}

TEST_F(TextureTest, PixelsArePremultiplied) {
    struct Case {
        Color4B straight;
        Color4B premultiplied;
    };
    // Each colour channel becomes channel * alpha / 255. With alpha 51, a fifth of 255, red 255
    // gives 51 and blue 102 gives 20.4, stored as 20. Alpha 0 wipes the colour out, so the
    // straight values cannot be recovered from the result.
    const Case cases[] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}},
        {{255, 255, 255, 128}, {128, 128, 128, 128}},
        {{200, 100, 50, 0}, {0, 0, 0, 0}},
        {{255, 0, 102, 51}, {51, 0, 20, 51}},
    };
    for (const auto& c : cases) {
        auto tex = Texture2D::createWithRGBA(1, 1, {c.straight.r, c.straight.g, c.straight.b, c.straight.a});
        ASSERT_NE(tex, nullptr);
        // The cast prints the alpha as a number in a failure message; a byte would be streamed as
        // a character.
        EXPECT_EQ(tex->pixelAt(0, 0), c.premultiplied) << int(c.straight.a);
        EXPECT_TRUE(tex->hasPremultipliedAlpha());
    }
}

TEST_F(TextureTest, FirstPixelRowIsTheTopOfThePicture) {
    // 1 x 2: red on top, blue below.
    auto tex = Texture2D::createWithRGBA(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(tex->pixelAt(0, 1), (Color4B{0, 0, 255, 255}));
    // A position outside the picture reads as transparent black instead of failing, so a caller
    // cannot tell it from a pixel that really is transparent.
    EXPECT_EQ(tex->pixelAt(5, 5), (Color4B{0, 0, 0, 0}));
}

TEST_F(TextureTest, RawPixelsOfTheWrongSizeAreRefused) {
    // 2 x 2 needs 16 bytes, so 15 is one short.
    EXPECT_EQ(Texture2D::createWithRGBA(2, 2, std::vector<uint8_t>(15)), nullptr);
    // Here the byte count does match the size, 0 for 0, and the empty picture is still refused.
    EXPECT_EQ(Texture2D::createWithRGBA(0, 0, {}), nullptr);
}

// ---- upload bookkeeping for the renderer ----

TEST_F(TextureTest, ChangesMarkTheTextureForUploadAgain) {
    auto tex = Texture2D::createWithRGBA(1, 1, {1, 2, 3, 255});
    EXPECT_TRUE(tex->needsPixelUpload());
    // Any non-zero number serves as the name here, since no GL call is made with it.
    tex->setGLName(7);
    tex->markUploaded();
    EXPECT_FALSE(tex->needsUpload());
    // Filtering and pixels are tracked apart: needsUpload covers either kind of change,
    // needsPixelUpload the bytes alone, so a filter change need not send the picture again.
    tex->setAliasTexParameters();
    EXPECT_TRUE(tex->needsUpload());
    EXPECT_FALSE(tex->needsPixelUpload()) << "only the filtering changed";
    EXPECT_FALSE(tex->isAntiAlias());
    // Clears the filter change first, so the flags checked below can come from the new pixels
    // alone.
    tex->markUploaded();
    // 2 * 1 * 4 = 8 bytes, and the size may differ from the 1 x 1 the texture was made with.
    ASSERT_TRUE(tex->updateWithRGBA(2, 1, std::vector<uint8_t>(8, 255)));
    EXPECT_TRUE(tex->needsUpload());
    EXPECT_TRUE(tex->needsPixelUpload());
    EXPECT_EQ(tex->getPixelsWide(), 2);
}

// ---- the CPU copy after upload ----

TEST_F(TextureTest, AFilesTextureReleasesItsPixelsAndReadsThemAgainFromTheFile) {
    // 2 x 1: opaque red left, half-transparent white right.
    testutil::writePngPixels(asset("pics/pair.png"), 2, 1, {255, 0, 0, 255, 255, 255, 255, 128});
    auto tex = TextureCache::instance().addImage("pics/pair.png");
    ASSERT_NE(tex, nullptr);
    ASSERT_TRUE(tex->hasPixels());
    // Answers true because the file can give the pixels back; the tests below show the cases where
    // that fails.
    EXPECT_TRUE(tex->releasePixels());
    EXPECT_FALSE(tex->hasPixels());
    EXPECT_EQ(tex->getContentSize(), (engine::Size{2, 1})) << "the size stays";
    // Asking for a pixel is what reads the file again, so hasPixels is true once more afterwards.
    EXPECT_EQ(tex->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(tex->pixelAt(1, 0), (Color4B{128, 128, 128, 128})) << "premultiplied as on the first read";
    EXPECT_TRUE(tex->hasPixels());
    EXPECT_EQ(tex->getPixels().size(), 2u * 1u * 4u);
}

TEST_F(TextureTest, PixelsWithNoFileBehindThemAreKept) {
    auto madeUp = Texture2D::createWithRGBA(1, 1, {0, 255, 0, 255});
    // False means the request was turned down and the bytes stay, as this copy is the sole source
    // for them.
    EXPECT_FALSE(madeUp->releasePixels());
    EXPECT_TRUE(madeUp->hasPixels());
    // A file's texture drawn over with other pixels (as labels redraw) keeps those.
    writePng(asset("pics/redrawn.png"), 1, 1, {255, 0, 0, 255});
    auto redrawn = TextureCache::instance().addImage("pics/redrawn.png");
    ASSERT_NE(redrawn, nullptr);
    // From here the file no longer matches the texture. Reading it again would bring back red,
    // which is why the blue pixel is checked at the end.
    ASSERT_TRUE(redrawn->updateWithRGBA(1, 1, {0, 0, 255, 255}));
    EXPECT_FALSE(redrawn->releasePixels());
    EXPECT_EQ(redrawn->pixelAt(0, 0), (Color4B{0, 0, 255, 255}));
}

TEST_F(TextureTest, AFileGoneOrChangedInSizeGivesNoPixelsAndSaysSo) {
    struct Case {
        const char* name;
        bool remove;  // else written again at another size
    };
    // Both files start as 3 x 3. The second becomes 5 x 2, where position (1, 1) still exists, so
    // a transparent answer there shows that the size was compared before the new pixels were
    // accepted.
    const Case cases[] = {{"pics/gone.png", true}, {"pics/resized.png", false}};
    for (const auto& c : cases) {
        writePng(asset(c.name), 3, 3, {255, 0, 0, 255});
        auto tex = TextureCache::instance().addImage(c.name);
        ASSERT_NE(tex, nullptr) << c.name;
        ASSERT_TRUE(tex->releasePixels());
        if (c.remove)
            std::remove(asset(c.name).c_str());
        else
            writePng(asset(c.name), 5, 2, {255, 0, 0, 255});
        // Capturing starts after the file was removed or rewritten, so the first line comes from
        // the failed second read.
        LogCapture log;
        EXPECT_EQ(tex->pixelAt(1, 1), (Color4B{0, 0, 0, 0})) << c.name;
        EXPECT_TRUE(tex->getPixels().empty()) << c.name;
        // The size recorded at the first decode stays, so layout built on it does not shift when
        // the file is lost.
        EXPECT_EQ(tex->getPixelsWide(), 3) << c.name;
        ASSERT_FALSE(log.lines().empty()) << c.name;
        EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
    }
}

TEST_F(TextureTest, DestroyingAnUploadedTextureHandsItsNameToTheReleaseHook) {
    std::vector<uint32_t> released;
    // The hook is shared by all textures and holds a reference to the local list, so it must be
    // taken out again before the list goes out of scope.
    Texture2D::setGLReleaseHook([&](uint32_t name) { released.push_back(name); });
    {
        auto uploaded = Texture2D::createWithRGBA(1, 1, {0, 0, 0, 255});
        uploaded->setGLName(42);
        // Left without a GL name, so its destruction has nothing to report and the list ends with
        // 42 alone.
        auto never = Texture2D::createWithRGBA(1, 1, {0, 0, 0, 255});
    }
    Texture2D::setGLReleaseHook(nullptr);
    EXPECT_EQ(released, std::vector<uint32_t>{42});
}

// ---- the cache ----

TEST_F(TextureTest, CacheSharesOneTexturePerFullPath) {
    writePng(asset("a.png"), 4, 4, {255, 0, 0, 255});
    auto& cache = TextureCache::instance();
    auto byName = cache.addImage("a.png");
    // The relative name and the full path must resolve to one key, or the same file would be
    // decoded and held twice.
    auto byFullPath = cache.addImage(asset("a.png"));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, byFullPath);
    EXPECT_EQ(byName->getPath(), asset("a.png"));
    EXPECT_EQ(cache.getTextureForKey("a.png"), byName);
    EXPECT_EQ(cache.getTextureForKey(asset("a.png")), byName);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextureTest, BadFilesGiveNullAndOneLogLineEachTime) {
    writeFileRaw(asset("broken.png"), "this is not a picture");
    struct Case {
        const char* name;
        const char* logged;
    };
    const Case cases[] = {{"nothere.png", "nothere.png"}, {"broken.png", "broken.png"}};
    for (const auto& c : cases) {
        // The second attempt shows that a failure is not remembered: the file is tried again and
        // logged again, so a picture that turns up later can still load.
        for (int attempt = 0; attempt < 2; ++attempt) {
            LogCapture log;
            EXPECT_EQ(TextureCache::instance().addImage(c.name), nullptr) << c.name;
            ASSERT_EQ(log.lines().size(), 1u) << c.name;
            EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
        }
        EXPECT_EQ(TextureCache::instance().getTextureForKey(c.name), nullptr);
    }
}

TEST_F(TextureTest, GetTextureForKeyNeverReadsAFile) {
    writePng(asset("lazy.png"), 2, 2, {0, 0, 0, 255});
    LogCapture log;
    EXPECT_EQ(TextureCache::instance().getTextureForKey("lazy.png"), nullptr);
    EXPECT_EQ(TextureCache::instance().size(), 0u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextureTest, RemovedKeyIsReadAgainFromTheChangedFile) {
    writePng(asset("grow.png"), 4, 4, {0, 0, 0, 255});
    auto& cache = TextureCache::instance();
    auto before = cache.addImage("grow.png");
    ASSERT_NE(before, nullptr);
    // Rewritten at another size while cached, so the width tells which version of the file a
    // texture came from.
    writePng(asset("grow.png"), 8, 3, {0, 0, 0, 255});
    EXPECT_EQ(cache.addImage("grow.png"), before) << "cached until removed";
    cache.removeTextureForKey("grow.png");
    auto after = cache.addImage("grow.png");
    ASSERT_NE(after, nullptr);
    // Comparing addresses is meaningful because the old texture is still held here, so its memory
    // cannot have been reused.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getPixelsWide(), 8);
    EXPECT_EQ(after->getPixelsHigh(), 3);
    EXPECT_EQ(before->getPixelsWide(), 4) << "holders keep the old texture";
}

TEST_F(TextureTest, RemoveAllAndRemoveUnused) {
    writePng(asset("x.png"), 1, 1, {0, 0, 0, 255});
    writePng(asset("y.png"), 1, 1, {0, 0, 0, 255});
    auto& cache = TextureCache::instance();
    auto held = cache.addImage("x.png");
    // The returned pointer is dropped, leaving the cache as the one holder, which is what makes
    // this texture unused.
    cache.addImage("y.png");
    EXPECT_EQ(cache.size(), 2u);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.getTextureForKey("x.png"), held);
    // Unlike the call above, this forgets textures that are still held elsewhere; the holder keeps
    // its texture, but the key no longer finds it.
    cache.removeAll();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.getTextureForKey("x.png"), nullptr);
}

}  // namespace
