// ZolebRes against the recording host: which file an image name is read from, by mode, double
// resources, the device capability code the host reports and the resources root.
#include "toolkit/ZolebRes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/LogCapture.h"
#include "support/Pictures.h"
#include "support/SpriteSheet.h"
#include "support/TempFolder.h"

namespace {

// The fixture pictures' colour.
constexpr engine::Color4B kGrey{200, 200, 200, 200};

const std::string W = "com/revivuzurez/wrapper/CreativeWrapper";

class ZolebResHostTest : public harness::AppHostTest {
protected:
    void SetUp() override {
        AppHostTest::SetUp();
        auto& files = engine::FileUtils::instance();
        files.setAssetRoot(assets.path());
        files.setWritablePath(writable.path());
        // Each picture at each place a name can resolve to; the "missing" names exist nowhere.
        for (const std::string p : {"internal/x.png", "gfx/y.png", "hd_res/internal/x.png", "sd_res/internal/x.png",
                                    "sd_res/gfx/y.png", "hd_res/gfx/y.png"})
            testutil::writePng(assets.path() + p, 8, 4, kGrey);
        testutil::writePng(root.path() + "internal/x.png", 8, 4, kGrey);
        testutil::writePng(root.path() + "hd_res/internal/x.png", 8, 4, kGrey);
        testutil::writePng(assets.path() + "tpack/P.png", 16, 16, kGrey);
        testutil::writeFileRaw(assets.path() + "tpack/P.plist", testutil::plistText({testutil::packFrame("frame.png", 0, 0, 6, 6)}, "P.png"));
        testutil::writePng(assets.path() + "hd_res/tpack/P.png", 16, 16, kGrey);
        testutil::writeFileRaw(assets.path() + "hd_res/tpack/P.plist",
                                testutil::plistText({testutil::packFrame("hdframe.png", 0, 0, 6, 6)}, "P.png"));
    }
    void capabilityCode(int code) { recording::answer(W, "getDeviceCapabilityCode", "()I", std::to_string(code)); }

    testutil::TempFolder assets;
    testutil::TempFolder writable;
    testutil::TempFolder root;  // an absolute resources root
};

struct ResolutionCase {
    int mode;
    bool doubleRes;
    int code;
    bool rooted;  // the resources root is the root folder (else empty)
    bool direct;
    std::string name;
    std::string asked;  // the sprite's file or frame name, with "<root>" for the root; "" an empty sprite
    std::string hilang;  // the path of the one "HILANG" line, "" for none
};

TEST_F(ZolebResHostTest, ImageNamesResolveToTheirFile) {
    ZolebRes::mode = 1;
    ZolebRes::loadTexturePack("P");
    const std::vector<ResolutionCase> cases = {
        // mode 1: a frame name, never a file
        {1, false, 0, false, false, "frame.png", "frame.png", ""},
        {1, false, 0, false, false, "absent.png", "", ""},
        {1, true, 1, false, false, "internal/x.png", "", ""},
        {1, false, 0, false, true, "internal/x.png", "internal/x.png", ""},
        {1, false, 0, false, true, "internal/missing.png", "", "internal/missing.png"},
        // mode 0: loose files under "gfx/" unless direct
        {0, false, 0, false, false, "y.png", "gfx/y.png", ""},
        {0, false, 0, false, false, "missing.png", "", "gfx/missing.png"},
        {0, false, 0, false, true, "internal/x.png", "internal/x.png", ""},
        // other modes: only direct names make anything
        {2, false, 0, false, false, "y.png", "", ""},
        {-1, false, 0, false, false, "frame.png", "", ""},
        {2, false, 0, false, true, "internal/x.png", "internal/x.png", ""},
        // double resources: "sd_res/" for capability code 1, "hd_res/" for any other
        {1, true, 0, false, true, "internal/x.png", "hd_res/internal/x.png", ""},
        {1, true, 1, false, true, "internal/x.png", "sd_res/internal/x.png", ""},
        {1, true, 2, false, true, "internal/x.png", "hd_res/internal/x.png", ""},
        {0, true, 1, false, false, "y.png", "sd_res/gfx/y.png", ""},
        {0, true, 3, false, false, "y.png", "hd_res/gfx/y.png", ""},
        {1, true, 1, false, true, "internal/missing.png", "", "sd_res/internal/missing.png"},
        // the resources root goes in front of everything
        {1, false, 0, true, true, "internal/x.png", "<root>internal/x.png", ""},
        {1, true, 5, true, true, "internal/x.png", "<root>hd_res/internal/x.png", ""},
        {1, false, 0, true, true, "internal/missing.png", "", "<root>internal/missing.png"},
    };
    auto withRoot = [&](std::string s) {
        if (s.rfind("<root>", 0) == 0) s = root.path() + s.substr(6);
        return s;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.doubleRes ? ", double" : "") + ", code " +
                     std::to_string(c.code) + (c.rooted ? ", rooted" : "") + (c.direct ? ", direct " : ", ") + c.name);
        ZolebRes::mode = c.mode;
        ZolebRes::USING_DOUBLE_RESOURCES = c.doubleRes;
        ZolebRes::respath = c.rooted ? root.path() : "";
        capabilityCode(c.code);
        engine::UserDefault::instance().setBoolForKey("assetLoaded", true);
        testutil::LogCapture log;

        auto sprite = ZolebRes::createSprite(c.name, c.direct);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getSpriteFrameName(), withRoot(c.asked));
        if (c.asked.empty()) {
            EXPECT_EQ(sprite->getContentSize(), engine::Size(0, 0));
        }
        const std::vector<std::string> expected =
            c.hilang.empty() ? std::vector<std::string>{} : std::vector<std::string>{"HILANG " + withRoot(c.hilang)};
        EXPECT_EQ(log.startingWith("HILANG"), expected);
        EXPECT_EQ(engine::UserDefault::instance().getBoolForKey("assetLoaded", true), c.hilang.empty());

        // initSprite takes the same path and never marks anything.
        if (!c.asked.empty()) {
            auto other = engine::Sprite::create();
            log.clear();
            engine::UserDefault::instance().setBoolForKey("assetLoaded", true);
            ZolebRes::initSprite(other.get(), c.name, c.direct);
            EXPECT_EQ(other->getSpriteFrameName(), withRoot(c.asked));
            EXPECT_TRUE(log.startingWith("HILANG").empty());
        }
    }
}

TEST_F(ZolebResHostTest, PacksAndParticlesFollowTheSameFolders) {
    ZolebRes::USING_DOUBLE_RESOURCES = true;
    capabilityCode(2);
    testutil::LogCapture log;
    ZolebRes::loadTexturePack("P");
    EXPECT_NE(engine::SpriteFrameCache::instance().findSpriteFrame("hdframe.png"), nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::instance().findSpriteFrame("frame.png"), nullptr);
    capabilityCode(1);
    ZolebRes::loadTexturePack("P");
    EXPECT_EQ(log.startingWith("HILANG"), std::vector<std::string>{"HILANG sd_res/tpack/P"});
    ZolebRes::unloadTexturePack("P");
    EXPECT_NE(engine::SpriteFrameCache::instance().findSpriteFrame("hdframe.png"), nullptr);
    capabilityCode(0);
    ZolebRes::unloadTexturePack("P");
    EXPECT_EQ(engine::SpriteFrameCache::instance().findSpriteFrame("hdframe.png"), nullptr);

    // A frame: the sheet with the frame's rect; a direct file: its whole texture.
    ZolebRes::loadTexturePack("P");
    auto particles = engine::ParticleSystem::createWithTotalParticles(4);
    ZolebRes::setParticleTexture(particles.get(), "hdframe.png", false);
    ASSERT_NE(particles->getTexture(), nullptr);
    EXPECT_TRUE(particles->hasTextureRect());
    EXPECT_EQ(particles->getTextureRect().size, engine::Size(6, 6));
    auto direct = engine::ParticleSystem::createWithTotalParticles(4);
    ZolebRes::setParticleTexture(direct.get(), "internal/x.png", true);
    ASSERT_NE(direct->getTexture(), nullptr);
    EXPECT_EQ(direct->getTexture(), engine::TextureCache::instance().addImage("hd_res/internal/x.png"));
}

}  // namespace
